#pragma once
// Scales its sprite, at creation, to span the main camera's visible width and/or height.
#include "platform/Object.h"

class FitCamera : public Component {
public:
    bool setFitX = true, setFitY = true;  // scene
    void Awake() override;
};
