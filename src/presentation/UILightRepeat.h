#pragma once
// A sprite that blinks for ever: one pass, a pause, then pairs of passes (there and back) each followed
// by a pause.
#include "platform/Object.h"

class SpriteRenderer;

class UILightRepeat : public Component {
public:
    float duration = 0.6f, delayStart = 0, waitDelay = 0.8f;  // scene
    float fromAlpha = 0.2f, toAlpha = 1;

    void Start() override;

private:
    Routine StartLight();
    SpriteRenderer* image = nullptr;
};
