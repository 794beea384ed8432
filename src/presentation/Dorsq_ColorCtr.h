#pragma once
// Switch of the global grey-scale effect: the keyword "GRAYSCALE_ON" and the factor "_GrayScaleFactor".
// No game flow calls it; these are entry points of the scene object.
#include <cstdint>

#include "platform/Object.h"

class Dorsq_ColorCtr : public Component {
public:
    float duration = 0;      // not read
    float durationGray = 0.5f;
    float maxGray = 1;
    int32_t index = 0;       // not read

    void GrayOn();
    void GrayOff();
    void GrayOffAnim();

private:
    Routine StartGrayOn();
    Routine StartGrayOff();
};
