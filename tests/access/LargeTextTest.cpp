// Larger text: every text of every screen fits its box and the window, at the normal size and a quarter
// larger, on a 540 x 960 phone, a 720 x 960 (3:4) tablet and the smallest window the game allows. Texts
// are measured with the fonts the game draws with.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <string>

#include "content/LoadingScene.h"
#include "content/MainScene.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Graphics.h"
#include "platform/ImageDecoder.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/SdlTextRenderer.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_ListViewAds.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "services/ServicesTestUtil.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PopupRate.h"
#include "shell/Quelm_ScoreCtr.h"
#include "shell/SaveWarning.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"
#include "support/DemoCatalogueServer.h"
#include "support/Shots.h"

namespace {
// SDL's software renderer on a one-pixel surface: all the text renderer needs to open fonts and measure.
struct Measurer {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SdlTextRenderer text{renderer};
    ~Measurer() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Every text of the current picture that does not fit: its box (UI texts), or the window (all texts).
// Where a run's letters are: its measured width, and about its em height around each line's middle.
struct Ink {
    std::string text;
    float x0, x1, y0, y1;
    bool ui;  // the screens lie over the world by design: only texts of the same layer are compared
};

std::vector<std::string> Clipped(Scene& scene, HeadlessBackend& backend, Measurer& m, const std::string& where,
                                 bool sideways = true) {
    backend.keepDrawList = true;
    scene.BuildDrawList();
    const float W = (float)backend.width(), H = (float)backend.height();
    std::vector<std::string> out;
    std::vector<Ink> inks;  // of the texts in sight: a card or scrim drawn over a text hides it
    for (const DrawItem& it : scene.drawList().items) {
        if (it.kind == DrawItem::Kind::Quad) {
            const DrawQuad& q = it.quad;
            const float qx0 = std::min(q.corner[0].x, q.corner[3].x), qx1 = std::max(q.corner[1].x, q.corner[2].x);
            const float qy0 = std::min(q.corner[0].y, q.corner[1].y), qy1 = std::max(q.corner[2].y, q.corner[3].y);
            if (q.color[0].a >= 0.5f)
                inks.erase(std::remove_if(inks.begin(), inks.end(),
                                          [&](const Ink& k) {
                                              return k.x0 >= qx0 && k.x1 <= qx1 && k.y0 >= qy0 && k.y1 <= qy1;
                                          }),
                           inks.end());
            continue;
        }
        if (it.kind != DrawItem::Kind::Text) continue;
        const DrawText& t = it.text;
        const Vector2 size = m.text.Measure(t);
        const int col = (int)t.align % 3;
        float x0 = t.box.x;
        if (col == 1) x0 += (t.box.width - size.x) * 0.5f;
        if (col == 2) x0 += t.box.width - size.x;
        const float slack = 1.5f;  // whole-pixel font sizes and rounding
        std::string why;
        if (it.ui && size.x > t.box.width + slack) why = "wider than its box";
        // One line's glyphs take about its em size; the lines above the last take their full line height.
        const int lines = 1 + (int)std::count(t.text.begin(), t.text.end(), '\n');
        const float lineHeight = size.y / (float)lines;
        if (it.ui && (lines - 1) * lineHeight + t.pixelSize > t.box.height + slack) why = "taller than its box";
        if (sideways && (x0 < -slack || x0 + size.x > W + slack)) why = "out of the window sideways";
        // Where its letters are: its width, and about an em around the middle of its first and last lines.
        const int row = (int)t.align / 3;
        float top = t.box.y;
        if (row == 1) top += (t.box.height - size.y) * 0.5f;
        if (row == 2) top += t.box.height - size.y;
        const Ink ink{t.text, x0, x0 + size.x, top + lineHeight * 0.5f - t.pixelSize * 0.4f,
                      top + size.y - lineHeight * 0.5f + t.pixelSize * 0.4f, it.ui};
        if (ink.y0 < -slack || ink.y1 > H + slack) why = "out of the window";
        if (t.color.a >= 0.5f) inks.push_back(ink);
        if (!why.empty())
            out.push_back(where + ": \"" + t.text + "\" " + why + " (" + std::to_string((int)size.x) + " x " +
                          std::to_string((int)t.pixelSize) + " px in " + std::to_string((int)t.box.width) + " x " +
                          std::to_string((int)t.box.height) + ")");
    }
    // No two texts on top run into each other.
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const Ink &a = inks[i], &b = inks[j];
            if (a.ui == b.ui && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                out.push_back(where + ": \"" + a.text + "\" runs into \"" + b.text + "\"");
        }
    return out;
}
std::vector<std::string> Clipped(TestGame& game, Measurer& m, const std::string& where, bool sideways = true) {
    return Clipped(game.scene(), game.backend(), m, where, sideways);
}

// The loading screen of a launch whose stored switches say larger (or not).
std::vector<std::string> ClippedWhileLoading(bool larger, int w, int h, Measurer& m, const std::string& tag) {
    TestGame::Options o;
    o.start = false;
    TestGame holder(o);  // a data folder of its own, and statics reset when done
    TestGame::ResetStatics();
    Prefs::Open(holder.dataDir());
    Quelm_Settings::SetLargerText(larger);
    HeadlessBackend backend(w, h);
    BindBackend(&backend);
    RegisterMainScene();
    std::vector<std::string> out;
    {
        Scene scene;
        scene.Build(BuildLoadingScene);
        for (int i = 0; i < 30; ++i) {
            FrameInput in;
            BackendEvents ev;
            scene.Step(backend.BeginFrame(in, ev), in);
        }
        out = Clipped(scene, backend, m, tag + " loading");
        int texts = 0;
        for (const DrawItem& it : scene.drawList().items) texts += it.kind == DrawItem::Kind::Text;
        EXPECT_GE(texts, 3) << "the loading screen's title, subtitle and progress word were measured";
    }
    BindBackend(nullptr);
    Prefs::Close();
    TestGame::ResetStatics();
    return out;
}

// With NUBRA_SHOTS naming a folder, the picture as a player sees it.
void ShotIfAsked(TestGame& game, const std::string& name) {
    if (ShotsDir()) Shot(game, name);
}

// The screens a player meets, one after another in one game.
void VisitScreens(TestGame& game, const std::function<void(const std::string&)>& check) {
    game.hud()->scoreTxt->text = "12345";
    game.hud()->bestTxt->text = "99999";
    game.Step();
    check("in play");
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    check("pause");
    Tap(game, "Settings");
    game.StepSeconds(0.6f);
    check("settings over pause");
    Tap(game, "Done");
    game.StepSeconds(0.6f);
    Tap(game, "ToHome");
    game.StepSeconds(0.6f);
    check("home");
    Tap(game, "Settings");
    game.StepSeconds(0.6f);
    check("settings over home");
    Tap(game, "Done");
    game.StepSeconds(0.6f);
    Tap(game, "Play");
    game.StepSeconds(0.6f);
    // A dead end: only single cells fit, so placing one ends the game.
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) rows.push_back(i % 2 == 0 ? "#.#.#.#.#" : ".#.#.#.#.");
    game.SetBoard(rows);
    game.SetTray(Types::O0, Types::O1, Types::I1);
    game.DragSlotTo(0, 0, 1);
    EXPECT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 15));
    game.StepSeconds(0.5f);
    check("game over");
    Quelm_MainCanvasUI::Main()->popupRate->ShowPopup();
    game.StepSeconds(0.8f);
    check("rating prompt");
}

const std::pair<int, int> kSizes[] = {{540, 960}, {720, 960}, {180, 320}};
}  // namespace

TEST(LargeText, NoTextIsClippedOnAnyScreenAtEitherSizeOnPhoneTabletAndTheSmallestWindow) {
    Measurer m;
    ASSERT_TRUE(m.text.ok()) << "no font to measure with";
    for (bool larger : {false, true}) {
        for (auto [w, h] : kSizes) {
            const std::string tag = std::string(larger ? "larger " : "normal ") + std::to_string(w) + "x" + std::to_string(h);
            TestGame game;
            Quelm_Settings::SetLargerText(larger);
            game.Restart();
            game.backend().Resize(w, h);
            game.Step(2);
            ASSERT_FLOAT_EQ(UI::TextScale(), larger ? 1.25f : 1.f);
            std::vector<std::string> clipped;
            VisitScreens(game, [&](const std::string& where) {
                for (auto& c : Clipped(game, m, tag + " " + where)) clipped.push_back(c);
            });
            // The first launch's lesson, with its hint line and skip button.
            TestGame::Options first;
            first.timePlay = 0;
            TestGame lesson(first);
            Quelm_Settings::SetLargerText(larger);
            Quelm_Settings::SetTimePlay(0);
            lesson.Restart();
            lesson.backend().Resize(w, h);
            lesson.StepSeconds(0.5f);
            EXPECT_TRUE(InTutorial());
            for (auto& c : Clipped(lesson, m, tag + " lesson")) clipped.push_back(c);
            for (auto& c : ClippedWhileLoading(larger, w, h, m, tag)) clipped.push_back(c);
            for (const std::string& c : clipped) ADD_FAILURE() << c;
        }
    }
}

TEST(LargeText, PraiseOfABigClearFitsItsBanner) {
    Measurer m;
    ASSERT_TRUE(m.text.ok());
    for (int lines : {3, 4, 5})
        for (bool larger : {false, true}) {
            TestGame game;
            Quelm_Settings::SetLargerText(larger);
            game.Restart();
            game.backend().Resize(540, 960);
            game.Step(2);
            game.backend().keepDrawList = true;
            Quelm_MainCanvasUI::Main()->scoreCtr->ShowText({4, 4}, 100, lines);
            GameObject* praise = nullptr;
            ASSERT_TRUE(game.StepUntil([&] { return (praise = game.scene().Find("Praise")) != nullptr; }, 2));
            game.StepSeconds(0.4f);
            game.scene().BuildDrawList();
            const SpriteRenderer* banner = praise->GetComponent<SpriteRenderer>();
            const Vector2 half = banner->sprite->worldSize() * 0.5f;
            const Vector2 c = praise->transform.position().xy();
            const Vector2 lo = game.WorldToScreen(c - half), hi = game.WorldToScreen(c + half);
            const TextMesh* caption = praise->transform.GetChild(0)->gameObject->GetComponent<TextMesh>();
            bool seen = false;
            for (const DrawItem& it : game.scene().drawList().items) {
                if (it.kind != DrawItem::Kind::Text || it.text.text != caption->text) continue;
                seen = true;
                const float w = m.text.Measure(it.text).x;
                // Clear of the banner's rounded ends: half its height kept free at each end.
                EXPECT_LE(w, std::fabs(hi.x - lo.x) - std::fabs(hi.y - lo.y) * 0.5f)
                    << caption->text << (larger ? " larger" : " normal");
            }
            EXPECT_TRUE(seen) << "the praise caption \"" << caption->text << "\" is drawn";
        }
}

// The notice that progress cannot be saved, with the longest reason the system gives for a full disk.
TEST(LargeText, TheCannotSaveNoticeFitsItsCard) {
    Measurer m;
    ASSERT_TRUE(m.text.ok());
    namespace fs = std::filesystem;
    for (bool larger : {false, true}) {
        const std::string parent = (fs::temp_directory_path() / ("nubra-notice-" + std::to_string(::getpid()))).string();
        fs::remove_all(parent);
        TestGame::Options o;
        o.dataDir = parent + "/data";
        TestGame game(o);
        Quelm_Settings::SetLargerText(larger);
        game.Restart();
        game.backend().Resize(540, 960);
        // The data folder becomes a file: the next save fails and the notice shows.
        fs::rename(o.dataDir, parent + "/moved");
        std::ofstream(o.dataDir) << "a file where the folder was";
        game.hud()->UpScoreTxt(5);
        ASSERT_TRUE(game.StepUntil([&] { return Shown(game, "SaveWarning"); }, 3));
        game.scene().Find("SaveWarningHolder")->GetComponent<SaveWarning>()->text->text =
            SaveWarning::Message(std::strerror(ENOSPC));
        game.StepSeconds(0.5f);
        for (const std::string& c : Clipped(game, m, larger ? "larger" : "normal")) ADD_FAILURE() << c;
        fs::remove(o.dataDir);
        fs::rename(parent + "/moved", o.dataDir);
        game.StepUntil([] { return Prefs::SaveProblem().empty(); }, 65);
        game.Background();
        game.Restart();
        fs::remove_all(parent);
    }
}

// The other games: the pop-up on a return to the game and the row of icons at game over, with the demo
// catalogue served from 127.0.0.1. The row scrolls sideways, so its names may run past the window's sides.
TEST(LargeText, TheOtherGamesPopUpAndRowFit) {
    Measurer m;
    ASSERT_TRUE(m.text.ok());
    DemoCatalogueServer demo;
    for (bool larger : {false, true}) {
        const std::string tag = larger ? "larger" : "normal";
        TestGame::Options o;
        o.remoteConfigUrl = demo.configUrl();
        TestGame game(o);
        Quelm_Settings::SetLargerText(larger);
        game.Restart();
        ImageDecoder::Set(&ImageCodecs::Decode);
        game.backend().Resize(540, 960);
        ASSERT_TRUE(ServicesTest::StepUntilReal(game, [] { return !Quelm_FBController::list_big_ads_value.empty(); }));
        game.StepSeconds(5.5f);
        game.Background();
        game.Foreground();
        Quelm_SmartMoreAppHandler* h = Quelm_SmartMoreAppHandler::instance;
        ASSERT_TRUE(ServicesTest::StepUntilReal(game, [&] { return h->SmartMoreApp->activeSelf(); }));
        game.StepSeconds(2.5f);
        for (const std::string& c : Clipped(game, m, tag + " pop-up")) ADD_FAILURE() << c;
        ShotIfAsked(game, "moreapp-popup-" + tag);
        h->HideSmartMoreApp();
        Quelm_ListViewAds* list = game.lost()->listAds;
        ASSERT_TRUE(ServicesTest::StepUntilReal(game, [&] { return !list->listViewAds.empty(); }));
        game.lost()->GameOver(false);
        game.StepSeconds(3);
        h->HideSmartMoreApp();
        game.StepSeconds(0.5f);
        for (const std::string& c : Clipped(game, m, tag + " row", false)) ADD_FAILURE() << c;
        ShotIfAsked(game, "moreapp-row-" + tag);
    }
}

TEST(LargeText, TheSwitchScalesUiTextsAndTheScoreByAQuarter) {
    TestGame game;
    game.backend().keepDrawList = true;
    auto sizeOf = [&](const std::string& text) {
        game.scene().BuildDrawList();
        for (const DrawItem& it : game.scene().drawList().items)
            if (it.kind == DrawItem::Kind::Text && it.text.text == text) return it.text.pixelSize;
        return 0.f;
    };
    game.hud()->scoreTxt->text = "4321";
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    const float title = sizeOf("PAUSED"), score = sizeOf("4321");
    ASSERT_GT(title, 0);
    ASSERT_GT(score, 0);
    Tap(game, "Settings");
    game.StepSeconds(0.6f);
    Tap(game, "SettingLargertext");
    Tap(game, "Done");
    game.StepSeconds(0.6f);
    EXPECT_NEAR(sizeOf("PAUSED"), title * 1.25f, 0.01f);
    EXPECT_NEAR(sizeOf("4321"), score * 1.25f, 0.01f);
}
