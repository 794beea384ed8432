#include "services/Quelm_SG.h"

#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/MoveLerp.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

Quelm_SG::~Quelm_SG() {
    if (sg == this) sg = nullptr;
}

void Quelm_SG::Awake() {
    if (sg && sg != this) {
        gameObject->scene->Destroy(gameObject);
        return;
    }
    sg = this;
    gameObject->scene->DontDestroyOnLoad(gameObject);
    SetTimePlay();
}

void Quelm_SG::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    // A main scene built on its own (tests) has no loading screen and no light to move.
    if (light && loadingHold) gameObject->scene->StartRoutine(light->gameObject, StartLight());
}

void Quelm_SG::SetTimePlay() {
    if (Prefs::GetInt(Quelm_Settings::IS_FIRST_STARTUP_APP_KEY, 0) == 0) {
        isShowHomeAds = false;
        Prefs::SetInt(Quelm_Settings::IS_FIRST_STARTUP_APP_KEY, 1);
    } else {
        isShowHomeAds = true;
    }
}

Routine Quelm_SG::StartLight() {
    float duration = loadingHold->HoldSeconds(!isShowHomeAds);
    MoveLerp* l = light;
    float t = 0;
    while (t < duration) {
        t += Time::deltaTime();
        l->Move(t / duration);
        co_await NextFrame();
    }
}

void Quelm_SG::ShowMoreApp() {
    using FB = Quelm_FBController;
    using S = Quelm_MainState;
    if (!isShowHomeAds || !FB::display_home_ads_value) {
        S::state = S::State::Ingame;
        return;
    }
    int r = Random::Range(0, (int)(FB::home_ads_ratio_value + FB::mobile_network_ads_ratio_value));
    auto* more = Quelm_SmartMoreAppHandler::instance;
    // The pop-up never stands in with nothing to offer: without an open catalogue entry the run just starts.
    bool offer = more && more->CheckToShowSmartMoreApp();
    bool noAd = !FB::display_intertitial_ads_value ||
                (!Quelm_AdsManager::IsInterstitialLoaded() && !Quelm_AdsManager::IsVideoReady());
    if (offer && (r < FB::home_ads_ratio_value || noAd)) {
        more->ShowSmartMoreApp();
        S::state = S::State::MoreApp;
    } else if (noAd) {
        S::state = S::State::Ingame;
    } else {
        Quelm_AdsManager::tamble_adm->ShowIntertitial("OnStartApp");
        S::state = S::State::Ingame;
    }
}

void Quelm_SG::DisableMoreApp() {
    Quelm_SmartMoreAppHandler::instance->HideSmartMoreApp();
    if (Quelm_MainState::state != Quelm_MainState::State::GameOver) Quelm_MainState::state = Quelm_MainState::State::Ingame;
}

void Quelm_SG::Open() { gameObject->scene->LoadSceneAsync("MainScene"); }

// ---- Banner frame
void Quelm_SG::EnableBannerFrame(bool v) {
    if (bannerFrame) bannerFrame->SetActive(v);
    // No tray piece or button may sit under the banner: the game gives up the strip while it shows.
    Screen::SetBottomInset(v ? (int)bannerHeight_ : 0);
    PlaceFrame();
}

void Quelm_SG::SetBannerFrameRect(float bannerHeight) {
    bannerHeight_ = bannerHeight;
    if (bannerFrame && bannerFrame->activeSelf()) Screen::SetBottomInset((int)bannerHeight_);
    PlaceFrame();
}

void Quelm_SG::Update() { PlaceFrame(); }

void Quelm_SG::PlaceFrame() {
    if (!bannerFrameRect) return;
    // The banner's height is in screen pixels, the frame's position in canvas units.
    Canvas* c = bannerFrameRect->canvas();
    float scale = c ? c->scaleFactor() : 1.f;
    float h = bannerHeight_ / (scale > 0 ? scale : 1.f);
    bannerFrameRect->anchoredPosition = {0, h - 0.5f * frameBannerFullSize};
}
