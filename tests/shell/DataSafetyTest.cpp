// What the player keeps: the running game from every screen it can be continued from, counters at their
// maximum, and the notice when progress cannot be saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ShellTestUtil.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/SaveWarning.h"
#include "state/Quelm_Settings.h"

namespace fs = std::filesystem;

namespace {
// Places the first piece where it fits, so the board holds a game worth keeping.
void PlayOneMove(TestGame& game) {
    Vec2 at = game.grid()->GetPlacePattem(game.slot(0)->listBlock);
    game.DragSlotTo(0, at.R, at.C);
    game.StepSeconds(1);
}

// The window closes: the close path sends the game to the background, then it ends.
void CloseAndStartAgain(TestGame& game) {
    game.Background();
    game.Restart();
}

void EndTheGame(TestGame& game) {
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) rows.push_back(i % 2 == 0 ? "#.#.#.#.#" : ".#.#.#.#.");
    game.SetBoard(rows);
    game.SetTray(Types::O0, Types::O1, Types::I1);
    game.DragSlotTo(0, 0, 1);
}

SaveWarning* Warning(TestGame& game) {
    GameObject* go = game.scene().Find("SaveWarningHolder");
    return go ? go->GetComponent<SaveWarning>() : nullptr;
}
}  // namespace

TEST(DataSafety, TheRunningGameIsKeptWhenTheGameClosesFromHome) {
    TestGame game;
    PlayOneMove(game);
    const std::string board = game.Board();
    const int score = game.hud()->scoreInt;
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "ToHome");
    game.StepSeconds(0.5f);
    ASSERT_EQ(State(), St::Home);
    CloseAndStartAgain(game);
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(game.hud()->scoreInt, score);
    EXPECT_FALSE(game.tray()->IsEmptyAll());
}

TEST(DataSafety, TheRestoredGameIsKeptWhenTheGameClosesUnderTheStartOfRunPopUp) {
    TestGame game;
    PlayOneMove(game);
    const std::string board = game.Board();
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    CloseAndStartAgain(game);  // saved from Pause, restored at the start
    ASSERT_EQ(game.Board(), board);
    ASSERT_EQ(Quelm_Settings::GetContinue(), 0);  // the start used the saved copy up
    Quelm_SmartMoreAppHandler::instance->ShowSmartMoreApp();
    Quelm_MainState::state = St::MoreApp;
    CloseAndStartAgain(game);
    EXPECT_EQ(game.Board(), board);
}

TEST(DataSafety, CountersStopAtTheirMaximum) {
    TestGame game;
    Quelm_Settings::SetTimePlay(INT_MAX);
    Quelm_Settings::SetTimePlayForDuration(INT_MAX);
    Quelm_Settings::SetDuration_Avg(40);
    Prefs::SetInt(Quelm_Settings::POST_SCORE_NUMBER_KEY, INT_MAX);
    Prefs::SetString(Quelm_Settings::SCORE_TOTAL_KEY, std::to_string(INT64_MAX - 1));
    EndTheGame(game);
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 10));
    EXPECT_EQ(Prefs::GetInt(Quelm_Settings::POST_SCORE_NUMBER_KEY), INT_MAX);
    EXPECT_EQ(Prefs::GetString(Quelm_Settings::SCORE_TOTAL_KEY), std::to_string(INT64_MAX));
    EXPECT_EQ(Quelm_Settings::GetTimePlayForDuration(), INT_MAX);
    EXPECT_GE(Quelm_Settings::GetDuration_Avg(), 0);
    Tap(game, "TryAgain");
    ASSERT_TRUE(game.StepUntil([&] { return State() == St::Ingame && !game.tray()->IsEmptyAll(); }, 5));
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), INT_MAX);
    // Every one of them reads back as it was stored.
    game.Restart();
    EXPECT_EQ(Prefs::GetInt(Quelm_Settings::POST_SCORE_NUMBER_KEY), INT_MAX);
    EXPECT_EQ(Prefs::GetString(Quelm_Settings::SCORE_TOTAL_KEY), std::to_string(INT64_MAX));
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), INT_MAX);
}

// The data folder becomes a file during play: the player is told once, in the game, and the notice
// goes when saving works again.
TEST(DataSafety, APlayerIsToldOnceThatProgressCannotBeSaved) {
    std::string parent = FreshDir("safety");
    TestGame::Options o;
    o.dataDir = parent + "/data";
    TestGame game(o);
    SaveWarning* warning = Warning(game);
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(Shown(game, "SaveWarning"));

    fs::rename(o.dataDir, parent + "/moved");
    std::ofstream(o.dataDir) << "a file where the folder was";
    PlayOneMove(game);  // changes the score: a save is due
    ASSERT_TRUE(game.StepUntil([&] { return Shown(game, "SaveWarning"); }, 2));
    std::string shown = warning->text->text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, std::string("Progress can't be saved: ") + std::strerror(ENOTDIR));
    // It goes after a few seconds and does not come back while saving keeps failing.
    ASSERT_TRUE(game.StepUntil([&] { return !Shown(game, "SaveWarning"); }, 10));
    game.StepSeconds(70);
    EXPECT_FALSE(Shown(game, "SaveWarning"));
    EXPECT_TRUE(warning->told());

    fs::remove(o.dataDir);
    fs::rename(parent + "/moved", o.dataDir);
    ASSERT_TRUE(game.StepUntil([] { return Prefs::SaveProblem().empty(); }, 65));
    game.Step();
    EXPECT_FALSE(warning->told());
    game.Background();
    game.Restart();
    fs::remove_all(parent);
}

TEST(DataSafety, TheRecordOfPlayedSoundsKeepsOnlyTheLatest) {
    RecordingAudioDevice device;
    AudioClip clip{"blip", 44100, std::vector<float>(10)};
    for (int i = 0; i < 100000; ++i) device.Play(i % 7, &clip, (float)i, false);
    EXPECT_EQ(device.plays.size(), RecordingAudioDevice::kKeptPlays);
    EXPECT_EQ(device.plays.back().volume, 99999.f);
    EXPECT_EQ(device.plays.front().volume, (float)(100000 - RecordingAudioDevice::kKeptPlays));
}
