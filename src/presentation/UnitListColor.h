#pragma once
// One colour theme; the first four members are named like the gradient quads' material colours.
#include "platform/Math.h"

struct UnitListColor {
    Color left0, left1, left23, left67;
    Color lineSide, lineCenter;
    Color player, playerCenter;
    Color star;
    Color left, front, top;
    Color center0, center23, bottom;
};
