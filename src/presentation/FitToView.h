#pragma once
// Keeps its sprite covering exactly what the main camera sees, centred on the camera: a backdrop sized
// to the view, refitted whenever the screen or the camera size changes (a larger one would only cost
// pixels off-screen).
#include "platform/Object.h"

class FitToView : public Component {
public:
    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();

private:
    float fittedSize_ = -1, fittedAspect_ = -1;
    Vector3 fittedAt_;
    // What it fits, found once (components stay as long as their object).
    class SpriteRenderer* sprite_ = nullptr;
    bool found_ = false, mesh_ = false;
};
