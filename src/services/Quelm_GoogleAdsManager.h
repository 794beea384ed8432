#pragma once
// The mobile-ads network wrapper's scene side: starts the network once per run and forwards the ad
// orchestrator's calls to its model, which owns the ad objects and the load flags.
#include <memory>
#include <string>

#include "platform/AdNetworks.h"
#include "platform/Object.h"
#include "services/Quelm_GoogleAdsModel.h"
#include "platform/Statics.h"

class Quelm_GoogleAdsManager : public Component {
public:
    // Scene values; no operation reads them (the unit ids come from remote configuration).
    std::string AndroidBannerId, AndroidIntersttitialId, AndroidVideoRewardId, AndroidNativeAdsId;
    std::string IOSBannerId, IOSIntersttitialId, IOSVideoRewardId, IOSNativeAdsId;
    std::unique_ptr<Quelm_GoogleAdsModel> googleAds;  // made by InitAdmob
    AdPosition BannerPosition = AdPosition::Bottom;   // scene: where a smart banner goes
    AdPosition NativeAdPosition = AdPosition::Bottom; // scene; not read

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        bool isInitGoogleAdmob = false;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    static inline bool& isInitGoogleAdmob = statics_.isInitGoogleAdmob;
    // An ad click took the player out of the game during this run (the model's flag).
    static inline bool& justOpenAds = Quelm_GoogleAdsModel::justOpenAds;

    void InitAdmob();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestVideoReward();
    void ShowVideoReward();
    bool IsVideoRewardLoaded() const;

    // Subscribed, and left empty.
    void VideoRewardCompleted(const std::string& type, float amount) {}
    void Interstitial_OnAdClosed() {}
    void Interstitial_OnAdOpening() {}
    void Googleads_OnInterstitialOpening() {}
    void Googleads_VideoFailedToLoad() {}

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)
};
inline Quelm_GoogleAdsManager::StaticState Quelm_GoogleAdsManager::statics_;

