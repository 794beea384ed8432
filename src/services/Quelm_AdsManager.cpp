#include "services/Quelm_AdsManager.h"

#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/Quelm_Settings.h"

Quelm_AdsManager::~Quelm_AdsManager() {
    if (tamble_adm == this) tamble_adm = nullptr;
}

void Quelm_AdsManager::Awake() {
    if (tamble_adm && tamble_adm != this) {
        gameObject->scene->Destroy(gameObject);
    } else {
        tamble_adm = this;
        gameObject->scene->DontDestroyOnLoad(gameObject);
    }
    tamble_adm->RequestAds();
}

void Quelm_AdsManager::RequestAds() {
    // Banner and interstitial requests go to the network wrappers, which join the game with the ad
    // networks; until then there is nothing to ask.
}

bool Quelm_AdsManager::IsInternetConnection() {
    return Application::internetReachability == NetworkReachability::ReachableViaCarrierDataNetwork ||
           Application::internetReachability == NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Quelm_AdsManager::IsInterstitialLoaded() { return false; }
bool Quelm_AdsManager::IsVideoReady() { return false; }

void Quelm_AdsManager::ShowIntertitial(const std::string& eventName) {
    using FB = Quelm_FBController;
    if (Quelm_Settings::GetTimePlay() < FB::levels_display_fullscreen_ads_value) return;
    if (justShowInters) return;
    if (!FB::display_intertitial_ads_value) return;
    float now = Time::realtimeSinceStartup();
    if (now - timeStamp < (float)FB::time_display_fullscreen_ads_value) return;
    timeStamp = now;  // the interval restarts even when nothing is shown
    // The draw picks the network asked first. No network is part of the game yet, so neither has an ad
    // loaded and the decision goes on to the fallback; the draw still happens, as it will with networks.
    (void)Random::Range(0, (int)(FB::admob_intertitial_ratio_value + FB::unity_video_ratio_value));
    (void)eventName;
    // Fallback when neither network had an ad.
    auto* more = Quelm_SmartMoreAppHandler::instance;
    if (FB::display_home_ads_value && more && more->CheckToShowSmartMoreApp()) more->ShowSmartMoreApp();
}

std::string Quelm_AdsManager::GetRateLink() { return storeDetailsUrl + Application::identifier; }

void Quelm_AdsManager::Rate() { Application::OpenURL(GetRateLink()); }
