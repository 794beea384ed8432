// "New best!" on the game-over screen: it takes the score caption's place once the count-up has ended,
// only when this game raised a best there was before it, grows in (or, with reduced motion, fades in
// where it stands), and the next game over starts with the caption again.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "platform/UI.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"
#include "support/Shots.h"

namespace {
// Ends a game of `score` points begun with `bestBefore` stored; steps until the panel has settled and
// says whether "New best!" was ever up while the score was still counting.
bool GameOverWith(TestGame& game, int32_t bestBefore, int32_t score) {
    game.hud()->bestAtStart = bestBefore;
    game.hud()->scoreInt = score;
    game.lost()->GameOver(false);
    bool early = false;
    for (int i = 0; i < 60 * 8 && Quelm_MainState::state != Quelm_MainState::State::GameOver; ++i) {
        game.Step();
        if (game.lost()->scoreText->text != std::to_string(score) && game.lost()->newBestText->gameObject->activeSelf())
            early = true;
    }
    game.StepSeconds(0.5f);
    return early;
}
}  // namespace

TEST(NewBest, ShowsAfterTheCountUpOnlyWhenThisGameRaisedAnEarlierBest) {
    struct Case {
        const char* name;
        int32_t before, score;
        bool shown;
    } cases[] = {
        {"raised", 120, 300, true},
        {"equalled", 300, 300, false},
        {"below", 500, 300, false},
        {"first game (no best before)", 0, 300, false},
        {"resumed game that had set the best", -1, 300, false},
    };
    for (const Case& c : cases) {
        TestGame game;
        EXPECT_FALSE(GameOverWith(game, c.before, c.score)) << c.name << ": shown before the count-up ended";
        EXPECT_EQ(game.lost()->scoreText->text, std::to_string(c.score)) << c.name;
        EXPECT_EQ(game.lost()->newBestText->gameObject->activeSelf(), c.shown) << c.name;
        EXPECT_EQ(game.lost()->scoreCaption->activeSelf(), !c.shown) << c.name;
        EXPECT_EQ(game.lost()->newBest(), c.shown) << c.name;
    }
}

TEST(NewBest, GrowsInOrWithReducedMotionFadesInWhereItStands) {
    for (bool reduced : {false, true}) {
        TestGame game;
        Quelm_Settings::SetReducedMotion(reduced);
        game.hud()->bestAtStart = 50;
        game.hud()->scoreInt = 90;
        game.lost()->GameOver(false);
        Text* label = game.lost()->newBestText;
        ASSERT_TRUE(game.StepUntil([&] { return label->gameObject->activeSelf(); }, 10)) << reduced;
        float largest = 0, faintest = 1;
        for (int i = 0; i < 30; ++i) {
            largest = std::max(largest, label->transform()->localScale.x);
            faintest = std::min(faintest, label->color.a);
            game.Step();
        }
        if (reduced) EXPECT_EQ(largest, 1.f) << "reduced motion: no growth";
        else EXPECT_GT(largest, 1.2f);
        EXPECT_LT(faintest, 0.5f) << reduced;
        EXPECT_EQ(label->transform()->localScale.x, 1.f) << reduced;
        EXPECT_EQ(label->color.a, 1.f) << reduced;
        // The next game over begins with the caption; no new best this time.
        game.StepSeconds(1);
        GameOverWith(game, 200, 90);
        EXPECT_FALSE(label->gameObject->activeSelf()) << reduced;
        EXPECT_TRUE(game.lost()->scoreCaption->activeSelf()) << reduced;
    }
}

TEST(NewBest, Picture) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (bool larger : {false, true}) {
        TestGame game;
        Quelm_Settings::SetLargerText(larger);
        game.backend().Resize(540, 960);
        GameOverWith(game, 120, 3480);
        Shot(game, std::string("gameover-new-best") + (larger ? "-larger" : "") + "-540x960");
    }
}
