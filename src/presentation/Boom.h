#pragma once
// A burst of the object's child sprites thrown upward on a ballistic path, spinning, shrinking and
// fading; the burst object destroys itself when its last child has faded.
#include <vector>

#include "platform/Object.h"

class SpriteRenderer;

class Boom : public Component {
public:
    float durationMin = 0.6f, durationMax = 0.9f;  // scene
    float speed0Min = 3, speed0Max = 5;            // initial upward speed
    float speedX = 4;                              // sideways spread
    float rMin = 90, rMax = 360;                   // spin, degrees per second
    float G = -10;                                 // gravity

    void Awake() override;
    void ShowEffec(Vector2 pos);
    // Height after t seconds: speed0 t + G t^2 / 2.
    float GetY(float t) const { return speed0 * t + G * 0.5f * t * t; }
    float GetX(float t, float localX) const { return t * localX * speedX; }
    float drawnDuration() const { return duration; }

private:
    void Reset();
    void SetBoom();
    Routine FadeOut(int index);
    std::vector<Transform*> listTrans;
    std::vector<SpriteRenderer*> listRender;
    std::vector<Vector2> listPos;
    Color startColor, targetColor;
    float speed0 = 0, r = 0, duration = 0;
};
