#include "shell/Quelm_Loading.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "shell/Addresses.h"

Quelm_Loading::~Quelm_Loading() {
    if (loading == this) loading = nullptr;
    if (Quelm_SG::loadingHold == this) Quelm_SG::loadingHold = nullptr;
}

void Quelm_Loading::Awake() {
    loading = this;
    Quelm_SG::loadingHold = this;
    gameObject->scene->DontDestroyOnLoad(gameObject);
}

void Quelm_Loading::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    StartRoutine(LoadingRoutine());
}

Routine Quelm_Loading::LoadingRoutine() {
    async = gameObject->scene->LoadSceneAsync("MainScene");
    // Only the first launch after install waits the shorter time.
    co_await WaitSeconds(Quelm_SG::Instant()->isShowHomeAds ? duration : minDuration);
    async->allowSceneActivation = true;
    async = nullptr;  // the scene owns it and frees it once the load is done
}

void Quelm_Loading::BtnPolicy() {
    std::string url = Addresses::PrivacyPolicy();
    if (!url.empty()) Application::OpenURL(url);
}
