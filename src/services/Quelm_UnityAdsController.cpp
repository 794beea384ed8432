/*
 * Connects the game to the video-ads network: delayed start, readiness check, showing a video and
 * handling its result. ShowAd passes the network a callback from ResultHandler, which leads to
 * AdCallbackhandler and from there to the delayed reset of the manager's justShowInters flag. The
 * two routines at the end offer waiting variants, one for readiness and one for the end of a
 * video.
 */
#include "services/Quelm_UnityAdsController.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"

void Quelm_UnityAdsController::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    // The lambda captures nothing and looks the controller up through the manager when it fires,
    // so this component may be gone by then.
    Tween::DelayedCall(8.f, [] {
        // Decided once: a later fetch that allows video ads does not start the network in this run.
        if (!Quelm_FBController::display_video_ads_value) return;
        Quelm_AdsManager* m = Quelm_AdsManager::tamble_adm;
        if (m && m->unityAdsController) m->unityAdsController->InitializeUnityAds();
    });
}

void Quelm_UnityAdsController::InitializeUnityAds() { AdNetworks::video().Initialize(ANDROID_GAME_ID, false); }

std::optional<std::string> Quelm_UnityAdsController::Placement(const std::string& zone) {
    if (zone.empty()) return std::nullopt;
    return zone;
}

bool Quelm_UnityAdsController::isAdsLoaded(const std::string& zone) { return AdNetworks::video().IsReady(Placement(zone)); }

void Quelm_UnityAdsController::ShowAd(const std::string& zone, const std::string& eventName) {
    VideoAdsNetwork& net = AdNetworks::video();
    std::optional<std::string> placement = Placement(zone);
    if (!net.IsReady(placement)) return;
    net.Show(placement, ResultHandler());
    Quelm_FBController::LogEvent("ShowUnityVideo", "event_name", eventName);
}

std::function<void(VideoAdsNetwork::ShowResult)> Quelm_UnityAdsController::ResultHandler() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](VideoAdsNetwork::ShowResult r) {
        // The weak token is tested before this is used, as the network may report after the
        // component is destroyed.
        if (!alive.expired()) AdCallbackhandler(r);
    };
}

void Quelm_UnityAdsController::AdCallbackhandler(VideoAdsNetwork::ShowResult result) {
    switch (result) {
        case VideoAdsNetwork::ShowResult::Failed: Log::Info("I swear this has never happened to me before"); break;
        case VideoAdsNetwork::ShowResult::Skipped: Log::Info("Ad skipped. Son, I am dissapointed in you"); break;
        case VideoAdsNetwork::ShowResult::Finished: Log::Info("Ad Finished. Rewarding player..."); break;
        default: return;
    }
    Tween::DelayedCall(2.f, [] { Quelm_AdsManager::justShowInters = false; });
}

Routine Quelm_UnityAdsController::ShowAdWhenReady() {
    VideoAdsNetwork& net = AdNetworks::video();
    while (!net.IsReady(std::nullopt)) co_await NextFrame();
    net.Show(std::nullopt, ResultHandler());
}

Routine Quelm_UnityAdsController::WaitForAd() {
    // Saved so that a scale other than 1 comes back unchanged after the video.
    float scale = Time::timeScale;
    Time::timeScale = 0;
    co_await NextFrame();
    while (AdNetworks::video().IsShowing()) co_await NextFrame();
    Time::timeScale = scale;
}
