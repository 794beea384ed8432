#pragma once
// Ad orchestration: when ads are requested and which full-screen ad, if any, is shown at the start of a
// run, on return to the foreground and at game over; also the store link of the rating buttons.
//   No ad network is part of the game yet, so no banner or interstitial is ever loaded: every full-screen
//   decision passes its limits and then finds nothing to show but the cross-promotion fallback.
#include <cstdint>
#include <string>

#include "platform/Object.h"

class Quelm_AdsManager : public Component {
public:
    enum class TypeAd : int32_t { NONE = 0, ADMOB = 1, FAN = 2, UNITY = 3 };

    static inline Quelm_AdsManager* tamble_adm = nullptr;  // the single instance
    float DelayToShowInterstitial = 0;                     // scene; not read
    TypeAd bannerType = TypeAd::NONE, intertitialType = TypeAd::NONE;
    float timeStamp = 0;  // unscaled time of the last decision that passed the interval check

    static inline bool isBannerShowed = false;
    // True from handing a full-screen ad to a network until 2 s after it ends.
    static inline bool justShowInters = false;

    // Store details page of an application; the identifier follows. A setting of ours.
    static inline std::string storeDetailsUrl = "https://nubra.example/store/details?id=";

    ~Quelm_AdsManager() override;
    void Awake() override;  // a second instance destroys its own object; either way ads are requested
    void RequestAds();
    static bool IsInternetConnection();
    static bool IsInterstitialLoaded();
    static bool IsVideoReady();  // the video-ads network's full-screen placement
    // The full-screen decision; eventName is the placement logged with the ad.
    void ShowIntertitial(const std::string& eventName);
    static std::string GetRateLink();
    static void Rate();
};
