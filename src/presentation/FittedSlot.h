#pragma once
// A slot that the screen fitting lays out when the window's shape changes (a tray slot): it keeps its
// own idea of where it rests (a rest position, the waypoints of a slide) and of its size, so it is moved
// and scaled through Fit rather than by setting its transform.
#include "platform/Math.h"

class FittedSlot {
public:
    // Scale, then the size of the area that takes a touch, then the rest position (world units).
    virtual void Fit(float scale, Vector2 touchSize, Vector2 at) = 0;

protected:
    ~FittedSlot() = default;
};
