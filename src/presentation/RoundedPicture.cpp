/*
 * Multiplies the alpha of the pixels in the four corners of a sprite's rectangle by how much of
 * each lies inside a corner circle. The pixels are changed in the texture itself, whose name then
 * gets a suffix that makes later calls return early. Input that cannot be rounded returns before
 * the suffix is added, so a later call may still succeed.
 */
#include "presentation/RoundedPicture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Graphics.h"

namespace {
constexpr const char* kMark = " (rounded)";
}

void RoundPictureCorners(Sprite* sprite, float radiusShare) {
    if (!sprite || !sprite->texture) return;
    Texture& t = *sprite->texture;
    const std::string& name = t.name;
    if (name.size() >= std::char_traits<char>::length(kMark) &&
        name.compare(name.size() - std::char_traits<char>::length(kMark), std::string::npos, kMark) == 0)
        return;
    t.EnsurePainted();
    // Clips the rectangle to the texture so that the loops index only existing pixels.
    const int x0 = std::max(0, (int)sprite->rect.x), y0 = std::max(0, (int)sprite->rect.y);
    const int x1 = std::min(t.width, (int)(sprite->rect.x + sprite->rect.width));
    const int y1 = std::min(t.height, (int)(sprite->rect.y + sprite->rect.height));
    if (x1 <= x0 || y1 <= y0 || t.pixels.size() < (size_t)t.width * t.height) return;
    // A 100 by 60 rectangle at share 0.16 gets radius 9.6 and corner squares of 10 pixels.
    const float r = std::max(1.f, radiusShare * (float)std::min(x1 - x0, y1 - y0));
    const int ri = (int)std::ceil(r);
    // Only the four corner squares change: each pixel's coverage of the rounded rectangle, from its
    // centre's distance to the corner circle.
    for (int y = y0; y < y1; ++y) {
        // Picks the circle centre for this row; -1 marks the middle band, which stays unchanged.
        const float cy = y - y0 < ri ? y0 + r : (y1 - y <= ri ? y1 - r : -1);
        if (cy < 0) continue;
        for (int x = x0; x < x1; ++x) {
            const float cx = x - x0 < ri ? x0 + r : (x1 - x <= ri ? x1 - r : -1);
            if (cx < 0) continue;
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Skips pixels on the inner side of the centre: with radius 9.3, row 9 has its centre
            // at 9.5, already past the circle's.
            if ((dx < 0) == (x - x0 < ri) && (dy < 0) == (y - y0 < ri)) {
                // Falls from 1 to 0 across one pixel around the radius; a pixel centre exactly on
                // it keeps half its alpha.
                const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
                Color32& p = t.pixels[(size_t)y * t.width + x];
                p.a = (uint8_t)std::lround(p.a * cover);
            }
        }
    }
    t.name += kMark;
    t.Apply();
}
