#pragma once
// Keeps its object alive across scene loads.
#include "platform/Object.h"

class Canvas;

class KeepCamvas : public Component {
public:
    Canvas* canvas = nullptr;  // scene; not read
    void Awake() override;
};
