#pragma once
// One star button of the rating prompt; it stands for starNumber stars.
#include <cstdint>

#include "platform/Object.h"

class Image;

class Quelm_RateStar : public Component {
public:
    Image* starImg = nullptr;  // scene
    int32_t starNumber = 1;    // scene: 1 to 5
    void HandleClickStar();
};
