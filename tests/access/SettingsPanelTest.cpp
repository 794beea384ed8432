// The settings panel: reached from home and pause, each row flips and stores its switch and shows the
// state by the knob's side and word; the stored switches come back at the next start; a damaged stored
// value falls back to off like the other settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/Art.h"
#include "core/Quelm_MainObjControl.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "presentation/Quelm_ColorControl.h"
#include "presentation/SwitchLook.h"
#include "services/Quelm_FBController.h"
#include "services/Tamble_Notifications.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_SettingsScript.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"

namespace {
using Setting = Quelm_SettingsScript::Setting;

Quelm_SettingsScript* Panel() { return Quelm_MainCanvasUI::Main()->settingsScript; }

// Null stands for both a missing object and one without a SwitchLook.
SwitchLook* Row(TestGame& game, const std::string& name) {
    GameObject* go = game.scene().Find(name);
    return go ? go->GetComponent<SwitchLook>() : nullptr;
}

// A failed ASSERT_EQ leaves this helper but not the test that called it, which goes on with
// whatever is on screen.
void OpenFromPause(TestGame& game) {
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    ASSERT_EQ(State(), St::Pause);
    Tap(game, "Settings");
    game.StepSeconds(0.5f);
}

struct RowCase {
    const char* row;
    Setting setting;
    const char* key;  // nullptr: stored by its owner under its own key
};
// The names are those of the scene objects that get tapped. A new switch needs a line here to be
// covered, and the checks after the loop rely on each switch being flipped exactly once.
const RowCase kRows[] = {
    {"SettingSound", Setting::Sound, Quelm_Settings::SOUND_KEY},
    {"SettingBlockpatterns", Setting::BlockPatterns, Quelm_Settings::BLOCK_PATTERNS_KEY},
    {"SettingReducedmotion", Setting::ReducedMotion, Quelm_Settings::REDUCED_MOTION_KEY},
    {"SettingLargertext", Setting::LargerText, Quelm_Settings::LARGER_TEXT_KEY},
    {"SettingAnalytics", Setting::Analytics, nullptr},
    {"SettingReminders", Setting::Reminders, Quelm_Settings::REMINDERS_ON_KEY},
};
}  // namespace

TEST(SettingsPanel, EveryRowFlipsItsStoredSwitchAndShowsItByKnobAndWord) {
    TestGame game;
    OpenFromPause(game);
    ASSERT_TRUE(Panel()->IsShown());
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.row);
        SwitchLook* look = Row(game, c.row);
        ASSERT_NE(look, nullptr);
        // Read before the tap, so the loop works for switches that start on as well as for those
        // that start off.
        const bool before = Quelm_SettingsScript::IsOn(c.setting);
        EXPECT_EQ(look->isOn, before) << "the row opens showing the stored state";
        Tap(game, c.row);
        game.Step(2);
        EXPECT_EQ(Quelm_SettingsScript::IsOn(c.setting), !before);
        if (c.key) {
            // The default of -1 tells a switch that was never stored from one stored as off. A
            // switch that was on must now be stored as 0.
            EXPECT_EQ(Prefs::GetInt(c.key, -1), before ? 0 : 1);
        }
        EXPECT_EQ(look->isOn, !before);
        EXPECT_EQ(look->caption->text, before ? "OFF" : "ON");
        // Compared exactly: two frames after the tap the knob has to be at its end place, not on
        // the way there.
        EXPECT_EQ(look->knob->anchoredPosition.x, before ? look->knobOff.x : look->knobOn.x);
    }
    // What the switches drive follows at once.
    EXPECT_TRUE(Art::BlockMarks());
    EXPECT_FLOAT_EQ(UI::TextScale(), Quelm_SettingsScript::kLargerTextScale);
    EXPECT_FALSE(Quelm_FBController::AnalyticsOn());
    EXPECT_FALSE(Tamble_Notifications::RemindersOn());

    // Closing shows the pause panel's own switches in the new state.
    Tap(game, "Done");
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(State(), St::Pause);
    // These are the pause panel's own rows, named without the "Setting" prefix. They were not
    // tapped themselves, so they show the new state just if closing the settings refreshed them.
    EXPECT_FALSE(Row(game, "Sound")->isOn);
    EXPECT_FALSE(Row(game, "Analytics")->isOn);
    EXPECT_FALSE(Row(game, "Reminders")->isOn);
}

TEST(SettingsPanel, OpensFromHomeAndTheBackKeyClosesItBeforeAnythingElse) {
    TestGame game;
    OpenFromPause(game);
    game.backend().Back();
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(State(), St::Pause) << "back closed the settings, not the pause panel";

    Tap(game, "ToHome");
    game.StepSeconds(0.6f);
    ASSERT_EQ(State(), St::Home);
    Tap(game, "Settings");
    game.StepSeconds(0.5f);
    EXPECT_TRUE(Panel()->IsShown());
    game.backend().Back();
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(State(), St::Home) << "back on home quits; with the settings open it only closed them";
    EXPECT_FALSE(game.backend().pendingInput());
}

TEST(SettingsPanel, BlockPatternsMarkTheGreyedCopiesOfTheGameOverBoardToo) {
    TestGame game;
    Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
    // Compares the pixels by value, so two separate textures with the same picture count as equal.
    auto greyMatchesColour = [&](int id) {
        // Level 0 of the grey copies is an exact copy of the colour.
        return colours->GetSprite(id, 0)->texture->pixels == colours->GetSpriteData(id).sprite->texture->pixels;
    };
    // Has to be a copy. A reference into the texture could follow the repainting and would then
    // compare equal to itself.
    const std::vector<Color32> plainGrey = colours->GetSprite(2, 0.9f)->texture->pixels;
    OpenFromPause(game);
    Tap(game, "SettingBlockpatterns");
    ASSERT_TRUE(Art::BlockMarks());
    for (int id = 0; id < (int)colours->sprites.size(); ++id) EXPECT_TRUE(greyMatchesColour(id)) << id;
    EXPECT_NE(colours->GetSprite(2, 0.9f)->texture->pixels, plainGrey) << "the greyest copy carries the mark";
    game.StepSeconds(0.2f);  // the row's press pulse is over
    // The second tap must bring back the very same pixels, which shows that the mark is not
    // painted on top of an already marked copy.
    Tap(game, "SettingBlockpatterns");
    ASSERT_FALSE(Art::BlockMarks());
    EXPECT_EQ(colours->GetSprite(2, 0.9f)->texture->pixels, plainGrey);
}

TEST(SettingsPanel, StoredSwitchesAreAppliedAtTheNextStart) {
    TestGame game;
    EXPECT_FALSE(Art::BlockMarks());
    EXPECT_FLOAT_EQ(UI::TextScale(), 1.f);
    EXPECT_FALSE(Prefs::HasKey(Quelm_Settings::BLOCK_PATTERNS_KEY)) << "nothing stored until the player chooses";
    Quelm_Settings::SetBlockPatterns(true);
    Quelm_Settings::SetLargerText(true);
    Quelm_Settings::SetReducedMotion(true);
    // The setters above store the values; the restart then has to bring them into Art and UI.
    game.Restart();
    EXPECT_TRUE(Art::BlockMarks());
    EXPECT_FLOAT_EQ(UI::TextScale(), 1.25f);
    EXPECT_TRUE(Quelm_Settings::GetReducedMotion());
    // The way back matters too: the marks and the text scale are held outside the settings, so a
    // start that applied just the switches that are on would leave them set.
    Quelm_Settings::SetBlockPatterns(false);
    Quelm_Settings::SetLargerText(false);
    game.Restart();
    EXPECT_FALSE(Art::BlockMarks());
    EXPECT_FLOAT_EQ(UI::TextScale(), 1.f);
}

TEST(SettingsPanel, ADamagedStoredSwitchReadsAsOffAndLeavesTheOthers) {
    TestGame::Options o;
    // The game is held back so that the damaged file is in place before the first read.
    o.start = false;
    TestGame game(o);
    // Emptied so that the two log checks at the end can be met by this start alone.
    Log::ClearRecent();
    {
        // The inner block closes the stream, which writes the text out to disk before Start reads
        // it.
        std::ofstream f(std::filesystem::path(game.dataDir()) / "prefs.json");
        // Two kinds of damage: 7 is a number but neither 0 nor 1, and "yes" is not a number. The
        // values for larger_text and best are good and must come through.
        f << R"({"block_patterns": 7, "reduced_motion": "yes", "larger_text": 1, "best": 42, "timeplay": 3})";
    }
    game.Start();
    EXPECT_FALSE(Quelm_Settings::GetBlockPatterns());
    EXPECT_FALSE(Quelm_Settings::GetReducedMotion());
    EXPECT_TRUE(Quelm_Settings::GetLargerText()) << "a good value beside bad ones is kept";
    EXPECT_EQ(Quelm_Settings::GetBest(), 42);
    EXPECT_FALSE(Art::BlockMarks());
    EXPECT_FLOAT_EQ(UI::TextScale(), 1.25f);
    // Each bad value is reported under its own key, so falling back to off does not happen
    // silently.
    EXPECT_TRUE(Log::Contains("block_patterns"));
    EXPECT_TRUE(Log::Contains("reduced_motion"));
}
