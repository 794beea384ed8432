#pragma once
#include <cstdint>
// Constants shared by the board, the tray and the drag controller, and the points per cleared lines.
class Quelm_GameConst {
public:
    static constexpr int32_t selectingLayer = 5;  // sorting order of a dragged piece
    static constexpr int32_t freeLayer = 0;       // sorting order of cells given back from a drag
    static constexpr float pattemDarkAlpha = 0.38f;
    static constexpr float pattemLightAlpha = 1.f;

    // Points for clearing numberLine lines at once: remote values for 1..7, 1000 from 8 on.
    static int32_t GetScore(int32_t numberLine);
};
