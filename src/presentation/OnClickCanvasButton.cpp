/*
 * Runs a tap as one routine that grows the button, acts at the peak and shrinks it back. The
 * running flag holds off further taps meanwhile. It is cleared at the routine's end or by Rest.
 */
#include "presentation/OnClickCanvasButton.h"

#include "platform/Time.h"
#include "presentation/Motion.h"
#include "presentation/GameSounds.h"

void OnClickCanvasButton::Rest() {
    // A routine stopped by deactivation never reaches its own reset, and a flag left set would
    // block every later tap.
    running = false;
    transform()->localScale = {1, 1, 1};
}

void OnClickCanvasButton::OnPointerClick(const PointerEventData&) {
    if (running || !interactable) return;
    StartRoutine(ClickRoutine());
}

Routine GrowAndShrink(Transform* t, Vector3 zoom, float timeOut, float timeIn, std::function<void()> atPeak) {
    const Vector3 one{1, 1, 1};
    if (Motion::Reduced()) zoom = one;  // the same pause before the action, without the pulse
    float timer = 0;
    while (timer < timeOut) {
        // With timeOut 0.05 and frames of 0.02 s the fractions are 0, 0.4 and 0.8, then atPeak
        // runs.
        t->localScale = Mathf::Lerp(one, zoom, timer / timeOut);
        timer += Time::unscaledDeltaTime();
        co_await NextFrame();
    }
    if (atPeak) atPeak();
    timer = 0;
    while (timer < timeIn) {
        t->localScale = Mathf::Lerp(zoom, one, timer / timeIn);
        timer += Time::unscaledDeltaTime();
        co_await NextFrame();
    }
}

Routine OnClickCanvasButton::ClickRoutine() {
    running = true;
    co_await GrowAndShrink(transform(), scaleZoom, timeZoomOut, timeZoomIn, [this] {
        Click();
        if (playClick) GameSounds::Play(GameSounds::TypeAudio::SoundClick);
    });
    transform()->localScale = {1, 1, 1};
    running = false;
}
