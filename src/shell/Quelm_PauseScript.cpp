/*
 * Opens and closes the pause panel and handles its analytics and reminders switches. The game
 * state changes along with the panel's fade, and isFading turns away further requests while a fade
 * runs. A switch click stores the flipped value first, then redraws the switch from the stored
 * one.
 */
#include "shell/Quelm_PauseScript.h"

#include "presentation/SwitchLook.h"
#include "services/Quelm_FBController.h"
#include "services/Tamble_Notifications.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_HomeController.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_MainState.h"

using S = Quelm_MainState;

void Quelm_PauseScript::PauseGame() {
    if (S::typePlay == S::TypePlay::Tutorial) return;
    // UnPause returns to Ingame whatever came before, so pausing from Waiting or MoreApp would
    // lose that state.
    if (S::state == S::State::Waiting || S::state == S::State::MoreApp || isFading) return;
    BeginFadeIn();
    S::state = S::State::Pause;
    CheckSound();
    CheckAnalytics();
    CheckReminders();
}

void Quelm_PauseScript::UnPause() {
    if (isFading) return;
    S::state = S::State::Ingame;
    BeginFadeOut();
}

void Quelm_PauseScript::ShowHome() {
    if (isFading) return;
    BeginFadeOut();
    Quelm_MainCanvasUI::Main()->homeController->ShowHome();
}

void Quelm_PauseScript::AnalyticsClick() {
    Quelm_FBController::SetAnalyticsOn(!Quelm_FBController::AnalyticsOn());
    CheckAnalytics();
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
}

void Quelm_PauseScript::CheckAnalytics() {
    // The look is optional: without it the click still flips the stored value and only the drawing
    // is skipped.
    if (analyticsLook) analyticsLook->Set(Quelm_FBController::AnalyticsOn());
}

void Quelm_PauseScript::RemindersClick() {
    Tamble_Notifications::SetRemindersOn(!Tamble_Notifications::RemindersOn());
    CheckReminders();
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
}

void Quelm_PauseScript::CheckReminders() {
    if (remindersLook) remindersLook->Set(Tamble_Notifications::RemindersOn());
}
