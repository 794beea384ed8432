// Playing without dragging, through real key and pointer events: whole games by keys, by finger taps and
// by mouse clicks end on the board and score of the same moves dragged; a held piece shows the same
// shadow and preview, shakes where it does not fit, and goes back on Escape or a tap beside the board.
#include <gtest/gtest.h>

#include <functional>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_GroundView.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "shell/Quelm_InGameScript.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
using S = Quelm_MainState::State;
using SlotState = Quelm_NextViewer::State;
using Hold = Quelm_PlaneView::Hold;
using Way = std::function<void(TestGame&, int slot, Vec2 anchor)>;

const Key kDigit[3] = {Key::Digit1, Key::Digit2, Key::Digit3};

void ByDrag(TestGame& game, int k, Vec2 at) { game.DragSlotTo(k, at.R, at.C); }

// The digit picks the piece, the arrows walk its anchor to the place, Enter puts it down.
void ByKeys(TestGame& game, int k, Vec2 at) {
    game.PressKey(kDigit[k]);
    ASSERT_EQ(game.drag()->hold(), Hold::Keys);
    Vec2 from = game.drag()->keyPlace();
    for (int r = from.R; r < at.R; ++r) game.PressKey(Key::Up);
    for (int r = from.R; r > at.R; --r) game.PressKey(Key::Down);
    for (int c = from.C; c < at.C; ++c) game.PressKey(Key::Right);
    for (int c = from.C; c > at.C; --c) game.PressKey(Key::Left);
    ASSERT_EQ(game.drag()->keyPlace(), at);
    game.PressKey(Key::Enter);
}

// The world point of the place that puts the piece's anchor on `at`, by its grab cell.
Vector2 TapPointFor(TestGame& game, Vec2 at) {
    Vec2 g = game.drag()->GrabOffset();
    return game.grid()->PlacePosition(at.R + g.R, at.C + g.C);
}

// A finger: tap the piece, then tap the place twice (the first shows the shadow, the second places).
void ByTouchTaps(TestGame& game, int k, Vec2 at) {
    game.PressAt(game.slot(k)->normalPos);
    game.Release();
    ASSERT_EQ(game.drag()->hold(), Hold::Tap);
    Vector2 p = TapPointFor(game, at);
    for (int i = 0; i < 2; ++i) {
        game.PressAt(p);
        game.Release();
    }
}

// A mouse: click the piece, hover over the place, click there once.
void ByMouseClicks(TestGame& game, int k, Vec2 at) {
    game.backend().mouse = true;
    game.PressAt(game.slot(k)->normalPos);
    game.Release();
    ASSERT_EQ(game.drag()->hold(), Hold::Tap);
    Vector2 p = TapPointFor(game, at);
    game.MoveTo(p);
    EXPECT_TRUE(game.drag()->groundAcepted) << "hovering shows the shadow";
    game.PressAt(p);
    game.Release();
}

// First-fit moves until the game ends, each made the given way.
int PlayToGameOver(TestGame& game, const Way& way) {
    int moves = 0;
    while (Quelm_MainState::state == S::Ingame && moves < 500) {
        int k = 0;
        while (k < 3 && game.slot(k)->state != SlotState::Show) ++k;
        if (k == 3) break;
        Vec2 at = game.grid()->GetPlacePattem(game.slot(k)->listBlock);
        const int cells = game.CellCount(), score = game.hud()->scoreInt;
        way(game, k, at);
        if (::testing::Test::HasFatalFailure()) return moves;
        EXPECT_GT(game.hud()->scoreInt, score) << "move " << moves << " was not placed";
        EXPECT_NE(game.CellCount(), cells);
        ++moves;
        game.StepSeconds(0.4f);
    }
    return moves;
}

struct Outcome {
    int moves, score;
    std::string board;
};
Outcome Play(const Way& way) {
    TestGame::Options o;
    o.seed = 2024;
    TestGame game(o);
    int moves = PlayToGameOver(game, way);
    EXPECT_TRUE(game.StepUntil([] { return Quelm_MainState::state == S::GameOver; }, 12)) << "the game ended";
    return {moves, game.hud()->scoreInt, game.Board()};
}
}  // namespace

TEST(PlayWithoutDrag, WholeGamesByKeysTapsAndClicksEndAsTheSameMovesDragged) {
    const Outcome dragged = Play(ByDrag);
    ASSERT_GT(dragged.moves, 10);
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"keys", ByKeys}, {"finger taps", ByTouchTaps}, {"mouse clicks", ByMouseClicks}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        Outcome o = Play(w.way);
        EXPECT_EQ(o.moves, dragged.moves);
        EXPECT_EQ(o.score, dragged.score);
        EXPECT_EQ(o.board, dragged.board);
    }
}

TEST(PlayWithoutDrag, KeysShowTheShadowAndPreviewAndShakeWhereThePieceDoesNotFit) {
    TestGame game;
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", "###.#####",
                   "...#.....", "........."});
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    Quelm_GroundView* ground = Quelm_MainObjControl::Instant()->groundView;
    game.PressKey(Key::Digit1);
    game.StepSeconds(0.3f);  // the grow
    Quelm_PlaneView* drag = game.drag();
    // Walk to row 2, column 3: the shadow sits on the place and the row lights up as a clear.
    while (drag->keyPlace().R > 2) game.PressKey(Key::Down);
    while (drag->keyPlace().C > 3) game.PressKey(Key::Left);
    game.Step();
    ASSERT_TRUE(drag->groundAcepted);
    EXPECT_NEAR(ground->listBlockRender[0]->transform()->position().x, 3.1f, 1e-4);
    EXPECT_EQ(game.grid()->listFill.size(), 8u);
    // Down onto the occupied place: no shadow, no preview; Enter shakes and places nothing.
    game.PressKey(Key::Down);
    game.Step();
    EXPECT_FALSE(drag->groundAcepted);
    EXPECT_TRUE(game.grid()->listFill.empty());
    const float restX = drag->listBlock[0]->transform()->position().x;
    game.PressKey(Key::Enter);
    float most = 0;
    for (int i = 0; i < 10; ++i) {
        game.Step();
        most = std::max(most, std::fabs(drag->listBlock[0]->transform()->position().x - restX));
    }
    EXPECT_GT(most, 0.03f) << "the piece shakes";
    EXPECT_LT(most, 0.5f) << "without leaving its place";
    EXPECT_EQ(game.CellCount(), 9);
    EXPECT_TRUE(drag->HoldsPiece());
    // With reduced motion the piece fades for the same time instead, and stays where it is.
    Quelm_Settings::SetReducedMotion(true);
    game.PressKey(Key::Enter);
    game.Step(2);
    EXPECT_FLOAT_EQ(drag->listBlock[0]->transform()->position().x, restX);
    EXPECT_LT(drag->listBlock[0]->render->color.a, 0.6f);
    game.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(drag->listBlock[0]->render->color.a, 1.f);
    Quelm_Settings::SetReducedMotion(false);
    // The keys keep the piece on the board: pressing past the edge leaves it at the edge.
    for (int i = 0; i < 12; ++i) game.PressKey(Key::Left);
    EXPECT_EQ(drag->keyPlace().C, 0);
    // Escape puts it back and does not pause; a second Escape is the back key again.
    game.StepSeconds(0.3f);
    game.backend().Back();
    game.Step();
    EXPECT_FALSE(drag->HoldsPiece());
    EXPECT_EQ(Quelm_MainState::state, S::Ingame);
    game.StepSeconds(0.1f);
    EXPECT_NEAR(game.slot(0)->listBlock[0]->transform()->position().y, game.slot(0)->normalPos.y, 1e-4);
    game.StepSeconds(0.3f);
    game.backend().Back();
    game.Step();
    EXPECT_EQ(Quelm_MainState::state, S::Pause);
}

TEST(PlayWithoutDrag, TabStepsThroughThePlayablePiecesOnly) {
    TestGame game;
    game.SetBoard(std::vector<std::string>(9, "#.#.#.#.#"));
    game.SetTray(Types::O0, Types::O1, Types::O0);  // the square fits nowhere: dimmed
    ASSERT_EQ(game.slot(1)->state, SlotState::Hide);
    std::vector<int> picked;
    for (int i = 0; i < 2; ++i) {
        game.PressKey(Key::Tab);
        ASSERT_TRUE(game.drag()->HoldsPiece());
        picked.push_back(game.drag()->selected);
        // The piece left behind is back in its slot.
        for (int k : {0, 2}) {
            if (k != game.drag()->selected) {
                EXPECT_GT(game.slot(k)->listBlock[0]->transform()->position().y, -50) << "slot " << k;
            }
        }
    }
    EXPECT_EQ(picked, (std::vector<int>{0, 2}));
    game.PressKey(Key::Digit2);  // a dimmed piece cannot be picked: the held one stays
    EXPECT_EQ(game.drag()->selected, 2);
    game.PressKey(Key::BackTab);
    EXPECT_EQ(game.drag()->selected, 0);
}

TEST(PlayWithoutDrag, ATapBesideTheBoardOrOnTheTrayPutsALiftedPieceBack) {
    TestGame game;
    game.SetTray(Types::O1, Types::O0, std::nullopt);
    Quelm_PlaneView* drag = game.drag();
    struct {
        const char* where;
        Vector2 at;
    } cases[] = {{"its own slot", game.slot(0)->normalPos},
                 {"an empty slot", game.slot(2)->normalPos},
                 {"beside the board", {-3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        game.PressAt(game.slot(0)->normalPos);
        game.Release();
        ASSERT_EQ(drag->hold(), Hold::Tap);
        // Lifted: above its slot, and the slot's own cells parked.
        EXPECT_GT(drag->listBlock[0]->transform()->position().y, game.slot(0)->normalPos.y - 1);
        EXPECT_LT(game.slot(0)->listBlock[0]->transform()->position().y, -50);
        game.PressAt(c.at);
        game.Release();
        EXPECT_FALSE(drag->HoldsPiece());
        EXPECT_GT(game.slot(0)->listBlock[0]->transform()->position().y, -50);
        EXPECT_EQ(game.CellCount(), 0);
        game.StepSeconds(0.3f);
    }
    // A tap on another piece takes that one instead, and a drag can start from a lifted piece.
    game.PressAt(game.slot(0)->normalPos);
    game.Release();
    game.PressAt(game.slot(1)->normalPos);
    game.Release();
    EXPECT_EQ(drag->selected, 1);
    EXPECT_GT(game.slot(0)->listBlock[0]->transform()->position().y, -50);
    game.DragSlotTo(1, 0, 0);
    EXPECT_EQ(game.CellCount(), 1);
    EXPECT_NE(game.grid()->Cell(0, 0), nullptr);
}

TEST(PlayWithoutDrag, ATouchTapWhereThePieceDoesNotFitPlacesNothingAndASecondPlaceNeedsItsOwnSecondTap) {
    TestGame game;
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", "#........"});
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    Quelm_PlaneView* drag = game.drag();
    game.PressAt(game.slot(0)->normalPos);
    game.Release();
    auto tap = [&](int r, int c) {
        game.PressAt(game.grid()->PlacePosition(r, c));
        game.Release();
    };
    tap(0, 0);  // occupied
    EXPECT_FALSE(drag->pendingPlace());
    EXPECT_TRUE(drag->HoldsPiece());
    tap(1, 1);  // shown
    ASSERT_TRUE(drag->pendingPlace());
    EXPECT_TRUE(drag->groundAcepted);
    tap(2, 2);  // another place: shown there instead
    EXPECT_EQ(*drag->pendingPlace(), Vec2(2, 2));
    EXPECT_EQ(game.CellCount(), 1);
    tap(2, 2);
    EXPECT_EQ(game.CellCount(), 2);
    EXPECT_NE(game.grid()->Cell(2, 2), nullptr);
    EXPECT_FALSE(drag->HoldsPiece());
    // A lifted piece is taken over by the keys at full size on the board.
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    game.PressAt(game.slot(0)->normalPos);
    game.Release();
    ASSERT_EQ(drag->hold(), Hold::Tap);
    game.PressKey(Key::Right);
    game.Step();
    EXPECT_EQ(drag->hold(), Hold::Keys);
    EXPECT_FLOAT_EQ(drag->listBlock[0]->transform()->localScale.x, drag->scale);
    EXPECT_TRUE(drag->groundAcepted);
}
