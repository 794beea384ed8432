#pragma once
// Swings a UI element about z for ever: 0 -> fromAngle -> toAngle -> 0, then a pause, again.
#include "platform/Object.h"

class UIShaker : public Component {
public:
    float preDelay = 0, duration = 0.4f, delay = 1.5f, fromAngle = 10, toAngle = -10;  // scene

    void Start() override;
    void OnEnable() override;
    void Pause() { running = false; }
    void Resume() { running = true; }
    void Reset();
    // Swings without pause from the next cycle on.
    void ShakeVibrate(float duration, float fromAngle, float toAngle);
    bool isRunning() const { return running; }

private:
    Routine Swing();
    void SetAngle(float z);
    float preDelayOrigin = 0, durationOrigin = 0, delayOrigin = 0, fromAngleOrigin = 0, toAngleOrigin = 0;
    bool running = true;
};
