// Creation and requests · banners · interstitials and the full-screen decision · rewarded video · rating link
#include "services/Quelm_AdsManager.h"

#include <exception>

#include "platform/AdNetworks.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_GoogleAdsManager.h"
#include "services/Quelm_GoogleAdsModel.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "services/Quelm_UnityAdsController.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
using FB = Quelm_FBController;
using Model = Quelm_GoogleAdsModel;

// Looked up afresh at each call, because the instance may be gone by the time a delayed call runs.
// Null before Awake has registered an instance and while the scene has set no wrapper, so callers
// test the result first.
Quelm_GoogleAdsManager* Google() { return Quelm_AdsManager::tamble_adm ? Quelm_AdsManager::tamble_adm->googleAdsManager : nullptr; }
Quelm_UnityAdsController* Unity() { return Quelm_AdsManager::tamble_adm ? Quelm_AdsManager::tamble_adm->unityAdsController : nullptr; }
}  // namespace

bool Quelm_AdsManager::Guarded(const char* what, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::Warn(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Warn(std::string(what) + " failed");
    }
    return false;
}

// ---- Creation and requests
Quelm_AdsManager::~Quelm_AdsManager() {
    // A duplicate that Awake destroyed must leave the pointer alone, or the static helpers would
    // lose the surviving manager.
    if (tamble_adm == this) tamble_adm = nullptr;
}

void Quelm_AdsManager::Awake() {
    if (tamble_adm && tamble_adm != this) {
        gameObject->scene->Destroy(gameObject);
    } else {
        tamble_adm = this;
        gameObject->scene->DontDestroyOnLoad(gameObject);
    }
    // Sent to the registered instance rather than to this, since a duplicate has just given up its
    // own object.
    tamble_adm->RequestAds();
}

void Quelm_AdsManager::RequestAds() {
    // Starting the network is guarded as well: an exception must not end the game's start-up.
    if (googleAdsManager) Guarded("InitAdmob", [this] { googleAdsManager->InitAdmob(); });
    RequestAdmobBanner();
    // The callback captures nothing and finds the wrapper again through Google(), so it does not
    // depend on this manager still existing.
    Tween::DelayedCall(0.1f, [] { RequestAdmobInterstitial(); });
}

bool Quelm_AdsManager::IsInternetConnection() {
    return Application::internetReachability == NetworkReachability::ReachableViaCarrierDataNetwork ||
           Application::internetReachability == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// ---- Banners
void Quelm_AdsManager::RequestAdmobBanner() {
    DestroyAdmobBanner();
    if (auto* g = Google()) Guarded("RequestBanner", [g] { g->RequestBanner(); });
}

void Quelm_AdsManager::ShowBanner() {
    if (FB::display_banner_ads_value) ShowAdmobBanner();
}

void Quelm_AdsManager::RequestBanner() {
    Model::isReloadBanner = false;
    // The draw picks by share: with shares 70 and 30, a draw of 0 to 69 goes on with ADMOB, and
    // one of 70 or more returns and leaves the current banner as it is.
    int r = Random::Range(0, (int)(FB::admob_banner_ratio_value + FB::unity_banner_ratio_value));
    if (r >= FB::admob_banner_ratio_value) return;
    if (bannerType == TypeAd::ADMOB && Model::isbannerLoaded) {
        if (!Model::isShowOnLoaded) ShowBanner();
        return;
    }
    // From here on the banner is of another type or not loaded, so the old one leaves the screen
    // before the type changes and a new one is requested.
    HideAllBanner();
    bannerType = TypeAd::ADMOB;
    if (googleAdsManager) Guarded("InitAdmob", [this] { googleAdsManager->InitAdmob(); });
    RequestAdmobBanner();
}

void Quelm_AdsManager::HideAllBanner() {
    HideAdmobBanner();
    // Guarded on its own, so that a throw here still lets the flag below be cleared.
    Guarded("HideBanner (video ads)", [] { AdNetworks::video().HideBanner(false); });
    isBannerShowed = false;
}

void Quelm_AdsManager::ShowAdmobBanner() {
    if (auto* g = Google()) Guarded("ShowBanner", [g] { g->ShowBanner(); });
}
void Quelm_AdsManager::HideAdmobBanner() {
    if (auto* g = Google()) Guarded("HideBanner", [g] { g->HideBanner(); });
}
void Quelm_AdsManager::DestroyAdmobBanner() {
    if (auto* g = Google()) Guarded("DestroyBanner", [g] { g->DestroyBanner(); });
}

bool Quelm_AdsManager::IsBannerLoaded() {
    if (Model::isbannerLoaded) return true;
    bool ready = false;
    Guarded("IsReady (video banner)", [&ready] { ready = AdNetworks::video().IsReady(std::string("banner")); });
    return ready;
}

bool Quelm_AdsManager::IsBannerShowOnLoaded() { return Model::isbannerOnShow; }

Routine Quelm_AdsManager::ShowBannerWhenReady() {
    while (true) {
        bool ready = false;
        Guarded("IsReady (video banner)", [&ready] { ready = AdNetworks::video().IsReady(std::string("banner")); });
        if (ready) {
            // The routine ends after this one attempt, whether or not it threw; until then it asks
            // twice a second, with no time limit.
            Guarded("ShowBanner (video ads)", [] { AdNetworks::video().ShowBanner("banner"); });
            co_return;
        }
        co_await WaitSeconds(0.5f);
    }
}

// ---- Interstitials and the full-screen decision
void Quelm_AdsManager::RequestAdmobInterstitial() {
    if (IsInterstitialLoaded()) return;
    if (auto* g = Google()) Guarded("RequestInterstitial", [g] { g->RequestInterstitial(); });
}

bool Quelm_AdsManager::IsInterstitialLoaded() { return Model::isInterstitialLoaded; }

bool Quelm_AdsManager::IsVideoReady() {
    auto* u = Unity();
    bool ready = false;
    if (u) Guarded("isAdsLoaded", [u, &ready] { ready = u->isAdsLoaded(""); });
    return ready;
}

void Quelm_AdsManager::RequestIntertitial() {
    if (IsInterstitialLoaded()) return;
    Model::isReloadIntertitial = false;
    int r = Random::Range(0, (int)(FB::admob_intertitial_ratio_value + FB::unity_video_ratio_value));
    // Same draw as in RequestBanner: outside the ADMOB share nothing is requested and
    // intertitialType stays as it was.
    if (r < FB::admob_intertitial_ratio_value) {
        if (googleAdsManager) Guarded("InitAdmob", [this] { googleAdsManager->InitAdmob(); });
        intertitialType = TypeAd::ADMOB;
        RequestAdmobInterstitial();
    }
}

void Quelm_AdsManager::ShowIntertitial(const std::string& eventName) {
    if (Quelm_Settings::GetTimePlay() < FB::levels_display_fullscreen_ads_value) return;
    if (justShowInters) return;
    if (!FB::display_intertitial_ads_value) return;
    float now = Time::realtimeSinceStartup();
    // The tests above return without touching timeStamp, so a call they refuse does not use up the
    // interval. With an interval of 30 and the last decision at 100, calls before 130 return here
    // and one at 130 passes.
    if (now - timeStamp < (float)FB::time_display_fullscreen_ads_value) return;
    timeStamp = now;  // the interval restarts even when nothing is shown

    // A show that throws put nothing on screen, so no end will release the flag: release it here.
    auto video = [&] {
        // True means that the ad was handed over, even if the call then threw, so the other
        // network is tried only when this one had nothing to offer.
        if (!FB::display_video_ads_value || !IsVideoReady()) return false;
        justShowInters = true;
        auto* u = Unity();
        if (u && !Guarded("ShowAd", [u, &eventName] { u->ShowAd("", eventName); })) justShowInters = false;
        return true;
    };
    auto mobile = [&] {
        if (!IsInterstitialLoaded()) return false;
        justShowInters = true;
        if (!ShowAdmobInterstitial(eventName)) justShowInters = false;
        return true;
    };
    int r = Random::Range(0, (int)(FB::admob_intertitial_ratio_value + FB::unity_video_ratio_value));
    // The share decides who is asked first, not who alone may serve: with 60 and 40, draws 0 to 59
    // ask the mobile network and then the video network, the rest the other way round. The ||
    // stops at the first that returns true.
    bool shown = r < FB::admob_intertitial_ratio_value ? (mobile() || video()) : (video() || mobile());
    if (shown) return;
    // Neither network had an ad.
    auto* more = Quelm_SmartMoreAppHandler::instance;
    if (!FB::display_home_ads_value || !more || !more->CheckToShowSmartMoreApp()) return;
    if (Quelm_MainState::state == Quelm_MainState::State::Waiting) popupAfterScore = true;
    else more->ShowSmartMoreApp();
}

void Quelm_AdsManager::ShowPopupAfterScore() {
    if (!popupAfterScore) return;
    // Cleared before the check, so one postponed request gives at most one pop-up. The handler is
    // asked again because its answer may have changed since the decision.
    popupAfterScore = false;
    auto* more = Quelm_SmartMoreAppHandler::instance;
    if (more && more->CheckToShowSmartMoreApp()) more->ShowSmartMoreApp();
}

bool Quelm_AdsManager::ShowAdmobInterstitial(const std::string& eventName) {
    return Guarded("ShowInterstitial", [&eventName] {
        // The placement is logged after the show and inside the same guarded call, so a show that
        // throws leaves no event behind.
        if (auto* g = Google()) g->ShowInterstitial();
        FB::LogEvent("ShowAdmobInterstitial", "event_name", eventName);
    });
}

// ---- Rewarded video
void Quelm_AdsManager::RequestRewardedVideo() {
    if (auto* g = Google()) Guarded("RequestVideoReward", [g] { g->RequestVideoReward(); });
}
void Quelm_AdsManager::ShowRewardedVideo() {
    if (auto* g = Google()) Guarded("ShowVideoReward", [g] { g->ShowVideoReward(); });
}
bool Quelm_AdsManager::IsRewardedVideoLoaded() {
    auto* g = Google();
    return g && g->IsVideoRewardLoaded();
}

// ---- Rating link
std::string Quelm_AdsManager::GetRateLink() { return storeDetailsUrl + Application::identifier; }

void Quelm_AdsManager::Rate() {
    // Without the base address the link would be the bare application identifier, which leads to
    // no page.
    if (storeDetailsUrl.empty()) {
        Log::Info("rating: no store address is set; nothing is opened");
        return;
    }
    Application::OpenURL(GetRateLink());
}
