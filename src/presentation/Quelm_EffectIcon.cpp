/*
 * Fades an image's alpha while scaling a second object, in passes that alternate direction because
 * the end values swap after each. Every numberFade passes it pauses for waitDelay. With loop off,
 * a single pass runs and its end values stay.
 */
#include "presentation/Quelm_EffectIcon.h"

#include <utility>

#include "platform/Time.h"
#include "presentation/Motion.h"
#include "platform/UI.h"

void Quelm_EffectIcon::OnEnable() { StartRoutine(StartEffect()); }

Routine Quelm_EffectIcon::StartEffect() {
    Color rgb = image ? image->color : Color{1, 1, 1, 1};
    co_await WaitSeconds(delayStart);
    int32_t count = 0;
    while (true) {
        ++count;
        float timer = 0;
        if (download) download->SetActive(true);
        while (timer < duration) {
            timer += Time::deltaTime();
            float k = timer / duration;
            if (image) image->color = rgb.WithAlpha(Mathf::Lerp(fromAlpha, toAlpha, k));
            // Reduced motion: the icon still fades, its badge keeps its size.
            float s = Motion::Reduced() ? 1.f : Mathf::Lerp(fromScale, toScale, k);
            if (download) download->transform.localScale = {s, s, s};
            co_await NextFrame();
        }
        if (image) image->color = rgb.WithAlpha(toAlpha);
        const float end = Motion::Reduced() ? 1.f : toScale;
        if (download) download->transform.localScale = {end, end, end};
        if (!loop) {
            co_await NextFrame();
            co_return;
        }
        // The next pass runs backwards; a later restart begins from the swapped values.
        std::swap(fromAlpha, toAlpha);
        std::swap(fromScale, toScale);
        const int32_t n = numberFade > 0 ? numberFade : 1;
        // With numberFade 1, passes 4, 6, 8 and so on hide the object, while pass 2 is spared by
        // count > 2. Such a count is also a multiple of n, so the object stays hidden through the
        // pause until the next pass shows it.
        if (count > 2 && count % (2 * n) == 0 && download) download->SetActive(false);
        if (count % n != 0) continue;
        co_await WaitSeconds(waitDelay);
    }
}
