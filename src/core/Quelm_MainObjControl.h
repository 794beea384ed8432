#pragma once
// Registry of the play objects of the main scene, reached through Instant(). All references are set by
// the scene builder. The screens' own objects (score pop-ups, tutorial) are in Quelm_MainCanvasUI.
#include "platform/Object.h"
#include "platform/Statics.h"

class Quelm_ColorControl;
class Quelm_PattemCreater;
class Quelm_NextViewerControl;
class Quelm_Grid;
class Quelm_PlaneView;
class Quelm_GroundView;
class Quelm_ShowHelpCtr;
class Quelm_ScreenCtr;

class Quelm_MainObjControl : public Component {
public:
    Quelm_ColorControl* colorControl = nullptr;
    Quelm_PattemCreater* pattemCreater = nullptr;
    Quelm_NextViewerControl* nextViewerCtr = nullptr;
    Quelm_Grid* grid = nullptr;
    Quelm_PlaneView* planeViewCrt = nullptr;
    Quelm_GroundView* groundView = nullptr;
    Quelm_ShowHelpCtr* helpCtr = nullptr;
    Quelm_ScreenCtr* screenCtr = nullptr;

    static Quelm_MainObjControl* Instant() { return main; }

    void Awake() override;
    void OnDestroy() override;
    // Board, then tray.
    void Preload();

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        Quelm_MainObjControl* main = nullptr;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
    static inline Quelm_MainObjControl*& main = statics_.main;
};
inline Quelm_MainObjControl::StaticState Quelm_MainObjControl::statics_;

