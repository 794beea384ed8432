#pragma once
// The mobile-ads network wrapper. The network itself is not part of the game yet: nothing is loaded and
// no ad is ever opened, so the flags the rest of the game reads keep their start values.
class Quelm_GoogleAdsManager {
public:
    // An ad click took the player out of the application during this run.
    static inline bool justOpenAds = false;
};
