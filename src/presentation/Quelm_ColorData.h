#pragma once
#include <cstdint>

struct Sprite;

// One block colour: its sprite and its number (its index in the colour set).
struct Quelm_ColorData {
    Sprite* sprite = nullptr;
    int32_t ID = 0;
};
