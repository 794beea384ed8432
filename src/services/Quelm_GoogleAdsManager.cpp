/*
 * Starts the mobile-ads network, builds the model with its unit ids, and passes banner,
 * interstitial and rewarded-video calls on to it. InitAdmob has to come first: the forwarding
 * calls test the model pointer and do nothing while it is null.
 */
#include "services/Quelm_GoogleAdsManager.h"

#include "platform/Log.h"
#include "services/Quelm_FBController.h"

void Quelm_GoogleAdsManager::InitAdmob() {
    // The flag is class-wide, so a second call in the same run returns before it can replace the
    // model and its ads.
    if (isInitGoogleAdmob) return;
    AdNetworks::mobile().Initialize([](const std::map<std::string, bool>& adapters) {
        for (const auto& [name, ready] : adapters)
            Log::Info("Adapter: " + name + (ready ? " is initialized." : " not ready."));
    });
    // Set only after Initialize has returned: if that call throws, the flag stays false and a
    // later InitAdmob can try again.
    isInitGoogleAdmob = true;
    googleAds = std::make_unique<Quelm_GoogleAdsModel>();
    // Read once: later fetches in the same run do not change the units.
    googleAds->_bannerId = Quelm_FBController::admob_banner_ad_id_value;
    googleAds->_interstitialId = Quelm_FBController::admob_intertitial_ad_id_value;
    googleAds->OnInterstitialClosed.Add([this] { Interstitial_OnAdClosed(); });
    googleAds->OnInterstitialOpening.Add([this] { Googleads_OnInterstitialOpening(); });
}

// Until InitAdmob has made the model (a network that threw while starting), there is nothing to forward to.
void Quelm_GoogleAdsManager::RequestBanner() {
    if (googleAds) googleAds->RequestBanner(BannerPosition);
}
void Quelm_GoogleAdsManager::ShowBanner() {
    if (googleAds) googleAds->ShowBanner();
}
void Quelm_GoogleAdsManager::HideBanner() {
    if (googleAds) googleAds->HideBanner();
}
void Quelm_GoogleAdsManager::DestroyBanner() {
    if (googleAds) googleAds->DestroyBanner();
}
void Quelm_GoogleAdsManager::RequestInterstitial() {
    if (googleAds) googleAds->RequestInterstitial();
}
void Quelm_GoogleAdsManager::ShowInterstitial() {
    if (googleAds) googleAds->ShowInterstitial();
}
void Quelm_GoogleAdsManager::RequestVideoReward() {
    if (googleAds) googleAds->RequestRewardBasedVideo();
}
void Quelm_GoogleAdsManager::ShowVideoReward() {
    if (googleAds) googleAds->ShowVideo();
}
// Reads false both before InitAdmob and while no video is ready.
bool Quelm_GoogleAdsManager::IsVideoRewardLoaded() const { return googleAds && googleAds->isVideoLoaded; }
