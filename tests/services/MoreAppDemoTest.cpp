// The demo catalogue served from 127.0.0.1 and named by remote configuration, as a person runs it: a
// return to the game shows the pop-up with its pictures, game over the row with its icons; without a
// catalogue nothing of cross-promotion shows. With NUBRA_SHOTS set, pictures of both at two sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "ServicesTestUtil.h"
#include "platform/ImageDecoder.h"
#include "platform/UI.h"
#include "platform/sdl/JpegCodec.h"
#include "presentation/HorizontalScroll.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_ItemListView.h"
#include "services/Quelm_ListViewAds.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "state/Quelm_MainState.h"
#include "support/ChildProcess.h"
#include "support/DemoCatalogueServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/Shots.h"

namespace {
using FB = Quelm_FBController;
using Handler = Quelm_SmartMoreAppHandler;

// A run with the catalogue at url, at w x h, that goes to the background once the catalogue is read
// (5 s in) and comes back: the return offers the pop-up.
std::unique_ptr<TestGame> ReturnToTheGame(const std::string& url, int w = 1080, int h = 1920) {
    TestGame::Options o;
    o.remoteConfigUrl = url;
    auto game = std::make_unique<TestGame>(o);
    ImageDecoder::Set(&ImageCodecs::Decode);
    game->backend().Resize(w, h);
    EXPECT_TRUE(ServicesTest::StepUntilReal(*game, [] { return !FB::list_big_ads_value.empty(); }));
    game->StepSeconds(5.5f);
    game->Background();
    game->Foreground();
    game->Step(2);
    return game;
}

// Every slot shows a served picture (the slots' own frames are painted at other sizes).
bool AllPictures(const std::vector<AdsItem*>& slots) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]->AppImage->sprite || slots[i]->AppImage->sprite->texture->width != (i == 0 ? 760 : 256)) return false;
    return true;
}

bool RowPictures(Quelm_ListViewAds* list) {
    if (list->listViewAds.empty()) return false;
    for (auto* i : list->listViewAds)
        if (i->app_icon->sprite->texture->width != 256) return false;
    return true;
}
}  // namespace

TEST(MoreAppDemo, TheServedCatalogueShowsThePopUpAndTheRowWithTheirPictures) {
    DemoCatalogueServer demo;
    auto game = ReturnToTheGame(demo.configUrl());
    Handler* h = Handler::instance;
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return h->SmartMoreApp->activeSelf(); }));
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::MoreApp);
    std::vector<AdsItem*> slots{h->bigAds};
    for (AdsItem* s : h->listSmallAds) slots.push_back(s);
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return AllPictures(slots); }));
    EXPECT_EQ(h->bigAds->AppImage->sprite->texture->width, 760);  // a big entry's wide picture (one is a JPEG)

    // The row is built 10 s into the run and shown at game over, every icon with its picture.
    h->HideSmartMoreApp();
    Quelm_ListViewAds* list = game->lost()->listAds;
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return RowPictures(list); }));
    EXPECT_EQ(list->listViewAds.size(), 6u);  // seven games, two of one type
    // Every picture has rounded corners, the JPEGs (no transparency of their own) as the PNGs.
    std::vector<Sprite*> pictures;
    for (AdsItem* s : slots) pictures.push_back(s->AppImage->sprite);
    for (auto* i : list->listViewAds) pictures.push_back(i->app_icon->sprite);
    for (Sprite* p : pictures) {
        const Texture& t = *p->texture;
        EXPECT_EQ(t.GetPixel(0, 0).a, 0) << t.name;
        EXPECT_EQ(t.GetPixel(t.width - 1, t.height - 1).a, 0) << t.name;
        EXPECT_EQ(t.GetPixel(t.width / 2, 0).a, 255) << t.name;
    }
    game->lost()->GameOver(false);
    EXPECT_TRUE(game->lost()->listViewAdsPannel->activeInHierarchy());
}

// At game over with no ad to show the pop-up stands in, but only once the panel has counted the final
// score up: it never covers the score while the player reads it.
TEST(MoreAppDemo, AtGameOverThePopUpWaitsUntilTheFinalScoreHasBeenCountedUp) {
    DemoCatalogueServer demo;
    auto game = ReturnToTheGame(demo.configUrl());
    Handler* h = Handler::instance;
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return h->SmartMoreApp->activeSelf(); }));
    h->HideSmartMoreApp();
    FB::display_intertitial_ads_value = true;  // asked for an ad, no network fills: the pop-up stands in
    FB::time_display_fullscreen_ads_value = 0;
    game->hud()->scoreInt = 480;
    game->lost()->GameOver(false);
    bool sawCountUp = false;
    for (int i = 0; i < 60 * 8 && Quelm_MainState::state != Quelm_MainState::State::GameOver; ++i) {
        game->Step();
        if (Quelm_MainState::state == Quelm_MainState::State::GameOver) break;  // the score stands
        const std::string shown = game->lost()->scoreText->text;
        if (shown != "0" && shown != "480") sawCountUp = true;
        ASSERT_FALSE(h->SmartMoreApp->activeSelf()) << "the pop-up covers the score at " << shown;
    }
    ASSERT_EQ(Quelm_MainState::state, Quelm_MainState::State::GameOver);
    EXPECT_TRUE(sawCountUp);
    EXPECT_EQ(game->lost()->scoreText->text, "480");
    game->Step(2);
    EXPECT_TRUE(h->SmartMoreApp->activeSelf()) << "offered once the score stands";
}

// scripts/demo-catalogue.sh as a person runs it: the catalogue written, served, and what to do next said
// once (the game's own line about serving the folder is the script's business, not the reader's).
TEST(MoreAppDemo, TheScriptServesTheCatalogueAndSaysWhatToRunOnce) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    std::string dir = ServicesTest::FreshDir("demo-script");
    const int port = LoopbackHttpServer::ClosedPort();
    // The script serves until stopped; it is stopped once it has written the catalogue and said what to run
    // (however long drawing the catalogue takes on a busy machine).
    {
        ChildProcess script({NUBRA_SOURCE_DIR + std::string("/scripts/demo-catalogue.sh")}, dir + "/out.txt",
                            dir + "/err.txt",
                            {"PORT=" + std::to_string(port), std::string("NUBRA=") + NUBRA_EXE, "DEMO_DIR=" + dir + "/served"},
                            "bash");
        for (int i = 0; i < 600 && script.Stdout().find("Ctrl+C") == std::string::npos; ++i) usleep(50000);
        usleep(200000);  // a second copy of the instructions would follow at once
    }
    const std::string out = ServicesTest::ReadAll(dir + "/out.txt");
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("--remote-config http://127.0.0.1:" + std::to_string(port) + "/config.json"), 1u) << out;
    EXPECT_EQ(count("Ctrl+C"), 1u) << out;
    EXPECT_EQ(count("serve that folder"), 0u) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/served/config.json")) << ServicesTest::ReadAll(dir + "/err.txt");
    std::filesystem::remove_all(dir);
}

TEST(MoreAppDemo, WithoutACatalogueNothingOfCrossPromotionShows) {
    // The switches that would show both, and no catalogue.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response::Json(ServicesTest::Doc(
            {{"display_list_view_ads", "TRUE"}, {"display_home_ads", "TRUE"}, {"home_ads_ratio", "1"}, {"mobile_network_ads_ratio", "0"}}));
    });
    TestGame::Options o;
    o.remoteConfigUrl = server.Url("/config.json");
    TestGame game0(o);
    TestGame* game = &game0;
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [] { return FB::display_list_view_ads_value; }));
    game->StepSeconds(6);
    game->Background();
    game->Foreground();
    game->StepSeconds(6);
    EXPECT_FALSE(Handler::instance->SmartMoreApp->activeSelf());
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Ingame);
    game->lost()->GameOver(false);
    EXPECT_FALSE(game->lost()->listViewAdsPannel->activeSelf());
}

TEST(MoreAppDemo, PicturesOfThePopUpAndTheRow) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    DemoCatalogueServer demo;
    for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 960}}) {
        auto game = ReturnToTheGame(demo.configUrl(), w, h);
        Handler* handler = Handler::instance;
        ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return handler->SmartMoreApp->activeSelf(); }));
        std::vector<AdsItem*> slots{handler->bigAds};
        for (AdsItem* s : handler->listSmallAds) slots.push_back(s);
        ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return AllPictures(slots); }));
        game->StepSeconds(2.5f);
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        Shot(*game, "moreapp-popup-" + size);
        handler->HideSmartMoreApp();
        Quelm_ListViewAds* list = game->lost()->listAds;
        ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return RowPictures(list); }));
        game->lost()->GameOver(false);
        game->StepSeconds(3);
        // No ad to show at game over: the pop-up stands in for it; closed, the row is what remains.
        handler->HideSmartMoreApp();
        game->StepSeconds(0.5f);
        Shot(*game, "moreapp-row-" + size);
        list->scroll->SetPosition(-330);
        game->Step();
        Shot(*game, "moreapp-row-scrolled-" + size);
    }
}
