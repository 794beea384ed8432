#pragma once
// The ad tests' fixture: the game on the headless backend with our ad networks installed before it
// starts. The networks count the headless real clock (the unscaled frame sum), so a load of 0.5 to 1.5 s
// is 30 to 90 frames and every run is the same.
//   AdsGame g;                         both networks filling (test mode), one stage
//   AdsGame g(Fill(false), Fill(true)); mobile network without fill, video network filling
#include <memory>
#include <optional>
#include <string>

#include "TestGame.h"
#include "platform/AdNetworks.h"
#include "platform/Application.h"
#include "platform/sdk/OurAdNetworks.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_GoogleAdsManager.h"
#include "services/Quelm_GoogleAdsModel.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "services/Quelm_UnityAdsController.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/UI.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"

inline AdNetworkConfig Fill(bool fills) {
    AdNetworkConfig c;
    c.mode = fills ? AdMode::Test : AdMode::Fail;
    return c;
}

struct AdsGame {
    std::shared_ptr<AdStage> stage;       // the mobile network's screen
    std::shared_ptr<AdStage> videoStage;  // the video network's (the same one unless given apart)
    std::unique_ptr<TestGame> game;

    explicit AdsGame(AdNetworkConfig mobile = Fill(true), std::optional<AdNetworkConfig> video = std::nullopt,
                     TestGame::Options o = {}) {
        o.start = false;
        game = std::make_unique<TestGame>(o);
        OurAdNetworks a = MakeOurAdNetworks(mobile);
        stage = videoStage = a.stage;
        if (video) {
            OurAdNetworks b = MakeOurAdNetworks(*video);
            videoStage = b.stage;
            AdNetworks::Install(std::move(a.mobile), std::move(b.video));
        } else {
            AdNetworks::Install(std::move(a.mobile), std::move(a.video));
        }
        Application::SetUrlOpener([](const std::string&) { return true; });  // no browser in tests
        game->Start();
    }
    ~AdsGame() { Application::SetUrlOpener(nullptr); }

    TestGame& operator*() { return *game; }
    TestGame* operator->() { return game.get(); }

    static Quelm_AdsManager& ads() { return *Quelm_AdsManager::tamble_adm; }
    // Starts the video network at once (instead of 8 s after start-up) and waits until it is ready.
    bool StartVideoNetwork() {
        ads().unityAdsController->InitializeUnityAds();
        return game->StepUntil([] { return Quelm_AdsManager::IsVideoReady(); }, 5);
    }
    bool WaitForInterstitial() {
        return game->StepUntil([] { return Quelm_GoogleAdsModel::isInterstitialLoaded; }, 5);
    }
};

// One catalogue entry, not yet clicked through, so that the cross-promotion pop-up has something to offer.
inline void OfferOneCrossPromotion() {
    MoreApp::AdsItemType2 e;
    e.storeUrl = "https://nubra.example/more/one";
    e.title = "One more";
    auto& info = Quelm_SmartMoreAppHandler::instance->adsinfo.smart_more_app;
    info.list_big_ad = {e};
    info.list_small_ad = {e};
}

inline bool CrossPromotionShown() { return Quelm_SmartMoreAppHandler::instance->SmartMoreApp->activeSelf(); }
