#pragma once
// Fills a horizontal bar up to where a MoveLerp light stands between its two points.
#include "platform/Object.h"

class Image;
class MoveLerp;

class ProgressFill : public Component {
public:
    Image* bar = nullptr;      // scene: an Image of type FilledHorizontal
    MoveLerp* light = nullptr; // scene
    void Update() override;
};
