/*
 * Places its rectangle within the parent by one of two layouts, worked out anew on each Apply. A
 * side column is converted from world to canvas units; otherwise a centred column is limited in
 * width and height. Both layouts write anchors, position and size, so a switch between them keeps
 * nothing stale.
 */
#include "presentation/PlayColumn.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/UI.h"

void PlayColumn::Apply() {
    RectTransform* r = gameObject->rect();
    Transform* p = transform()->parent();
    if (!r || !p || !p->gameObject->rect()) return;
    Rect parent = p->gameObject->rect()->rect();
    r->pivot = {0.5f, 0.5f};
    Camera* cam = Camera::main();
    Canvas* canvas = r->canvas();
    if (beside.width > 0 && cam && canvas && Screen::safeHeight() > 0) {
        // The parent is centred on the canvas, and the canvas on the camera's view: world offsets from
        // the camera scale straight to canvas units.
        float k = (float)Screen::safeHeight() / (2 * cam->orthographicSize) / canvas->scaleFactor();
        Vector3 c = cam->transform()->position();
        // With a safe height of 2000, orthographic size 10 and scale factor 2, k is 50: an edge 3
        // units right of the camera lands at 150.
        float x0 = (beside.x - c.x) * k, x1 = (beside.xMax() - c.x) * k;
        float y0 = (beside.y - c.y) * k, y1 = (beside.yMax() - c.y) * k;
        if (reachEdges) {
            x0 = std::min(x0, parent.x);
            x1 = std::max(x1, parent.xMax());
            y0 = std::min(y0, parent.y);
            y1 = std::max(y1, parent.yMax());
        }
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->anchoredPosition = {(x0 + x1) / 2, (y0 + y1) / 2};
        r->sizeDelta = {x1 - x0, y1 - y0};
        return;
    }
    float w = width > 0 ? std::min(parent.width, width) : parent.width;
    float h = std::min(parent.height, w * tallest);
    r->anchorMin = {0.5f, 0};
    r->anchorMax = {0.5f, 1};
    r->anchoredPosition = {0, 0};
    // The anchors stretch vertically, so the height is given relative to the parent: 1080 by 3000
    // gives h 2520 and -480, trimming 240 at each end.
    r->sizeDelta = {w, h - parent.height};
}
