// Pictures of play without dragging: a piece lifted by a tap with its shadow on the board, keyboard play
// and panels with the focus ring, on a phone and on a 3:4 window. Rendered only when NUBRA_SHOTS names an
// output folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/ShellTestUtil.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"
#include "support/Shots.h"

namespace {
struct Size {
    int w, h;
    const char* name;
};
const Size kSizes[] = {{540, 960, "phone"}, {720, 960, "3x4"}};
}  // namespace

TEST(NoDragShots, TapLiftedPieceWithItsShadow) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (const Size& s : kSizes) {
        TestGame game;
        game.backend().Resize(s.w, s.h);
        game.SetBoard({".........", ".........", ".........", ".........", "...#.....", "...##....", "###...###",
                       ".........", "........."});
        game.SetTray(Types::L1, Types::T0, Types::I1);
        // The bar lifted by a tap, then a first tap on the board: the shadow and the row it would clear.
        game.PressAt(game.slot(2)->normalPos);
        game.Release();
        Vec2 g = game.drag()->GrabOffset();
        game.PressAt(game.grid()->PlacePosition(2 + g.R, 3 + g.C));
        game.Release();
        game.Step(3);
        Shot(game, std::string("tap-lifted-shadow-") + s.name);
    }
}

TEST(NoDragShots, KeyboardPlayAndPanelsWithTheFocusRing) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (const Size& s : kSizes) {
        TestGame game;
        game.backend().Resize(s.w, s.h);
        game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", "###.#####",
                       ".........", "........."});
        game.SetTray(Types::O0, Types::T0, Types::I1);
        game.PressKey(Key::Digit1);
        game.StepSeconds(0.3f);
        while (game.drag()->keyPlace().R > 2) game.PressKey(Key::Down);
        while (game.drag()->keyPlace().C > 3) game.PressKey(Key::Left);
        game.Step(3);
        Shot(game, std::string("keys-piece-") + s.name);
        game.PressKey(Key::Enter);
        game.StepSeconds(1);
        game.backend().Back();  // pause
        game.StepSeconds(0.6f);
        game.PressKey(Key::Tab);
        game.PressKey(Key::Down);
        game.Step(3);
        Shot(game, std::string("keys-pause-") + s.name);
        game.PressKey(Key::Down);
        game.PressKey(Key::Left);
        game.Step(12);  // past the ring's first frames
        Shot(game, std::string("keys-pause-round-") + s.name);
    }
}
