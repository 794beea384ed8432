// The flow between screens: the game-over sequence and try-again, pause, resume, home and new game, the
// back key in every state, and a saved game across a restart.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/headless/HeadlessBackend.h"
#include "presentation/Quelm_ScreenCtr.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"

namespace {
using SlotState = Quelm_NextViewer::State;

// A checkerboard: every hole stands alone, so only single cells fit and no line can be completed.
void DeadEndBoard(TestGame& game) {
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) rows.push_back(i % 2 == 0 ? "#.#.#.#.#" : ".#.#.#.#.");
    game.SetBoard(rows);
    game.SetTray(Types::O0, Types::O1, Types::I1);
}

// Places the single cell into a hole: the two pieces left fit nowhere and the game is over.
void EndTheGame(TestGame& game) {
    DeadEndBoard(game);
    game.DragSlotTo(0, 0, 1);
}

void PressBack(TestGame& game) {
    game.backend().Back();
    game.Step();
}
}  // namespace

TEST(GameFlow, GameOverWaitsThroughItsSequenceThenTryAgainStartsAFreshGame) {
    TestGame game;
    const int plays = Quelm_Settings::GetTimePlay();
    EndTheGame(game);
    EXPECT_EQ(State(), St::Waiting);
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
    const int score = game.hud()->scoreInt;
    EXPECT_GT(score, 0);

    // Nothing acts while the sequence runs: try again, the back key, the pause button.
    game.StepSeconds(1);
    game.lost()->TryAgainButton();
    PressBack(game);
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    EXPECT_EQ(State(), St::Waiting);

    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 8));
    EXPECT_TRUE(Shown(game, "GameOver"));
    EXPECT_FALSE(Shown(game, "InGame"));
    EXPECT_EQ(game.lost()->scoreText->text, std::to_string(score));
    EXPECT_EQ(Prefs::GetInt(Quelm_LostScript::POST_SCORE_NUMBER_KEY), 1);
    EXPECT_EQ(Prefs::GetString(Quelm_LostScript::SCORE_TOTAL_KEY), std::to_string(score));
    EXPECT_TRUE(AnalyticsLines::ContainsPrefix(game.dataDir(), "event level_up_time_play duration="));

    Tap(game, "TryAgain");
    ASSERT_TRUE(game.StepUntil([&] { return State() == St::Ingame && !game.tray()->IsEmptyAll(); }, 3));
    game.StepSeconds(0.5f);
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.hud()->scoreInt, 0);
    EXPECT_FALSE(Shown(game, "GameOver"));
    EXPECT_TRUE(Shown(game, "InGame"));
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), plays + 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, SlotState::Show);
}

TEST(GameFlow, PauseResumeHomeAndNewGame) {
    TestGame game;
    Vec2 at = game.grid()->GetPlacePattem(game.slot(0)->listBlock);
    game.DragSlotTo(0, at.R, at.C);
    game.StepSeconds(1);
    const int cells = game.CellCount();
    const int plays = Quelm_Settings::GetTimePlay();
    ASSERT_GT(cells, 0);

    Tap(game, "PauseButton");
    EXPECT_EQ(State(), St::Pause);
    game.StepSeconds(0.5f);
    EXPECT_TRUE(Shown(game, "Pause"));
    // A tray touch under the pause panel does nothing.
    game.PressAt(game.slot(1)->normalPos);
    EXPECT_TRUE(game.drag()->listBlock.empty());
    game.Release();

    Tap(game, "Resume");
    EXPECT_EQ(State(), St::Ingame);
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(game, "Pause"));
    EXPECT_EQ(game.CellCount(), cells);

    // Pause, then home: both panels fade at once; play goes back to the same game.
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "ToHome");
    EXPECT_EQ(State(), St::Home);
    game.StepSeconds(0.5f);
    EXPECT_TRUE(Shown(game, "Home"));
    EXPECT_FALSE(Shown(game, "Pause"));
    Tap(game, "Play");
    EXPECT_EQ(State(), St::Ingame);
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(game, "Home"));
    EXPECT_EQ(game.CellCount(), cells);

    // A new game from the pause panel clears the board and counts a game.
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "NewGame");
    ASSERT_TRUE(game.StepUntil([&] { return State() == St::Ingame && !game.tray()->IsEmptyAll(); }, 3));
    game.StepSeconds(0.5f);
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_FALSE(Shown(game, "Pause"));
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), plays + 1);
}

TEST(GameFlow, RestartIsDroppedDuringTheIntroFrameOfANewGame) {
    TestGame game;
    auto* ui = Quelm_MainCanvasUI::Main();
    Quelm_MainObjControl::Instant()->screenCtr->StartAnim();
    const int plays = Quelm_Settings::GetTimePlay();
    ui->pauseScript->Restart();
    game.StepSeconds(1);
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), plays);
    ui->pauseScript->Restart();
    game.StepSeconds(1);
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), plays + 1);
}

TEST(GameFlow, BackKeyActsOncePerPressByState) {
    TestGame game;
    // Ingame pauses; a second press within 0.2 s is dropped, a later one resumes.
    PressBack(game);
    EXPECT_EQ(State(), St::Pause);
    game.Step(3);
    PressBack(game);
    EXPECT_EQ(State(), St::Pause);
    game.StepSeconds(0.5f);
    PressBack(game);
    EXPECT_EQ(State(), St::Ingame);
    game.StepSeconds(0.5f);

    // The cross-promotion pop-up closes.
    Quelm_SmartMoreAppHandler::instance->ShowSmartMoreApp();
    Quelm_MainState::state = St::MoreApp;
    EXPECT_TRUE(Shown(game, "Popup"));
    PressBack(game);
    EXPECT_EQ(State(), St::Ingame);
    EXPECT_FALSE(Shown(game, "Popup"));
    game.StepSeconds(0.5f);

    // Waiting, ShowReward and Exit do nothing.
    for (St s : {St::Waiting, St::ShowReward, St::Exit}) {
        Quelm_MainState::state = s;
        PressBack(game);
        EXPECT_EQ(State(), s);
        EXPECT_FALSE(Application::quitRequested());
        game.StepSeconds(0.3f);
    }
    Quelm_MainState::state = St::Ingame;

    // Game over: try again.
    EndTheGame(game);
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 8));
    PressBack(game);
    ASSERT_TRUE(game.StepUntil([] { return State() == St::Ingame; }, 2));
    game.StepSeconds(0.5f);
    EXPECT_EQ(game.CellCount(), 0);

    // Home quits.
    PressBack(game);
    game.StepSeconds(0.5f);
    Tap(game, "ToHome");
    game.StepSeconds(0.5f);
    ASSERT_EQ(State(), St::Home);
    EXPECT_FALSE(Application::quitRequested());
    PressBack(game);
    EXPECT_TRUE(Application::quitRequested());
}

TEST(GameFlow, BackKeyQuitsBeforeTheStartDecisionAndTrayIgnoresTouchesThen) {
    TestGame::Options o;
    o.waitForDeal = false;
    o.installServices = false;  // no remote configuration: the value set here stays for the whole run
    TestGame game(o);
    Quelm_FBController::time_delay_display_ads_on_focus_value = 2;  // the fixture reset it at start
    game.StepSeconds(1);
    ASSERT_EQ(State(), St::Home);
    game.PressAt(game.slot(0)->normalPos);
    EXPECT_TRUE(game.drag()->listBlock.empty());
    game.Release();
    PressBack(game);
    EXPECT_TRUE(Application::quitRequested());
}

TEST(GameFlow, APausedGameIsSavedAndComesBackAfterARestartWhileANewGameDealsAfresh) {
    TestGame game;
    Vec2 at = game.grid()->GetPlacePattem(game.slot(0)->listBlock);
    game.DragSlotTo(0, at.R, at.C);
    game.StepSeconds(1);
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    const std::string board = game.Board();
    const int score = game.hud()->scoreInt;
    game.Background();  // saved: the state is Pause
    EXPECT_EQ(Quelm_Settings::GetContinue(), 1);

    game.Restart();
    EXPECT_EQ(State(), St::Ingame);
    EXPECT_FALSE(Shown(game, "Pause"));
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(game.hud()->scoreInt, score);
    EXPECT_EQ(game.slot(0)->state, SlotState::Null);

    // Saved again, then a new game from the pause panel: the saved game is dropped, fresh pieces dealt.
    game.Background();
    game.Foreground();
    ASSERT_EQ(Quelm_Settings::GetContinue(), 1);
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "NewGame");
    EXPECT_TRUE(game.StepUntil([&] { return State() == St::Ingame && !game.tray()->IsEmptyAll(); }, 3));
    game.StepSeconds(0.5f);
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
    EXPECT_EQ(game.CellCount(), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, SlotState::Show);
}
