// Construction and requests · banner · interstitial · rewarded video · paid events
#include "services/Quelm_GoogleAdsModel.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "state/Quelm_Settings.h"

namespace {
// The listener's volume: the switch MainAudio's mute sets too.
void Mute(bool mute) {
    // The volume is either 0 or 1, so unmuting does not bring back an earlier level in between.
    AudioListener::SetVolume(mute ? 0.f : 1.f);
}

// Both interstitial results, loaded and failed, call this, which makes them a retry for the
// cross-promotion catalogue. It stops once the handler's isLoaded is true, which takes entries in
// both of its lists.
void ReloadCatalogueIfEmpty() {
    auto* more = Quelm_SmartMoreAppHandler::instance;
    if (more && !more->isLoaded) more->LoadAdsFromFirebase();
}
}  // namespace

// ---- Construction and requests
Quelm_GoogleAdsModel::Quelm_GoogleAdsModel() {
    // These flags are class-wide and isInited stays false, so each new model clears them for every
    // reader, not just for itself.
    if (!isInited) {
        isbannerLoaded = false;
        isbannerOnShow = false;
        isInterstitialLoaded = false;
        isShowOnLoaded = false;
    }
}

Quelm_GoogleAdsModel::~Quelm_GoogleAdsModel() {
    // The rewarded video belongs to the network and outlives this model: leave it no callbacks into us.
    if (rewardBasedVideo && handleRewardedVideoSet) {
        rewardBasedVideo->onLoaded = nullptr;
        rewardBasedVideo->onFailedToLoad = nullptr;
        rewardBasedVideo->onOpening = nullptr;
        rewardBasedVideo->onStarted = nullptr;
        rewardBasedVideo->onRewarded = nullptr;
        rewardBasedVideo->onClosed = nullptr;
        rewardBasedVideo->onLeavingApplication = nullptr;
    }
}

AdRequest Quelm_GoogleAdsModel::NewRequest() { return AdRequest{{TestDeviceId}}; }

// The public flags are references into statics_, so assigning the whole struct resets what they
// show without rebinding them.
void Quelm_GoogleAdsModel::ResetStatics() { statics_ = {}; }

// ---- Banner
void Quelm_GoogleAdsModel::RequestBanner(AdPosition position) {
    using FB = Quelm_FBController;
    MobileAdsNetwork& net = AdNetworks::mobile();
    // The stored mirrors decide, not the current values.
    int a = (int)FB::Clamped(FB::smart_banner_ratio, Prefs::GetInt(FB::smart_banner_ratio, (int)FB::smart_banner_ratio_value));
    int b = (int)FB::Clamped(FB::adt_banner_ratio, Prefs::GetInt(FB::adt_banner_ratio, (int)FB::adt_banner_ratio_value));
    // The ratios are weights and the upper bound is excluded. With a = 70 and b = 30, r runs from
    // 0 to 99, and the 30 values below b choose the adaptive banner.
    int r = Random::Range(0, a + b);
    std::string unitId;
    AdSize size;
    if (r < b) {
        // Adaptive: the safe width is the whole width here (a desktop window has no notch).
        float width = (float)Screen::width();
        // Pixels are divided by the device scale to get the width the network expects: 1080 pixels
        // at scale 3 ask for 360.
        size = net.AnchoredAdaptiveSize((int)(width / net.DeviceScale()));
        unitId = FB::admob_adt_banner_ad_id_value;
        // An adaptive banner ignores the caller's position; only the smart banner keeps it.
        position = AdPosition::Bottom;
    } else {
        size = net.SmartBannerSize();
        unitId = FB::admob_banner_ad_id_value;
    }
    banner = net.CreateBanner(unitId, size, position);
    banner->onFailedToLoad = [this](const std::string& e) { Banner_OnAdFailedToLoad(e); };
    banner->onLoaded = [this] { Banner_OnAdLoaded(); };
    banner->onOpening = [this] { Banner_OnAdOpening(); };
    banner->onPaid = [](const AdValue& v) { HandleAdPaidEvent(v); };
    banner->onLeavingApplication = [this] { OnBannerAdAppLeaving(); };
    // Load comes after the handlers are set, so that no result can arrive before there is
    // something to receive it.
    banner->Load(NewRequest());
}

void Quelm_GoogleAdsModel::Banner_OnAdLoaded() {
    // The order matters. ShowBanner returns at once while this flag is false, and the frame must
    // know the height before it is enabled, because EnableBannerFrame takes the bottom inset from
    // the stored height.
    isbannerLoaded = true;
    float height = banner ? banner->HeightInPixels() : 0;
    if (Quelm_SG* sg = Quelm_SG::Instant()) sg->SetBannerFrameRect(height);
    if (Quelm_AdsManager::tamble_adm) Quelm_AdsManager::tamble_adm->ShowBanner();
}

void Quelm_GoogleAdsModel::Banner_OnAdFailedToLoad(const std::string& error) {
    Log::Info("Banner_OnAdFailedToLoad");
    (void)error;
    DestroyBanner();
    // Nothing is requested again here; the flag only leaves word that the load failed.
    isReloadBanner = true;
}

void Quelm_GoogleAdsModel::Banner_OnAdOpening() { isbannerOnShow = true; }

void Quelm_GoogleAdsModel::OnBannerAdAppLeaving() {
    Log::Info("OnBannerAdAppLeaving");
    justOpenAds = true;
    Quelm_FBController::LogEvent("OnBannerAdAppLeaving");
}

void Quelm_GoogleAdsModel::ShowBanner() {
    // A call before the load has finished leaves no trace, since isShowOnLoaded is set only after
    // this check. Banner_OnAdLoaded asks the orchestrator again.
    if (!isbannerLoaded) return;
    isShowOnLoaded = true;
    if (Quelm_SG* sg = Quelm_SG::Instant()) sg->EnableBannerFrame(true);
    if (banner) banner->Show();
}

// isbannerLoaded stays true, so ShowBanner can bring the same view back without a new request.
// Disabling the frame also sets the bottom inset to 0, which returns the strip to the game.
void Quelm_GoogleAdsModel::HideBanner() {
    isShowOnLoaded = false;
    if (banner) banner->Hide();
    if (Quelm_SG* sg = Quelm_SG::Instant()) sg->EnableBannerFrame(false);
}

void Quelm_GoogleAdsModel::DestroyBanner() {
    isbannerLoaded = false;
    isShowOnLoaded = false;
    if (banner) {
        banner->Destroy();
        // The view is kept until the next request replaces it: this may run inside its own callback.
    }
    if (Quelm_SG* sg = Quelm_SG::Instant()) sg->EnableBannerFrame(false);
}

// ---- Interstitial
void Quelm_GoogleAdsModel::RequestInterstitial() {
    if (isInterstitialLoaded) return;
    // The move has to come before the assignment below, which would otherwise destroy the ad that
    // is still on screen or has just closed. Whatever shownInterstitial held until now is
    // destroyed here.
    if (interstitialShown) shownInterstitial = std::move(interstitial);
    interstitialShown = false;
    interstitial = AdNetworks::mobile().CreateInterstitial(_interstitialId);
    interstitial->onClosed = [this] { Interstitial_OnAdClosed(); };
    interstitial->onFailedToLoad = [this](const std::string& e) { Interstitial_OnAdFailedToLoad(e); };
    interstitial->onOpening = [this] { Interstitial_OnAdOpening(); };
    interstitial->onLoaded = [this] { Interstitial_OnAdLoaded(); };
    interstitial->onLeavingApplication = [this] { OnIntersAdAppLeaving(); };
    interstitial->onPaid = [](const AdValue& v) { HandleAdPaidEvent(v); };
    interstitial->Load(NewRequest());
}

void Quelm_GoogleAdsModel::ShowInterstitial() {
    if (!isInterstitialLoaded || !interstitial) return;
    interstitialShown = true;
    interstitial->Show();
    // A loaded ad is used up by one showing. With the flag cleared, RequestInterstitial no longer
    // returns early and can fetch the next one.
    isInterstitialLoaded = false;
}

void Quelm_GoogleAdsModel::DestroyInterstitial() {
    if (interstitial) interstitial->Destroy();
}

void Quelm_GoogleAdsModel::Interstitial_OnAdLoaded() {
    isInterstitialLoaded = true;
    ReloadCatalogueIfEmpty();
}

void Quelm_GoogleAdsModel::Interstitial_OnAdFailedToLoad(const std::string& error) {
    (void)error;
    isInterstitialLoaded = false;
    // As with the banner, a failure only raises a flag and starts no new load.
    isReloadIntertitial = true;
    ReloadCatalogueIfEmpty();
}

void Quelm_GoogleAdsModel::Interstitial_OnAdOpening() {
    Time::timeScale = 0;  // the game stops while the ad covers it
    Mute(true);
    // Raised last, so handlers find the game already stopped and muted.
    OnInterstitialOpening.Raise();
}

void Quelm_GoogleAdsModel::Interstitial_OnAdClosed() {
    Time::timeScale = 1;
    // The sound setting is read again at closing, so a player who has sound switched off (a value
    // other than 1) stays muted.
    Mute(Quelm_Settings::GetSound() != 1);
    isInterstitialLoaded = false;
    // The closed ad's object may be the one calling us: start the next load after this callback returns.
    std::weak_ptr<bool> alive = alive_;
    // The posted call holds only a weak pointer to alive_, which expires with the model. If the
    // model is destroyed before the main thread gets to this call, `this` is not touched.
    MainThread::Post([this, alive] {
        if (!alive.expired()) RequestInterstitial();
    });
    // This needs no such guard, because it captures nothing and writes only a class-wide flag.
    // Until it runs, a return from the background does not schedule a rebuild of the list-view
    // row.
    Tween::DelayedCall(2.f, [] { Quelm_AdsManager::justShowInters = false; });
}

void Quelm_GoogleAdsModel::OnIntersAdAppLeaving() {
    Log::Info("OnIntersAdAppLeaving");
    justOpenAds = true;
    Quelm_FBController::LogEvent("OnIntersAdAppLeaving");
}

// ---- Rewarded video
void Quelm_GoogleAdsModel::RequestRewardBasedVideo() {
    if (isVideoLoaded) return;
    rewardBasedVideo = &AdNetworks::mobile().RewardedVideo();
    // The network has one rewarded video for all loads, so its handlers are set once and later
    // calls only load. This also keeps the request made inside onClosed from replacing the handler
    // that is running.
    if (!handleRewardedVideoSet) {
        rewardBasedVideo->onLoaded = [this] { isVideoLoaded = true; };
        rewardBasedVideo->onFailedToLoad = [this](const std::string&) {
            isVideoLoaded = false;
            VideoFailedToLoad.Raise();
        };
        rewardBasedVideo->onOpening = [this] { VideoOpened.Raise(); };
        rewardBasedVideo->onStarted = [this] { VideoStarted.Raise(); };
        rewardBasedVideo->onRewarded = [this](const std::string& type, double amount) {
            VideoRewarded.Raise(type, (float)amount);
        };
        rewardBasedVideo->onClosed = [this] {
            // Cleared first, because RequestRewardBasedVideo returns at once while it is true. The
            // next video is requested after each close, whether or not a reward was given.
            isVideoLoaded = false;
            RequestRewardBasedVideo();
        };
        rewardBasedVideo->onLeavingApplication = [] {};
        handleRewardedVideoSet = true;
    }
    rewardBasedVideo->Load(NewRequest(), _videorewardId);
}

void Quelm_GoogleAdsModel::ShowVideo() {
    // Does nothing until a video has loaded. The flag is not cleared here but when the video
    // closes or a load fails.
    if (isVideoLoaded && rewardBasedVideo) rewardBasedVideo->Show();
}

// ---- Paid events
void Quelm_GoogleAdsModel::HandleAdPaidEvent(const AdValue& value) {
    // The amount is passed on in micros, unconverted: 2500 means 0.0025 of the currency unit.
    Quelm_FBController::LogEvent("paid_ad_impression",
                                 {{"valuemicros", value.valueMicros},
                                  {"currency", value.currencyCode},
                                  {"precision", std::string(AdValue::PrecisionName(value.precision))}});
}
