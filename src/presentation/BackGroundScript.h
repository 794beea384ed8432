#pragma once
// A background object that can be switched on and off.
#include "platform/Object.h"

class BackGroundScript : public Component {
public:
    void Reset(bool isActive) { gameObject->SetActive(isActive); }
    void SetActive(bool isActive) { gameObject->SetActive(isActive); }
};
