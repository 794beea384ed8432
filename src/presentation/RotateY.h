#pragma once
// Spins its object about its own y axis at a constant speed, one way or, with randomDirect, either.
#include <cstdint>

#include "platform/Object.h"

class RotateY : public Component {
public:
    float speed = 180;  // degrees per second, scene
    bool randomDirect = false;

    void OnEnable() override;
    void Update() override;
    int32_t direction() const { return rotateRight; }

private:
    int32_t rotateRight = 1;
};
