#pragma once
// Moves its object between two points by a progress value (0 at startPos, 1 at endPos).
//   On a UI object the points are anchored positions; elsewhere world (Move) or local (MoveLocal) points.
#include "platform/Object.h"

class MoveLerp : public Component {
public:
    Vector2 startPos, endPos;  // scene

    void Move(float t);
    void MoveLocal(float t);
};
