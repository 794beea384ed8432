#include "presentation/Quelm_ScreenCtr.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "shell/MainAudio.h"

void Quelm_ScreenCtr::FixMultiScreen() {
    defaultScreen = 1.7777778f;
    currentScren = (float)Screen::height() / (float)Screen::width();
    float aspect = cam->aspect();
    cam->orthographicSize = std::max(orthographicSizeMin, (distanceEdge + (float)myC) / (2 * aspect));
}

void Quelm_ScreenCtr::Fix(int32_t row, int32_t col) {
    myR = row;
    myC = col;
    FixMultiScreen();
}

void Quelm_ScreenCtr::StartAnim() {
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::StartGame);
    StartRoutine(Step());
}

Routine Quelm_ScreenCtr::Step() {
    gridMoving = true;
    co_await NextFrame();
    gridMoving = false;
}
