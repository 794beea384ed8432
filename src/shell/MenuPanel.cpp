/*
 * Carries out the actions the menu panels share, handing fades to the canvas's one fader. A
 * restart has two halves: Restart logs the play time and starts the fade, and MidleTryAgain,
 * called back by the fader, chooses what is played next and starts it.
 */
#include "shell/DailyPuzzle.h"
#include "shell/MenuPanel.h"

#include "core/Quelm_MainObjControl.h"
#include "platform/Application.h"
#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/Quelm_ScreenCtr.h"
#include "shell/Addresses.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_TimeCtr.h"
#include "state/Quelm_Settings.h"

void MenuPanel::BeginFadeIn() {
    // Raised before the fader is called, so that a fade ending at once would still leave the flag
    // lowered.
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeInPanelFix(group, [this] { OffFading(); });
}

void MenuPanel::BeginFadeOut() {
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { OffFading(); });
}

void MenuPanel::CheckSound() { MainAudio::ShowSoundSwitch(soundIgame, soundOn, soundOff); }

void MenuPanel::SoundClick() { MainAudio::FlipSoundSwitch(soundIgame, soundOn, soundOff); }

void MenuPanel::Restart() {
    if (Quelm_MainObjControl::Instant()->screenCtr->gridMoving) return;
    Quelm_MainCanvasUI::Main()->timeCtr->LogDurationPlay();
    Quelm_MainCanvasUI::Main()->faderScript->Fade([this] { MidleTryAgain(); });
}

void MenuPanel::MidleTryAgain() {
    // A new game in a daily puzzle plays the puzzle again; the ordinary game saved before it stays.
    if (DailyPuzzle::Active()) DailyPuzzle::Request(DailyPuzzle::RunningDay());
    else Quelm_Settings::SetContinue(0);
    // Comes last: the daily request or the cleared continue flag must be in place when the new
    // game starts.
    Quelm_MainCanvasUI::Main()->NewGameBehindFade();
}

void MenuPanel::SetActive(bool active) { group->gameObject->SetActive(active); }

void MenuPanel::PrivacyPolicy() {
    std::string url = Addresses::PrivacyPolicy();
    if (!url.empty()) Application::OpenURL(url);
}

void MenuPanel::Exit() { Application::Quit(); }
