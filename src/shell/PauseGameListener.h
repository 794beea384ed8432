#pragma once
// The pause button on the board: a click (press and release over it) pulses it and pauses the game.
#include "platform/Object.h"
#include "platform/UI.h"

class PauseGameListener : public Component, public PointerHandler {
public:
    void OnPointerClick(const PointerEventData&) override;

private:
    bool onClick = false;  // true while the pulse runs
};
