/*
 * Runs the skip once: the flag is set before the sound, the 0.2 s pulse and the HUD's SkipTut, so
 * later clicks return early.
 */
#include "shell/SkipListener.h"

#include "platform/Tween.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"

void SkipListener::OnPointerClick(const PointerEventData&) {
    if (onClick) return;
    onClick = true;
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
    Tween::ScaleTo(transform(), {1.2f, 1.2f, 1}, 0.1f).SetLoops(2, LoopType::Yoyo);
    Quelm_MainCanvasUI::Main()->inGameScript->SkipTut();
}
