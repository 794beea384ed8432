#include "content/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// The board's corner on the dark panel, the corner inset by inset pixels on every side.
Texture CornerOnPanel(int size, int radius, float inset, const std::string& name) {
    const Sprite* panel = Art::Panel(size, size, radius, Art::Theme::BackgroundTop, Art::Theme::BackgroundBottom);
    panel->texture->EnsurePainted();
    Texture out = *panel->texture;
    out.name = name;
    const float cell = (size - 2 * inset) / 3.f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int colour = kLayout[r][c];
            const Sprite* s = colour < 0 ? Art::BoardPlace() : Art::Block(colour);
            Blit(out, *s, inset + c * cell, inset + r * cell, cell);
        }
    out.Apply();
    return out;
}
}  // namespace

Texture Art::AppIcon(int size) {
    size = std::clamp(size, 16, 1024);
    return CornerOnPanel(size, (int)std::lround(size * 0.22f), size * 0.12f, "Art.AppIcon" + std::to_string(size));
}

// A launcher cuts a maskable icon to its own shape, keeping at least the centred circle of 80 % of the
// side: the background fills the square, and the corner's diagonal (1.41 x its side) stays inside that
// circle.
Texture Art::MaskableIcon(int size) {
    size = std::clamp(size, 16, 1024);
    return CornerOnPanel(size, 0, size * 0.22f, "Art.MaskableIcon" + std::to_string(size));
}

Texture Art::GamePicture(int w, int h, int variant) {
    w = std::clamp(w, 16, 1024);
    h = std::clamp(h, 16, 1024);
    struct Look { uint32_t top, bottom; int layout[3][3]; };
    static const Look kLooks[] = {
        {0x7B4DFF, 0x3A1C9C, {{-1, 3, -1}, {3, 3, 3}, {-1, 3, -1}}},
        {0x14B8A6, 0x0B5E63, {{1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}},
        {0xFF7A45, 0xB2321B, {{4, -1, 4}, {-1, 4, -1}, {4, -1, 4}}},
        {0x2F80ED, 0x123A8C, {{0, 0, 0}, {0, -1, -1}, {0, -1, -1}}},
        {0xE84393, 0x7A1450, {{-1, 6, 6}, {6, 6, -1}, {-1, -1, -1}}},
        {0x27AE60, 0x0E5A30, {{2, -1, -1}, {2, 2, -1}, {2, 2, 2}}},
    };
    const Look& look = kLooks[((variant % 6) + 6) % 6];
    const int side = std::min(w, h);
    const Sprite* panel = Art::Panel(w, h, (int)std::lround(side * 0.16f), Color::Hex(look.top), Color::Hex(look.bottom));
    panel->texture->EnsurePainted();
    Texture out = *panel->texture;
    out.name = "Art.GamePicture" + std::to_string(variant);
    // A soft light behind the blocks, then the 3 x 3 arrangement: centred on a square, left of centre
    // on a wide card.
    const float block = side * 0.66f / 3.f;
    const float x0 = w > h * 1.3f ? w * 0.3f - 1.5f * block : (w - 3 * block) / 2, y0 = (h - 3 * block) / 2;
    Blit(out, *Art::Glow(), x0 - block, y0 - block, 5 * block);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (look.layout[r][c] >= 0) Blit(out, *Art::Block(look.layout[r][c]), x0 + c * block, y0 + r * block, block);
    if (w > h * 1.3f) {
        // A wide card carries a row of places on its right half, one of them lit.
        const float small = h * 0.2f;
        for (int i = 0; i < 4; ++i)
            Blit(out, i == 2 ? *Art::Block(look.layout[1][1] >= 0 ? look.layout[1][1] : 0) : *Art::BoardPlace(),
                 w * 0.55f + i * small * 1.05f, (h - small) / 2, small);
    }
    out.Apply();
    return out;
}
