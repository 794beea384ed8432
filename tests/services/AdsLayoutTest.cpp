// The banner keeps its strip: no tray piece and no button of the game is ever under it, on a portrait
// phone, a tablet, the smallest window and a wide window (tray beside the board).
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "AdsTestUtil.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Graphics.h"
#include "shell/Quelm_HomeController.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"

namespace {
struct LayoutCase {
    const char* name;
    int w, h;
    bool tutorial;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase kLayouts[] = {
    {"Phone540x960", 540, 960, false},
    {"Tablet720x960", 720, 960, false},
    {"SmallestWindow180x320", 180, 320, false},
    {"Phone540x960Lesson", 540, 960, true},
    {"SmallestWindow180x320Lesson", 180, 320, true},
    {"Wide1920x600", 1920, 600, false},
    {"Wide1920x600Lesson", 1920, 600, true},
};

// Lowest screen y (origin bottom-left) of a UI object's rectangle.
float BottomOf(RectTransform* r) {
    Rect rc = r->rect();
    Affine2 m = r->ScreenMatrix();
    float y = 1e9f;
    for (Vector2 p : {Vector2{rc.x, rc.y}, Vector2{rc.x + rc.width, rc.y}, Vector2{rc.x, rc.y + rc.height},
                      Vector2{rc.x + rc.width, rc.y + rc.height}})
        y = std::min(y, m.Apply(p).y);
    return y;
}

// Every control of the game on screen now (anything that takes a touch) sits above the banner's strip.
void ExpectButtonsAbove(TestGame& game, float banner, const char* panel) {
    int seen = 0;
    for (Component* c : game.scene().allComponents()) {
        if (!dynamic_cast<PointerHandler*>(c) || !c->gameObject->activeInHierarchy() || !c->gameObject->rect()) continue;
        Canvas* canvas = c->gameObject->rect()->canvas();
        if (!canvas || canvas->ignoresBottomInset) continue;  // the ad's own controls
        ++seen;
        EXPECT_GE(BottomOf(c->gameObject->rect()), banner - 0.5f) << panel << ": " << c->gameObject->name;
    }
    EXPECT_GT(seen, 0) << panel;
}

class BannerLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BannerLayout, NoPieceOrButtonIsUnderTheBanner) {
    const LayoutCase& c = GetParam();
    TestGame::Options o;
    if (c.tutorial) o.timePlay = 0;
    AdsGame g(Fill(true), std::nullopt, o);
    g->backend().Resize(c.w, c.h);
    g.ads().RequestAds();  // a banner for this width, as the next game's request would make
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    g->StepSeconds(0.5f);  // the pieces settle where the refitted camera puts them
    const float banner = g.stage->bannerHeightPixels();
    ASSERT_GT(banner, 0);
    EXPECT_EQ(Screen::bottomInset(), (int)banner);
    EXPECT_LE(banner, 0.15f * c.h + 1) << "a banner takes at most 15 % of the height";

    int cells = 0;
    for (int k = 0; k < 3; ++k) {
        Quelm_NextViewer* slot = g->slot(k);
        for (Quelm_BrickCubeUnit* cell : slot->listBlock) {
            Vector3 p = cell->transform()->position();
            float half = 0.5f * cell->transform()->lossyScale().y;
            float bottom = g->WorldToScreen({p.x, p.y - half}).y;
            float top = g->WorldToScreen({p.x, p.y + half}).y;
            EXPECT_GE(bottom, banner) << "slot " << k;
            EXPECT_LE(top, (float)c.h) << "slot " << k;
            ++cells;
        }
    }
    EXPECT_GT(cells, 0);
    ExpectButtonsAbove(*g, banner, "in game");

    if (c.tutorial) return;
    Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main();
    ui->homeController->group->gameObject->SetActive(true);
    ExpectButtonsAbove(*g, banner, "home");
    ui->homeController->group->gameObject->SetActive(false);
    ui->pauseScript->group->gameObject->SetActive(true);
    ExpectButtonsAbove(*g, banner, "pause");
    ui->pauseScript->group->gameObject->SetActive(false);
    ui->lostScript->group->gameObject->SetActive(true);
    ExpectButtonsAbove(*g, banner, "game over");
}

INSTANTIATE_TEST_SUITE_P(Sizes, BannerLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a banner the game has the whole screen again.
TEST(BannerLayoutRelease, HidingTheBannerGivesTheStripBack) {
    AdsGame g;
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    EXPECT_GT(Screen::bottomInset(), 0);
    Quelm_AdsManager::HideAllBanner();
    EXPECT_EQ(Screen::bottomInset(), 0);
    EXPECT_FALSE(g.stage->bannerVisible());
}
}  // namespace
