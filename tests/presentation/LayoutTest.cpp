// The layout at window shapes from very tall to very wide: board and tray as large as the window
// allows, score and tray in view and off the board, every corner control beside the board in the play
// column; and a window that changes shape mid-game keeps the game and stays playable.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/ShellTestUtil.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "shell/Quelm_InGameScript.h"
#include "presentation/FPSDisplay.h"

namespace {
struct ScreenBox {
    float x0, y0, x1, y1;
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const ScreenBox& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    ScreenBox Union(const ScreenBox& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

ScreenBox BoxOf(GameObject* go) {
    RectTransform* r = go->rect();
    Rect rc = r->rect();
    Vector2 a = r->ScreenMatrix().Apply({rc.x, rc.y}), b = r->ScreenMatrix().Apply({rc.xMax(), rc.y + rc.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ScreenBox WorldBox(TestGame& game, Vector2 lo, Vector2 hi) {
    Vector2 a = game.WorldToScreen(lo), b = game.WorldToScreen(hi);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The board's places, one world unit each, with the square gaps.
ScreenBox BoardBox(TestGame& game) { return WorldBox(game, {-0.5f, -0.5f}, {8.7f, 8.7f}); }

float BoardCell(TestGame& game) {
    ScreenBox b = BoardBox(game);
    return (b.x1 - b.x0) / 9.2f;
}

// A slot's touch area on screen.
ScreenBox SlotBox(TestGame& game, int k) {
    Quelm_NextViewer* s = game.slot(k);
    return WorldBox(game, s->normalPos - s->touchSize * 0.5f, s->normalPos + s->touchSize * 0.5f);
}

// The score's anchor point, with the height of its digits around it.
ScreenBox ScoreBox(TestGame& game) {
    Vector2 at = game.WorldToScreen(game.hud()->scoreTxt->transform()->position().xy());
    float h = BoardCell(game) * 1.5f;
    return {at.x - h, at.y - h / 2, at.x + h, at.y + h / 2};
}

struct Shape {
    int w, h;
    float boardShare;  // board cell on screen / the largest a board fitting the window could have
    float trayShare;   // tray cell / board cell: at least this (larger where the window leaves room)
};

const std::vector<Shape> kShapes = {
    {1080, 1920, 0.85f, 0.5f},  // 9:16 phone
    {540, 1170, 0.85f, 0.5f},   // 9:19.5 phone
    {768, 1024, 0.7f, 0.5f},    // 3:4 tablet
    {1000, 1000, 0.5f, 0.5f},   // square: the least room for board and tray together
    {1280, 1024, 0.5f, 0.55f},  // 5:4 monitor
    {1920, 1080, 0.75f, 0.6f},  // 16:9 landscape
    {1280, 600, 0.8f, 0.7f},
    {1600, 600, 0.8f, 0.7f},
    {1920, 600, 0.8f, 0.7f},
    {2560, 1080, 0.8f, 0.7f},   // 21:9
    {3840, 1080, 0.8f, 0.7f},   // 32:9
    {3000, 500, 0.8f, 0.7f},
    {400, 1400, 0.85f, 0.5f},   // very tall and narrow
};

std::string Name(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

void CheckLayout(TestGame& game, const Shape& shape, const std::vector<std::string>& controls) {
    const int w = shape.w, h = shape.h;
    game.backend().Resize(w, h);
    game.Step(2);
    const std::string size = Name(w, h);
    const ScreenBox screen{0, 0, (float)w, (float)h}, board = BoardBox(game);
    const float cell = BoardCell(game);
    EXPECT_TRUE(board.Inside(screen)) << size;
    // The largest board cell any layout could give: the board alone across the window's short side.
    const float largest = (float)std::min(w, h) / 9.2f;
    EXPECT_GE(cell, shape.boardShare * largest) << size;

    ScreenBox play = board;
    EXPECT_TRUE(ScoreBox(game).Inside(screen)) << size;
    EXPECT_FALSE(ScoreBox(game).Overlaps(board)) << size;
    play = play.Union(ScoreBox(game));
    for (int k = 0; k < 3; ++k) {
        Quelm_NextViewer* s = game.slot(k);
        EXPECT_TRUE(SlotBox(game, k).Inside(screen)) << size << " slot " << k;
        EXPECT_FALSE(SlotBox(game, k).Overlaps(board)) << size << " slot " << k;
        play = play.Union(SlotBox(game, k));
        // Tray cells keep their share of the largest board, and the piece sits on its slot.
        for (Quelm_BrickCubeUnit* c : s->listBlock) {
            EXPECT_GE(c->transform()->localScale.x * cell, 0.5f * shape.boardShare * largest) << size;
            EXPECT_GE(c->transform()->localScale.x, shape.trayShare - 1e-3f) << size << " slot " << k;
            EXPECT_TRUE(WorldBox(game, c->transform()->position().xy(), c->transform()->position().xy())
                            .Inside(SlotBox(game, k)))
                << size << " slot " << k;
        }
    }
    // Board, score and tray make one composition in the middle of the window, not a board at one side.
    EXPECT_NEAR((play.x0 + play.x1) / 2, w / 2.f, 0.04f * w) << size << " composition off centre";
    // Corner controls stay in the play column: on screen, off the board and the tray's pieces, and across no
    // further from board, score and tray than a board cell and a half (up and down they may keep to
    // the window's edge, as on a phone).
    for (const std::string& name : controls) {
        GameObject* go = game.scene().Find(name);
        ASSERT_NE(go, nullptr) << name;
        ScreenBox b = BoxOf(go);
        EXPECT_TRUE(b.Inside(screen)) << size << " " << name;
        EXPECT_FALSE(b.Overlaps(board)) << size << " " << name << " over the board";
        for (int k = 0; k < 3; ++k)
            for (Quelm_BrickCubeUnit* c : game.slot(k)->listBlock) {
                Vector2 at = c->transform()->position().xy(), half = Vector2{0.5f, 0.5f} * game.slot(k)->scale;
                EXPECT_FALSE(b.Overlaps(WorldBox(game, at - half, at + half)))
                    << size << " " << name << " over slot " << k;
            }
        EXPECT_GE(b.x0, play.x0 - 1.5f * cell) << size << " " << name << " left of the play column";
        EXPECT_LE(b.x1, play.x1 + 1.5f * cell) << size << " " << name << " right of the play column";
    }
}

// Every cell's colour id by place, and each slot's type, state and cell count.
std::string GameText(TestGame& game) {
    std::string out = game.Board();
    for (int k = 0; k < 3; ++k) {
        Quelm_NextViewer* s = game.slot(k);
        out += std::to_string((int)s->myType) + "/" + std::to_string((int)s->state) + "/" +
               std::to_string(s->listBlock.size()) + " ";
    }
    return out + std::to_string(game.hud()->scoreInt);
}

// Each held piece shown on its slot, at its place relative to the slot.
void ExpectPiecesOnSlots(TestGame& game, const std::string& when) {
    for (int k = 0; k < 3; ++k) {
        Quelm_NextViewer* s = game.slot(k);
        for (size_t i = 0; i < s->listBlock.size(); ++i) {
            Vector2 at = s->listBlock[i]->transform()->position().xy(), want = s->normalPos + s->listBlockLocalPos[i];
            EXPECT_NEAR(at.x, want.x, 1e-3f) << when << " slot " << k;
            EXPECT_NEAR(at.y, want.y, 1e-3f) << when << " slot " << k;
        }
    }
}
}  // namespace

TEST(Layout, BoardTrayScoreAndPauseButtonFitEveryWindowShape) {
    TestGame game;
    for (const Shape& s : kShapes) CheckLayout(game, s, {"PauseButton"});
}

TEST(Layout, TheLessonsSkipButtonLineAndHandStayBesideTheBoardAtEveryWindowShape) {
    TestGame::Options o;
    o.timePlay = std::nullopt;
    TestGame game(o);
    game.StepSeconds(0.5f);
    ASSERT_TRUE(InTutorial());
    GameObject* hand = game.scene().Find("Finger");
    ASSERT_NE(hand, nullptr);
    for (const Shape& s : kShapes) {
        CheckLayout(game, s, {"PauseButton", "Skip", "Hint"});
        // The frame-time overlay (F3) stays clear of the lesson's hint and the corner controls.
        Rect fps = FPSDisplay::Area(s.w, s.h);
        ScreenBox overlay{fps.x, s.h - fps.yMax(), fps.xMax(), s.h - fps.y};
        for (const char* name : {"Hint", "Skip", "PauseButton"})
            EXPECT_FALSE(overlay.Overlaps(BoxOf(game.scene().Find(name)))) << Name(s.w, s.h) << " overlay over " << name;
        // The lesson's darkened edges run across the whole window: no seam where the board's side begins.
        ScreenBox band = BoxOf(game.scene().Find("Band"));
        EXPECT_LE(band.x0, 0.5f) << Name(s.w, s.h);
        EXPECT_GE(band.x1, s.w - 0.5f) << Name(s.w, s.h);
        // The hand starts each round at the lesson's piece, wherever the tray now is.
        Vector2 piece = game.slot(1)->normalPos;
        float nearest = 1e9f;
        for (int i = 0; i < 360; ++i) {
            game.Step();
            nearest = std::min(nearest, Vector2::Distance(hand->transform.position().xy(), piece));
        }
        EXPECT_LT(nearest, 0.1f) << Name(s.w, s.h);
    }
}

TEST(Layout, AWideWindowPutsTheTrayBesideTheBoardAndADragThereStillPlaces) {
    TestGame game;
    game.backend().Resize(1920, 600);
    game.Step(2);
    ScreenBox board = BoardBox(game);
    for (int k = 0; k < 3; ++k) EXPECT_GT(SlotBox(game, k).x0, board.x1) << "slot " << k;
    game.SetBoard({});
    game.SetTray(Types::O1, Types::O1, Types::O1);
    game.Step(30);
    game.DragSlotTo(0, 2, 3);
    game.Step(30);
    EXPECT_EQ(game.CellCount(), 4);
    EXPECT_EQ(game.slot(0)->state, Quelm_NextViewer::State::Null);
    EXPECT_NE(game.Board().find(".##"), std::string::npos) << game.Board();
    // Without dragging: a tap on the piece beside the board, then two taps on the place.
    game.PressAt(game.slot(1)->normalPos);
    game.Release();
    ASSERT_EQ(game.drag()->hold(), Quelm_PlaneView::Hold::Tap);
    Vec2 g = game.drag()->GrabOffset();
    for (int i = 0; i < 2; ++i) {
        game.PressAt(game.grid()->PlacePosition(6 + g.R, 6 + g.C));
        game.Release();
    }
    game.Step(30);
    EXPECT_EQ(game.CellCount(), 8);
    EXPECT_EQ(game.slot(1)->state, Quelm_NextViewer::State::Null);
}

TEST(Layout, TurningTheWindowBetweenPortraitAndWideKeepsTheGame) {
    TestGame game;
    game.DragSlotTo(1, 4, 4);
    game.StepSeconds(1);
    const std::string before = GameText(game);
    const Vector2 tallSlot = game.slot(0)->normalPos;
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1920, 600}, {1080, 1920}, {2560, 1080}, {768, 1024}}) {
        game.backend().Resize(w, h);
        game.Step(2);
        EXPECT_EQ(GameText(game), before) << Name(w, h);
        ExpectPiecesOnSlots(game, Name(w, h));
    }
    // Back in a portrait window every slot is where the scene put it.
    EXPECT_EQ(game.slot(0)->normalPos, tallSlot);
}

TEST(Layout, APieceHeldWhileTheWindowTurnsWideGoesBackToItsSlotsNewPlace) {
    TestGame game;
    int k = -1;
    for (int i = 0; i < 3 && k < 0; ++i)
        if (game.slot(i)->state == Quelm_NextViewer::State::Show) k = i;
    ASSERT_GE(k, 0);
    const std::string before = GameText(game);
    game.PressAt(game.slot(k)->normalPos);
    game.StepSeconds(0.3f);
    ASSERT_EQ(game.drag()->state, Quelm_PlaneView::State::Drag);
    game.backend().Resize(1920, 600);
    game.Step(2);
    // The slot's own cells stay out of sight while the piece is held: no second copy in the tray.
    for (Quelm_BrickCubeUnit* c : game.slot(k)->listBlock)
        EXPECT_EQ(c->transform()->position().y, Quelm_PattemCreater::ParkY);
    // Let go far below the board: the piece is not placed and returns.
    game.MoveTo({4, -30});
    game.Step();
    game.Release();
    game.StepSeconds(0.5f);
    EXPECT_EQ(GameText(game), before);
    ExpectPiecesOnSlots(game, "after the drag");
    EXPECT_GT(SlotBox(game, k).x0, BoardBox(game).x1);
}
