/*
 * Answers a click on the pause button with a sound, a pulse and the pause itself, unless a pulse
 * still runs or the game is already paused.
 */
#include "shell/PauseGameListener.h"

#include "platform/Tween.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "state/Quelm_MainState.h"

void PauseGameListener::OnPointerClick(const PointerEventData&) {
    if (onClick || Quelm_MainState::state == Quelm_MainState::State::Pause) return;
    onClick = true;
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
    // Two yoyo loops of 0.1 s grow the button and bring it back, so clicks count again after about
    // 0.2 s.
    Tween::ScaleTo(transform(), {1.2f, 1.2f, 1}, 0.1f).SetLoops(2, LoopType::Yoyo).OnComplete([this] { onClick = false; });
    Quelm_MainCanvasUI::Main()->pauseScript->PauseGame();
}
