// Quelm_FaderHandler: public operations · overlay fade · panel routines.
// In the panel routines each animated step tests the timer, adds the frame time, then writes the alphas
// (unclamped) from the new timer.
#include "presentation/Quelm_FaderHandler.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
// A scene wired without its overlay or panel ends the routine with one line instead of a null access.
bool Missing(const void* p, const char* op, const char* what) {
    if (p) return false;
    Log::Error(std::string("Quelm_FaderHandler::") + op + ": " + what + " is missing");
    return true;
}
}  // namespace

// ---- Public operations
void Quelm_FaderHandler::Reset() {}

void Quelm_FaderHandler::Fade(Callback0 fn) { StartRoutine(StartFade(std::move(fn))); }
void Quelm_FaderHandler::SwichPanel(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn) {
    StartRoutine(StartSwichPanel(group1, group2, std::move(fn)));
}
void Quelm_FaderHandler::SwichPanelFix(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn) {
    StartRoutine(StartSwichPanelFix(group1, group2, std::move(fn)));
}
void Quelm_FaderHandler::FadeInPanel(CanvasGroup* group, Callback0 fn) {
    StartRoutine(StartFadeInPanel(group, std::move(fn)));
}
void Quelm_FaderHandler::FadeInPanelFix(CanvasGroup* group, Callback0 fn) {
    StartRoutine(StartFadeInPanelFix(group, std::move(fn)));
}
void Quelm_FaderHandler::FadeOutPanel(CanvasGroup* group, Callback0 fn) {
    StartRoutine(StartFadeOutPanel(group, std::move(fn)));
}
void Quelm_FaderHandler::FadeOutPanelFix(CanvasGroup* group, Callback0 fn) {
    StartRoutine(StartFadeOutPanelFix(group, std::move(fn)));
}

void Quelm_FaderHandler::SetActive(bool isActive) { image->SetEnabled(isActive); }

// ---- Overlay fade, on unscaled time so that it completes while a full-screen ad holds the time scale at 0
Routine Quelm_FaderHandler::StartFade(Callback0 fn) {
    if (Missing(image, "Fade", "overlay image")) co_return;
    SetActive(true);
    float timer = 0;
    const Color c = image->color;
    image->color = c.WithAlpha(0);
    while (timer <= durationFade) {
        timer += Time::unscaledDeltaTime();
        image->color = c.WithAlpha(Mathf::Lerp(0.f, 1.f, timer / durationFade));
        co_await NextFrame();
    }
    // Fully opaque: the caller rebuilds the board behind the overlay.
    image->color = c.WithAlpha(1);
    if (fn) fn();
    timer = 0;
    while (timer <= durationFade) {
        timer += Time::unscaledDeltaTime();
        image->color = c.WithAlpha(Mathf::Lerp(1.f, 0.f, timer / durationFade));
        co_await NextFrame();
    }
    image->color = c.WithAlpha(0);
    SetActive(false);
}

// ---- Panel routines, on scaled time. Each pair differs only in when fn is called: in the first step,
// or when the test fails (before the end writes).
Routine Quelm_FaderHandler::CrossFade(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn, bool fnAtEnd, const char* op) {
    if (Missing(group1, op, "group1") || Missing(group2, op, "group2")) co_return;
    group1->alpha = 1;
    group2->alpha = 0;
    group2->gameObject->SetActive(true);
    if (fn && !fnAtEnd) fn();
    float timer = 0;
    while (timer <= durationSwich) {
        timer += Time::deltaTime();
        group1->alpha = 1 - timer / durationSwich;
        group2->alpha = timer / durationSwich;
        co_await NextFrame();
    }
    if (fn && fnAtEnd) fn();
    group1->gameObject->SetActive(false);
    group1->alpha = 1;
}

Routine Quelm_FaderHandler::FadePanel(CanvasGroup* group, bool fadeIn, Callback0 fn, bool fnAtEnd, const char* op) {
    if (Missing(group, op, "group")) co_return;
    group->alpha = fadeIn ? 0.f : 1.f;
    if (fadeIn) group->gameObject->SetActive(true);
    if (fn && !fnAtEnd) fn();
    float timer = 0;
    while (timer <= durationSwich) {
        timer += Time::deltaTime();
        group->alpha = fadeIn ? timer / durationSwich : 1 - timer / durationSwich;
        co_await NextFrame();
    }
    if (fn && fnAtEnd) fn();
    if (!fadeIn) group->gameObject->SetActive(false);
    group->alpha = 1;
}

Routine Quelm_FaderHandler::StartSwichPanel(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn) {
    return CrossFade(group1, group2, std::move(fn), false, "SwichPanel");
}
Routine Quelm_FaderHandler::StartSwichPanelFix(CanvasGroup* group1, CanvasGroup* group2, Callback0 fn) {
    return CrossFade(group1, group2, std::move(fn), true, "SwichPanelFix");
}
Routine Quelm_FaderHandler::StartFadeInPanel(CanvasGroup* group, Callback0 fn) {
    return FadePanel(group, true, std::move(fn), false, "FadeInPanel");
}
Routine Quelm_FaderHandler::StartFadeInPanelFix(CanvasGroup* group, Callback0 fn) {
    return FadePanel(group, true, std::move(fn), true, "FadeInPanelFix");
}
Routine Quelm_FaderHandler::StartFadeOutPanel(CanvasGroup* group, Callback0 fn) {
    return FadePanel(group, false, std::move(fn), false, "FadeOutPanel");
}
Routine Quelm_FaderHandler::StartFadeOutPanelFix(CanvasGroup* group, Callback0 fn) {
    return FadePanel(group, false, std::move(fn), true, "FadeOutPanelFix");
}
