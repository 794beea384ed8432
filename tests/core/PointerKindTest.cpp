// How a dragged piece is held: by the point the mouse took it at, or above a finger so it stays in sight.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"

namespace {
Vector2 Pos(Quelm_BrickCubeUnit* c) { return c->transform()->position().xy(); }

// Presses on the tray at `at`, waits out the grow, then moves the pointer to `to` (world points).
void PickAndMove(TestGame& game, Vector2 at, Vector2 to) {
    game.PressAt(at);
    game.StepUntil([&] { return !game.drag()->isScaling; }, 2);
    game.MoveTo(to);
    game.Step();
}
}  // namespace

TEST(PointerKind, AMouseHoldsTheCellItTookUnderThePointerAtEveryPoint) {
    TestGame game;
    game.backend().mouse = true;
    game.SetTray(std::nullopt, Types::I1, std::nullopt);
    Quelm_NextViewer* slot = game.slot(1);
    // The three cells of the line in the tray, left to right; take each by its own centre.
    for (size_t k = 0; k < 3; ++k) {
        Vector2 taken = Pos(slot->listBlock[k]);
        for (Vector2 to : {Vector2{4.f, 4.f}, Vector2{1.3f, 7.6f}}) {
            PickAndMove(game, taken, to);
            ASSERT_EQ(game.drag()->listBlock.size(), 3u);
            Vector2 under = Pos(game.drag()->listBlock[k]);
            // Screen pixels round the pointer: a hundredth of a cell.
            EXPECT_NEAR(under.x, to.x, 0.02f) << "cell " << k;
            EXPECT_NEAR(under.y, to.y, 0.02f) << "cell " << k;
            game.MoveTo({4.f, 12.f});  // off the board: the piece goes back to the tray
            game.Release();
            game.StepSeconds(0.5f);
        }
    }
}

TEST(PointerKind, AMousePressBesideThePieceHoldsItByItsNearestEdge) {
    TestGame game;
    game.backend().mouse = true;
    game.SetTray(std::nullopt, Types::O0, std::nullopt);
    Vector2 centre = Pos(game.slot(1)->listBlock[0]);
    PickAndMove(game, centre + Vector2{1.2f, -0.9f}, {4.f, 4.f});  // inside the slot, well off the cell
    ASSERT_EQ(game.drag()->listBlock.size(), 1u);
    Vector2 cell = Pos(game.drag()->listBlock[0]);
    EXPECT_NEAR(cell.x, 4.f - 0.5f, 0.02f);
    EXPECT_NEAR(cell.y, 4.f + 0.5f, 0.02f);
    game.Release();
}

TEST(PointerKind, AFingerHoldsThePieceAboveItself) {
    TestGame game;
    ASSERT_FALSE(game.backend().mouse);
    game.SetTray(std::nullopt, Types::O0, std::nullopt);
    PickAndMove(game, Pos(game.slot(1)->listBlock[0]), {4.f, 3.f});
    const Quelm_PlaneView* d = game.drag();
    ASSERT_EQ(d->listBlock.size(), 1u);
    Vector2 cell = Pos(d->listBlock[0]);
    ASSERT_GT(d->distanceTouch, 0.5f);
    EXPECT_NEAR(cell.x, 4.f + d->listBlockLocalPos[0].x, 0.02f);
    EXPECT_NEAR(cell.y, 3.f + d->distanceTouch + d->listBlockLocalPos[0].y, 0.02f);
    game.Release();
}
