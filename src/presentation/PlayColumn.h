#pragma once
// Narrows a full-height rectangle to the portrait column in the middle of a wider canvas, so controls
// anchored to its corners stay beside the board instead of moving out to the window's far corners.
// On a canvas no wider than the column it fills the width, as before; on a window taller than a 9:21
// phone it keeps that shape, centred, so the corner controls stay near the score and tray.
//   When the window is wide enough for the tray to stand beside the board, the screen fitter hands it
//   the world rectangle of that side column instead (beside), and the rectangle follows it on screen.
#include "platform/Math.h"
#include "platform/Object.h"

class PlayColumn : public Component {
public:
    float width = 1080;        // canvas units: the portrait column (0: the canvas's whole width)
    float tallest = 21.f / 9;  // height / width beyond which the column stops growing taller
    // A backdrop band rather than a column of controls: beside the board it runs on to every edge of
    // the window, so its fade has no edge in mid-screen.
    bool reachEdges = false;
    Rect beside;               // world rectangle of the side column; width 0: the portrait column

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};
