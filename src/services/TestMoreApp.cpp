/*
 * Waits once after the first enable, then has the smart more-app handler show itself if it is
 * loaded by then; one that loads later is not tried again. The back key is polled separately each
 * frame.
 */
#include "services/TestMoreApp.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "services/Quelm_SmartMoreAppHandler.h"

void TestMoreApp::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    StartRoutine(ShowLater());
}

Routine TestMoreApp::ShowLater() {
    co_await WaitSeconds(3.6f);
    auto* handler = Quelm_SmartMoreAppHandler::instance;
    if (handler && handler->isLoaded && (allowMoreAppAppearManyTime || !isShowedMoreAppInHome)) {
        handler->ShowSmartMoreApp();
        isShowedMoreAppInHome = true;
    }
}

void TestMoreApp::Update() {
    if (!Input::GetBackKeyDown()) return;
    if (moreAppView && moreAppView->activeSelf()) moreAppView->SetActive(false);
    else Application::Quit();
}
