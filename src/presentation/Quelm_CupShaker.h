#pragma once
// The trophy cup of the game-over screen: a few swings about z while it lifts, grows, holds and returns.
#include <cstdint>

#include "platform/Object.h"

class RectTransform;

class Quelm_CupShaker : public Component {
public:
    RectTransform* rec = nullptr;  // scene: the cup's UI rectangle
    float duration = 0.4f;         // one swing
    float delay = 0.5f;            // rest between swings
    float fromAngle = 12, toAngle = -12;  // degrees
    int32_t timeShake = 2;         // number of swings
    float durationMove = 0.35f;    // the lift, and the return
    float distanceMove = 40;       // lift height, UI units
    float waitMoveDown = 0.6f;     // hold at the top
    float scale = 1.15f;           // scale at the top

    void Awake() override;
    // Resets rotation, position and scale, then swings and lifts side by side.
    void StartShake();

private:
    Routine StartEffect();
    Routine StartMove();
    void SetAngle(float degrees);
    bool running = true;
    Vector2 normalPos;
};
