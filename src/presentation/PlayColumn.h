#pragma once
// Narrows a full-height rectangle to the portrait column in the middle of a wider canvas, so controls
// anchored to its corners stay beside the board instead of moving out to the window's far corners.
// On a canvas no wider than the column it fills the width, as before.
#include "platform/Object.h"

class PlayColumn : public Component {
public:
    float width = 1080;  // canvas units: the reference width the panels are laid out for
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};
