#include "shell/ListenBackButton.h"

#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_SG.h"
#include "shell/DailyPanel.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/Quelm_SettingsScript.h"
#include "shell/StatsPanel.h"
#include "state/Quelm_MainState.h"

void ListenBackButton::Update() {
    if (!Input::GetBackKeyDown() || Time::time() - time <= 0.2f) return;
    // A full-screen ad (and the moment after it) takes the back key itself, as on a phone.
    if (Quelm_AdsManager::justShowInters) return;
    // A piece held by a tap or the keys goes back first; the next press is the back key again.
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    Quelm_PlaneView* plane = reg ? reg->planeViewCrt : nullptr;
    if (plane && plane->HoldsPiece() && plane->hold() != Quelm_PlaneView::Hold::Pointer) {
        plane->PutBack();
        time = Time::time();
        return;
    }
    using St = Quelm_MainState::State;
    auto* ui = Quelm_MainCanvasUI::Main();
    // The settings panel lies over home and pause: back closes it first.
    if (ui->settingsScript && ui->settingsScript->IsShown()) {
        ui->settingsScript->Hide();
        time = Time::time();
        return;
    }
    if (ui->dailyPanel && ui->dailyPanel->IsShown()) {
        ui->dailyPanel->Hide();
        time = Time::time();
        return;
    }
    if (ui->statsPanel && ui->statsPanel->IsShown()) {
        ui->statsPanel->Hide();
        time = Time::time();
        return;
    }
    switch (Quelm_MainState::state) {
        case St::Home: Application::Quit(); break;
        case St::Ingame: ui->pauseScript->PauseGame(); break;
        case St::GameOver: ui->lostScript->TryAgainButton(); break;
        case St::Pause: ui->pauseScript->UnPause(); break;
        case St::MoreApp: Quelm_SG::Instant()->DisableMoreApp(); break;
        case St::Waiting:
        case St::ShowReward:
        case St::Exit: break;
    }
    time = Time::time();
}
