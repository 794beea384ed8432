/*
 * Starts play from the home state: Update filters the taps, StartPlayGame adds the click sound,
 * and Middle switches the state and fades from this screen to the in-game panel.
 */
#include "shell/StartGameScript.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_MainState.h"

void StartGameScript::Update() {
    if (Input::GetMouseButtonDown(0) && Quelm_MainState::state == Quelm_MainState::State::Home &&
        !EventSystem::current()->IsPointerOverGameObject())
        StartPlayGame();
}

void StartGameScript::StartPlayGame() {
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
    Middle();
}

void StartGameScript::Middle() {
    // Set before the fade is requested, so another tap while the panels change fails Update's Home
    // test and cannot start play twice.
    Quelm_MainState::state = Quelm_MainState::State::Ingame;
    auto* ui = Quelm_MainCanvasUI::Main();
    ui->faderScript->SwichPanel(group, ui->inGameScript->group, nullptr);
}

void StartGameScript::MoreClick() { Application::OpenURL(developerPageUrl); }

void StartGameScript::SetActive(bool active) { group->gameObject->SetActive(active); }
