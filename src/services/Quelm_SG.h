#pragma once
// The global app object: decides at the start of each run between the cross-promotion pop-up, a
// full-screen ad and nothing; remembers whether this is the very first launch; drives the loading
// screen's progress light. One instance survives scene loads.
#include "platform/Object.h"

class MoveLerp;

class Quelm_SG : public Component {
public:
    static Quelm_SG* Instant() { return sg; }
    bool isShowHomeAds = false;  // false only on the very first launch after install
    bool isLoaded = false;       // not read
    MoveLerp* light = nullptr;   // scene: the loading screen's progress light (loading scene only)

    ~Quelm_SG() override;
    void Awake() override;     // single instance, then SetTimePlay
    void OnEnable() override;  // first time: StartLight
    void ShowMoreApp();
    void DisableMoreApp();
    void SetTimePlay();

private:
    // Runs on the light's own object, so it ends with the loading scene.
    Routine StartLight();
    static inline Quelm_SG* sg = nullptr;
    bool enabledOnce = false;
};
