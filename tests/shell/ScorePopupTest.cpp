// The points of a clear stay readable: never under the praise of the same clear.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "platform/Graphics.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_ScoreCtr.h"

TEST(ScorePopup, ThePointsOfABigClearStartAboveItsPraiseAndOthersWhereTheClearWas) {
    TestGame game;
    Quelm_ScoreCtr* pops = Quelm_MainCanvasUI::Main()->scoreCtr;
    const Vector2 half = pops->good->worldSize() * 0.5f;
    const float praiseTop = Quelm_ScoreCtr::kPraisePos.y + half.y;
    struct Case {
        Vector2 at;
        int line;
        bool moved;
    } cases[] = {
        {{4.f, 4.f}, 3, true},    // the middle: the praise would cover it
        {{2.5f, 4.6f}, 5, true},  // off centre, still within the praise
        {{4.f, 0.5f}, 3, false},  // well below the praise and rising away from it
        {{4.f, 7.f}, 4, false},   // above it already
        {{0.1f, 4.f}, 3, false},  // beside it
        {{4.f, 4.f}, 2, false},   // no praise for two lines
    };
    for (const Case& c : cases) {
        pops->ShowText(c.at, 60, c.line);
        GameObject* go = game.scene().Find("ScoreText");
        ASSERT_NE(go, nullptr);
        TextMesh* text = go->GetComponent<TextMesh>();
        ASSERT_EQ(text->text, "+60");
        Vector2 start = text->transform()->position().xy();
        EXPECT_FLOAT_EQ(start.x, c.at.x);
        if (c.moved) {
            EXPECT_GE(start.y, praiseTop + 0.4f) << c.at.x << "," << c.at.y;
        } else {
            EXPECT_NEAR(start.y, c.at.y, 0.1f) << c.at.x << "," << c.at.y;  // the rise has begun
        }
        game.StepSeconds(2.5f);  // the text and the praise go back to their pools
    }
}
