#pragma once
// Press feedback for UI buttons: a tap grows the button, runs its onClick listeners and the click
// sound, then shrinks it back; on unscaled time, so it works while the game is paused at time scale 0.
// Taps during the animation are ignored. Click() (keyboard, tests) still runs the listeners at once.
#include <functional>

#include "platform/UI.h"

// The press pulse of a UI button on unscaled time: grows t from 1 to zoom over timeOut, calls atPeak,
// shrinks back over timeIn (the scale is set before the timer moves on, so it ends just short of 1).
Routine GrowAndShrink(Transform* t, Vector3 zoom, float timeOut, float timeIn, std::function<void()> atPeak);

class OnClickCanvasButton : public Button {
public:
    Vector3 scaleZoom{1.2f, 1.2f, 1.2f};
    float timeZoomOut = 0.05f, timeZoomIn = 0.1f;
    bool playClick = true;  // false where the listener plays the click sound itself

    void OnEnable() override { Rest(); }
    void OnApplicationPause(bool) override { Rest(); }
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}
    void OnPointerClick(const PointerEventData&) override;
    bool isRunning() const { return running; }

private:
    void Rest();
    Routine ClickRoutine();
    bool running = false;
};
