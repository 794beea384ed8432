#include "content/Art.h"

// Sections: shape distances | painting | palette and blocks | board | panels and discs | icons | effects
#include <array>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/Statics.h"

namespace Art {
namespace {

// The kit's own store: its sprites are cached for the process and shared by every scene.
Assets& Store() {
    static Assets store;
    return store;
}

// ---- Shape distances: signed distance to a shape's edge, negative inside, in the caller's units.
struct P2 {
    float x, y;
};
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator*(P2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(P2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

float RoundBox(P2 p, P2 half, float r) {
    float qx = std::fabs(p.x) - half.x + r, qy = std::fabs(p.y) - half.y + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
float Disc(P2 p, P2 c, float r) { return Len(p - c) - r; }
float Capsule(P2 p, P2 a, P2 b, float r) {
    P2 pa = p - a, ba = b - a;
    float h = Mathf::Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - r;
}
// Closed polygon, any winding (even-odd inside test).
float Polygon(P2 p, const P2* v, int n) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        P2 e = v[j] - v[i], w = p - v[i];
        P2 b = w - e * Mathf::Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Ring arc of radius R and half thickness w from angle a0 counter-clockwise to a1 (radians), round caps.
// Built once per shape; evaluating it needs no trigonometry.
struct Arc {
    float R, w, sm, cm, sh, ch;  // sine and cosine of the mid angle and of the half aperture
    Arc(float R_, float w_, float a0, float a1)
        : R(R_), w(w_), sm(std::sin((a0 + a1) / 2)), cm(std::cos((a0 + a1) / 2)), sh(std::sin((a1 - a0) / 2)), ch(std::cos((a1 - a0) / 2)) {}
    float operator()(P2 p) const {
        // Into the frame where the arc is symmetric about +y, then fold onto x >= 0.
        float x = std::fabs(p.x * sm - p.y * cm), y = p.x * cm + p.y * sm;
        if (ch * x > sh * y) return Len(P2{x - sh * R, y - ch * R}) - w;  // past the end: the round cap
        return std::fabs(std::sqrt(x * x + y * y) - R) - w;
    }
};
inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
// Coverage of a pixel by a shape whose distance is d pixels (a one-pixel linear ramp across the edge).
inline float Cover(float dPixels) { return Mathf::Clamp01(0.5f - dPixels); }
inline float SmoothStep(float e0, float e1, float x) {
    float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// ---- Painting
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighten(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
// Straight-alpha "over" of src onto dst.
Color Over(Color src, Color dst) {
    float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {src.r, src.g, src.b, 0};
    auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

inline uint8_t Quantise(float v) { return (uint8_t)(Mathf::Clamp01(v) * 255.f + 0.5f); }
inline Color32 To32(Color c) { return {Quantise(c.r), Quantise(c.g), Quantise(c.b), Quantise(c.a)}; }

// Paints a w x h texture; shade(x, y) gets pixel-centre coordinates (y down from the top).
template <class F>
Texture* Paint(int w, int h, const std::string& name, F shade) {
    Texture* t = Store().NewTexture(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->pixels[(size_t)y * w + x] = To32(shade(x + 0.5f, y + 0.5f));
    return t;
}

// Visits a w x h grid as a quadtree over a shape's distance (in pixels; a true distance or an underestimate):
// squares lying wholly inside or outside the shape are reported whole, region(x0, y0, x1, y1, inside), and
// only texels near the edge one by one, texel(x, y, d). Most of a large or simple shape costs a fill.
template <class D, class R, class T>
void Sweep(int w, int h, const D& dist, const R& region, const T& texel) {
    auto visit = [&](auto& self, int x0, int y0, int size) -> void {
        if (x0 >= w || y0 >= h) return;
        int x1 = std::min(x0 + size, w), y1 = std::min(y0 + size, h);
        float d = dist(x0 + size * 0.5f, y0 + size * 0.5f);
        float reach = size * 0.7072f + 0.5f;  // half the square's diagonal plus the anti-aliasing ramp
        if (d > reach || d < -reach) return region(x0, y0, x1, y1, d < 0);
        if (size <= 2) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) texel(x, y, dist(x + 0.5f, y + 0.5f));
            return;
        }
        int half = size / 2;
        self(self, x0, y0, half);
        self(self, x0 + half, y0, half);
        self(self, x0, y0 + half, half);
        self(self, x0 + half, y0 + half, half);
    };
    constexpr int kTop = 32;
    for (int y = 0; y < h; y += kTop)
        for (int x = 0; x < w; x += kTop) visit(visit, x, y, kTop);
}

// Colour of every row (y at the row's centre), opaque and cleared.
template <class C>
void RowColours(int h, const C& rowColour, std::vector<Color32>& solid, std::vector<Color32>& clear) {
    solid.resize((size_t)h);
    clear.resize((size_t)h);
    for (int y = 0; y < h; ++y) {
        Color c = rowColour(y + 0.5f);
        solid[y] = To32(c);
        clear[y] = To32(Color{c.r, c.g, c.b, 0});
    }
}

// A shape given by its distance in pixels, filled with the colour of each row.
template <class D, class C>
Texture* PaintShape(int w, int h, const std::string& name, const D& dist, const C& rowColour) {
    Texture* t = Store().NewTexture(w, h, name);
    std::vector<Color32> solid, clear;
    RowColours(h, rowColour, solid, clear);
    Color32* px = t->pixels.data();
    Sweep(
        w, h, dist,
        [&](int x0, int y0, int x1, int y1, bool inside) {
            for (int y = y0; y < y1; ++y) std::fill(px + (size_t)y * w + x0, px + (size_t)y * w + x1, inside ? solid[y] : clear[y]);
        },
        [&](int x, int y, float d) {
            Color32 c = solid[y];
            c.a = (uint8_t)(c.a * Cover(d) + 0.5f);
            px[(size_t)y * w + x] = c;
        });
    return t;
}

// A rounded rectangle filling its whole texture: rows are filled whole and only the corner squares are
// shaded texel by texel, so large panels cost little more than their memory.
template <class C>
void FillRoundRect(Texture* t, float radius, const C& rowColour) {
    const int w = t->width, h = t->height;
    std::vector<Color32> solid, clear;
    RowColours(h, rowColour, solid, clear);
    Color32* px = t->pixels.data();
    const int corner = std::min((int)std::ceil(radius), std::min(w, h) / 2 + 1);
    for (int y = 0; y < h; ++y) {
        Color32* row = px + (size_t)y * w;
        std::fill(row, row + w, solid[y]);
        if (y >= corner && y < h - corner) continue;
        auto shade = [&](int x) {
            float d = RoundBox(P2{x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f}, {w * 0.5f, h * 0.5f}, radius);
            Color32 c = solid[y];
            c.a = (uint8_t)(c.a * Cover(d) + 0.5f);
            row[x] = c.a ? c : clear[y];
        };
        for (int x = 0; x < std::min(corner, w); ++x) shade(x);
        for (int x = std::max(w - corner, corner); x < w; ++x) shade(x);
    }
}

template <class C>
Texture* PaintRoundRect(int w, int h, float radius, const std::string& name, const C& rowColour) {
    Texture* t = Store().NewTexture(w, h, name);
    FillRoundRect(t, radius, rowColour);
    return t;
}

std::string HexOf(uint32_t v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

uint32_t Pack(Color c) {
    Color32 q = To32(c);
    return (uint32_t)q.r << 24 | (uint32_t)q.g << 16 | (uint32_t)q.b << 8 | q.a;
}

// ---- Palette and blocks
constexpr int kCell = 64;      // texture size of one board cell
constexpr float kMargin = 2;   // transparent border, so neighbouring cells show a hairline gap
constexpr float kRadius = 8;   // corner radius of a block
constexpr float kBevel = 7;    // width of the lit/shaded rim

// What a block texel is made of, the same for every colour: coverage, where it lies on the face, and how
// much of rim, gloss, edge line and glint it takes. The rim takes its light from the outward normal of the
// nearest edge (light from the top, a little from the left).
struct BlockTexel {
    float alpha, v, gloss, rim, lit, edge, glint;
};

const std::vector<BlockTexel>& BlockField() {
    static const std::vector<BlockTexel> field = [] {
        std::vector<BlockTexel> f((size_t)kCell * kCell);
        const float half = kCell * 0.5f - kMargin, core = half - kRadius, faceHalf = half - kBevel;
        const P2 light{-0.45f, -0.89f};  // toward the top-left, y down
        for (int iy = 0; iy < kCell; ++iy)
            for (int ix = 0; ix < kCell; ++ix) {
                float x = ix + 0.5f, y = iy + 0.5f;
                P2 p{x - kCell * 0.5f, y - kCell * 0.5f};
                float d = RoundBox(p, {half, half}, kRadius), inside = -d;
                // Outward normal of the nearest edge; the mitre between two sides is blurred over a pixel.
                float qx = std::fabs(p.x) - core, qy = std::fabs(p.y) - core;
                float sx = p.x < 0 ? -1.f : 1.f, sy = p.y < 0 ? -1.f : 1.f;
                P2 n;
                if (qx > 0 && qy > 0) {
                    n = P2{sx * qx, sy * qy} * (1 / std::sqrt(qx * qx + qy * qy));
                } else {
                    float w = SmoothStep(-0.8f, 0.8f, qx - qy);
                    n = P2{sx * w, sy * (1 - w)};
                    n = n * (1 / Len(n));
                }
                BlockTexel& t = f[(size_t)iy * kCell + ix];
                t.alpha = Cover(d);
                t.v = (y - kMargin) / (kCell - 2 * kMargin);
                // Gloss: a rounded band over the upper half of the face, strongest at its top, crisp below.
                float band = RoundBox(p - P2{0, -faceHalf * 0.5f - 1.f}, {faceHalf - 2.f, faceHalf * 0.5f - 1.f}, 5.f);
                t.gloss = Cover(band) * Mathf::Lerp(0.2f, 0.07f, (y - (kCell * 0.5f - faceHalf)) / faceHalf);
                t.rim = 1 - SmoothStep(kBevel - 0.7f, kBevel + 0.7f, inside);
                t.lit = Dot(n, light);
                t.edge = (1 - SmoothStep(0.3f, 1.6f, inside)) * 0.55f;  // a darker hairline for a crisp outline
                t.glint = (1 - SmoothStep(0.6f, 2.4f, Capsule(P2{x, y}, {13.5f, 15.5f}, {15.5f, 13.5f}, 0.9f) + 0.9f)) * 0.75f;
            }
        return f;
    }();
    return field;
}

// The mark of each palette colour, in pixels from the cell's centre (y down): simple shapes that differ
// in outline, not only in size, so no two colours are told apart by hue alone.
float MarkShape(int index, P2 p) {
    const P2 q{p.x, -p.y};  // y up from here on
    switch (index % 8) {
        case 0: return Disc(q, {0, 0}, 5.5f);                                   // dot
        case 1: return std::fabs(Len(q) - 8.f) - 2.6f;                          // ring
        case 2: return RoundBox(q, {11.f, 3.2f}, 2.f);                          // bar
        case 3: return Union(RoundBox(q, {11.f, 3.f}, 1.5f), RoundBox(q, {3.f, 11.f}, 1.5f));  // plus
        case 4: return RoundBox(P2{std::fabs(q.x) - 5.f, q.y}, {2.2f, 10.f}, 1.5f);  // two upright bars
        case 5: {                                                               // triangle
            static const P2 tri[3] = {{0, 10.5f}, {10.5f, -8.f}, {-10.5f, -8.f}};
            return Polygon(q, tri, 3) - 0.5f;
        }
        case 6: return Union(Capsule(q, {-8.5f, -8.5f}, {8.5f, 8.5f}, 2.7f), Capsule(q, {-8.5f, 8.5f}, {8.5f, -8.5f}, 2.7f));  // cross
        default: return std::fabs(RoundBox(q, {9.f, 9.f}, 2.f)) - 2.4f;       // square frame
    }
}

bool g_marks = false;

// What a made block texture shows; kept so that switching the marks repaints it in place.
enum class BlockKind { Plain, Play, Shadow, Preview };
struct MadeBlock {
    Texture* tex;
    Color base;
    BlockKind kind;
    int index;
};
std::vector<MadeBlock>& MadeBlocks() {
    static std::vector<MadeBlock> made;
    return made;
}

// The mark in a dark ink of the block's own colour with a lighter lip below, as if pressed in.
Color WithMark(Color c, Color base, int index, P2 p) {
    float cover = Cover(MarkShape(index, p));
    float lip = Cover(MarkShape(index, p - P2{0, 1.2f})) * (1 - cover);
    Color ink = Scale(base, 0.34f);
    ink.a = c.a;
    Color out = Mix(c, Lighten(c, 0.35f), lip * 0.6f);
    return Mix(out, ink, cover * 0.9f);
}

void PaintBlock(const MadeBlock& m) {
    const Color base = m.base;
    Texture* tex = m.tex;
    const bool mark = g_marks && m.kind != BlockKind::Plain;
    const auto& field = BlockField();
    if (m.kind == BlockKind::Shadow) {
        // Where the piece would land: a pale, flat ghost with a light rim, bright enough against an empty
        // place whatever the colour (and for colour-blind eyes).
        const Color fill = Lighten(base, 0.5f), rim = Lighten(base, 0.8f);
        for (int iy = 0; iy < kCell; ++iy)
            for (int ix = 0; ix < kCell; ++ix) {
                const size_t i = (size_t)iy * kCell + ix;
                const BlockTexel& t = field[i];
                Color c = Mix(fill, rim, t.rim);
                c.a = t.alpha * Mathf::Lerp(0.72f, 1.f, t.rim);
                if (mark) c = WithMark(c, base, m.index, P2{ix + 0.5f - kCell * 0.5f, iy + 0.5f - kCell * 0.5f});
                tex->pixels[i] = To32(c);
            }
        tex->Apply();
        return;
    }
    // Preview: the cells of the lines a piece would clear, lit up in its colour.
    const Color b = m.kind == BlockKind::Preview ? Lighten(base, 0.45f) : base;
    const Color top = Lighten(b, 0.12f), bottom = Scale(b, 0.84f), line = Scale(b, 0.55f);
    for (size_t i = 0; i < field.size(); ++i) {
        const BlockTexel& t = field[i];
        Color face = Lighten(Mix(top, bottom, t.v), t.gloss);  // lighter at the top, deeper at the bottom
        Color rim = t.lit > 0 ? Lighten(b, 0.55f * t.lit) : Scale(b, 1 + 0.42f * t.lit);
        Color c = Lighten(Mix(Mix(face, rim, t.rim), line, t.edge), t.glint);
        if (mark) {
            int ix = (int)(i % kCell), iy = (int)(i / kCell);
            c = WithMark(c, base, m.index, P2{ix + 0.5f - kCell * 0.5f, iy + 0.5f - kCell * 0.5f});
        }
        c.a = t.alpha * base.a;
        tex->pixels[i] = To32(c);
    }
    tex->Apply();
}

Sprite* MakeBlock(Color base, const std::string& name, BlockKind kind = BlockKind::Plain, int index = 0) {
    Texture* tex = Store().NewTexture(kCell, kCell, name);
    MadeBlock m{tex, base, kind, index};
    PaintBlock(m);
    MadeBlocks().push_back(m);
    return Store().NewSprite(tex, (float)kCell, {0.5f, 0.5f}, name);
}

void ResetMarks() {
    if (g_marks) SetBlockMarks(false);
}
const bool s_marksReset = Statics::Register(&ResetMarks);

// ---- Icons, in units of half the icon size: (0, 0) the centre, y up, +-1 the edges.
using IconShape = float (*)(P2);

float PauseShape(P2 p) {
    return Union(RoundBox(p - P2{-0.3f, 0}, {0.15f, 0.6f}, 0.08f), RoundBox(p - P2{0.3f, 0}, {0.15f, 0.6f}, 0.08f));
}
float PlayShape(P2 p) {
    static const P2 tri[3] = {{-0.36f, 0.56f}, {0.6f, 0}, {-0.36f, -0.56f}};
    return Polygon(p, tri, 3) - 0.1f;
}
float HomeShape(P2 p) {
    static const P2 roof[3] = {{-0.74f, 0.06f}, {0, 0.72f}, {0.74f, 0.06f}};
    float d = Polygon(p, roof, 3) - 0.08f;
    d = Union(d, RoundBox(p - P2{0, -0.34f}, {0.5f, 0.4f}, 0.08f));
    d = Union(d, RoundBox(p - P2{0.42f, 0.55f}, {0.09f, 0.2f}, 0.03f));  // chimney
    return Cut(d, RoundBox(p - P2{0, -0.5f}, {0.15f, 0.28f}, 0.07f));   // door
}
float ReplayShape(P2 p) {
    constexpr float R = 0.56f, w = 0.11f;
    constexpr float gapCentre = 2.36f, gapHalf = 0.62f;  // gap at the upper left
    constexpr float a0 = gapCentre + gapHalf, a1 = gapCentre - gapHalf + 2 * Mathf::PI;
    static const Arc ring(R, w, a0, a1);
    // The arrow head sits on the clockwise end of the arc (its start, a0) and points along the clockwise tangent.
    static const std::array<P2, 3> head = [] {
        P2 radial{std::cos(a0), std::sin(a0)}, tangent{std::sin(a0), -std::cos(a0)}, e = radial * R;
        return std::array<P2, 3>{e + tangent * 0.34f, e + radial * 0.3f - tangent * 0.06f, e - radial * 0.3f - tangent * 0.06f};
    }();
    return Union(ring(p), Polygon(p, head.data(), 3) - 0.04f);
}
float Speaker(P2 p) {
    static const P2 cone[4] = {{-0.42f, 0.2f}, {0.02f, 0.56f}, {0.02f, -0.56f}, {-0.42f, -0.2f}};
    float d = RoundBox(p - P2{-0.52f, 0}, {0.18f, 0.22f}, 0.06f);
    return Union(d, Polygon(p, cone, 4) - 0.05f);
}
float SoundOnShape(P2 p) {
    float d = Speaker(p - P2{-0.08f, 0});
    static const Arc inner(0.36f, 0.075f, -0.8f, 0.8f), outer(0.64f, 0.075f, -0.85f, 0.85f);
    return Union(d, Union(inner(p), outer(p)));
}
float SoundOffShape(P2 p) {
    float d = Speaker(p - P2{-0.12f, 0});
    P2 c{0.5f, 0};
    d = Union(d, Capsule(p, c - P2{0.27f, 0.27f}, c + P2{0.27f, 0.27f}, 0.085f));
    return Union(d, Capsule(p, c - P2{0.27f, -0.27f}, c + P2{0.27f, -0.27f}, 0.085f));
}
float CloseShape(P2 p) {
    return Union(Capsule(p, {-0.48f, -0.48f}, {0.48f, 0.48f}, 0.13f), Capsule(p, {-0.48f, 0.48f}, {0.48f, -0.48f}, 0.13f));
}
const std::array<P2, 10>& StarPoints() {
    static const std::array<P2, 10> pts = [] {
        std::array<P2, 10> a{};
        for (int i = 0; i < 10; ++i) {
            float ang = Mathf::PI / 2 + i * Mathf::PI / 5;
            float r = i % 2 == 0 ? 0.84f : 0.84f * 0.47f;
            a[i] = {r * std::cos(ang), r * std::sin(ang) - 0.05f};
        }
        return a;
    }();
    return pts;
}
float StarShape(P2 p) { return Polygon(p, StarPoints().data(), 10) - 0.06f; }
float StarEmptyShape(P2 p) {
    float d = StarShape(p);
    return std::fabs(d + 0.085f) - 0.085f;  // a stroke just inside the star's edge
}
float TrophyShape(P2 p) {
    // Bowl: a box whose lower half is rounded off by a disc.
    float bowl = Union(RoundBox(p - P2{0, 0.44f}, {0.42f, 0.24f}, 0.04f), Disc(p, {0, 0.3f}, 0.42f));
    bowl = std::max(bowl, p.y - 0.68f);
    static const Arc left(0.2f, 0.07f, 1.57f, 4.9f), right(0.2f, 0.07f, -1.76f, 1.57f);
    float handles = Union(left(p - P2{-0.44f, 0.4f}), right(p - P2{0.44f, 0.4f}));
    float d = Union(bowl, handles);
    d = Union(d, RoundBox(p - P2{0, -0.24f}, {0.08f, 0.16f}, 0.02f));   // stem
    d = Union(d, RoundBox(p - P2{0, -0.46f}, {0.22f, 0.08f}, 0.03f));   // neck
    d = Union(d, RoundBox(p - P2{0, -0.64f}, {0.36f, 0.1f}, 0.05f));    // foot
    return d;
}
float CrownShape(P2 p) {
    static const P2 body[7] = {{-0.66f, -0.4f}, {-0.76f, 0.3f}, {-0.36f, 0.02f}, {0, 0.46f},
                               {0.36f, 0.02f},  {0.76f, 0.3f},  {0.66f, -0.4f}};
    float d = Polygon(p, body, 7) - 0.04f;
    d = Union(d, Disc(p, {-0.78f, 0.38f}, 0.1f));
    d = Union(d, Disc(p, {0.78f, 0.38f}, 0.1f));
    d = Union(d, Disc(p, {0, 0.57f}, 0.11f));
    d = Union(d, RoundBox(p - P2{0, -0.6f}, {0.7f, 0.09f}, 0.05f));   // band below a thin gap
    return Cut(d, Disc(p, {0, -0.14f}, 0.1f));                       // a jewel cut-out
}
float CheckShape(P2 p) {
    return Union(Capsule(p, {-0.56f, 0.02f}, {-0.18f, -0.38f}, 0.13f), Capsule(p, {-0.18f, -0.38f}, {0.58f, 0.44f}, 0.13f));
}
float BackShape(P2 p) {
    float d = Capsule(p, {-0.52f, 0}, {0.56f, 0}, 0.11f);
    d = Union(d, Capsule(p, {-0.52f, 0}, {-0.1f, 0.44f}, 0.11f));
    return Union(d, Capsule(p, {-0.52f, 0}, {-0.1f, -0.44f}, 0.11f));
}
float InfoShape(P2 p) {
    float d = std::fabs(Len(p) - 0.78f) - 0.075f;
    d = Union(d, Disc(p, {0, 0.36f}, 0.1f));
    return Union(d, RoundBox(p - P2{0, -0.16f}, {0.085f, 0.3f}, 0.05f));
}

float GearShape(P2 p) {
    float d = Disc(p, {0, 0}, 0.56f);
    const float a = std::atan2(p.y, p.x), r = Len(p);
    // Eight teeth: the angle folded onto the nearest tooth's axis.
    const float step = Mathf::PI / 4, k = std::round(a / step) * step;
    P2 q{r * std::cos(a - k), r * std::sin(a - k)};
    d = Union(d, RoundBox(q - P2{0.66f, 0}, {0.2f, 0.13f}, 0.05f));
    return Cut(d, Disc(p, {0, 0}, 0.22f));
}
float BellShape(P2 p) {
    static const P2 flare[4] = {{-0.4f, 0.2f}, {0.4f, 0.2f}, {0.58f, -0.4f}, {-0.58f, -0.4f}};
    float d = Union(Disc(p, {0, 0.2f}, 0.4f), Polygon(p, flare, 4) - 0.03f);
    d = Union(d, RoundBox(p - P2{0, -0.46f}, {0.7f, 0.08f}, 0.05f));  // rim
    d = Union(d, Disc(p, {0, 0.66f}, 0.1f));                           // loop on top
    return Union(d, Disc(p, {0, -0.68f}, 0.14f));                      // clapper
}
float BellOffShape(P2 p) {
    // Struck through, with a gap either side of the stroke so it reads at small sizes.
    float d = Cut(BellShape(p), Capsule(p, {-0.78f, 0.78f}, {0.78f, -0.78f}, 0.2f));
    return Union(d, Capsule(p, {-0.72f, 0.72f}, {0.72f, -0.72f}, 0.085f));
}

// Three bars rising left to right on a base line.
float ChartShape(P2 p) {
    float d = RoundBox(p - P2{0, -0.7f}, {0.78f, 0.07f}, 0.05f);
    d = Union(d, RoundBox(p - P2{-0.46f, -0.33f}, {0.15f, 0.3f}, 0.06f));
    d = Union(d, RoundBox(p - P2{0, -0.13f}, {0.15f, 0.5f}, 0.06f));
    return Union(d, RoundBox(p - P2{0.46f, 0.07f}, {0.15f, 0.7f}, 0.06f));
}
// A calendar sheet: a frame with a solid header, two rings on top and a grid of days.
float CalendarShape(P2 p) {
    float d = std::fabs(RoundBox(p - P2{0, -0.1f}, {0.72f, 0.66f}, 0.12f)) - 0.07f;
    d = Union(d, RoundBox(p - P2{0, 0.36f}, {0.72f, 0.2f}, 0.1f));
    d = Union(d, RoundBox(p - P2{-0.36f, 0.66f}, {0.08f, 0.18f}, 0.06f));
    d = Union(d, RoundBox(p - P2{0.36f, 0.66f}, {0.08f, 0.18f}, 0.06f));
    for (float x : {-0.36f, 0.f, 0.36f})
        for (float y : {-0.12f, -0.44f}) d = Union(d, RoundBox(p - P2{x, y}, {0.11f, 0.1f}, 0.03f));
    return d;
}
// Three joined dots: the usual mark for passing something on.
float ShareShape(P2 p) {
    const P2 a{0.5f, 0.56f}, b{-0.5f, 0}, c{0.5f, -0.56f};
    float d = Union(Capsule(p, a, b, 0.08f), Capsule(p, b, c, 0.08f));
    return Union(d, Union(Disc(p, a, 0.24f), Union(Disc(p, b, 0.24f), Disc(p, c, 0.24f))));
}

// Paints a plain white icon from its shape. A shape symmetric about the vertical (or horizontal) centre line
// is painted on one half and mirrored.
enum class Mirror { None, LeftRight, TopBottom };
Texture* PaintIcon(IconShape shape, Mirror mirror, const std::string& name) {
    const int size = 128;
    const float unitsPerPixel = 2.f / size;
    const int w = mirror == Mirror::LeftRight ? size / 2 : size, h = mirror == Mirror::TopBottom ? size / 2 : size;
    Texture* t = Store().NewTexture(size, size, name);
    Color32* px = t->pixels.data();
    const Color32 solid{255, 255, 255, 255}, clear{255, 255, 255, 0};
    Sweep(
        w, h, [&](float x, float y) { return shape(P2{(x - size * 0.5f) * unitsPerPixel, (size * 0.5f - y) * unitsPerPixel}) / unitsPerPixel; },
        [&](int x0, int y0, int x1, int y1, bool inside) {
            for (int y = y0; y < y1; ++y) std::fill(px + (size_t)y * size + x0, px + (size_t)y * size + x1, inside ? solid : clear);
        },
        [&](int x, int y, float d) { px[(size_t)y * size + x] = Color32{255, 255, 255, Quantise(Cover(d))}; });
    if (mirror == Mirror::LeftRight)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size / 2; ++x) px[(size_t)y * size + size - 1 - x] = px[(size_t)y * size + x];
    if (mirror == Mirror::TopBottom)
        for (int y = 0; y < size / 2; ++y) std::copy_n(px + (size_t)y * size, size, px + (size_t)(size - 1 - y) * size);
    return t;
}

// The pointing hand of the tutorial: white parts with a dark outline, painted back to front so every
// finger is outlined against the one behind it.
float HandPart(P2 p, int i) {
    switch (i) {
        case 0: return Union(RoundBox(p - P2{0.1f, -0.44f}, {0.36f, 0.36f}, 0.2f),   // palm
                             RoundBox(p - P2{0.1f, -0.8f}, {0.28f, 0.14f}, 0.04f));   // wrist
        case 1: return Capsule(p, {0.5f, -0.24f}, {0.5f, -0.1f}, 0.115f);    // little finger
        case 2: return Capsule(p, {0.3f, -0.16f}, {0.3f, 0.0f}, 0.125f);     // ring finger
        case 3: return Capsule(p, {0.08f, -0.14f}, {0.08f, 0.04f}, 0.13f);   // middle finger
        case 4: return Capsule(p, {-0.18f, -0.22f}, {-0.18f, 0.74f}, 0.13f); // index, pointing up
        default: return Capsule(p, {-0.38f, -0.5f}, {-0.08f, -0.33f}, 0.13f); // thumb, across the fist
    }
}
constexpr int kHandParts = 6;

Texture* PaintHand(const std::string& name) {
    const int size = 128;
    const float upp = 2.f / size;
    const float outline = 0.055f / upp;  // in pixels
    const Color ink{0.13f, 0.15f, 0.22f, 1};
    auto pos = [&](float x, float y) { return P2{(x - size * 0.5f) * upp, (size * 0.5f - y) * upp}; };
    Texture* t = Store().NewTexture(size, size, name);
    const Color32 none{255, 255, 255, 0};
    // Parts are composited from the front back, stopping at the first one that hides the rest.
    auto layered = [&](int x, int y) {
        P2 p = pos(x + 0.5f, y + 0.5f);
        Color c{1, 1, 1, 0};
        for (int i = kHandParts - 1; i >= 0 && c.a < 0.999f; --i) {
            float d = HandPart(p, i) / upp;
            float a = Cover(d - outline);
            if (a <= 0) continue;
            Color layer = Mix(ink, Color{1, 1, 1, 1}, Cover(d));
            layer.a = a;
            c = Over(c, layer);
        }
        t->pixels[(size_t)y * size + x] = c.a > 0 ? To32(c) : none;
    };
    Sweep(
        size, size,
        [&](float x, float y) {
            P2 p = pos(x, y);
            float d = HandPart(p, 0);
            for (int i = 1; i < kHandParts; ++i) d = Union(d, HandPart(p, i));
            return d / upp - outline;
        },
        [&](int x0, int y0, int x1, int y1, bool inside) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (inside) layered(x, y);  // inner outlines between fingers still need each texel
                    else t->pixels[(size_t)y * size + x] = none;
        },
        [&](int x, int y, float d) {
            if (d < 1) layered(x, y);
            else t->pixels[(size_t)y * size + x] = none;
        });
    return t;
}

template <class Key>
Sprite*& Slot(std::map<Key, Sprite*>& cache, const Key& k) {
    return cache[k];
}

}  // namespace

// ---- Palette and blocks
const std::vector<Color>& BlockPalette() {
    static const std::vector<Color> palette = {
        Color::Hex(0xF0444F),  // ruby
        Color::Hex(0xFF8A2B),  // amber
        Color::Hex(0xFFCB2E),  // gold
        Color::Hex(0x5AD146),  // emerald
        Color::Hex(0x22C9D8),  // turquoise
        Color::Hex(0x3B7CF5),  // sapphire
        Color::Hex(0x9A5BF2),  // amethyst
        Color::Hex(0xF25CB8),  // rose
    };
    return palette;
}

Sprite* Block(int colorIndex) {
    const auto& pal = BlockPalette();
    int n = (int)pal.size();
    int i = ((colorIndex % n) + n) % n;
    static std::vector<Sprite*> cache(pal.size(), nullptr);
    if (!cache[i]) cache[i] = MakeBlock(pal[i], "Art.Block" + std::to_string(i));
    return cache[i];
}

namespace {
Sprite* PaletteBlock(int colorIndex, BlockKind kind, const char* prefix) {
    const auto& pal = BlockPalette();
    int n = (int)pal.size();
    int i = ((colorIndex % n) + n) % n;
    static std::map<std::pair<int, int>, Sprite*> cache;
    Sprite*& s = cache[{(int)kind, i}];
    if (!s) s = MakeBlock(pal[i], prefix + std::to_string(i), kind, i);
    return s;
}
}  // namespace

Sprite* PlayBlock(int colorIndex) { return PaletteBlock(colorIndex, BlockKind::Play, "Art.PlayBlock"); }
Sprite* BlockShadow(int colorIndex) { return PaletteBlock(colorIndex, BlockKind::Shadow, "Art.BlockShadow"); }
Sprite* BlockPreview(int colorIndex) { return PaletteBlock(colorIndex, BlockKind::Preview, "Art.BlockPreview"); }

void SetBlockMarks(bool on) {
    (void)s_marksReset;
    if (on == g_marks) return;
    g_marks = on;
    for (const MadeBlock& m : MadeBlocks())
        if (m.kind != BlockKind::Plain) PaintBlock(m);
}
bool BlockMarks() { return g_marks; }

Sprite* BlockWhite() {
    static Sprite* s = MakeBlock(Color{0.86f, 0.86f, 0.86f, 1}, "Art.BlockWhite");
    return s;
}

// ---- Board
namespace {
Color g_place = Theme::Place;
void ResetPlace();
const bool s_placeReset = Statics::Register(&ResetPlace);
}  // namespace

// An empty place in colour base: recessed, an inner shadow from the top edge, a lip of light at the bottom.
void PaintPlace(Texture* t, Color base) {
    for (int iy = 0; iy < kCell; ++iy)
        for (int ix = 0; ix < kCell; ++ix) {
            const float x = ix + 0.5f, y = iy + 0.5f;
            const float half = kCell * 0.5f - kMargin;
            P2 p{x - kCell * 0.5f, y - kCell * 0.5f};
            float d = RoundBox(p, {half, half}, kRadius);
            float v = (y - kMargin) / (kCell - 2 * kMargin);
            Color c = Mix(Scale(base, 0.86f), Lighten(base, 0.03f), v);
            float shadow = SmoothStep(-2.5f, 1.5f, RoundBox(p - P2{0, 4.f}, {half, half}, kRadius));
            float lip = SmoothStep(-0.5f, 1.2f, RoundBox(p - P2{0, -1.5f}, {half, half}, kRadius));
            c = Mix(c, Scale(base, 0.6f), shadow * 0.75f);
            c = Mix(c, Lighten(base, 0.12f), lip * 0.7f);
            c.a = Cover(d);
            t->pixels[(size_t)iy * kCell + ix] = To32(c);
        }
    t->Apply();
}

Sprite* BoardPlace() {
    (void)s_placeReset;
    static Sprite* s = [] {
        Texture* t = Store().NewTexture(kCell, kCell, "Art.BoardPlace");
        PaintPlace(t, g_place);
        return Store().NewSprite(t, (float)kCell, {0.5f, 0.5f}, "Art.BoardPlace");
    }();
    return s;
}

void SetPlaceColour(Color c) {
    if (c.r == g_place.r && c.g == g_place.g && c.b == g_place.b && c.a == g_place.a) return;
    g_place = c;
    PaintPlace(BoardPlace()->texture, c);  // in place: every place on the board shows the new colour
}
Color PlaceColour() { return g_place; }

namespace {
void ResetPlace() { SetPlaceColour(Theme::Place); }
}  // namespace

Sprite* BoardBackground() {
    static Sprite* s = [] {
        const int size = 256;
        Texture* t = PaintRoundRect(size, size, 28.f, "Art.BoardBackground", [&](float y) {
            float g = Mathf::Lerp(1.f, 0.9f, y / size);
            return Color{g, g, g, 1};
        });
        return Store().NewSprite(t, 64.f, {0.5f, 0.5f}, "Art.BoardBackground");
    }();
    return s;
}

// ---- Panels and discs
Sprite* Panel(int w, int h, int radius, Color top, Color bottom) {
    w = Mathf::Clamp(w, 1, 4096);
    h = Mathf::Clamp(h, 1, 4096);
    radius = Mathf::Clamp(radius, 0, std::min(w, h) / 2);
    static std::map<std::tuple<int, int, int, uint32_t, uint32_t>, Sprite*> cache;
    Sprite*& s = Slot(cache, std::make_tuple(w, h, radius, Pack(top), Pack(bottom)));
    if (s) return s;
    std::string name = "Art.Panel" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(radius) + "." +
                       HexOf(Pack(top)) + "." + HexOf(Pack(bottom));
    // Painted when first drawn or read: most panels belong to screens that may never open.
    Texture* t = Store().NewLazyTexture(w, h, name, [=](Texture& tex) {
        FillRoundRect(&tex, (float)radius, [&](float y) { return Mix(top, bottom, h > 1 ? (y - 0.5f) / (h - 1) : 0.f); });
    });
    s = Store().NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

Sprite* Ring(int w, int h, int radius, int thickness, Color c) {
    w = Mathf::Clamp(w, 4, 4096);
    h = Mathf::Clamp(h, 4, 4096);
    thickness = Mathf::Clamp(thickness, 1, std::min(w, h) / 4);
    radius = Mathf::Clamp(radius, 0, std::min(w, h) / 2);
    static std::map<std::tuple<int, int, int, int, uint32_t>, Sprite*> cache;
    Sprite*& s = Slot(cache, std::make_tuple(w, h, radius, thickness, Pack(c)));
    if (s) return s;
    std::string name = "Art.Ring" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(radius) + "t" +
                       std::to_string(thickness) + "." + HexOf(Pack(c));
    const Color rim = Color::Hex(0x080E2B);
    const float t = (float)thickness, edge = std::max(1.f, t * 0.3f);
    Texture* tex = Paint(w, h, name, [&](float x, float y) {
        // Distance from the middle of the band: the band inside, the rims on both sides of it.
        float d = RoundBox(P2{x - w * 0.5f, y - h * 0.5f}, {w * 0.5f - t / 2 - edge, h * 0.5f - t / 2 - edge},
                           std::max(0.f, radius - t / 2 - edge));
        float a = std::fabs(d);
        float band = Cover(a - t / 2), outer = Cover(a - t / 2 - edge);
        Color k = Mix(rim, c, band);
        return Color{k.r, k.g, k.b, outer * 0.85f + band * 0.15f};
    });
    s = Store().NewSprite(tex, 100.f, {0.5f, 0.5f}, name);
    return s;
}

Sprite* Circle(int diameter, Color c) {
    diameter = Mathf::Clamp(diameter, 1, 2048);
    static std::map<std::pair<int, uint32_t>, Sprite*> cache;
    Sprite*& s = Slot(cache, std::make_pair(diameter, Pack(c)));
    if (s) return s;
    std::string name = "Art.Circle" + std::to_string(diameter) + "." + HexOf(Pack(c));
    float r = diameter * 0.5f;
    Texture* t = PaintShape(
        diameter, diameter, name, [&](float x, float y) { return Len(P2{x - r, y - r}) - r; }, [&](float) { return c; });
    s = Store().NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

// ---- Icons
Sprite* GetIcon(Icon icon) {
    static std::map<Icon, Sprite*> cache;
    Sprite*& s = cache[icon];
    if (s) return s;
    static const char* names[] = {"Pause", "Play", "Home", "Replay", "SoundOn", "SoundOff", "Close", "Star",
                                  "StarEmpty", "Trophy", "Hand", "Crown", "Check", "Back", "Info", "Gear", "Bell", "BellOff", "Chart",
                                  "Calendar", "Share"};
    static const IconShape shapes[] = {PauseShape, PlayShape, HomeShape, ReplayShape, SoundOnShape,
                                       SoundOffShape, CloseShape, StarShape, StarEmptyShape, TrophyShape,
                                       nullptr, CrownShape, CheckShape, BackShape, InfoShape, GearShape, BellShape, BellOffShape,
                                       ChartShape, CalendarShape, ShareShape};
    using M = Mirror;
    static const Mirror mirrors[] = {M::LeftRight, M::TopBottom, M::None, M::None, M::TopBottom,
                                     M::TopBottom, M::LeftRight, M::LeftRight, M::LeftRight, M::LeftRight,
                                     M::None, M::LeftRight, M::None, M::TopBottom, M::LeftRight, M::None,
                                     M::LeftRight, M::None, M::None, M::LeftRight, M::TopBottom};
    int i = (int)icon;
    if (i < 0 || i >= (int)std::size(shapes)) i = (int)Icon::Info;
    std::string name = std::string("Art.Icon") + names[i];
    Texture* t = icon == Icon::Hand ? PaintHand(name) : PaintIcon(shapes[i], mirrors[i], name);
    s = Store().NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

// ---- Effects
Sprite* Glow() {
    static Sprite* s = [] {
        const int size = 128, half = size / 2;
        const float tail = std::exp(-4.f);
        Texture* t = Store().NewTexture(size, size, "Art.Glow");
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {  // one quadrant, mirrored into the other three
                float r = Len(P2{x + 0.5f - half, y + 0.5f - half}) / half;
                float a = r >= 1 ? 0.f : (std::exp(-4.f * r * r) - tail) / (1 - tail);
                Color32 c{255, 255, 255, Quantise(a)};
                t->SetPixel(x, y, c);
                t->SetPixel(size - 1 - x, y, c);
                t->SetPixel(x, size - 1 - y, c);
                t->SetPixel(size - 1 - x, size - 1 - y, c);
            }
        return Store().NewSprite(t, 100.f, {0.5f, 0.5f}, "Art.Glow");
    }();
    return s;
}

Sprite* Pixel() {
    static Sprite* s = [] {
        Texture* t = Store().NewTexture(4, 4, "Art.Pixel");
        for (auto& px : t->pixels) px = {255, 255, 255, 255};
        t->smooth = false;
        return Store().NewSprite(t, 100.f, {0.5f, 0.5f}, "Art.Pixel");
    }();
    return s;
}

Sprite* Gradient(Color top, Color bottom, int h) {
    h = Mathf::Clamp(h, 1, 4096);
    static std::map<std::tuple<uint32_t, uint32_t, int>, Sprite*> cache;
    Sprite*& s = Slot(cache, std::make_tuple(Pack(top), Pack(bottom), h));
    if (s) return s;
    std::string name = "Art.Gradient" + std::to_string(h) + "." + HexOf(Pack(top)) + "." + HexOf(Pack(bottom));
    Texture* t = Paint(4, h, name, [&](float, float y) { return Mix(top, bottom, h > 1 ? (y - 0.5f) / (h - 1) : 0.f); });
    s = Store().NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

const Assets& Cache() { return Store(); }

}  // namespace Art
