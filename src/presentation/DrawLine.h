#pragma once
// A horizontal zig-zag, one row per unit of height, drawn by the object's line renderer; every corner
// gets two almost coincident points so the line stays sharp there.
#include <vector>

#include "platform/Object.h"

class LineRenderer;

class DrawLine : public Component {
public:
    LineRenderer* line = nullptr;  // scene
    std::vector<Vector3> listPoint;
    float minX = -1, maxX = 1, minY = 0, maxY = 4;

    void Start() override;
    // m points -> 3m - 2: each point, then two points a hair's breadth along the way to the next.
    static std::vector<Vector3> Sharpen(const std::vector<Vector3>& pts);
};
