/*
 * Drives the grey-scale shader globals, either at once or over durationGray seconds. Both fades
 * keep the keyword on while the factor moves, and only the fade to colour switches it off at the
 * end.
 */
#include "presentation/Dorsq_ColorCtr.h"

#include "platform/Graphics.h"
#include "platform/Time.h"

void Dorsq_ColorCtr::GrayOff() {
    Shader::DisableKeyword("GRAYSCALE_ON");
    Shader::SetGlobalFloat("_GrayScaleFactor", 0);
}

void Dorsq_ColorCtr::GrayOn() { StartRoutine(StartGrayOn()); }
void Dorsq_ColorCtr::GrayOffAnim() { StartRoutine(StartGrayOff()); }

Routine Dorsq_ColorCtr::StartGrayOn() {
    Shader::EnableKeyword("GRAYSCALE_ON");
    float timer = 0;
    while (timer < durationGray) {
        timer += Time::deltaTime();
        Shader::SetGlobalFloat("_GrayScaleFactor", timer / durationGray * maxGray);
        co_await NextFrame();
    }
    // The timer rarely lands exactly on durationGray, so the end value is set here; with a zero
    // duration the loop is skipped and this alone applies.
    Shader::SetGlobalFloat("_GrayScaleFactor", maxGray);
}

Routine Dorsq_ColorCtr::StartGrayOff() {
    Shader::EnableKeyword("GRAYSCALE_ON");
    float timer = 0;
    while (timer < durationGray) {
        timer += Time::deltaTime();
        Shader::SetGlobalFloat("_GrayScaleFactor", maxGray * (1 - timer / durationGray));
        co_await NextFrame();
    }
    Shader::SetGlobalFloat("_GrayScaleFactor", 0);
    Shader::DisableKeyword("GRAYSCALE_ON");
}
