/*
 * Sets the frame rate and time scale, fits the screen to the grid's size, and then publishes
 * itself for Instant().
 */
#include "core/Quelm_MainObjControl.h"

#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/Application.h"
#include "platform/Time.h"
#include "presentation/Quelm_ScreenCtr.h"

void Quelm_MainObjControl::Awake() {
    Application::targetFrameRate = 60;
    Time::timeScale = 1;
    screenCtr->myR = grid->numberRow;
    screenCtr->myC = grid->numberCol;
    screenCtr->FixMultiScreen();
    main = this;
}

void Quelm_MainObjControl::OnDestroy() {
    // Another instance may have taken over main by now, and that one must stay registered.
    if (main == this) main = nullptr;
}

void Quelm_MainObjControl::Preload() {
    grid->Preload();
    nextViewerCtr->Preload();
}
