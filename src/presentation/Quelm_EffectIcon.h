#pragma once
// Pulses a cross-promotion icon: its alpha and the scale of an object over it run forth and back, with
// pauses, from each time the component is enabled.
#include <cstdint>

#include "platform/Object.h"

class Image;

class Quelm_EffectIcon : public Component {
public:
    float fromAlpha = 1, toAlpha = 0.6f;  // scene
    Image* image = nullptr;
    bool loop = true;
    float duration = 0.5f, delayStart = 1, waitDelay = 1;
    int32_t numberFade = 1;
    GameObject* download = nullptr;  // shown over the icon
    float fromScale = 1, toScale = 1.15f;

    void OnEnable() override;
    Routine StartEffect();
};
