/*
 * Builds the zig-zag's corners row by row, then gives the line renderer a sharpened copy, while
 * listPoint keeps the plain corners.
 */
#include "presentation/DrawLine.h"

#include "platform/Graphics.h"

std::vector<Vector3> DrawLine::Sharpen(const std::vector<Vector3>& pts) {
    std::vector<Vector3> out;
    // Besides having nothing to do, an empty list would make the size below wrap around to a huge
    // number.
    if (pts.empty()) return out;
    out.reserve(pts.size() * 3 - 2);
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        out.push_back(pts[k]);
        // On a segment 2 units long this point lies 0.0002 from the corner.
        out.push_back(Mathf::LerpUnclamped(pts[k], pts[k + 1], 0.0001f));
        out.push_back(Mathf::LerpUnclamped(pts[k + 1], pts[k], 0.0001f));
    }
    out.push_back(pts.back());
    return out;
}

void DrawLine::Start() {
    listPoint.clear();
    // maxY is used as a number of rows, not as a top edge: minY 0 and maxY 4 give rows at 1, 2, 3
    // and 4.
    const int n = (int)maxY;
    float y = minY;
    for (int k = 0; k < n; ++k) {
        y += 1;
        Vector3 a{minX, y, 0}, b{maxX, y, 0};
        // Every other row runs backwards, so the step up to the next row is vertical.
        if (k % 2 == 0) {
            listPoint.push_back(a);
            listPoint.push_back(b);
        } else {
            listPoint.push_back(b);
            listPoint.push_back(a);
        }
    }
    if (!line) return;
    // The count is set to the list's length first; the sharpened list then replaces it whole.
    line->SetPositionCount((int)listPoint.size());
    line->SetPositions(Sharpen(listPoint));
}
