// The SDL audio device and its mixer on SDL's dummy driver (no sound card needed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "EngineTestUtil.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace {
AudioClip Tone(float seconds, int rate) {
    AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    c.samples.resize((size_t)(seconds * rate));
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = 0.3f * std::sin(i * 0.1f);
    return c;
}
}  // namespace

TEST(SdlAudioDevice, PlaysOnChannelsAsTheyAppearRestartsLoopsAndStops) {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlAudioDevice dev;
    ASSERT_TRUE(dev.Open()) << "the dummy audio driver should always open";
    AudioClip shortClip = Tone(0.03f, 22050);  // another rate: converted on the way in
    AudioClip longClip = Tone(0.5f, 44100);

    dev.Play(40, &longClip, 1, false);  // far beyond the first channels: they grow
    EXPECT_TRUE(dev.IsPlaying(40));
    dev.Play(40, &longClip, 1, false);  // again: restarts, still one sound
    EXPECT_TRUE(dev.IsPlaying(40));
    dev.Stop(40);
    EXPECT_FALSE(dev.IsPlaying(40));

    dev.Play(3, &shortClip, 0.5f, true);
    dev.Play(4, &shortClip, 0.5f, false);
    // Wait for the one-shot to end (the dummy driver consumes audio in real time), then the loop is
    // still going well past its own length.
    for (int i = 0; i < 200 && dev.IsPlaying(4); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(dev.IsPlaying(4)) << "a one-shot clip ends";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(dev.IsPlaying(3)) << "a looping clip keeps playing past its length";
    dev.SetMasterVolume(0.2f);
    dev.Stop(3);
    EXPECT_FALSE(dev.IsPlaying(3));
    EXPECT_FALSE(dev.IsPlaying(999));  // never used: not playing, no crash
}

TEST(SdlAudioDevice, OpensAtTheFirstSoundAndWithoutADeviceHandsSoundsToTheRecorder) {
    Log::SetEcho(false);
    AudioClip clip = Tone(0.2f, 44100);
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SdlAudioDevice dev;
        EXPECT_FALSE(dev.isOpen()) << "nothing is opened before a sound";
        dev.Play(0, &clip, 1, false);
        EXPECT_TRUE(dev.isOpen());
        EXPECT_TRUE(dev.IsPlaying(0));
    }
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::recorder().plays.clear();
    SdlAudioDevice dev;
    dev.Play(2, &clip, 0.5f, false);
    EXPECT_FALSE(dev.isOpen());
    ASSERT_EQ(Audio::recorder().plays.size(), 1u);
    EXPECT_EQ(Audio::recorder().plays[0].clip, "tone");
    EXPECT_TRUE(dev.IsPlaying(2)) << "the recorder keeps the clip's length";
    dev.Stop(2);
    EXPECT_FALSE(dev.IsPlaying(2));
    Audio::recorder().plays.clear();
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
