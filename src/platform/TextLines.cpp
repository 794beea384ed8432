/*
 * Splits a text run into lines, names each for a cache and places them in the run's box. The
 * caller measures the lines between Split and Place, and must keep their order; no state is kept
 * here.
 */
#include "platform/TextLines.h"

#include <algorithm>
#include <cmath>

namespace TextLines {

RenderSize RenderSizeOf(float pixelSize) {
    // 20.4 gives size 20, scale 1.02; 512 gives 256, scale 2. The minimum of 1 prevents a division
    // by zero.
    int size = std::clamp((int)std::lround(pixelSize), 1, kMaxRenderSize);
    return {size, pixelSize / (float)size};
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

std::string Key(const std::string& line, int size, bool bold) {
    std::string key;
    key.reserve(line.size() + 8);
    key += std::to_string(size);
    key += bold ? 'b' : 'r';
    key += '|';
    key += line;
    return key;
}

std::vector<Rect> Place(const DrawText& t, const std::vector<Vector2>& sizes) {
    float totalH = 0;
    for (const Vector2& s : sizes) totalH += s.y;
    const int col = (int)t.align % 3;  // 0 left, 1 centre, 2 right
    const int row = (int)t.align / 3;  // 0 upper, 1 middle, 2 lower
    float y = t.box.y;
    // Two lines of 20 in a box 100 high start 30 down; taller text overflows both ends equally.
    if (row == 1) y += (t.box.height - totalH) * 0.5f;
    if (row == 2) y += t.box.height - totalH;
    std::vector<Rect> out;
    out.reserve(sizes.size());
    for (const Vector2& s : sizes) {
        float x = t.box.x;
        if (col == 1) x += (t.box.width - s.x) * 0.5f;
        if (col == 2) x += t.box.width - s.x;
        out.push_back({x, y, s.x, s.y});
        y += s.y;
    }
    return out;
}

}  // namespace TextLines
