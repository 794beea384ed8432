#pragma once
// The device's back key (Escape on a desktop): one action per state, at most one per 0.2 s of game time.
#include "platform/Object.h"

class ListenBackButton : public Component {
public:
    float time = -1;  // game time of the last back-key press that was looked at
    void Update() override;
};
