#pragma once
// The video-ads network wrapper: starts the network 8 s after start-up when video ads are allowed then,
// answers whether a full-screen video is ready, shows one for the ad orchestrator and, whatever way the
// video ends, releases the orchestrator's justShowInters 2 s later. The game neither pauses nor mutes
// for these videos, and no reward is granted.
#include <memory>
#include <string>

#include "platform/AdNetworks.h"
#include "platform/Object.h"

class Quelm_UnityAdsController : public Component {
public:
    std::string ANDROID_GAME_ID;  // a setting: the game's id with the video-ads network
    std::string IOS_GAME_ID;      // not read

    void OnEnable() override;  // first time: the delayed start

    void InitializeUnityAds();
    bool isAdsLoaded(const std::string& zone);                         // "" = the default placement
    void ShowAd(const std::string& zone, const std::string& eventName);  // only when ready
    void AdCallbackhandler(VideoAdsNetwork::ShowResult result);
    Routine ShowAdWhenReady();
    Routine WaitForAd();

private:
    static std::optional<std::string> Placement(const std::string& zone);
    std::function<void(VideoAdsNetwork::ShowResult)> ResultHandler();
    bool enabledOnce_ = false;
    // A result that arrives after this object is gone finds the token expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
