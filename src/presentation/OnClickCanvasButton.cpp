#include "presentation/OnClickCanvasButton.h"

#include "platform/Time.h"
#include "shell/MainAudio.h"

void OnClickCanvasButton::Rest() {
    running = false;
    transform()->localScale = {1, 1, 1};
}

void OnClickCanvasButton::OnPointerClick(const PointerEventData&) {
    if (running || !interactable) return;
    StartRoutine(ClickRoutine());
}

Routine OnClickCanvasButton::ClickRoutine() {
    running = true;
    const Vector3 one{1, 1, 1};
    float timer = 0;
    while (timer < timeZoomOut) {
        transform()->localScale = Mathf::Lerp(one, scaleZoom, timer / timeZoomOut);
        timer += Time::unscaledDeltaTime();
        co_await NextFrame();
    }
    Click();
    if (playClick && MainAudio::Main()) MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
    timer = 0;
    while (timer < timeZoomIn) {
        transform()->localScale = Mathf::Lerp(scaleZoom, one, timer / timeZoomIn);
        timer += Time::unscaledDeltaTime();
        co_await NextFrame();
    }
    transform()->localScale = one;
    running = false;
}
