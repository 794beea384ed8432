/*
 * Shows its object and holds the game in the Exit state for the set duration, then switches to
 * Home or GameOver and hides itself.
 */
#include "shell/Exit.h"

#include "state/Quelm_MainState.h"

void Exit::StartWait(bool isHome) {
    gameObject->SetActive(true);
    StartRoutine(Wait(isHome));
}

Routine Exit::Wait(bool isHome) {
    Quelm_MainState::SetState(Quelm_MainState::State::Exit);
    co_await WaitSeconds(duration);
    Quelm_MainState::SetState(isHome ? Quelm_MainState::State::Home : Quelm_MainState::State::GameOver);
    gameObject->SetActive(false);
}
