// A whole game played by touches, from the first deal to game over and into the next game.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/Prefs.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

using S = Quelm_MainState::State;

TEST(WholeGame, PlayedByTouchesFromTheDealToGameOverAndTryAgain) {
    TestGame game;
    int moves = game.PlayToGameOver();
    ASSERT_EQ(Quelm_MainState::state, S::Waiting) << "after " << moves << " moves\n" << game.Board();
    const int score = game.hud()->scoreInt;
    EXPECT_GT(moves, 10);
    EXPECT_GT(score, moves);
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
    EXPECT_EQ(Quelm_Settings::GetBest(), score);
    EXPECT_EQ(Prefs::GetInt(Quelm_LostScript::POST_SCORE_NUMBER_KEY), 1);
    EXPECT_EQ(Prefs::GetString(Quelm_LostScript::SCORE_TOTAL_KEY), std::to_string(score));
    // Try again is refused while the sequence runs, then starts a fresh game.
    game.lost()->TryAgainButton();
    ASSERT_TRUE(game.StepUntil([] { return Quelm_MainState::state == S::GameOver; }, 12));
    game.StepSeconds(0.2f);
    game.lost()->TryAgainButton();
    ASSERT_TRUE(game.StepUntil([&] { return Quelm_MainState::state == S::Ingame && !game.tray()->IsEmptyAll(); }, 5));
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.hud()->scoreInt, 0);
    EXPECT_EQ(Quelm_Settings::GetTimePlay(), 3);  // 1 before the first start, then two games
}

// The same seed plays the same game: any unintended change of the rules shows here.
TEST(WholeGame, ASeededGameEndsOnTheSameScoreEveryTime) {
    auto play = [](uint32_t seed) {
        TestGame::Options o;
        o.seed = seed;
        TestGame game(o);
        game.PlayToGameOver();
        return std::make_pair(game.hud()->scoreInt, game.Board());
    };
    auto a = play(2024);
    auto b = play(2024);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.first, 294);
    EXPECT_EQ(a.second,
              "###..#...\n"
              "##....###\n"
              "########.\n"
              "##..#####\n"
              "###..#.#.\n"
              ".########\n"
              "####.###.\n"
              ".########\n"
              ".........\n");
}
