/*
 * Chooses on each pass, from the current screen shape, which side of the reference the canvas must
 * match.
 */
#include "presentation/CanvasExpand.h"

#include "platform/Application.h"
#include "platform/UI.h"

void CanvasExpand::Apply() {
    auto* c = GetComponent<Canvas>();
    float w = (float)Screen::width(), h = c ? c->height() : 0.f;
    if (!c || w <= 0 || h <= 0) return;
    // Against 1080 x 1920 (0.5625), a 3:4 tablet gives 0.75 and fits the height; a 9:21 phone
    // gives 0.43 and fits the width.
    c->matchWidthOrHeight = (w / h > c->referenceResolution.x / c->referenceResolution.y) ? 1.f : 0.f;
}
