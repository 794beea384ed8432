/*
 * Swings a cup and lifts it at the same time. StartShake resets the pose, then starts two routines
 * that run side by side: StartEffect writes only the angle, StartMove only position and scale, so
 * they do not disturb each other. Neither waits for the other, and their lengths are set by
 * separate fields.
 */
#include "presentation/Quelm_CupShaker.h"

#include "platform/Time.h"
#include "presentation/Motion.h"
#include "platform/UI.h"

// The resting place is taken once, here; each shake starts from it and comes back to it.
void Quelm_CupShaker::Awake() { normalPos = rec->anchoredPosition; }

// Reduced motion: the cup stays upright and in place; the routines keep their timing.
void Quelm_CupShaker::SetAngle(float degrees) { rec->transform()->localEulerAngles = {0, 0, Motion::Reduced() ? 0.f : degrees}; }

void Quelm_CupShaker::StartShake() {
    SetAngle(0);
    rec->anchoredPosition = normalPos;
    rec->transform()->localScale = {1, 1, 0};
    StartRoutine(StartEffect());
    StartRoutine(StartMove());
}

Routine Quelm_CupShaker::StartEffect() {
    // A duration of 0.4 splits into 0.1, 0.2 and 0.1 seconds, and the delay follows each swing,
    // the last one included.
    for (int32_t i = 0; i < timeShake; ++i) {
        // 0 -> from, from -> to, to -> 0: a quarter, a half and a quarter of one swing.
        const float T1 = 0.25f * duration, T2 = 0.5f * duration, T3 = 0.25f * duration;
        float counter = 0;
        while (counter < T1) {
            counter += Time::deltaTime();
            SetAngle(Mathf::Lerp(0.f, fromAngle, counter / T1));
            co_await NextFrame();
        }
        counter = 0;
        while (counter < T2) {
            counter += Time::deltaTime();
            SetAngle(Mathf::Lerp(fromAngle, toAngle, counter / T2));
            co_await NextFrame();
        }
        counter = 0;
        while (counter < T3) {
            counter += Time::deltaTime();
            SetAngle(Mathf::Lerp(toAngle, 0.f, counter / T3));
            co_await NextFrame();
        }
        co_await WaitSeconds(delay);
    }
}

Routine Quelm_CupShaker::StartMove() {
    // Lerp from the current value each frame: a fast start and a slow arrival, exact on the last frame.
    const bool still = Motion::Reduced();
    // Reduced motion is read once for the whole move, while SetAngle asks again on each frame.
    // With it on, the targets equal the starting pose, so the loops only pass the time.
    Vector2 target{normalPos.x, normalPos.y + (still ? 0.f : distanceMove)};
    Vector2 targetScale = still ? Vector2{1, 1} : Vector2{scale, scale};
    Transform* tr = rec->transform();
    float timer = 0;
    while (timer < durationMove) {
        timer += Time::deltaTime();
        float f = timer / durationMove;
        // For a lift of 100 in four equal frames, f is 0.25, 0.5, 0.75 and 1, and the height goes
        // 25, 62.5, 90.6 and 100.
        rec->anchoredPosition = Mathf::Lerp(rec->anchoredPosition, target, f);
        Vector2 s = Mathf::Lerp(Vector2{tr->localScale.x, tr->localScale.y}, targetScale, f);
        tr->localScale = {s.x, s.y, 0};
        co_await NextFrame();
    }
    co_await WaitSeconds(waitMoveDown);
    timer = 0;
    // The way down uses the same easing and duration, from wherever the cup now is back to
    // normalPos and scale 1.
    while (timer < durationMove) {
        timer += Time::deltaTime();
        float f = timer / durationMove;
        rec->anchoredPosition = Mathf::Lerp(rec->anchoredPosition, normalPos, f);
        Vector2 s = Mathf::Lerp(Vector2{tr->localScale.x, tr->localScale.y}, Vector2{1, 1}, f);
        tr->localScale = {s.x, s.y, 0};
        co_await NextFrame();
    }
}
