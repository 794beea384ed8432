#pragma once
// The mobile-ads network's ad objects (banner, interstitial, the one rewarded video), their callbacks
// and the load state in class-wide flags that the ad orchestrator reads.
//   Banner        smart or adaptive by the stored ratios; when loaded, the banner frame fits it and the
//                 orchestrator decides whether it shows
//   Interstitial  while it is open the game stops (time scale 0) and is muted; closing resumes both,
//                 requests the next one and releases justShowInters 2 s later
//   Rewarded      loaded, shown, rewarded only when watched to the end
//   Paid events   "paid_ad_impression" with value in micros, currency and precision
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetworks.h"
#include "platform/Statics.h"

// A multicast callback: Add returns a token for Remove. Everything runs on the main thread.
template <class... Args> class AdEvent {
public:
    int Add(std::function<void(Args...)> fn) {
        handlers_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void Remove(int token) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].first == token) handlers_.erase(handlers_.begin() + (std::ptrdiff_t)i);
    }
    // A handler may add or remove handlers: index, and hold no reference across the call.
    void Raise(Args... args) {
        for (size_t i = 0; i < handlers_.size(); ++i) {
            auto fn = handlers_[i].second;
            if (fn) fn(args...);
        }
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int next_ = 0;
};

class Quelm_GoogleAdsModel {
public:
    std::string _bannerId, _interstitialId, _videorewardId, _nativeAdsId;
    std::unique_ptr<AdBannerView> banner;
    std::unique_ptr<AdInterstitial> interstitial;
    // The interstitial on screen when a new one was requested: kept until the next request, so that its
    // close still reaches the game (which stands at time scale 0 until then).
    std::unique_ptr<AdInterstitial> shownInterstitial;
    bool interstitialShown = false;  // `interstitial` has been shown
    AdRewardedVideo* rewardBasedVideo = nullptr;  // the network's single rewarded video

    AdEvent<> OnAdFailedToLoad, OnInterstitialAdFailedToLoad, OnInterstitialClosed, OnInterstitialOpening;
    AdEvent<> VideoFailedToLoad, VideoStarted, VideoOpened;
    AdEvent<const std::string&, float> VideoRewarded;  // reward type, amount

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        bool isbannerLoaded = false, isbannerOnShow = false, isShowOnLoaded = false;
        bool isInterstitialLoaded = false;
        bool isReloadBanner = false, isReloadIntertitial = false;
        bool isInited = false;
        bool justOpenAds = false;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    // A banner has loaded and not been destroyed / the player opened it / it is meant to be visible.
    static inline bool& isbannerLoaded = statics_.isbannerLoaded;
    static inline bool& isbannerOnShow = statics_.isbannerOnShow;
    static inline bool& isShowOnLoaded = statics_.isShowOnLoaded;
    static inline bool& isInterstitialLoaded = statics_.isInterstitialLoaded;
    // The last banner or interstitial load failed (cleared by the orchestrator's network choice).
    static inline bool& isReloadBanner = statics_.isReloadBanner;
    static inline bool& isReloadIntertitial = statics_.isReloadIntertitial;
    static inline bool& isInited = statics_.isInited;        // never set
    static inline bool& justOpenAds = statics_.justOpenAds;  // an ad click took the player out of the game in this run
    bool isVideoLoaded = false, isNativeAdLoaded = false, handleRewardedVideoSet = false;

    static constexpr const char* TestDeviceId = "SIMULATOR";

    Quelm_GoogleAdsModel();
    ~Quelm_GoogleAdsModel();
    void BannerId(const std::string& id) { _bannerId = id; }
    void InterstitialId(const std::string& id) { _interstitialId = id; }
    void VideoRewardId(const std::string& id) { _videorewardId = id; }

    void RequestBanner(AdPosition position);
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    bool IsInterstitialLoaded() const { return isInterstitialLoaded; }
    void ShowInterstitial();
    void DestroyInterstitial();
    void RequestRewardBasedVideo();
    void ShowVideo();

    // Network callbacks.
    void Banner_OnAdLoaded();
    void Banner_OnAdFailedToLoad(const std::string& error);
    void Banner_OnAdOpening();
    void OnBannerAdAppLeaving();
    void Interstitial_OnAdLoaded();
    void Interstitial_OnAdFailedToLoad(const std::string& error);
    void Interstitial_OnAdOpening();
    void Interstitial_OnAdClosed();
    void OnIntersAdAppLeaving();
    static void HandleAdPaidEvent(const AdValue& value);

    static void ResetStatics();
    NUBRA_STATIC_RESET(ResetStatics)

private:
    static AdRequest NewRequest();
    // Delayed calls made after this model is gone do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
inline Quelm_GoogleAdsModel::StaticState Quelm_GoogleAdsModel::statics_;

