// The layout at window shapes from tall phone to very wide desktop window: board, tray and score in
// view, and every corner control in the play column beside the board.
#include <gtest/gtest.h>

#include "shell/ShellTestUtil.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_NextViewer.h"

namespace {
struct ScreenBox {
    float x0, y0, x1, y1;
};

ScreenBox BoxOf(GameObject* go) {
    RectTransform* r = go->rect();
    Rect rc = r->rect();
    Vector2 a = r->ScreenMatrix().Apply({rc.x, rc.y}), b = r->ScreenMatrix().Apply({rc.xMax(), rc.y + rc.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CheckLayout(TestGame& game, int w, int h, const std::vector<std::string>& controls) {
    game.backend().Resize(w, h);
    game.Step(2);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    // The board's outer places, one world unit each, and the width of one place on screen.
    Vector2 lo = game.WorldToScreen({-0.5f, -0.5f}), hi = game.WorldToScreen({8.7f, 8.7f});
    float cell = (hi.x - lo.x) / 9.2f;
    EXPECT_GE(lo.x, 0) << size;
    EXPECT_LE(hi.x, w) << size;
    EXPECT_GE(lo.y, 0) << size;
    EXPECT_LE(hi.y, h) << size;
    // The score above the board and the tray below it are in view.
    EXPECT_LE(game.WorldToScreen({4.1f, 11.5f}).y, h) << size;
    for (int k = 0; k < 3; ++k) {
        Vector2 s = game.WorldToScreen(game.slot(k)->normalPos);
        EXPECT_GT(s.y - 1.3f * cell * 0.5f, 0) << size << " slot " << k;
        EXPECT_GT(s.x, 0) << size;
        EXPECT_LT(s.x, w) << size;
    }
    for (const std::string& name : controls) {
        GameObject* go = game.scene().Find(name);
        ASSERT_NE(go, nullptr) << name;
        ScreenBox b = BoxOf(go);
        EXPECT_GE(b.x0, lo.x - cell) << size << " " << name << " left of the play column";
        EXPECT_LE(b.x1, hi.x + cell) << size << " " << name << " right of the play column";
        EXPECT_GE(b.x0, 0) << size << " " << name;
        EXPECT_LE(b.x1, w) << size << " " << name;
        EXPECT_GE(b.y0, 0) << size << " " << name;
        EXPECT_LE(b.y1, h) << size << " " << name;
    }
}

const std::vector<std::pair<int, int>> kSizes = {{1080, 1920}, {540, 1170}, {768, 1024}, {1600, 600}, {2400, 600}, {3000, 500}};
}  // namespace

TEST(Layout, InPlayThePauseButtonStaysBesideTheBoardAtEveryWindowShape) {
    TestGame game;
    for (auto [w, h] : kSizes) CheckLayout(game, w, h, {"PauseButton"});
}

TEST(Layout, TheLessonsSkipButtonAndLineStayBesideTheBoardAtEveryWindowShape) {
    TestGame::Options o;
    o.timePlay = std::nullopt;
    TestGame game(o);
    game.StepSeconds(0.5f);
    ASSERT_TRUE(InTutorial());
    for (auto [w, h] : kSizes) CheckLayout(game, w, h, {"PauseButton", "Skip", "Hint"});
}
