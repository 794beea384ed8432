#include "content/Art.h"

// Sections: shape distances | painting | palette and blocks | board | panels and discs | icons | effects
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace Art {
namespace {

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
float Arc(P2 p, float R, float w, float a0, float a1) {
    float ang = std::atan2(p.y, p.x);
    while (ang < a0) ang += 2 * Mathf::PI;
    while (ang >= a0 + 2 * Mathf::PI) ang -= 2 * Mathf::PI;
    if (ang <= a1) return std::fabs(Len(p) - R) - w;
    P2 e0{R * std::cos(a0), R * std::sin(a0)}, e1{R * std::cos(a1), R * std::sin(a1)};
    return std::min(Len(p - e0), Len(p - e1)) - w;
}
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
    Texture* t = Assets::NewTexture(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->pixels[(size_t)y * w + x] = To32(shade(x + 0.5f, y + 0.5f));
    return t;
}

// Paints a shape given by its distance in pixels (dist(x, y), a true distance or a lower bound of it) in the
// colour rowColour(y) of its row. Tiles of 8 x 8 whose centre lies far from the edge are filled whole, so
// only texels near the edge pay for the distance.
template <class D, class C>
Texture* PaintShape(int w, int h, const std::string& name, D dist, C rowColour) {
    Texture* t = Assets::NewTexture(w, h, name);
    constexpr int kTile = 8;
    const float reach = kTile * 0.7072f + 0.5f;  // half the tile diagonal plus the anti-aliasing ramp
    std::vector<Color32> rows((size_t)h), clearRows((size_t)h);
    for (int y = 0; y < h; ++y) {
        Color c = rowColour(y + 0.5f);
        rows[y] = To32(c);
        clearRows[y] = To32(Color{c.r, c.g, c.b, 0});
    }
    for (int ty = 0; ty < h; ty += kTile)
        for (int tx = 0; tx < w; tx += kTile) {
            int x1 = std::min(tx + kTile, w), y1 = std::min(ty + kTile, h);
            float d = dist(tx + kTile * 0.5f, ty + kTile * 0.5f);
            if (d > reach || d < -reach) {
                for (int y = ty; y < y1; ++y)
                    std::fill(t->pixels.begin() + (size_t)y * w + tx, t->pixels.begin() + (size_t)y * w + x1, d > 0 ? clearRows[y] : rows[y]);
                continue;
            }
            for (int y = ty; y < y1; ++y)
                for (int x = tx; x < x1; ++x) {
                    Color32 c = rows[y];
                    c.a = (uint8_t)(c.a * Cover(dist(x + 0.5f, y + 0.5f)) + 0.5f);
                    t->pixels[(size_t)y * w + x] = c;
                }
        }
    return t;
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

// One block texel. The rim takes its light from the outward normal of the nearest edge (light from the top,
// a little from the left); the face carries a soft vertical gradient and a gloss band on its upper half.
Color BlockTexel(Color base, float x, float y) {
    const float half = kCell * 0.5f - kMargin;
    P2 p{x - kCell * 0.5f, y - kCell * 0.5f};
    float d = RoundBox(p, {half, half}, kRadius);
    float alpha = Cover(d);
    float inside = -d;

    // Outward normal of the nearest edge; the mitre between two sides is blurred over a pixel.
    float core = half - kRadius;
    float qx = std::fabs(p.x) - core, qy = std::fabs(p.y) - core;
    float sx = p.x < 0 ? -1.f : 1.f, sy = p.y < 0 ? -1.f : 1.f;
    P2 n;
    if (qx > 0 && qy > 0) {
        float l = std::sqrt(qx * qx + qy * qy);
        n = {sx * qx / l, sy * qy / l};
    } else {
        float w = SmoothStep(-0.8f, 0.8f, qx - qy);
        n = {sx * w, sy * (1 - w)};
        float l = Len(n);
        n = n * (1 / l);
    }
    const P2 light{-0.45f, -0.89f};  // toward the top-left, y down
    float lit = Dot(n, light);

    // Face: lighter at the top, deeper at the bottom.
    float v = (y - kMargin) / (kCell - 2 * kMargin);
    Color face = Mix(Lighten(base, 0.12f), Scale(base, 0.84f), v);
    // Gloss: a rounded band over the upper half of the face, strongest at its top, with a crisp lower edge.
    const float faceHalf = half - kBevel;
    float band = RoundBox(p - P2{0, -faceHalf * 0.5f - 1.f}, {faceHalf - 2.f, faceHalf * 0.5f - 1.f}, 5.f);
    float gloss = Cover(band) * Mathf::Lerp(0.2f, 0.07f, (y - (kCell * 0.5f - faceHalf)) / faceHalf);
    face = Lighten(face, gloss);

    Color rim = lit > 0 ? Lighten(base, 0.55f * lit) : Scale(base, 1 + 0.42f * lit);
    float rimMask = 1 - SmoothStep(kBevel - 0.7f, kBevel + 0.7f, inside);
    Color c = Mix(face, rim, rimMask);
    // A darker hairline at the very edge gives the block a crisp outline on any background.
    float edge = 1 - SmoothStep(0.3f, 1.6f, inside);
    c = Mix(c, Scale(base, 0.55f), edge * 0.55f);
    // A small glint on the top-left corner of the face.
    float glint = 1 - SmoothStep(0.6f, 2.4f, Capsule(P2{x, y}, {13.5f, 15.5f}, {15.5f, 13.5f}, 0.9f) + 0.9f);
    c = Lighten(c, glint * 0.75f);
    c.a = alpha * base.a;
    return c;
}

Sprite* MakeBlock(Color base, const std::string& name) {
    Texture* t = Paint(kCell, kCell, name, [&](float x, float y) { return BlockTexel(base, x, y); });
    return Assets::NewSprite(t, (float)kCell, {0.5f, 0.5f}, name);
}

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
    const float R = 0.56f, w = 0.11f;
    const float gapCentre = 2.36f, gapHalf = 0.62f;  // gap at the upper left
    float a0 = gapCentre + gapHalf, a1 = gapCentre - gapHalf + 2 * Mathf::PI;
    float d = Arc(p, R, w, a0, a1);
    // The arrow head sits on the clockwise end of the arc (its start, a0) and points along the clockwise tangent.
    P2 e{R * std::cos(a0), R * std::sin(a0)};
    P2 radial{std::cos(a0), std::sin(a0)}, tangent{std::sin(a0), -std::cos(a0)};
    P2 head[3] = {e + tangent * 0.34f, e + radial * 0.3f - tangent * 0.06f, e - radial * 0.3f - tangent * 0.06f};
    return Union(d, Polygon(p, head, 3) - 0.04f);
}
float Speaker(P2 p) {
    static const P2 cone[4] = {{-0.42f, 0.2f}, {0.02f, 0.56f}, {0.02f, -0.56f}, {-0.42f, -0.2f}};
    float d = RoundBox(p - P2{-0.52f, 0}, {0.18f, 0.22f}, 0.06f);
    return Union(d, Polygon(p, cone, 4) - 0.05f);
}
float SoundOnShape(P2 p) {
    float d = Speaker(p - P2{-0.08f, 0});
    P2 q = p - P2{0.0f, 0};
    d = Union(d, Arc(q, 0.36f, 0.075f, -0.8f, 0.8f));
    return Union(d, Arc(q, 0.64f, 0.075f, -0.85f, 0.85f));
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
    float handles = Union(Arc(p - P2{-0.44f, 0.4f}, 0.2f, 0.07f, 1.57f, 4.9f), Arc(p - P2{0.44f, 0.4f}, 0.2f, 0.07f, -1.76f, 1.57f));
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

// Paints a plain white icon from its shape.
Texture* PaintIcon(IconShape shape, const std::string& name) {
    const int size = 128;
    const float unitsPerPixel = 2.f / size;
    return PaintShape(
        size, size, name,
        [&](float x, float y) { return shape(P2{(x - size * 0.5f) * unitsPerPixel, (size * 0.5f - y) * unitsPerPixel}) / unitsPerPixel; },
        [](float) { return Color{1, 1, 1, 1}; });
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
    auto reach = [&](P2 p) {
        float d = HandPart(p, 0);
        for (int i = 1; i < kHandParts; ++i) d = Union(d, HandPart(p, i));
        return d / upp - outline;
    };
    return Paint(size, size, name, [&](float x, float y) {
        P2 p = pos(x, y);
        if (reach(p) > 1) return Color{1, 1, 1, 0};
        Color c{1, 1, 1, 0};
        for (int i = 0; i < kHandParts; ++i) {
            float d = HandPart(p, i) / upp;
            float a = Cover(d - outline);
            if (a <= 0) continue;
            Color layer = Mix(ink, Color{1, 1, 1, 1}, Cover(d));
            layer.a = a;
            c = Over(layer, c);
        }
        return c.a > 0 ? c : Color{1, 1, 1, 0};
    });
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

Sprite* BlockWhite() {
    static Sprite* s = MakeBlock(Color{0.86f, 0.86f, 0.86f, 1}, "Art.BlockWhite");
    return s;
}

// ---- Board
Sprite* BoardPlace() {
    static Sprite* s = [] {
        const Color base = Theme::Place;
        Texture* t = Paint(kCell, kCell, "Art.BoardPlace", [&](float x, float y) {
            const float half = kCell * 0.5f - kMargin;
            P2 p{x - kCell * 0.5f, y - kCell * 0.5f};
            float d = RoundBox(p, {half, half}, kRadius);
            // Recessed: an inner shadow cast from the top edge, and a lip of light along the bottom edge.
            float v = (y - kMargin) / (kCell - 2 * kMargin);
            Color c = Mix(Scale(base, 0.86f), Lighten(base, 0.03f), v);
            float shadow = SmoothStep(-2.5f, 1.5f, RoundBox(p - P2{0, 4.f}, {half, half}, kRadius));
            float lip = SmoothStep(-0.5f, 1.2f, RoundBox(p - P2{0, -1.5f}, {half, half}, kRadius));
            c = Mix(c, Scale(base, 0.6f), shadow * 0.75f);
            c = Mix(c, Lighten(base, 0.12f), lip * 0.7f);
            c.a = Cover(d);
            return c;
        });
        return Assets::NewSprite(t, (float)kCell, {0.5f, 0.5f}, "Art.BoardPlace");
    }();
    return s;
}

Sprite* BoardBackground() {
    static Sprite* s = [] {
        const int size = 256;
        Texture* t = PaintShape(
            size, size, "Art.BoardBackground",
            [&](float x, float y) { return RoundBox(P2{x - size * 0.5f, y - size * 0.5f}, {size * 0.5f, size * 0.5f}, 28.f); },
            [&](float y) {
                float g = Mathf::Lerp(1.f, 0.9f, y / size);
                return Color{g, g, g, 1};
            });
        return Assets::NewSprite(t, 64.f, {0.5f, 0.5f}, "Art.BoardBackground");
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
    std::string name = "Art.Panel" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(radius);
    Texture* t = PaintShape(
        w, h, name, [&](float x, float y) { return RoundBox(P2{x - w * 0.5f, y - h * 0.5f}, {w * 0.5f, h * 0.5f}, (float)radius); },
        [&](float y) { return Mix(top, bottom, h > 1 ? (y - 0.5f) / (h - 1) : 0.f); });
    s = Assets::NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

Sprite* Circle(int diameter, Color c) {
    diameter = Mathf::Clamp(diameter, 1, 2048);
    static std::map<std::pair<int, uint32_t>, Sprite*> cache;
    Sprite*& s = Slot(cache, std::make_pair(diameter, Pack(c)));
    if (s) return s;
    std::string name = "Art.Circle" + std::to_string(diameter);
    float r = diameter * 0.5f;
    Texture* t = PaintShape(
        diameter, diameter, name, [&](float x, float y) { return Len(P2{x - r, y - r}) - r; }, [&](float) { return c; });
    s = Assets::NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

// ---- Icons
Sprite* GetIcon(Icon icon) {
    static std::map<Icon, Sprite*> cache;
    Sprite*& s = cache[icon];
    if (s) return s;
    static const char* names[] = {"Pause", "Play", "Home", "Replay", "SoundOn", "SoundOff", "Close", "Star",
                                  "StarEmpty", "Trophy", "Hand", "Crown", "Check", "Back", "Info"};
    static const IconShape shapes[] = {PauseShape, PlayShape, HomeShape, ReplayShape, SoundOnShape,
                                       SoundOffShape, CloseShape, StarShape, StarEmptyShape, TrophyShape,
                                       nullptr, CrownShape, CheckShape, BackShape, InfoShape};
    int i = (int)icon;
    if (i < 0 || i >= (int)std::size(shapes)) i = (int)Icon::Info;
    std::string name = std::string("Art.Icon") + names[i];
    Texture* t = icon == Icon::Hand ? PaintHand(name) : PaintIcon(shapes[i], name);
    s = Assets::NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

// ---- Effects
Sprite* Glow() {
    static Sprite* s = [] {
        const int size = 128;
        const float tail = std::exp(-4.f);
        Texture* t = Paint(size, size, "Art.Glow", [&](float x, float y) {
            float r = Len(P2{x - size * 0.5f, y - size * 0.5f}) / (size * 0.5f);
            float a = r >= 1 ? 0.f : (std::exp(-4.f * r * r) - tail) / (1 - tail);
            return Color{1, 1, 1, a};
        });
        return Assets::NewSprite(t, 100.f, {0.5f, 0.5f}, "Art.Glow");
    }();
    return s;
}

Sprite* Pixel() {
    static Sprite* s = [] {
        Texture* t = Assets::NewTexture(4, 4, "Art.Pixel");
        for (auto& px : t->pixels) px = {255, 255, 255, 255};
        t->smooth = false;
        return Assets::NewSprite(t, 100.f, {0.5f, 0.5f}, "Art.Pixel");
    }();
    return s;
}

Sprite* Gradient(Color top, Color bottom, int h) {
    h = Mathf::Clamp(h, 1, 4096);
    static std::map<std::tuple<uint32_t, uint32_t, int>, Sprite*> cache;
    Sprite*& s = Slot(cache, std::make_tuple(Pack(top), Pack(bottom), h));
    if (s) return s;
    std::string name = "Art.Gradient" + std::to_string(h);
    Texture* t = Paint(4, h, name, [&](float, float y) { return Mix(top, bottom, h > 1 ? (y - 0.5f) / (h - 1) : 0.f); });
    s = Assets::NewSprite(t, 100.f, {0.5f, 0.5f}, name);
    return s;
}

}  // namespace Art
