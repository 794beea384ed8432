/*
 * Starts a game, checks that all three slots show a piece, then drags a four-cell piece onto the
 * board and expects four filled cells and a score of 4.
 */
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainState.h"

TEST(Smoke, DealsAndPlaces) {
    TestGame game;
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Ingame);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(game.slot(k)->state, Quelm_NextViewer::State::Show);
    game.SetTray(Types::O1, std::nullopt, std::nullopt);
    game.DragSlotTo(0, 3, 3);
    game.StepSeconds(1);
    EXPECT_EQ(game.CellCount(), 4) << game.Board();
    EXPECT_EQ(game.hud()->scoreInt, 4);
}
