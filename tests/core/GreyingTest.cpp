// Game-over greying and the grey levels of the colour set.
#include <gtest/gtest.h>

#include <map>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "platform/Graphics.h"
#include "presentation/Quelm_ColorControl.h"

namespace {
// Which grey level of colour 0 a sprite is, -1 for none: failures print levels, not addresses.
int LevelDrawn(Quelm_ColorControl* colours, const Sprite* sprite) {
    const auto& levels = colours->preloadSprite[0];
    for (size_t k = 0; k < levels.size(); ++k)
        if (levels[k] == sprite) return (int)k;
    return -1;
}
}  // namespace

TEST(Greying, AFullBoardGreysToTheThreeLevelsKeepingItsColourAndUngreysBack) {
    TestGame game;
    game.SetBoard(std::vector<std::string>(9, "#########"));
    ASSERT_EQ(game.CellCount(), 81);
    Quelm_Grid* grid = game.grid();
    Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
    Sprite* base = colours->GetSpriteData(0).sprite;
    grid->GrayScaleMap(true);
    // One cell every waitUnit (whole frames), each fading for durationGray: well within 5 s.
    game.StepSeconds(5);
    std::map<float, int> drawn;  // cells per grey level
    for (auto* cell : grid->Cells()) {
        ASSERT_NE(cell, nullptr);
        ++drawn[cell->targetGray];
        EXPECT_EQ(cell->myData.ID, 0);
        // The last frame of a fade may overshoot its level by one frame's worth: at most 5 %.
        EXPECT_EQ(LevelDrawn(colours, cell->render->sprite), colours->LevelOf(cell->targetGray * 1.05f))
            << "grey " << cell->targetGray;
        if (cell->targetGray != grid->nonGray) {
            EXPECT_NE(cell->render->sprite, base);
        }
    }
    EXPECT_EQ(drawn.size(), 3u) << "every level is drawn on a full board";
    EXPECT_GT(drawn[grid->fullGray], drawn[grid->halfGray]);
    EXPECT_GT(drawn[grid->fullGray], drawn[grid->nonGray]);
    grid->GrayScaleMap(false);
    game.StepSeconds(5);
    for (auto* cell : grid->Cells()) {
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->render->sprite, base);
    }
}

TEST(Greying, AGreyingUnderWayDoesNotRecolourTheNextGame) {
    TestGame game;
    game.SetBoard(std::vector<std::string>(9, "#.#.#.#.#"));
    Quelm_Grid* grid = game.grid();
    grid->GrayScaleMap(true);
    game.StepSeconds(0.2f);  // the walk has only begun
    // The next game empties the board and lays new cells, some on the places still to be visited.
    grid->SetAllBlock();
    game.SetBoard(std::vector<std::string>(9, "#########"));
    game.StepSeconds(3);
    for (auto* cell : grid->Cells()) {
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->render->sprite, cell->myData.sprite);
    }
}

TEST(GreyLevels, RoundHalfToEvenAndStayInRange) {
    TestGame game;
    Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
    colours->preload = 4;
    struct { float t; int level; } cases[] = {{0, 0}, {0.375f, 2}, {0.625f, 2}, {0.875f, 3}, {1.0f, 3}};
    for (auto c : cases) EXPECT_EQ(colours->LevelOf(c.t), c.level) << c.t;
}

TEST(GreyLevels, LevelsMixTowardsLuminance) {
    TestGame game;
    Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
    const int n = colours->preload;
    Sprite* base = colours->preloadSprite[0][0];
    Sprite* grey = colours->preloadSprite[0][(size_t)n - 1];
    Texture* src = colours->sprites[0].sprite->texture;
    int x = src->width / 2, y = src->height / 2;
    EXPECT_EQ(base->texture->GetPixel(x, y), src->GetPixel(x, y));
    Color c = src->GetPixel(x, y).ToColor();
    float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    float t = (float)(n - 1) / n;
    Color g = grey->texture->GetPixel(x, y).ToColor();
    EXPECT_NEAR(g.r, c.r + (l - c.r) * t, 1.5f / 255);
    EXPECT_NEAR(g.g, c.g + (l - c.g) * t, 1.5f / 255);
    EXPECT_EQ(g.a, c.a);
}

TEST(ColourRotation, ConsecutivePiecesTakeTheNextColour) {
    TestGame game;
    Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
    const int n = (int)colours->sprites.size();
    ASSERT_GE(n, 8);
    colours->count = n - 2;
    int ids[4];
    for (int& id : ids) id = colours->GetRandSpriteData().ID;
    EXPECT_EQ(ids[0], n - 2);
    EXPECT_EQ(ids[1], n - 1);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], 1);
}
