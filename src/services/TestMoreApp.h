#pragma once
// Shows the cross-promotion pop-up on a screen of its own, 3.6 s after the screen is first enabled
// (once per run unless allowMoreAppAppearManyTime), and handles the back key there: the first press
// closes the pop-up, a press without it quits. No screen of the shipped game carries it: there the
// game's own back key would answer the same press.
#include "platform/Object.h"
#include "platform/Statics.h"

class TestMoreApp : public Component {
public:
    GameObject* moreAppView = nullptr;        // scene: the pop-up root
    bool allowMoreAppAppearManyTime = false;  // scene
    static inline bool isShowedMoreAppInHome = false;
    static void ResetStatics() { isShowedMoreAppInHome = false; }
    NUBRA_STATIC_RESET(ResetStatics)

    void OnEnable() override;
    void Update() override;

private:
    Routine ShowLater();
    bool enabledOnce_ = false;
};
