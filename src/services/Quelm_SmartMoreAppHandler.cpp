#include "services/Quelm_SmartMoreAppHandler.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_MainState.h"
#include "shell/Quelm_Settings.h"

Quelm_SmartMoreAppHandler::~Quelm_SmartMoreAppHandler() {
    if (instance == this) instance = nullptr;
}

void Quelm_SmartMoreAppHandler::Awake() {
    if (instance && instance != this) {
        gameObject->scene->Destroy(gameObject);
        return;
    }
    instance = this;
    gameObject->scene->DontDestroyOnLoad(gameObject);
}

bool Quelm_SmartMoreAppHandler::CheckToShowSmartMoreApp() {
    Log::Info("CheckToShowSmartMoreApp");
    const auto& big = adsinfo.smart_more_app.list_big_ad;
    const auto& small = adsinfo.smart_more_app.list_small_ad;
    if (big.empty() || small.empty()) return false;
    std::string clicked = Prefs::GetString(Quelm_Settings::LIST_MORE_APP_CLICKED_KEY, "");
    bool any = false;
    for (const auto* list : {&big, &small})
        for (const auto& e : *list)
            if (clicked.find(e.storeUrl + ";") == std::string::npos) any = true;
    Log::Info(std::string("CheckToShowSmartMoreApp: ") + (any ? "True" : "False"));
    return any;
}

void Quelm_SmartMoreAppHandler::ShowSmartMoreApp() {
    SmartMoreApp->SetActive(true);
    LoadSmartMoreApp();
    Quelm_FBController::LogEvent("show_more_app");
}

void Quelm_SmartMoreAppHandler::HideSmartMoreApp() {
    SmartMoreApp->SetActive(false);
    if (Quelm_MainState::state != Quelm_MainState::State::GameOver) Quelm_MainState::state = Quelm_MainState::State::Ingame;
}

void Quelm_SmartMoreAppHandler::LoadSmartMoreApp() {
    Log::Info("LoadSmartMoreApp");
    if (!SmartMoreApp->activeSelf()) return;
    // The entry slots are filled from the catalogue, which arrives with remote configuration; with an
    // empty catalogue the pop-up shows its own frame only.
}

void Quelm_SmartMoreAppHandler::LoadAdsFromFirebase() { Log::Info("LoadAdsFromFirebase"); }
