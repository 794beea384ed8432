// The tray: deals, the retry bound, dimming, game over and the help hint.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "state/Quelm_MainState.h"

using SlotState = Quelm_NextViewer::State;

// The retry bound keeps a deal from looping for good on a full board. After the 100th attempt the
// last set stays in the tray, dimmed, and the state goes to Waiting as it does when a placement
// leaves no move.
TEST(Tray, ADealOnABoardWhereNothingFitsGivesUpAndEndsTheGame) {
    TestGame game;
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    game.SetBoard(std::vector<std::string>(9, "#########"));
    Log::ClearRecent();
    game.tray()->GetNewPattems();  // must return: nothing drawable fits a full board
    EXPECT_EQ(game.tray()->lastDealAttempts, Quelm_NextViewerControl::MaxDealAttempts);
    EXPECT_TRUE(Log::Contains("GetNewPattems: no fitting set after 100 attempts"));
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Waiting);
    game.StepSeconds(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, SlotState::Hide);
}

// The holes touch only at their corners, so nothing larger than O0 fits. A set without one is
// drawn again, which is why every deal must end with at least one O0 and the game still in play.
TEST(Tray, ABoardWhereOnlySingleCellsFitIsDealtASetWithOne) {
    TestGame game;
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    game.SetBoard({"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#",
                   ".#.#.#.#.", "#.#.#.#.#"});
    for (int deal = 0; deal < 5; ++deal) {
        game.tray()->SetAllBlock();
        game.tray()->GetNewPattems();
        EXPECT_FALSE(game.tray()->InvalidAllPattem());
        bool single = false;
        for (int k = 0; k < 3; ++k) single |= game.slot(k)->myType == Types::O0;
        EXPECT_TRUE(single);
        EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Ingame);
    }
}

TEST(Tray, TheNextSetIsDealtInTheFrameOfTheThirdPlacement) {
    TestGame game;
    game.SetTray(Types::O0, Types::O0, Types::O0);
    game.DragSlotTo(0, 0, 0);
    game.DragSlotTo(1, 0, 2);
    // Two placements must not trigger a deal; the tray is refilled only once all three slots are
    // empty.
    EXPECT_EQ(game.slot(2)->state, SlotState::Show);
    game.DragSlotTo(2, 0, 4);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, SlotState::Show);
    // Columns 0, 2 and 4 complete no line, so all three cells are still there to count.
    EXPECT_EQ(game.CellCount(), 3);
}

TEST(Tray, PlacingTheLastFittingPieceEndsTheGameWhenTheOtherStillFitsNowhere) {
    TestGame game;
    // Only single places are left, apart from a 1 x 2 gap at the top left.
    game.SetBoard({"..#######", "#.#.#.#.#", "##.#.#.#.", "#.#.#.#.#", "##.#.#.#.", "#.#.#.#.#", "##.#.#.#.",
                   "#.#.#.#.#", ".#.#.#.#."});
    game.SetTray(Types::O1, Types::I0, std::nullopt);
    EXPECT_EQ(game.slot(0)->state, SlotState::Hide);
    EXPECT_EQ(game.slot(1)->state, SlotState::Show);
    // Row 8 is the first string. The pair completes it, but even an emptied row 8 gives the square
    // no room: row 7 below has only single holes, and O1 needs two side by side in both rows.
    game.DragSlotTo(1, 8, 0);
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Waiting) << game.Board() << (int)game.slot(1)->state;
}

TEST(Tray, AClearThatMakesRoomLightsADimmedPieceAgain) {
    TestGame game;
    game.SetBoard({"#########", "#########", "#########", "###.#####", "###.#####", "###.#####", "#########",
                   "#########", "######..."});
    game.SetTray(Types::O1, Types::I1, std::nullopt);
    ASSERT_EQ(game.slot(0)->state, SlotState::Hide);
    // An emptied row 0 alone would be one cell high under the full row 1. The piece also fills the
    // last places of columns 6 to 8, and the square needs that extra room.
    game.DragSlotTo(1, 0, 6);  // completes row 0, which frees room for the square
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Ingame);
    EXPECT_EQ(game.slot(0)->state, SlotState::Show);
    // The slot's state is checked right after the drop, while the colour gets half a second to
    // return to full opacity.
    game.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(game.slot(0)->listBlock[0]->render->color.a, 1.f);
}

TEST(HelpHint, OnePlayablePieceWithOnePlaceIsMarkedThere) {
    TestGame game;
    // The strings run from row 8 down, so the only gap is rows 3 and 4, columns 6 and 7. O1 fits
    // there in exactly one way and O2 not at all.
    game.SetBoard({"#########", "#########", "#########", "#########", "######..#", "######..#", "#########",
                   "#########", "#########"});
    game.SetTray(Types::O1, Types::O2, std::nullopt);
    // A failed release runs the check on the unchanged board.
    game.PressAt(game.slot(0)->normalPos);
    game.StepSeconds(0.3f);
    game.MoveTo(game.slot(0)->normalPos + Vector2{0, -1});  // a drag that ends off the board, not a tap
    game.Release();
    Quelm_ShowHelpCtr* help = Quelm_MainObjControl::Instant()->helpCtr;
    ASSERT_EQ(help->listBlockActive.size(), 4u);
    // Lower row first, left to right. Each marker sits at column + 0.2 and row + 0.1, so row 3,
    // column 6 gives (6.2, 3.1).
    const Vector2 expect[4] = {{6.2f, 3.1f}, {7.2f, 3.1f}, {6.2f, 4.1f}, {7.2f, 4.1f}};
    for (int i = 0; i < 4; ++i) {
        Vector2 p = help->listBlockActive[(size_t)i]->transform.position().xy();
        EXPECT_NEAR(p.x, expect[i].x, 1e-4);
        EXPECT_NEAR(p.y, expect[i].y, 1e-4);
    }
    // The next pick-up hides it.
    game.PressAt(game.slot(0)->normalPos);
    EXPECT_TRUE(help->listBlockActive.empty());
}

// Here O1 has its one place, but O0 fits as well, in any of the five empty cells, so two pieces
// are playable. On the empty board O1 is alone but has 8 x 8 = 64 places. Either way there is no
// single move to point at.
TEST(HelpHint, TwoSinglePiecesOrOnePieceWithTwoPlacesShowNothing) {
    TestGame game;
    game.SetBoard({"#########", "#########", "#########", "#########", "######..#", "######..#", "#########",
                   "#########", "######.##"});
    game.SetTray(Types::O1, Types::O0, std::nullopt);
    // Called directly, so the check runs without a press or a failed drop.
    game.tray()->CheckHelp();
    EXPECT_TRUE(Quelm_MainObjControl::Instant()->helpCtr->listBlockActive.empty());
    game.SetBoard(std::vector<std::string>(9, "........."));
    game.SetTray(Types::O1, std::nullopt, std::nullopt);
    game.tray()->CheckHelp();
    EXPECT_TRUE(Quelm_MainObjControl::Instant()->helpCtr->listBlockActive.empty());
}
