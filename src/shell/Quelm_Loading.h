#pragma once
// The loading scene's controller: starts loading the main scene with its activation held back, holds
// the loading screen for a set time, then lets the main scene replace it. Its object survives the load
// so the global app object can still read the two durations.
#include "platform/Object.h"
#include "services/Quelm_SG.h"

struct AsyncOperation;

class Quelm_Loading : public Component, public Quelm_SG::LoadingHold {
public:
    static inline Quelm_Loading* loading = nullptr;
    float duration = 2.2f;     // scene: every launch but the first
    float minDuration = 1.4f;  // scene: the very first launch

    ~Quelm_Loading() override;
    void Awake() override;
    void OnEnable() override;  // first time: the loading routine
    // Opens the privacy-policy page in the browser.
    void BtnPolicy();
    float HoldSeconds(bool firstLaunch) const override { return firstLaunch ? minDuration : duration; }

private:
    Routine LoadingRoutine();
    AsyncOperation* async = nullptr;  // valid until the activation is allowed
    bool enabledOnce = false;
};
