#include "presentation/UIShaker.h"

#include "platform/Time.h"
#include "presentation/Motion.h"

void UIShaker::Start() {
    if (duration != 0) {
        preDelayOrigin = preDelay;
        durationOrigin = duration;
        delayOrigin = delay;
        fromAngleOrigin = fromAngle;
        toAngleOrigin = toAngle;
    }
}

void UIShaker::OnEnable() {
    SetAngle(0);
    StartRoutine(Swing());
}

// The element turns about z alone, so x and y of its rotation stay 0.
// Reduced motion: upright, the swings' timing unchanged.
void UIShaker::SetAngle(float z) { transform()->localEulerAngles = {0, 0, Motion::Reduced() ? 0.f : z}; }

void UIShaker::Reset() {
    if (delayOrigin == 0) return;
    delay = delayOrigin;
    preDelay = preDelayOrigin;
    duration = durationOrigin;
    fromAngle = fromAngleOrigin;
    toAngle = toAngleOrigin;
    running = true;
}

void UIShaker::ShakeVibrate(float d, float from, float to) {
    delay = 0;
    duration = d;
    fromAngle = from;
    toAngle = to;
}

Routine UIShaker::Swing() {
    if (preDelay > 0) co_await WaitSeconds(preDelay);
    while (true) {
        if (running) {
            const float T1 = 0.25f * duration, T2 = 0.5f * duration, T3 = 0.25f * duration;
            float timer = 0;
            while (timer < T1) {
                timer += Time::deltaTime();
                SetAngle(Mathf::Lerp(0.f, fromAngle, timer / T1));
                co_await NextFrame();
            }
            timer = 0;
            while (timer < T2) {
                timer += Time::deltaTime();
                SetAngle(Mathf::Lerp(fromAngle, toAngle, timer / T2));
                co_await NextFrame();
            }
            timer = 0;
            while (timer < T3) {
                timer += Time::deltaTime();
                SetAngle(Mathf::Lerp(toAngle, 0.f, timer / T3));
                co_await NextFrame();
            }
        }
        // A zero delay still yields a frame, so an idle shaker never spins within one step.
        if (delay > 0) co_await WaitSeconds(delay);
        else co_await NextFrame();
    }
}
