/*
 * Fades the home panel in and out and sets the game state to match, refusing either while the
 * panel's own fade runs.
 */
#include "shell/Quelm_HomeController.h"

#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "state/Quelm_MainState.h"

using S = Quelm_MainState;

void Quelm_HomeController::ShowHome() {
    if (S::typePlay == S::TypePlay::Tutorial || S::state == S::State::Waiting || isFading) return;
    BeginFadeIn();
    // Set as the fade starts, not when it ends, so the back key already acts on the home screen.
    S::state = S::State::Home;
}

void Quelm_HomeController::HideHome() {
    if (isFading) return;
    S::state = S::State::Ingame;
    BeginFadeOut();
}

void Quelm_HomeController::Rate() {
    Quelm_FBController::LogEvent("rate_click");
    Quelm_AdsManager::Rate();
}
