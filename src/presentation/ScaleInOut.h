#pragma once
// An endless pulse of the local scale between 1 and `to`.
#include "platform/Object.h"

class ScaleInOut : public Component {
public:
    Vector3 to{1.1f, 1.1f, 1.1f};  // scene
    float duration = 0.5f;

    void StartAnim() { StartRoutine(Pulse()); }
    void SetActive(bool isActive) { gameObject->SetActive(isActive); }
    bool iSActive() const { return gameObject->activeSelf(); }

private:
    Routine Pulse();
};

// One grow-and-return pulse on request, from wherever the scale is.
class OnChangeScale : public Component {
public:
    float duration = 0.15f;  // scene
    float f = 1.2f;
    Vector3 to, from;

    void Awake() override;
    void OnEnable() override { transform()->localScale = from; }
    void OnChange();
    bool isRunning() const { return running; }

private:
    Routine Pulse();
    RoutineRef scale;
    bool running = false;
};
