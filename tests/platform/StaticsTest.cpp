// The one reset of static state: what a game leaves behind in the engine's statics is gone after it.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/UI.h"

// Writes a non-default value into the quit flag, the opened addresses, the screen inset, the
// clock, the shader globals and the audio statics, then expects a single ResetAll to undo them
// together. Each write differs from its start value, since otherwise a check would pass without
// any reset.
TEST(Statics, OneResetPutsTheEngineStaticsAGameTouchesBackToTheirStart) {
    Application::Quit();
    ASSERT_TRUE(Application::OpenURL("https://example.org/"));
    Screen::SetBottomInset(90);
    Time::timeScale = 0.25f;
    Time::Advance(1);
    Shader::SetGlobalFloat("_Grey", 1);
    AudioListener::SetVolume(0.3f);
    AudioClip clip{"c", 44100, std::vector<float>(10)};
    Audio::recorder().Play(0, &clip, 1, false);

    // Time scale and volume start at 1, not 0, so a reset that merely zeroed the statics would
    // fail below.
    Statics::ResetAll();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(Screen::bottomInset(), 0);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Shader::GetGlobalFloat("_Grey"), 0.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_TRUE(Audio::recorder().plays.empty());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Canvas::All().empty());
}
