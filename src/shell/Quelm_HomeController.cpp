#include "shell/Quelm_HomeController.h"

#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Application.h"
#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/Quelm_ScreenCtr.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "shell/Addresses.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_MainObjControl.h"
#include "shell/Quelm_MainState.h"
#include "shell/Quelm_Settings.h"
#include "shell/Quelm_TimeCtr.h"

using S = Quelm_MainState;

void Quelm_HomeController::CheckSound() { MainAudio::ShowSoundSwitch(soundIgame, soundOn, soundOff); }

void Quelm_HomeController::SoundClick() { MainAudio::FlipSoundSwitch(soundIgame, soundOn, soundOff); }

void Quelm_HomeController::ShowHome() {
    if (S::typePlay == S::TypePlay::Tutorial || S::state == S::State::Waiting || isFading) return;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeInPanelFix(group, [this] { OffFading(); });
    S::state = S::State::Home;
}

void Quelm_HomeController::HideHome() {
    if (isFading) return;
    S::state = S::State::Ingame;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { OffFading(); });
}

void Quelm_HomeController::Restart() {
    if (Quelm_MainObjControl::Instant()->screenCtr->gridMoving) return;
    Quelm_MainCanvasUI::Main()->timeCtr->LogDurationPlay();
    Quelm_MainCanvasUI::Main()->faderScript->Fade([this] { MidleTryAgain(); });
}

void Quelm_HomeController::MidleTryAgain() {
    Quelm_Settings::SetContinue(0);
    Quelm_MainCanvasUI::Main()->NewGameBehindFade();
}

void Quelm_HomeController::SetActive(bool active) { group->gameObject->SetActive(active); }

void Quelm_HomeController::PrivacyPolicy() {
    std::string url = Addresses::PrivacyPolicy();
    if (!url.empty()) Application::OpenURL(url);
}

void Quelm_HomeController::Exit() { Application::Quit(); }

void Quelm_HomeController::Rate() {
    Quelm_FBController::LogEvent("rate_click");
    Quelm_AdsManager::Rate();
}
