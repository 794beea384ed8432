#pragma once
// Keeps the whole reference rectangle of its canvas on screen: on a screen wider than the reference the
// canvas fits the height, on a taller one the width, so panels laid out for 1080 x 1920 are never cut
// and the spare room goes to the edges (portrait phones 9:16 to 9:21, tablets 3:4, resized windows).
#include "platform/Object.h"

class CanvasExpand : public Component {
public:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};
