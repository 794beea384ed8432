/*
 * Start looks up the sprite and launches one endless routine that fades its alpha, swapping the
 * two ends after every pass. The rgb is read once, before the delay, so a later tint is
 * overwritten.
 */
#include "presentation/UILightRepeat.h"

#include <cmath>
#include <utility>

#include "platform/Graphics.h"
#include "platform/Time.h"

void UILightRepeat::Start() {
    image = GetComponent<SpriteRenderer>();
    StartRoutine(StartLight());
}

Routine UILightRepeat::StartLight() {
    Color rgb = image ? image->color : Color{1, 1, 1, 1};
    co_await WaitSeconds(delayStart);
    float count = 0;
    while (true) {
        float timer = 0;
        while (timer < duration) {
            timer += Time::deltaTime();
            if (image) image->color = rgb.WithAlpha(Mathf::Lerp(fromAlpha, toAlpha, timer / duration));
            co_await NextFrame();
        }
        if (image) image->color = rgb.WithAlpha(toAlpha);
        std::swap(fromAlpha, toAlpha);
        // Passes count from 0; an even one ends in a pause, an odd one runs straight on: pass 0,
        // pause, passes 1 and 2, pause.
        if (std::fmod(count, 2.f) != 0) {
            count += 1;
            continue;
        }
        co_await WaitSeconds(waitDelay);
        count += 1;
    }
}
