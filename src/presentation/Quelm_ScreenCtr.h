#pragma once
// Camera fitting around the board and the one-frame busy window at the start of a new game.
#include <cstdint>

#include "platform/Object.h"

class Camera;

class Quelm_ScreenCtr : public Component {
public:
    float orthographicSizeMin = 5;  // scene: lower limit of the camera size
    Camera* cam = nullptr;          // scene
    float distanceEdge = 1;         // scene: horizontal margin in cells
    bool gridMoving = false;        // true during the frame after StartAnim
    int32_t myR = 9, myC = 9;       // board rows and columns, set by the registry

    // Camera size so that myC + distanceEdge cells fit across the screen.
    void FixMultiScreen();
    void Fix(int32_t row, int32_t col);
    void StartAnim();
    void StartNoAnim() {}

private:
    Routine Step();
    float defaultScreen = 16.f / 9.f;
    float currentScren = 16.f / 9.f;
};
