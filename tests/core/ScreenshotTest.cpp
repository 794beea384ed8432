// The board mid-game drawn by the SDL backend offscreen and read back pixel by pixel: every filled cell
// and every block of the tray shows its sprite's colour where the scene put it, and the empty cells show
// the board under them. NUBRA_SHOTS=folder also keeps the picture (and one with a piece held over the
// board) for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Graphics.h"
#include "platform/sdl/SdlBackend.h"
#include "support/Shots.h"

namespace {
// Colour channels may differ this much from the expected: filtering of a scaled sprite, rounding.
constexpr int kTolerance = 24;

int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Text(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// What the middle of a renderer's sprite looks like once tinted: the colour a drawn block must show.
Color32 Expected(const SpriteRenderer* r) {
    const Sprite* s = r->sprite;
    Color32 t = s->texture->GetPixel((int)(s->rect.x + s->rect.width / 2), (int)(s->rect.y + s->rect.height / 2));
    auto ch = [](uint8_t v, float k) { return (uint8_t)std::lround(std::min(255.f, v * k)); };
    return {ch(t.r, r->color.r), ch(t.g, r->color.g), ch(t.b, r->color.b), 255};
}

const std::vector<std::string> kBoard = {
    ".........",
    "...##....",
    "..###..#.",
    ".####.##.",
    "######...",
    "####.##..",
    ".#####.#.",
    "##.####..",
    "###.#####",
};

struct Drawn {
    Texture frame;
    bool ok = false;
};

// The game's current frame through the offscreen SDL backend at the game's screen size.
Drawn Draw(TestGame& game) {
    Drawn d;
    game.scene().BuildDrawList();
    SdlBackend::Config cfg;
    cfg.width = game.backend().width();
    cfg.height = game.backend().height();
    cfg.offscreen = true;
    cfg.audio = false;
    SdlBackend sdl(cfg);
    if (!sdl.ok()) return d;
    FrameInput in;
    BackendEvents ev;
    sdl.BeginFrame(in, ev);
    sdl.Present(game.scene().drawList());
    d.ok = sdl.ReadLastFrame(d.frame);
    return d;
}

// The picture's pixel under a world point (screen y runs up, the picture's rows down).
Color32 PixelAt(TestGame& game, const Texture& frame, Vector3 world) {
    Vector2 s = game.WorldToScreen(world.xy());
    return frame.GetPixel((int)s.x, frame.height - 1 - (int)s.y);
}
}  // namespace

TEST(Screenshot, TheDrawnBoardShowsItsFilledAndEmptyCellsAndTheTraysPieces) {
    TestGame game;
    game.SetBoard(kBoard);
    game.SetTray(Types::T0, Types::L1, Types::I1);
    game.Step(2);
    const Drawn d = Draw(game);
    ASSERT_TRUE(d.ok) << "offscreen SDL backend could not draw";
    ASSERT_EQ(d.frame.width, game.backend().width());

    Quelm_Grid* g = game.grid();
    int filled = 0, empty = 0;
    std::vector<Color32> emptyPixels;
    for (int r = 0; r < g->numberRow; ++r) {
        for (int c = 0; c < g->numberCol; ++c) {
            const Vector2 place = g->PlacePosition(r, c);
            const Color32 seen = PixelAt(game, d.frame, {place.x, place.y, 0});
            Quelm_BrickCubeUnit* cell = g->Cell(r, c);
            if (cell) {
                ++filled;
                const Color32 want = Expected(cell->render);
                EXPECT_LE(Distance(seen, want), kTolerance)
                    << "filled cell (" << r << ", " << c << ") shows " << Text(seen) << ", its block is " << Text(want);
            } else {
                ++empty;
                emptyPixels.push_back(seen);
            }
        }
    }
    ASSERT_EQ(filled + empty, 81);
    ASSERT_GT(empty, 0);
    // The empty cells all show the same board, and it is not the blocks' colour.
    const Color32 block = Expected(g->Cell(0, 0)->render);
    for (const Color32& seen : emptyPixels) {
        EXPECT_LE(Distance(seen, emptyPixels[0]), kTolerance) << Text(seen) << " against " << Text(emptyPixels[0]);
        EXPECT_GT(Distance(seen, block), 3 * kTolerance) << "an empty cell looks filled: " << Text(seen);
    }

    // Every block of every tray piece is drawn at its place, in its colour.
    for (int k = 0; k < 3; ++k) {
        ASSERT_FALSE(game.slot(k)->listBlock.empty()) << "slot " << k;
        for (Quelm_BrickCubeUnit* b : game.slot(k)->listBlock) {
            const Color32 seen = PixelAt(game, d.frame, b->transform()->position());
            const Color32 want = Expected(b->render);
            EXPECT_LE(Distance(seen, want), kTolerance)
                << "slot " << k << " block shows " << Text(seen) << ", its sprite is " << Text(want);
        }
    }

    if (ShotsDir()) {
        Shot(game, "midgame");
        game.PressAt(game.slot(2)->normalPos);
        game.StepSeconds(0.3f);
        game.MoveTo(game.FingerFor(4, 6));
        game.Step(3);
        Shot(game, "midgame-held");
    }
}
