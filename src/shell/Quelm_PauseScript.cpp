#include "shell/Quelm_PauseScript.h"

#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Application.h"
#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/Quelm_ScreenCtr.h"
#include "presentation/SwitchLook.h"
#include "services/Quelm_FBController.h"
#include "shell/Addresses.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_HomeController.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_MainObjControl.h"
#include "shell/Quelm_MainState.h"
#include "shell/Quelm_Settings.h"
#include "shell/Quelm_TimeCtr.h"

using S = Quelm_MainState;

void Quelm_PauseScript::PauseGame() {
    if (S::typePlay == S::TypePlay::Tutorial) return;
    if (S::state == S::State::Waiting || S::state == S::State::MoreApp || isFading) return;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeInPanelFix(group, [this] { OffFading(); });
    S::state = S::State::Pause;
    CheckSound();
    CheckAnalytics();
}

void Quelm_PauseScript::UnPause() {
    if (isFading) return;
    S::state = S::State::Ingame;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { OffFading(); });
}

void Quelm_PauseScript::ShowHome() {
    if (isFading) return;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { OffFading(); });
    Quelm_MainCanvasUI::Main()->homeController->ShowHome();
}

void Quelm_PauseScript::CheckSound() { MainAudio::ShowSoundSwitch(soundIgame, soundOn, soundOff); }

void Quelm_PauseScript::AnalyticsClick() {
    Quelm_FBController::SetAnalyticsOn(!Quelm_FBController::AnalyticsOn());
    CheckAnalytics();
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
}

void Quelm_PauseScript::CheckAnalytics() {
    if (analyticsLook) analyticsLook->Set(Quelm_FBController::AnalyticsOn());
}

void Quelm_PauseScript::SoundClick() { MainAudio::FlipSoundSwitch(soundIgame, soundOn, soundOff); }

void Quelm_PauseScript::Restart() {
    if (Quelm_MainObjControl::Instant()->screenCtr->gridMoving) return;
    Quelm_MainCanvasUI::Main()->timeCtr->LogDurationPlay();
    Quelm_MainCanvasUI::Main()->faderScript->Fade([this] { MidleTryAgain(); });
}

void Quelm_PauseScript::MidleTryAgain() {
    Quelm_Settings::SetContinue(0);
    Quelm_MainCanvasUI::Main()->NewGameBehindFade();
}

void Quelm_PauseScript::SetActive(bool active) { group->gameObject->SetActive(active); }

void Quelm_PauseScript::PrivacyPolicy() {
    std::string url = Addresses::PrivacyPolicy();
    if (!url.empty()) Application::OpenURL(url);
}

void Quelm_PauseScript::Exit() { Application::Quit(); }
