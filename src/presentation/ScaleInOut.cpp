/*
 * Two scale pulses that advance frame by frame: one swings for ever between 1 and to, the other
 * runs once per OnChange and returns to the scale found in Awake. Under reduced motion both keep
 * counting their time but do not animate.
 */
#include "presentation/ScaleInOut.h"

#include "platform/Time.h"
#include "presentation/Motion.h"

Routine ScaleInOut::Pulse() {
    const Vector3 one{1, 1, 1};
    while (true) {
        float timer = 0;
        while (timer <= duration) {
            timer += Time::deltaTime();
            transform()->localScale = Motion::Reduced() ? one : Mathf::Lerp(one, to, timer / duration);
            co_await NextFrame();
        }
        co_await NextFrame();
        timer = 0;
        while (timer <= duration) {
            timer += Time::deltaTime();
            transform()->localScale = Motion::Reduced() ? one : Mathf::Lerp(to, one, timer / duration);
            co_await NextFrame();
        }
    }
}

void OnChangeScale::Awake() {
    from = transform()->localScale;
    to = from * f;
    running = false;
}

void OnChangeScale::OnChange() {
    // A running pulse is stopped first, or two routines would write the same scale in turn.
    if (running) StopRoutine(scale);
    scale = StartRoutine(Pulse());
}

Routine OnChangeScale::Pulse() {
    running = true;
    if (Motion::Reduced()) transform()->localScale = from;  // the pulse's time, at rest
    float timer = 0;
    while (timer <= duration) {
        timer += Time::deltaTime();
        // The start is the present scale, not from, so a restarted pulse goes on without a jump.
        if (!Motion::Reduced()) transform()->localScale = Mathf::Lerp(transform()->localScale, to, timer / duration);
        co_await NextFrame();
    }
    co_await NextFrame();
    timer = 0;
    while (timer <= duration) {
        timer += Time::deltaTime();
        if (!Motion::Reduced()) transform()->localScale = Mathf::Lerp(transform()->localScale, from, timer / duration);
        co_await NextFrame();
    }
    // Lands exactly on from, whatever the last step left.
    transform()->localScale = from;
    running = false;
}
