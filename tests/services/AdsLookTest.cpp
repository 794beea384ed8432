// Pictures of the test ads at their moments, through the offscreen SDL backend. Slow, so they render
// only when NUBRA_SHOTS names an output folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdsTestUtil.h"
#include "support/Shots.h"
#include "services/Quelm_FBController.h"

namespace {
// A game at this size with the banner for it on screen.
void WithBanner(AdsGame& g, int w, int h) {
    // The size is set before the ads are requested, so the banner is asked for and shown with the
    // window already at w by h.
    g->backend().Resize(w, h);
    g.ads().RequestAds();
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    g->StepSeconds(0.5f);
}
}  // namespace

TEST(AdsLook, BannerBelowTheTray) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 960}, std::pair{180, 320}, std::pair{1920, 600}}) {
        AdsGame g;
        WithBanner(g, w, h);
        Shot(*g, "ads-banner-" + std::to_string(w) + "x" + std::to_string(h));
    }
    // timePlay counts the games before this one, so 0 makes this run the first game. The config
    // and nullopt below repeat the defaults just to reach the third parameter.
    TestGame::Options o;
    o.timePlay = 0;
    AdsGame lesson(Fill(true), std::nullopt, o);
    WithBanner(lesson, 540, 960);
    Shot(*lesson, "ads-banner-lesson-540x960");
}

TEST(AdsLook, InterstitialAtGameOver) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 960}}) {
        AdsGame g;
        WithBanner(g, w, h);
        // The ad has to be loaded before the game is lost, because the game over is the moment
        // that shows it.
        ASSERT_TRUE(g.WaitForInterstitial());
        g->lost()->GameOver(true);
        ASSERT_TRUE(g->StepUntil([&] { return g.stage->fullScreen() == AdStage::Kind::Interstitial; }, 6));
        g->StepSeconds(0.3f);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        Shot(*g, "ads-interstitial-open-" + size);
        // The first picture is taken about 0.3 s after the ad opens and this one about 1.3 s
        // after. The close press is tried only after the second.
        g->StepSeconds(1);
        Shot(*g, "ads-interstitial-closable-" + size);
        ASSERT_TRUE(g.stage->PressClose());
        g->StepSeconds(2);
        Shot(*g, "ads-interstitial-after-" + size);
    }
}

TEST(AdsLook, RewardedCountdownAndVideo) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    AdsGame g;
    WithBanner(g, 540, 960);
    Quelm_AdsManager::RequestRewardedVideo();
    ASSERT_TRUE(g->StepUntil([] { return Quelm_AdsManager::IsRewardedVideoLoaded(); }, 3));
    Quelm_AdsManager::ShowRewardedVideo();
    g->StepSeconds(2.2f);
    Shot(*g, "ads-rewarded-countdown-540x960");
    g->StepSeconds(3);
    Shot(*g, "ads-rewarded-done-540x960");
    // This AdsGame was built with one config, so both networks share one stage. The rewarded ad
    // has to leave it before the video is shown there.
    ASSERT_TRUE(g.stage->PressClose());

    Quelm_FBController::display_video_ads_value = true;
    Quelm_FBController::admob_intertitial_ratio_value = 0;
    Quelm_FBController::unity_video_ratio_value = 100;
    // Starting the video network by hand avoids the wait of 8 s after start-up.
    ASSERT_TRUE(g.StartVideoNetwork());
    g->StepSeconds(2.5f);
    g.ads().ShowIntertitial("GameOver");
    g->StepSeconds(1);
    Shot(*g, "ads-video-540x960");
}
