#pragma once
// An overlay shown for a while under the Exit game state, then handing back Home or GameOver.
#include "platform/Object.h"

class Exit : public Component {
public:
    float duration = 1.5f;  // scene

    void StartWait(bool isHome);
    void Reset(bool isActive) { gameObject->SetActive(isActive); }
    void SetActive(bool isActive) { gameObject->SetActive(isActive); }

private:
    Routine Wait(bool isHome);
};
