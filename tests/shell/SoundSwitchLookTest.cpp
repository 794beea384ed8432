// The sound switch reads on or off at a glance: face, icon and caption change with the stored switch.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "presentation/SwitchLook.h"
#include "state/Quelm_Settings.h"

namespace {
SwitchLook* SoundLook(TestGame& game) {
    GameObject* go = game.scene().Find("Sound");
    return go ? go->GetComponent<SwitchLook>() : nullptr;
}

void ExpectLook(SwitchLook* look, bool on, const std::string& where) {
    ASSERT_NE(look, nullptr) << where;
    EXPECT_EQ(look->isOn, on) << where;
    EXPECT_EQ(look->caption->text, on ? "Sound on" : "Sound off") << where;
    EXPECT_EQ(look->face->color, on ? look->onFace : look->offFace) << where;
    EXPECT_EQ(look->icon->color, on ? look->onIcon : look->offIcon) << where;
}
}  // namespace

TEST(SoundSwitch, ThePausePanelShowsTheStoredSwitchAndEveryFlipOfIt) {
    TestGame game;
    game.StepSeconds(0.5f);
    Tap(game, "PauseButton");
    game.StepSeconds(1.f);
    ExpectLook(SoundLook(game), true, "paused, sound on");
    SwitchLook* look = SoundLook(game);
    ASSERT_NE(look->onFace, look->offFace) << "the two faces must differ";

    Tap(game, "Sound");
    EXPECT_EQ(Quelm_Settings::GetSound(), 0);
    ExpectLook(SoundLook(game), false, "paused, flipped off");

    // A new start with the switch stored off shows it off before anything is touched.
    game.Restart();
    game.StepSeconds(0.5f);
    Tap(game, "PauseButton");
    game.StepSeconds(1.f);
    ExpectLook(SoundLook(game), false, "after a restart");
    Tap(game, "Sound");
    ExpectLook(SoundLook(game), true, "flipped back on");
}
