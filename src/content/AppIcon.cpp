#include "content/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "content/Art.h"

namespace {
// The blocks on the icon's 3 x 3 corner of the board, row 0 at the top; -1 is an empty place. A line of
// gold about to clear over two pieces, the shape of play at a glance even at 48 px.
constexpr int kLayout[3][3] = {{2, 2, 2}, {5, -1, 0}, {5, 5, 0}};

Color Sample(const Texture& t, float u, float v) {
    // Bilinear, premultiplied, so transparent texels add no dark fringe.
    float x = u * t.width - 0.5f, y = v * t.height - 0.5f;
    int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
    float fx = x - x0, fy = y - y0;
    Color acc{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int xi = std::clamp(x0 + i, 0, t.width - 1), yi = std::clamp(y0 + j, 0, t.height - 1);
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            Color c = t.GetPixel(xi, yi).ToColor();
            acc.r += c.r * c.a * w;
            acc.g += c.g * c.a * w;
            acc.b += c.b * c.a * w;
            acc.a += c.a * w;
        }
    return acc;  // premultiplied
}

void Over(Color32& dst, Color srcPremul) {
    Color d = dst.ToColor();
    float a = srcPremul.a + d.a * (1 - srcPremul.a);
    if (a <= 0) return;
    auto ch = [&](float s, float dc) { return (s + dc * d.a * (1 - srcPremul.a)) / a; };
    dst = Color32::From({ch(srcPremul.r, d.r), ch(srcPremul.g, d.g), ch(srcPremul.b, d.b), a});
}

// Draws sprite s scaled into the square (x0, y0, side) of dst (pixels, y down).
void Blit(Texture& dst, const Sprite& s, float x0, float y0, float side) {
    const Texture& src = *s.texture;
    src.EnsurePainted();
    int ix0 = std::max(0, (int)std::floor(x0)), iy0 = std::max(0, (int)std::floor(y0));
    int ix1 = std::min(dst.width, (int)std::ceil(x0 + side)), iy1 = std::min(dst.height, (int)std::ceil(y0 + side));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float u = (x + 0.5f - x0) / side, v = (y + 0.5f - y0) / side;
            if (u < 0 || u > 1 || v < 0 || v > 1) continue;
            float su = (s.rect.x + u * s.rect.width) / src.width, sv = (s.rect.y + v * s.rect.height) / src.height;
            Over(dst.pixels[(size_t)y * dst.width + x], Sample(src, su, sv));
        }
}
}  // namespace

Texture Art::AppIcon(int size) {
    size = std::clamp(size, 16, 1024);
    const Sprite* panel = Art::Panel(size, size, (int)std::lround(size * 0.22f), Theme::BackgroundTop, Theme::BackgroundBottom);
    panel->texture->EnsurePainted();
    Texture out = *panel->texture;
    out.name = "Art.AppIcon" + std::to_string(size);
    const float inset = size * 0.12f, cell = (size - 2 * inset) / 3.f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int colour = kLayout[r][c];
            const Sprite* s = colour < 0 ? Art::BoardPlace() : Art::Block(colour);
            Blit(out, *s, inset + c * cell, inset + r * cell, cell);
        }
    out.Apply();
    return out;
}
