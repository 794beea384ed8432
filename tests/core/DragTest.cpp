// Dragging: rounding to a place, the shadow and the clear preview, failed releases, slot behaviour.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_GroundView.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Graphics.h"
#include "presentation/Quelm_ColorControl.h"
#include "state/Quelm_MainState.h"

namespace {
// Leaves the finger down with the piece fully grown. The wait matters because a release during the
// grow sends the piece back to its slot; the caller has to move and release.
void Hold(TestGame& game, int k) {
    game.PressAt(game.slot(k)->normalPos);
    game.StepUntil([&] { return !game.drag()->isScaling; }, 2);
}
}  // namespace

TEST(Drag, AnchorRoundsHalfToEvenWithoutTheSquareGaps) {
    TestGame game;
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    Hold(game, 0);
    // 2.5 and 6.5 go down to the even column, 3.5 and 7.5 up to it. 6.51 must give 7 although the
    // drawn centres of columns 6 and 7 are 6.2 and 7.2, which would put the border at 6.7.
    struct { float x; int col; } cases[] = {{2.5f, 2}, {3.5f, 4}, {6.5f, 6}, {6.51f, 7}, {7.49f, 7}, {7.5f, 8}};
    // Exact halves cannot survive the trip through screen pixels: hold the piece by the auto-play point.
    game.drag()->isAuto = true;
    for (auto c : cases) {
        game.drag()->faceMousePos = {c.x, 1};
        game.Step();
        EXPECT_EQ(game.drag()->cellAcepted.C, c.col) << c.x;
        EXPECT_EQ(game.drag()->cellAcepted.R, 1);
    }
    // Finger control comes back before the release, which ends the press begun in Hold.
    game.drag()->isAuto = false;
    game.Release();
}

TEST(Drag, ShadowAndPreviewFollowThePlaceAndVanishOffTheBoard) {
    TestGame game;
    // Row 2 lacks only column 3, so a single cell dropped there completes it.
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", "###.#####",
                   ".........", "........."});
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    Quelm_Grid* grid = game.grid();
    Hold(game, 0);
    // Read before the move, because the preview changes myData of the standing cells themselves.
    Quelm_ColorData own = grid->Cell(2, 0)->myData;
    Quelm_ColorData piece = game.drag()->listBlock[0]->myData;
    game.MoveTo(game.FingerFor(2, 3));
    ASSERT_TRUE(game.drag()->groundAcepted);
    for (int c : {0, 1, 2, 4, 8}) EXPECT_EQ(grid->Cell(2, c)->myData.ID, piece.ID);
    // Eight, not nine: the list holds the cells standing in the row, and the dragged piece is not
    // on the board yet.
    EXPECT_EQ(grid->listFill.size(), 8u);
    Quelm_GroundView* ground = Quelm_MainObjControl::Instant()->groundView;
    // The shadow lies on the drawn centre of the place, so column 3 includes one gap of 0.1 and
    // row 2 none.
    EXPECT_NEAR(ground->listBlockRender[0]->transform()->position().x, 3.1f, 1e-4);
    EXPECT_NEAR(ground->listBlockRender[0]->transform()->position().y, 2.0f, 1e-4);
    // One place up completes nothing: the row gets its own colours back.
    game.MoveTo(game.FingerFor(3, 3));
    for (int c : {0, 1, 2, 4, 8}) EXPECT_EQ(grid->Cell(2, c)->myData.ID, own.ID);
    EXPECT_TRUE(grid->listFill.empty());
    // Off the board both go.
    game.MoveTo(game.FingerFor(12, 3));
    EXPECT_FALSE(game.drag()->groundAcepted);
    // The shadow cells are kept and moved far below the board rather than removed, so their height
    // tells whether they show.
    EXPECT_LT(ground->listBlockRender[0]->transform()->position().y, -50);
    game.Release();
}

// Presses without Hold, since Hold would wait until the grow is over.
TEST(Drag, AReleaseDuringTheGrowReturnsThePiece) {
    TestGame game;
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    game.PressAt(game.slot(0)->normalPos);
    game.MoveTo(game.FingerFor(0, 0));  // a drag, not a tap: a tap lifts the piece
    game.Release();  // still growing, over a place where it fits
    game.StepSeconds(0.5f);
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.slot(0)->state, Quelm_NextViewer::State::Show);
    // O0 is a single cell, so once centred in the slot it lies exactly at normalPos.
    EXPECT_NEAR(game.slot(0)->listBlock[0]->transform()->position().y, game.slot(0)->normalPos.y, 1e-4);
    EXPECT_TRUE(game.drag()->listBlock.empty());
}

// The second press comes before any time has passed for the shrink, so whatever the first release
// still has pending must not take the piece out of the hand.
TEST(Drag, TakingThePieceAgainWhileItShrinksBackKeepsIt) {
    TestGame game;
    game.SetTray(Types::O1, std::nullopt, std::nullopt);
    Hold(game, 0);
    game.MoveTo(game.FingerFor(20, 20));
    game.Release();         // off the board: the piece shrinks back
    game.PressAt(game.slot(0)->normalPos);  // and is taken again at once
    game.StepSeconds(0.3f);
    EXPECT_EQ(game.drag()->listBlock.size(), 4u);
    // A held piece is drawn by the cells of the drag, while those of the slot wait below the
    // screen; seeing both would mean the piece is shown twice.
    EXPECT_LT(game.slot(0)->listBlock[0]->transform()->position().y, -50) << "the slot's cells stay parked";
    game.MoveTo(game.FingerFor(0, 0));
    game.Step();
    game.Release();
    EXPECT_EQ(game.CellCount(), 4);
}

TEST(Drag, ALargerSecondPieceShowsEveryShadowCellInItsColour) {
    TestGame game;
    game.SetTray(Types::O0, Types::O2, std::nullopt);
    Quelm_MainObjControl::Instant()->colorControl->count = 0;
    Hold(game, 0);
    game.MoveTo(game.FingerFor(0, 0));
    game.Release();
    game.SetTray(Types::O2, std::nullopt, std::nullopt);
    // With an unchanged colour, a shadow that refreshed its sprites only on a colour change would
    // leave the cells beyond the first piece's single one without the right sprite.
    for (auto* c : game.slot(0)->listBlock) c->SetSprite(game.drag()->thisData);  // same colour as before
    Hold(game, 0);
    game.MoveTo(game.FingerFor(4, 4));
    Quelm_GroundView* ground = Quelm_MainObjControl::Instant()->groundView;
    // The list may be longer than the piece but must reach nine, or the loop below would read past
    // its end.
    ASSERT_GE(ground->listBlockRender.size(), 9u);
    Sprite* shadow = Quelm_MainObjControl::Instant()->colorControl->ShadowSprite(game.drag()->thisData);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(ground->listBlockRender[i]->sprite, shadow);
    game.Release();
}

TEST(Slot, TurnsAreClockwiseAboutTheAnchorAndSomeTypesNeverTurn) {
    TestGame game;
    Quelm_NextViewer* v = game.slot(0);
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    // Offsets from the first cell, the anchor, as {column, row}, which leaves out where the slot
    // has placed the piece.
    auto offsets = [&] {
        std::vector<std::pair<int, int>> o;
        for (auto* c : v->listBlock) o.push_back({c->indexCol - v->listBlock[0]->indexCol, c->indexRow - v->listBlock[0]->indexRow});
        return o;
    };
    // Three turns are asked for, yet rotateTime must stay 0: the slot drops the request for these
    // types.
    for (Types t : {Types::I3, Types::O0, Types::O1}) {
        v->SetAllBlock();
        v->SetPattem(game.factory()->Create(t, 0, 0, 0.5f), t, 3);
        EXPECT_EQ(v->rotateTime, 0);
    }
    // L0's anchor is (1, 0); its cells relative to it: (0,0), (-1,1), (0,1).
    v->SetAllBlock();
    v->SetPattem(game.factory()->Create(Types::L0, 0, 0, 0.5f), Types::L0, 1);
    EXPECT_EQ(v->rotateTime, 1);
    // A clockwise quarter turn takes (column, row) to (row, -column): (-1,1) becomes (1,1) and
    // (0,1) becomes (1,0).
    EXPECT_EQ(offsets(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {1, 0}}));
    game.StepSeconds(0.5f);
    // Centred on the cells' mean offset, not the bounding box.
    float mx = 0, my = 0;
    // After the turn the mean offset is (2/3, 1/3) but the middle of the bounding box is (1/2,
    // 1/2), so the check tells the two ways of centring apart.
    for (auto* c : v->listBlock) mx += c->transform()->position().x, my += c->transform()->position().y;
    EXPECT_NEAR(mx / 3, v->normalPos.x, 1e-4);
    EXPECT_NEAR(my / 3, v->normalPos.y, 1e-4);
}

TEST(Slot, RotateUnitMovesTheCellWithItsOffsets) {
    TestGame game;
    auto* cell = game.factory()->CreateABlock(3, 4, 0.5f);
    cell->scale = 0.5f;
    cell->indexCol = 2;
    cell->indexRow = 1;
    cell->RotateUnit();
    EXPECT_EQ(cell->indexCol, 1);
    EXPECT_EQ(cell->indexRow, -2);
    // The offsets change by (-1, -3), and at a scale of 0.5 the cell moves by (-0.5, -1.5) from
    // (3, 4).
    EXPECT_EQ(cell->transform()->position().xy(), (Vector2{2.5f, 2.5f}));
}

TEST(Slot, DimmedPiecesAndPausedGamesIgnoreTouches) {
    TestGame game;
    // The free columns are one place wide, so the 2 x 2 piece in slot 0 fits nowhere and is
    // dimmed, while the single cell in slot 1 still fits.
    game.SetBoard(std::vector<std::string>(9, "#.#.#.#.#"));
    game.SetTray(Types::O1, Types::O0, std::nullopt);
    ASSERT_EQ(game.slot(0)->state, Quelm_NextViewer::State::Hide);
    game.PressAt(game.slot(0)->normalPos);
    EXPECT_EQ(game.drag()->state, Quelm_PlaneView::State::Free);
    game.Release();
    // Slot 1 holds a piece that can be played, so only the pause can keep this press from taking
    // it.
    Quelm_MainState::state = Quelm_MainState::State::Pause;
    game.PressAt(game.slot(1)->normalPos);
    EXPECT_EQ(game.drag()->state, Quelm_PlaneView::State::Free);
    game.Release();
    EXPECT_NEAR(game.slot(0)->listBlock[0]->render->color.a, 0.38f, 1e-4);
}
