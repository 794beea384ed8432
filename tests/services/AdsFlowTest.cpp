// Ads in the running game: the pause while an interstitial is open, networks that throw or never fill,
// paid impressions, the video network's start and flag, rewarded videos, banner kinds, clicks.
#include <gtest/gtest.h>

#include <ostream>

#include "AdsTestUtil.h"
#include "platform/Audio.h"
#include "platform/CommandLine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "presentation/Quelm_FaderHandler.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"

namespace {
using FB = Quelm_FBController;
using St = Quelm_MainState::State;
// Reads the static state anew on each call, so the waiting lambdas below see every change.
St State() { return Quelm_MainState::state; }

// Game over with a score, up to the moment the interstitial is on screen.
void GameOverIntoInterstitial(AdsGame& g, int score) {
    // The interstitial must be loaded before the game ends, or the game over would pass without
    // one. The function returns void because the ASSERT macros leave it with a plain return.
    ASSERT_TRUE(g.WaitForInterstitial());
    g->StepSeconds(2);  // past the first interval
    // Set before the game over because the lost panel later counts up to this number.
    g->hud()->scoreInt = score;
    g->lost()->GameOver(true);
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->fullScreen() == AdStage::Kind::Interstitial; }, 6));
    g->Step(2);  // its opening callback
}

// Pairs the stored sound setting with the listener volume expected once the ad has closed.
struct SoundCase {
    const char* name;
    int soundSetting;
    float volumeAfter;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }
class InterstitialAtGameOver : public ::testing::TestWithParam<SoundCase> {};

TEST_P(InterstitialAtGameOver, PausesTheGameAndResumesOnClose) {
    const SoundCase& c = GetParam();
    AdsGame g;
    Quelm_Settings::SetSound(c.soundSetting);
    GameOverIntoInterstitial(g, 150);
    // The opening callback has stopped scaled time and muted the listener, whatever the sound
    // setting is.
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(AudioListener::volume(), 0.f);

    // Scaled time stands: the score does not count up and the panel's cross-fade holds; a real-time
    // overlay fade still runs to its end.
    const float scaled = Time::time();
    // Sampled while time stands still; the later checks compare for exact equality, so even one
    // advancing frame would fail them.
    const float alpha = g->lost()->group->alpha;
    bool overlayDone = false;
    Quelm_MainCanvasUI::Main()->faderScript->Fade([&] { overlayDone = true; });
    // 0.6 s is too early for the close control; the further 0.5 s below makes 1.1 s, just past its
    // 1 s.
    g->StepSeconds(0.6f);
    EXPECT_EQ(Time::time(), scaled);
    EXPECT_EQ(g->lost()->group->alpha, alpha);
    EXPECT_EQ(g->lost()->scoreText->text, "0");
    EXPECT_TRUE(overlayDone);
    EXPECT_FALSE(g.stage->PressClose()) << "the close control comes after 1 s";

    g->StepSeconds(0.5f);
    ASSERT_TRUE(g.stage->PressClose());
    g->Step(2);
    EXPECT_EQ(Time::timeScale, 1.f);
    // Closing restores the volume from the player's setting. In the SoundOff row it stays at 0, so
    // the close must not simply set it to 1.
    EXPECT_EQ(AudioListener::volume(), c.volumeAfter);
    EXPECT_TRUE(Quelm_AdsManager::justShowInters);
    // The count-up that stood at 0 during the ad now runs to the full score, which shows that
    // scaled time moves again.
    EXPECT_TRUE(g->StepUntil([&] { return g->lost()->scoreText->text == "150"; }, 4));
    EXPECT_TRUE(g->StepUntil([] { return !Quelm_AdsManager::justShowInters; }, 2.5f));
    EXPECT_TRUE(g->StepUntil([] { return State() == St::GameOver; }, 6));
    EXPECT_TRUE(Quelm_GoogleAdsModel::isInterstitialLoaded) << "the next one was requested on close";
}

INSTANTIATE_TEST_SUITE_P(Sound, InterstitialAtGameOver,
                         ::testing::Values(SoundCase{"SoundOn", 1, 1.f}, SoundCase{"SoundOff", 0, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Something asks for the next interstitial while one is on screen (the start of a run does): the one on
// screen must still close and give the game back its time.
TEST(InterstitialRequestedWhileOpen, TheOpenOneStillClosesAndTheGameResumes) {
    AdsGame g;
    ASSERT_TRUE(g.WaitForInterstitial());
    Quelm_GoogleAdsModel* model = AdsGame::ads().googleAdsManager->googleAds.get();
    ASSERT_NE(model, nullptr);
    // Called on the model directly, so the shares and the interval of the manager's decision play
    // no part in this test.
    model->ShowInterstitial();
    g->Step(2);
    ASSERT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial);
    ASSERT_EQ(Time::timeScale, 0.f);
    // The close of the ad on screen is what restarts time. This request must therefore not cut the
    // open ad off from its close handling, or the time scale would stay at 0.
    model->RequestInterstitial();
    g->StepSeconds(1.2f);
    ASSERT_TRUE(g.stage->PressClose());
    g->Step(2);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(g->StepUntil([] { return Quelm_GoogleAdsModel::isInterstitialLoaded; }, 5))
        << "the interstitial requested during the show is there for the next moment";
}

TEST(InterstitialBackKey, TheBackKeyBelongsToTheAdAndClosesItOnceItCanBeClosed) {
    AdsGame g;
    ASSERT_TRUE(g.WaitForInterstitial());
    g->StepSeconds(2);
    g.ads().ShowIntertitial("OnFocus");
    g->Step(2);
    ASSERT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial);
    // Pressed a few frames after opening, well before the 1 s at which the ad can be closed, so
    // the key must be swallowed without any effect.
    g->backend().Back();
    g->Step();
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial) << "no close control yet";
    EXPECT_EQ(State(), St::Ingame) << "the game below did not pause";
    // One more second takes the ad past that limit, and the same key now closes it.
    g->StepSeconds(1);
    g->backend().Back();
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::None);
    EXPECT_EQ(State(), St::Ingame);
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST(AdsFaults, ANetworkThatThrowsOnShowIsLoggedAndTheGameGoesOn) {
    AdNetworkConfig c = Fill(true);
    // The load still succeeds; only showing throws, so the failure comes at the moment the game
    // hands over to the ad.
    c.throwOnShow = true;
    AdsGame g(c);
    ASSERT_TRUE(g.WaitForInterstitial());
    g->StepSeconds(2);
    // Empties the recent log so that the message checked below can only come from this show.
    Log::ClearRecent();
    g->lost()->GameOver(true);
    // Reaching the GameOver state shows that the exception did not cut short the game's own
    // sequence.
    ASSERT_TRUE(g->StepUntil([] { return State() == St::GameOver; }, 8));
    EXPECT_TRUE(Log::Contains("ShowInterstitial failed: interstitial show refused by the network"));
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::None);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(Quelm_AdsManager::justShowInters) << "nothing is on screen, so nothing will release it";
    // Compares the prefix only, so the event must be missing for every placement, not just for
    // GameOver.
    EXPECT_FALSE(AnalyticsLines::ContainsPrefix(g->dataDir(), "event ShowAdmobInterstitial"));
    // Try again starts the next game as usual.
    g->lost()->TryAgainButton();
    // The state alone would not prove a playable game; the tray must also have been filled again.
    EXPECT_TRUE(g->StepUntil([&] { return State() == St::Ingame && !g->tray()->IsEmptyAll(); }, 5));
}

TEST(AdsFaults, ANetworkThatThrowsOnEveryLoadLeavesTheGamePlayable) {
    AdNetworkConfig c = Fill(true);
    c.throwOnLoad = true;
    // Cleared before the game is built because the banner is requested during start-up, and its
    // failure must be in the log when the next check runs.
    Log::ClearRecent();
    AdsGame g(c);
    EXPECT_TRUE(Log::Contains("RequestBanner failed"));
    // The interstitial is requested later than the banner, so its failure needs a second of
    // running time to appear.
    g->StepSeconds(1);
    EXPECT_TRUE(Log::Contains("RequestInterstitial failed"));
    EXPECT_EQ(State(), St::Ingame);
    // A piece dragged onto the board must leave cells there, which shows that input and placement
    // still work.
    g->DragSlotTo(0, 4, 4);
    EXPECT_GT(g->CellCount(), 0);
}

TEST(AdsModes, FailAndOffModesShowNothingAtAnyMoment) {
    // Each mode gets its own game, and the trace names the mode in any failure.
    for (AdMode mode : {AdMode::Fail, AdMode::Off}) {
        SCOPED_TRACE(AdModeName(mode));
        AdNetworkConfig c;
        c.mode = mode;
        AdsGame g(c);
        // Started by hand because the game itself starts the video network only eight seconds in,
        // which is longer than this test waits.
        g.ads().unityAdsController->InitializeUnityAds();
        g->StepSeconds(3);
        EXPECT_FALSE(Quelm_GoogleAdsModel::isInterstitialLoaded);
        // The reload flag stays up because no interstitial ever arrived, so a later moment can ask
        // again.
        EXPECT_TRUE(Quelm_GoogleAdsModel::isReloadIntertitial);
        EXPECT_FALSE(Quelm_AdsManager::IsVideoReady());
        EXPECT_FALSE(g.stage->bannerVisible());
        // The strip at the bottom is reserved for a visible banner only; without one the game
        // keeps the full screen height.
        EXPECT_EQ(Screen::bottomInset(), 0);
        g->lost()->GameOver(true);
        ASSERT_TRUE(g->StepUntil([] { return State() == St::GameOver; }, 8));
        EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::None);
        EXPECT_FALSE(Quelm_AdsManager::justShowInters);
        // Off puts nothing of its own into the scene.
        if (mode == AdMode::Off) {
            EXPECT_EQ(g->scene().Find("TestAds"), nullptr);
        }
    }
}

TEST(AdsModes, WithoutInstalledNetworksTheGameRunsAsOffline) {
    // A plain TestGame instead of AdsGame: no network is installed, and the game must still start
    // and run.
    TestGame game;
    game.StepSeconds(3);
    EXPECT_FALSE(Quelm_GoogleAdsModel::isbannerLoaded);
    EXPECT_FALSE(Quelm_GoogleAdsModel::isInterstitialLoaded);
    EXPECT_EQ(Screen::bottomInset(), 0);
    EXPECT_EQ(game.scene().Find("TestAds"), nullptr);
}

TEST(AdsModes, SlowModeLoadsTakeSeconds) {
    AdNetworkConfig c;
    c.mode = AdMode::Slow;
    AdsGame g(c);
    g->StepSeconds(2);
    EXPECT_FALSE(Quelm_GoogleAdsModel::isInterstitialLoaded);
    // With the 2 s above, the load has to arrive within 16 s of the start.
    EXPECT_TRUE(g->StepUntil([] { return Quelm_GoogleAdsModel::isInterstitialLoaded; }, 14));
}

TEST(AdsCommandLine, AdsModeIsOneOfFour) {
    for (const char* m : {"off", "test", "fail", "slow"}) {
        CommandLine::Options o;
        // Parse reports success as an empty string and otherwise returns the error text.
        EXPECT_EQ(CommandLine::Parse({"--ads", m}, o), "");
        EXPECT_EQ(o.ads, m);
    }
    CommandLine::Options o;
    EXPECT_NE(CommandLine::Parse({"--ads", "loud"}, o).find("expected off, test, fail or slow"), std::string::npos);
    // The option without its value is an error too, and not a silent fallback to a default mode.
    EXPECT_NE(CommandLine::Parse({"--ads"}, o), "");
}

TEST(AdsAnalytics, PaidImpressionsOfBannerAndInterstitialReachTheAnalyticsLog) {
    AdsGame g;
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    g->Step(2);
    // Reads the whole log on every call, so the result is a running total: 1 after the banner and
    // 2 once the interstitial has opened. It also checks the parameters of each paid event it
    // counts, which the log stores under their type.
    auto paid = [&] {
        int n = 0;
        for (const auto& e : AnalyticsLines::Events(g->dataDir())) {
            if (e.value("name", "") != "paid_ad_impression") continue;
            ++n;
            const auto& p = e["params"];
            EXPECT_EQ(p["valuemicros"]["int"].get<int64_t>(), 1250);
            EXPECT_EQ(p["currency"]["string"].get<std::string>(), "USD");
            EXPECT_EQ(p["precision"]["string"].get<std::string>(), "Estimated");
        }
        return n;
    };
    EXPECT_EQ(paid(), 1);  // the banner's impression
    GameOverIntoInterstitial(g, 10);
    // Exactly one more, so the banner did not report its impression a second time meanwhile.
    EXPECT_EQ(paid(), 2);
}

TEST(AdsClicks, AClickOpensTheAdvertiserAndMarksThePlayerAsGoneFromTheGame) {
    AdsGame g;
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    // The banner is a control like any other: a tap on its strip.
    const float h = g.stage->bannerHeightPixels();
    // Half the banner's height puts the tap in the middle of the strip, however tall the banner
    // turned out.
    g->PressAtScreen({540, h / 2});
    g->ReleaseAtScreen({540, h / 2});
    g->Step(2);
    EXPECT_TRUE(Quelm_GoogleAdsManager::justOpenAds);
    // A click leaves the banner in place; only the flag for the departure is set.
    EXPECT_TRUE(Quelm_GoogleAdsModel::isbannerOnShow);
    EXPECT_TRUE(AnalyticsLines::Contains(g->dataDir(), "event OnBannerAdAppLeaving"));
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), g.stage->config().clickUrl);

    GameOverIntoInterstitial(g, 10);
    g.stage->PressClick();
    g->Step(2);
    EXPECT_TRUE(AnalyticsLines::Contains(g->dataDir(), "event OnIntersAdAppLeaving"));
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::Interstitial) << "the ad stays until closed";
    // Back in the game after the click, the return shows no further ad.
    g->StepSeconds(1);
    ASSERT_TRUE(g.stage->PressClose());
    // 3 s is more than the two seconds kept free after an ad, so the missing ad on return is not
    // due to that pause.
    g->StepSeconds(3);
    g->Background();
    g->Foreground();
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::None);
}

// ---- Video network
struct VideoStartCase {
    const char* name;
    bool allowedAtEight;
    bool initialised;
};
void PrintTo(const VideoStartCase& c, std::ostream* os) { *os << c.name; }
class VideoNetworkStart : public ::testing::TestWithParam<VideoStartCase> {};

TEST_P(VideoNetworkStart, StartsEightSecondsInOnlyIfVideosAreAllowedThen) {
    const VideoStartCase& c = GetParam();
    AdsGame g;
    FB::display_video_ads_value = c.allowedAtEight;
    // At 7 s the network must still be down even when videos are allowed, because the start waits
    // for its moment.
    g->StepSeconds(7);
    EXPECT_FALSE(AdNetworks::video().IsInitialized());
    // This makes 9 s, so the one check at eight seconds has been made with the row's value.
    g->StepSeconds(2);
    FB::display_video_ads_value = true;  // a later fetch allows them: too late for this run
    // Ten more seconds would reveal a repeated check: if the switch were read again, the
    // NotYetAllowed row would end up initialised.
    g->StepSeconds(10);
    EXPECT_EQ(AdNetworks::video().IsInitialized(), c.initialised);
    EXPECT_EQ(Quelm_AdsManager::IsVideoReady(), c.initialised);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoNetworkStart,
                         ::testing::Values(VideoStartCase{"Allowed", true, true}, VideoStartCase{"NotYetAllowed", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line field is the log message that tells a finished video from one that failed to show.
struct VideoEndCase {
    const char* name;
    bool failShows;
    const char* line;
};
void PrintTo(const VideoEndCase& c, std::ostream* os) { *os << c.name; }
class VideoEnd : public ::testing::TestWithParam<VideoEndCase> {};

TEST_P(VideoEnd, AnyEndReleasesTheFlagTwoSecondsLaterAndGrantsNothing) {
    const VideoEndCase& c = GetParam();
    AdNetworkConfig cfg = Fill(true);
    cfg.failShows = c.failShows;
    // The mobile network has no fill, so the decision has to fall through to the video.
    AdsGame g(Fill(false), cfg);
    FB::display_video_ads_value = true;  // off by default when no remote configuration arrives
    ASSERT_TRUE(g.StartVideoNetwork());
    g->StepSeconds(2);
    Log::ClearRecent();
    g.ads().ShowIntertitial("GameOver");
    // The flag goes up within the call itself, before any frame is stepped, and does so even in
    // the row whose show fails.
    EXPECT_TRUE(Quelm_AdsManager::justShowInters);
    EXPECT_TRUE(AnalyticsLines::Contains(g->dataDir(), "event ShowUnityVideo event_name=GameOver"));
    // A failed show never reaches the screen, so that row goes straight to the shared release
    // check.
    if (!c.failShows) {
        g->Step(2);
        ASSERT_EQ(g.videoStage->fullScreen(), AdStage::Kind::Video);
        EXPECT_EQ(Time::timeScale, 1.f) << "videos neither pause nor mute the game";
        g->StepSeconds(4.5f);
        EXPECT_FALSE(g.videoStage->PressClose()) << "the countdown runs 5 s";
        // 4.5 s and 0.6 s make 5.1 s, just past the end of the countdown.
        g->StepSeconds(0.6f);
        ASSERT_TRUE(g.videoStage->PressClose());
    }
    g->Step(2);
    EXPECT_TRUE(Log::Contains(c.line));
    // Checks at 1.8 s and at 2.1 s enclose the two-second release, so it may come neither early
    // nor late.
    g->StepSeconds(1.8f);
    EXPECT_TRUE(Quelm_AdsManager::justShowInters);
    g->StepSeconds(0.3f);
    EXPECT_FALSE(Quelm_AdsManager::justShowInters);
    EXPECT_TRUE(g->StepUntil([] { return Quelm_AdsManager::IsVideoReady(); }, 3)) << "the next video loads";
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoEnd,
                         ::testing::Values(VideoEndCase{"Finished", false, "Ad Finished. Rewarding player..."},
                                           VideoEndCase{"FailedToShow", true, "I swear this has never happened to me before"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Rewarded video
TEST(RewardedVideo, TheRewardComesOnlyWhenTheVideoRunsToItsEnd) {
    AdsGame g;
    // Rewarded videos are requested explicitly here, and loading takes some steps, so the test
    // waits for the loaded flag.
    Quelm_AdsManager::RequestRewardedVideo();
    ASSERT_TRUE(g->StepUntil([] { return Quelm_AdsManager::IsRewardedVideoLoaded(); }, 3));
    Quelm_GoogleAdsModel& model = *g.ads().googleAdsManager->googleAds;
    int rewards = 0, opened = 0;
    // Counts the rewards and checks what each one contains; the count must stay 0 until the
    // countdown ends.
    model.VideoRewarded.Add([&](const std::string& type, float amount) {
        ++rewards;
        EXPECT_EQ(type, "coins");
        EXPECT_EQ(amount, 10.f);
    });
    model.VideoOpened.Add([&] { ++opened; });
    Quelm_AdsManager::ShowRewardedVideo();
    g->Step(2);
    ASSERT_EQ(g.stage->fullScreen(), AdStage::Kind::Rewarded);
    EXPECT_EQ(opened, 1);
    g->StepSeconds(4.5f);
    // About half a second is left and the display still says 1, so the countdown rounds up and
    // reaches 0 only when the video has really ended.
    EXPECT_EQ(g.stage->countdown(), 1);
    EXPECT_FALSE(g.stage->PressClose());
    EXPECT_EQ(rewards, 0);
    g->StepSeconds(0.6f);
    // The reward arrives when the video ends, before the ad is closed. The second check after the
    // close makes sure closing does not grant it again.
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(g.stage->PressClose());
    g->Step(2);
    EXPECT_EQ(rewards, 1);
    // A rewarded video can be shown once; the close uses it up and the next has to load.
    EXPECT_FALSE(Quelm_AdsManager::IsRewardedVideoLoaded());
    EXPECT_TRUE(g->StepUntil([] { return Quelm_AdsManager::IsRewardedVideoLoaded(); }, 3)) << "the next one loads";
}

TEST(RewardedVideo, WithoutFillNothingShowsAndNothingIsGranted) {
    AdsGame g(Fill(false));
    Quelm_AdsManager::RequestRewardedVideo();
    int failed = 0;
    // The handler is added after the request and still hears the failure, because the answer
    // arrives only while the game is stepped.
    g.ads().googleAdsManager->googleAds->VideoFailedToLoad.Add([&] { ++failed; });
    g->StepSeconds(2);
    // Exactly one failure in 2 s, so the model does not keep repeating the request by itself.
    EXPECT_EQ(failed, 1);
    // Asking for a show with nothing loaded must be harmless: no ad comes up.
    Quelm_AdsManager::ShowRewardedVideo();
    g->Step(2);
    EXPECT_EQ(g.stage->fullScreen(), AdStage::Kind::None);
}

// ---- Banner kinds and switches
struct BannerKindCase {
    const char* name;
    int smart, adaptive;  // stored mirrors; -1 = none stored
    const char* label;
};
void PrintTo(const BannerKindCase& c, std::ostream* os) { *os << c.name; }
class BannerKind : public ::testing::TestWithParam<BannerKindCase> {};

TEST_P(BannerKind, TheStoredRatiosChooseSmartOrAdaptive) {
    const BannerKindCase& c = GetParam();
    AdsGame g;
    // A value of -1 writes nothing, so the key stays absent and the built-in choice applies.
    // Storing 0 would test something else, namely a ratio that is switched off.
    if (c.smart >= 0) Prefs::SetInt(FB::smart_banner_ratio, c.smart);
    if (c.adaptive >= 0) Prefs::SetInt(FB::adt_banner_ratio, c.adaptive);
    g->backend().Resize(540, 960);
    // The game already asked for its ads at start-up, before the ratios and the window size were
    // set, so they are requested again for the new values to count.
    g.ads().RequestAds();
    ASSERT_TRUE(g->StepUntil([&] { return g.stage->bannerVisible(); }, 4));
    // The label names both the kind and the height, so one comparison covers the choice and the
    // size that follows from it.
    EXPECT_EQ(g.stage->bannerLabel(), c.label);
}

// The first and last rows expect the same label: with nothing stored, the banner is the same as
// with adaptive chosen explicitly.
INSTANTIATE_TEST_SUITE_P(Cases, BannerKind,
                         ::testing::Values(BannerKindCase{"BuiltInValuesAreAdaptive", -1, -1, "adaptive banner 84 dp"},
                                           BannerKindCase{"StoredSmartOnly", 1, 0, "smart banner 90 dp"},
                                           BannerKindCase{"StoredAdaptiveOnly", 0, 1, "adaptive banner 84 dp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BannerSwitch, BannersSwitchedOffAreLoadedButNeverShown) {
    AdsGame g;
    FB::display_banner_ads_value = false;
    g.ads().RequestAds();
    // Waits for the load first; otherwise an invisible banner might only mean that none had
    // arrived yet.
    ASSERT_TRUE(g->StepUntil([] { return Quelm_GoogleAdsModel::isbannerLoaded; }, 4));
    g->StepSeconds(1);
    EXPECT_FALSE(g.stage->bannerVisible());
    // A banner that is loaded but not shown must not take any space from the game either.
    EXPECT_EQ(Screen::bottomInset(), 0);
}

TEST(BannerSwitch, ASecondInitKeepsTheFirstUnitIds) {
    AdsGame g;
    Quelm_GoogleAdsManager& google = *g.ads().googleAdsManager;
    // The new id is set after start-up has created the model, and the second InitAdmob must not
    // pick it up.
    FB::admob_intertitial_ad_id_value = "changed-later";
    google.InitAdmob();
    EXPECT_EQ(google.googleAds->_interstitialId, "nubra-test-interstitial");
}
}  // namespace
