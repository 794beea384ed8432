#pragma once
// The fixed three-band selector over the thirteen basic shapes. Nothing in the game flow calls it; the
// draw table of the catalogue started from its weights.
#include <cstdint>
#include <vector>

#include "core/Quelm_PattemTableObj.h"

class Quelm_TypePattem {
public:
    struct Entry {
        Types type;
        int32_t weight;
    };
    static Types GetFixedRandomType(int32_t score);
    static Types RandomWeight(const std::vector<Entry>& entries);
    static const std::vector<Entry>& Easy();
    static const std::vector<Entry>& Medium();
    static const std::vector<Entry>& Hard();
};
