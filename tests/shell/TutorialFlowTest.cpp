// The first launch: the scripted lesson through its six placements by real drags, then normal play; and
// the skip button.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_Tutorial.h"
#include "state/Quelm_Settings.h"

namespace {
using SlotState = Quelm_NextViewer::State;

TestGame::Options FirstLaunch() {
    TestGame::Options o;
    o.timePlay = std::nullopt;  // nothing stored: a fresh install
    return o;
}

GameObject* Finger() { return Quelm_MainCanvasUI::Main()->tutorial->finger; }
const std::vector<GameObject*>& Glow() { return Quelm_MainObjControl::Instant()->helpCtr->listBlockActive; }

struct Placement {
    int slot, row, col;
};
// Where each step's piece must go: a column, a row, a square, two three-cell lines, the triple clear.
const Placement kLesson[6] = {{1, 3, 4}, {1, 4, 4}, {1, 4, 4}, {0, 4, 0}, {2, 4, 6}, {1, 4, 4}};
}  // namespace

TEST(Tutorial, FirstLaunchTeachesSixPlacementsThenPlaysOnNormallyOnTheClearedBoard) {
    TestGame game(FirstLaunch());
    game.StepSeconds(0.5f);
    ASSERT_TRUE(InTutorial());
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), 1);  // the lesson counts as the first game
    EXPECT_TRUE(Shown(game, "TutorialBlur"));
    EXPECT_TRUE(Shown(game, "Skip"));
    EXPECT_TRUE(Finger()->activeSelf());

    // Pausing is refused during the lesson.
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    EXPECT_EQ(State(), St::Ingame);
    EXPECT_FALSE(Shown(game, "Pause"));

    // A drop anywhere but on the target goes back to the tray, and the hand and the glow point again.
    ASSERT_EQ(Glow().size(), 1u);
    EXPECT_EQ(Glow()[0]->transform.position().xy(), game.grid()->PlacePosition(3, 4));
    for (int attempt = 0; attempt < 2; ++attempt) {
        game.DragSlotTo(1, 3, 3);
        game.StepSeconds(0.5f);
        EXPECT_EQ(game.grid()->Cell(3, 3), nullptr);
        EXPECT_EQ(game.slot(1)->state, SlotState::Show);
        EXPECT_TRUE(Finger()->activeSelf());
        ASSERT_EQ(Glow().size(), 1u) << "attempt " << attempt << ": one glow on the target, no more";
        EXPECT_TRUE(Glow()[0]->activeSelf());
        EXPECT_EQ(Glow()[0]->transform.position().xy(), game.grid()->PlacePosition(3, 4));
    }

    int before = 0;
    for (int i = 0; i < 6; ++i) {
        const Placement& p = kLesson[i];
        ASSERT_TRUE(game.StepUntil([&] { return game.slot(p.slot)->state == SlotState::Show && !game.slot(p.slot)->isMoving; }, 3))
            << "step " << i + 1 << " offers no piece in slot " << p.slot;
        before = game.hud()->scoreInt;
        game.DragSlotTo(p.slot, p.row, p.col);
        EXPECT_EQ(game.slot(p.slot)->state, SlotState::Null) << "step " << i + 1 << " was not accepted";
        if (i < 5) game.StepSeconds(0.2f);
    }
    // The last piece fills the centre: row 4, column 4 and the middle square clear at once.
    EXPECT_EQ(game.hud()->scoreInt - before, (int)Quelm_FBController::score_line_3_value + 1);
    EXPECT_TRUE(InTutorial());

    game.StepSeconds(1.5f);
    EXPECT_FALSE(InTutorial());
    EXPECT_EQ(game.hud()->scoreInt, 0);
    EXPECT_EQ(game.hud()->bestInt, 0);
    EXPECT_EQ(game.hud()->bestTxt->text, "0") << "the best on screen reads what is stored";
    EXPECT_EQ(game.hud()->scoreTxt->text, "0");
    EXPECT_EQ(Quelm_Settings::GetBest(), 0);
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_FALSE(Shown(game, "TutorialBlur"));
    EXPECT_FALSE(Shown(game, "Skip"));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, SlotState::Show);

    // Normal play on the same board, without a new game being counted.
    game.StepSeconds(0.5f);
    ASSERT_FALSE(game.grid()->InvalidPlacePattem(game.slot(0)->listBlock));
    Vec2 at = game.grid()->GetPlacePattem(game.slot(0)->listBlock);
    game.DragSlotTo(0, at.R, at.C);
    EXPECT_GT(game.hud()->scoreInt, 0);
    game.StepSeconds(2.f);  // the count-up: the best follows the score up from 0
    EXPECT_EQ(game.hud()->bestTxt->text, std::to_string(game.hud()->scoreInt));
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), 1);

    // The next launch is a normal game.
    game.Restart();
    EXPECT_FALSE(InTutorial());
}

TEST(Tutorial, SkipDuringAWaitOpensNoFurtherBoardAndStartsAFreshNormalGame) {
    TestGame game(FirstLaunch());
    game.StepSeconds(0.5f);
    game.DragSlotTo(1, 3, 4);  // first placement: the next board opens 1 s later
    game.StepSeconds(0.2f);
    Tap(game, "Skip");
    EXPECT_FALSE(InTutorial());
    EXPECT_FALSE(Finger()->activeSelf());
    game.StepSeconds(2.f);  // past the fade, the reset and the wait the skip interrupted
    EXPECT_EQ(State(), St::Ingame);
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.hud()->scoreInt, 0);
    EXPECT_EQ(game.hud()->bestInt, 0);
    EXPECT_EQ(game.hud()->bestTxt->text, "0");
    EXPECT_EQ(Quelm_Settings::GetBest(), 0);
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), 2);
    EXPECT_FALSE(Shown(game, "Skip"));
    EXPECT_FALSE(Shown(game, "TutorialBlur"));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, SlotState::Show);
}

// Closing during the lesson (a reload of the page, the window closed) at any of its moments: the next
// start is a normal game on an empty board with a dealt tray, never the lesson's board played on as a game.
TEST(Tutorial, AStartAfterClosingDuringTheLessonNeverPlaysTheLessonsBoard) {
    struct Moment {
        const char* name;
        float seconds;
        bool placeFirst;
    };
    const Moment moments[] = {{"as the board comes in", 0.1f, false},
                              {"in the first second", 0.8f, false},
                              {"on the lesson's second board", 0.5f, true}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        TestGame game(FirstLaunch());
        game.StepSeconds(m.seconds);
        ASSERT_TRUE(InTutorial());
        if (m.placeFirst) {
            game.DragSlotTo(1, 3, 4);
            game.StepSeconds(1.5f);  // the cleared column, then the lesson's next board
        }
        ASSERT_GT(game.CellCount(), 0);  // the lesson's board
        game.Background();
        game.Restart();
        game.StepSeconds(1.f);
        EXPECT_FALSE(InTutorial());
        EXPECT_EQ(State(), St::Ingame);
        EXPECT_EQ(game.CellCount(), 0);
        EXPECT_EQ(game.hud()->scoreInt, 0);
        EXPECT_FALSE(game.tray()->IsEmptyAll());
    }
}
