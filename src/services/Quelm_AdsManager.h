#pragma once
// Ad orchestration: when ads are requested and which full-screen ad, if any, is shown at the start of a
// run ("OnStartApp"), on return to the foreground ("OnFocus") and at game over ("GameOver"); also the
// store link of the rating buttons. Every switch, share and interval is the remote value at the moment
// of the decision. Calls into the network wrappers are guarded: what a network throws is logged and the
// game goes on.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/Statics.h"

class Quelm_GoogleAdsManager;
class Quelm_UnityAdsController;

class Quelm_AdsManager : public Component {
public:
    enum class TypeAd : int32_t { NONE = 0, ADMOB = 1, FAN = 2, UNITY = 3 };

    static inline Quelm_AdsManager* tamble_adm = nullptr;  // the single instance
    Quelm_GoogleAdsManager* googleAdsManager = nullptr;    // scene
    Quelm_UnityAdsController* unityAdsController = nullptr;  // scene
    float DelayToShowInterstitial = 0;                     // scene; not read
    TypeAd bannerType = TypeAd::NONE, intertitialType = TypeAd::NONE;
    float timeStamp = 0;  // real time of the last decision that passed the interval check

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        bool isBannerShowed = false;
        bool justShowInters = false;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    static inline bool& isBannerShowed = statics_.isBannerShowed;
    // True from handing a full-screen ad to a network until 2 s after it ends.
    static inline bool& justShowInters = statics_.justShowInters;
    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

    // Store details page of an application; the identifier follows. A setting of ours.
    static inline std::string storeDetailsUrl;  // from the settings; empty: no store page to rate on

    ~Quelm_AdsManager() override;
    void Awake() override;  // a second instance destroys its own object; either way ads are requested
    void RequestAds();
    static bool IsInternetConnection();

    static void RequestAdmobBanner();
    void RequestBanner();  // network choice by the banner shares
    void ShowBanner();     // only when banners are switched on
    static void HideAllBanner();
    static void ShowAdmobBanner();
    static void HideAdmobBanner();
    static void DestroyAdmobBanner();
    static bool IsBannerLoaded();
    static bool IsBannerShowOnLoaded();
    Routine ShowBannerWhenReady();

    void RequestIntertitial();  // network choice by the interstitial shares
    static void RequestAdmobInterstitial();
    static bool IsInterstitialLoaded();
    static bool IsVideoReady();  // the video-ads network's default placement
    // The full-screen decision; eventName is the placement logged with the ad.
    void ShowIntertitial(const std::string& eventName);
    // The other-games pop-up that stood in for an ad at game over waits while the panel counts the
    // final score up (state Waiting), so it never covers the score; the panel calls this once done.
    void ShowPopupAfterScore();
    bool popupAfterScore = false;
    static bool ShowAdmobInterstitial(const std::string& eventName);  // false when the network threw

    static void RequestRewardedVideo();
    static void ShowRewardedVideo();
    static bool IsRewardedVideoLoaded();

    static std::string GetRateLink();
    static void Rate();

    // Runs call; an exception is logged with what (and its message) and swallowed. False when one was.
    static bool Guarded(const char* what, const std::function<void()>& call);
};
inline Quelm_AdsManager::StaticState Quelm_AdsManager::statics_;

