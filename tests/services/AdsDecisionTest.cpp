// The full-screen decision and the network choices, case by case, on our networks in their test modes.
#include <gtest/gtest.h>

#include <ostream>

#include "AdsTestUtil.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"

namespace {
using FB = Quelm_FBController;

// One row of the table below. The rows fill it by position, so a new field must go at the end or
// every row needs changing. The Fills flags say what each network can load, the ratios and
// switches are copied into the remote-configuration values, and expect and stampMoves are the
// outcome. The two outcomes are separate because the interval can restart although nothing was
// shown.
struct DecisionCase {
    const char* name;
    bool mobileFills = true, videoFills = true;
    int64_t intersRatio = 100, videoRatio = 0;
    bool interstitials = true, videos = true, homeAds = false;
    int timePlay = 5;
    int64_t levels = 0;
    float sinceLast = 100;  // seconds since the last decision that passed the interval (2 s)
    bool justShown = false;
    enum class Expect { Nothing, Interstitial, Video, CrossPromotion } expect = Expect::Nothing;
    bool stampMoves = true;  // the interval restarts
};
// GoogleTest finds this by argument lookup and prints the row's name in failures instead of a dump
// of its bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }
using E = DecisionCase::Expect;

// The first four rows each close one gate and leave the others open: with 2 games played against a
// threshold of 3, for example, nothing shows and the stamp stays. The later rows pass every gate
// and differ in shares, fill and switches. The last one shows nothing and still moves the stamp,
// so the interval restarts on a passed decision, not on a shown ad.
const DecisionCase kDecisions[] = {
    {"InterstitialsSwitchedOff", true, true, 100, 0, false, true, true, 5, 0, 100, false, E::Nothing, false},
    {"FewerGamesThanTheThreshold", true, true, 100, 0, true, true, true, 2, 3, 100, false, E::Nothing, false},
    {"IntervalNotYetPassed", true, true, 100, 0, true, true, true, 5, 0, 1, false, E::Nothing, false},
    {"AnotherAdWithinItsTwoSeconds", true, true, 100, 0, true, true, true, 5, 0, 100, true, E::Nothing, false},
    {"MobileShareBothFilled", true, true, 100, 0, true, true, false, 5, 0, 100, false, E::Interstitial, true},
    {"VideoShareBothFilled", true, true, 0, 100, true, true, false, 5, 0, 100, false, E::Video, true},
    {"NoSharesTriesVideoFirst", true, true, 0, 0, true, true, false, 5, 0, 100, false, E::Video, true},
    {"MobileShareWithoutFillFallsToVideo", false, true, 100, 0, true, true, false, 5, 0, 100, false, E::Video, true},
    {"VideoShareWithVideosOffFallsToMobile", true, true, 0, 100, true, false, false, 5, 0, 100, false, E::Interstitial, true},
    {"NothingLoadedShowsCrossPromotion", false, false, 100, 0, true, true, true, 5, 0, 100, false, E::CrossPromotion, true},
    {"NothingLoadedAndHomeAdsOff", false, false, 100, 0, true, true, false, 5, 0, 100, false, E::Nothing, true},
};

// Each row runs as a test of its own with a newly built game.
class AdDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(AdDecision, GameOverDecision) {
    const DecisionCase& c = GetParam();
    AdsGame g(Fill(c.mobileFills), Fill(c.videoFills));
    if (c.mobileFills) {
        // The decision only looks at what is loaded at that moment, so a network that fills must
        // have its ad ready before the call below.
        ASSERT_TRUE(g.WaitForInterstitial());
    }
    if (c.videoFills) {
        ASSERT_TRUE(g.StartVideoNetwork());
    } else {
        // Without fill there is nothing to wait for, but the network is still started, so the row
        // tests a running network that has no video.
        g.ads().unityAdsController->InitializeUnityAds();
    }
    g->StepSeconds(1);

    // These are static values shared by the whole process, so each row sets all of them and relies
    // on nothing left by the row before.
    FB::admob_intertitial_ratio_value = c.intersRatio;
    FB::unity_video_ratio_value = c.videoRatio;
    FB::display_intertitial_ads_value = c.interstitials;
    FB::display_video_ads_value = c.videos;
    FB::display_home_ads_value = c.homeAds;
    FB::levels_display_fullscreen_ads_value = c.levels;
    // With a 2 s interval, a row whose sinceLast is 100 has passed it and the row with 1 has not.
    FB::time_display_fullscreen_ads_value = 2;
    Quelm_Settings::SetTimePlay(c.timePlay);
    Quelm_AdsManager::justShowInters = c.justShown;
    OfferOneCrossPromotion();
    // The last decision is dated back on the real-time clock: 10 s into the run, a sinceLast of
    // 100 gives a stamp of -90. The value is kept so that the check at the end can tell whether
    // the decision replaced it.
    const float stamp = Time::realtimeSinceStartup() - c.sinceLast;
    g.ads().timeStamp = stamp;

    g.ads().ShowIntertitial("GameOver");
    g->Step(2);

    // Each line compares two booleans, so it also fails when an ad appears that the row does not
    // expect. A video row thus proves that no interstitial and no pop-up came with it.
    EXPECT_EQ(g.stage->fullScreen() == AdStage::Kind::Interstitial, c.expect == E::Interstitial);
    EXPECT_EQ(g.videoStage->fullScreen() == AdStage::Kind::Video, c.expect == E::Video);
    EXPECT_EQ(CrossPromotionShown(), c.expect == E::CrossPromotion);
    // Rows that expect nothing are left out because one of them starts with the flag already set.
    // Of the others, an interstitial or a video must set it, while a cross promotion must leave it
    // clear.
    if (c.expect == E::Interstitial || c.expect == E::Video || c.expect == E::CrossPromotion) {
        EXPECT_EQ(Quelm_AdsManager::justShowInters, c.expect != E::CrossPromotion);
    }
    EXPECT_EQ(g.ads().timeStamp != stamp, c.stampMoves);
    const std::string dir = g->dataDir();
    // The event is tied to the network that showed the ad and carries the placement passed to the
    // call, so a blocked decision must log neither line.
    EXPECT_EQ(AnalyticsLines::Contains(dir, "event ShowAdmobInterstitial event_name=GameOver"), c.expect == E::Interstitial);
    EXPECT_EQ(AnalyticsLines::Contains(dir, "event ShowUnityVideo event_name=GameOver"), c.expect == E::Video);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, AdDecision, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

// After an interstitial closes no other full-screen ad comes for 2 s, even with the interval passed.
TEST(AdDecisionTiming, TheTwoSecondsAfterAnAdEndsAreKeptFree) {
    AdsGame g;
    ASSERT_TRUE(g.WaitForInterstitial());
    // With an interval of 0 only the flag set by the previous ad can hold the next one back.
    FB::time_display_fullscreen_ads_value = 0;
    g->StepSeconds(2.5f);
    g.ads().ShowIntertitial("OnFocus");
    g->Step(2);
    ASSERT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial);
    // The close control appears 1 s after the ad opens, so 1.1 s is just enough for the press to
    // be accepted.
    g->StepSeconds(1.1f);
    ASSERT_TRUE(g.stage->PressClose());
    g->Step(2);
    ASSERT_TRUE(g.WaitForInterstitial());  // the next one was asked for by the close itself
    g->StepSeconds(0.2f);
    // Guards the test itself: if waiting for the next ad had used up the two seconds, the refusal
    // below would prove nothing.
    ASSERT_TRUE(Quelm_AdsManager::justShowInters);
    g.ads().ShowIntertitial("OnFocus");
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::None);
    // 2.1 s from here is past the two seconds whatever part of them the wait above has already
    // used.
    g->StepSeconds(2.1f);
    EXPECT_FALSE(Quelm_AdsManager::justShowInters);
    g.ads().ShowIntertitial("OnFocus");
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial);
}

// The three moments of the game each reach the decision with their own placement name.
TEST(AdDecisionMoments, StartOfRunReturnAndGameOverEachShowTheirInterstitial) {
    TestGame::Options o;
    o.timePlay = 5;
    // No video network is configured, so each moment can only be answered by an interstitial.
    AdsGame g(Fill(true), std::nullopt, o);
    ASSERT_TRUE(g.WaitForInterstitial());
    g->StepSeconds(2);
    // The log keeps growing through all three moments. The placement name in each line is what
    // tells them apart.
    const std::string dir = g->dataDir();

    // Start of a run, not the first launch: the interstitial stands in for the pop-up.
    Prefs::SetInt(Quelm_Settings::IS_FIRST_STARTUP_APP_KEY, 1);
    Quelm_SG::Instant()->SetTimePlay();
    // The pop-up is allowed here, so the interstitial has to win over it and not merely fill an
    // empty place.
    FB::display_home_ads_value = true;
    Quelm_SG::Instant()->ShowMoreApp();
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial);
    EXPECT_TRUE(AnalyticsLines::Contains(dir, "event ShowAdmobInterstitial event_name=OnStartApp"));
    g->StepSeconds(1.1f);
    ASSERT_TRUE(g.stage->PressClose());
    // Both conditions are needed before the next moment: a flag still set or an ad not yet loaded
    // would each suppress the next interstitial.
    ASSERT_TRUE(g->StepUntil([] { return !Quelm_AdsManager::justShowInters && Quelm_GoogleAdsModel::isInterstitialLoaded; }, 6));

    // Back from the background.
    g->StepSeconds(2);
    g->Background();
    g->Foreground();
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial);
    EXPECT_TRUE(AnalyticsLines::Contains(dir, "event ShowAdmobInterstitial event_name=OnFocus"));
    g->StepSeconds(1.1f);
    ASSERT_TRUE(g.stage->PressClose());
    ASSERT_TRUE(g->StepUntil([] { return !Quelm_AdsManager::justShowInters && Quelm_GoogleAdsModel::isInterstitialLoaded; }, 6));

    // Game over.
    g->StepSeconds(2);
    g->lost()->GameOver(true);
    // The ad does not follow the call at once, so the test waits for it for up to 6 s.
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->fullScreen() == AdStage::Kind::Interstitial; }, 6));
    EXPECT_TRUE(AnalyticsLines::Contains(dir, "event ShowAdmobInterstitial event_name=GameOver"));
}

// Banner share draws: a zero mobile-ads share asks for nothing; a loaded banner is only shown again.
TEST(AdNetworkChoice, BannerAndInterstitialSharesPickTheMobileNetworkOrNothing) {
    AdsGame g;
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));

    FB::admob_banner_ratio_value = 0;
    FB::unity_banner_ratio_value = 100;
    // Raised by hand so that the check below shows the request lowering it even when the draw
    // picks no network.
    Quelm_GoogleAdsModel::isReloadBanner = true;
    g.ads().RequestBanner();
    EXPECT_FALSE(Quelm_GoogleAdsModel::isReloadBanner);
    EXPECT_TRUE(g.stage->bannerVisible());  // untouched
    EXPECT_EQ(g.ads().bannerType, Quelm_AdsManager::TypeAd::NONE);

    FB::admob_banner_ratio_value = 100;
    FB::unity_banner_ratio_value = 0;
    g.ads().RequestBanner();  // not yet the mobile network's banner: hide all, ask anew
    EXPECT_EQ(g.ads().bannerType, Quelm_AdsManager::TypeAd::ADMOB);
    EXPECT_FALSE(g.stage->bannerVisible());
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    // Hiding keeps the loaded banner. The next request therefore makes it visible at once, with no
    // time stepped in between, as a new load would need.
    g.ads().HideAdmobBanner();
    EXPECT_FALSE(g.stage->bannerVisible());
    g.ads().RequestBanner();  // the loaded one only comes back
    EXPECT_TRUE(g.stage->bannerVisible());

    ASSERT_TRUE(g.WaitForInterstitial());
    Quelm_GoogleAdsModel::isInterstitialLoaded = false;  // as after a show
    FB::admob_intertitial_ratio_value = 0;
    FB::unity_video_ratio_value = 100;
    g.ads().RequestIntertitial();
    // A share of 100 for videos does not make the video network the source of interstitials; with
    // a mobile share of 0 nothing is requested.
    EXPECT_EQ(g.ads().intertitialType, Quelm_AdsManager::TypeAd::NONE);
    FB::admob_intertitial_ratio_value = 100;
    g.ads().RequestIntertitial();
    EXPECT_EQ(g.ads().intertitialType, Quelm_AdsManager::TypeAd::ADMOB);
    // Proves that the request really started a load, since the loaded flag was cleared above.
    EXPECT_TRUE(g.WaitForInterstitial());
}
}  // namespace
