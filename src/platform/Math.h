/*
 * Provides the values that positions, colours, rectangles and 2D transforms are computed with, and
 * the interpolation and rounding helpers that work on them. Operators return new values and leave
 * their operands alone, apart from Vector3's +=. Points go through Affine2::Apply, and transforms
 * are chained with its product. Where == is offered it compares fields exactly, so two results of
 * float arithmetic that should agree may still differ.
 */
#pragma once
// Small value types of the engine: vectors, colours, rectangles, 2D affine matrices, Mathf helpers.
#include <algorithm>
#include <cmath>
#include <cstdint>

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed where a Vector3 is expected and gets z =
    // 0. The way back loses z and therefore has to be written out, by a cast or xy().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    bool operator==(const Vector3&) const = default;
    explicit operator Vector2() const { return {x, y}; }
    Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
    Color WithAlpha(float na) const { return {r, g, b, na}; }
    // 0xRRGGBB or 0xRRGGBBAA (when hasAlpha)
    static constexpr Color Hex(uint32_t rgb, float a = 1) {
        // Only the low 24 bits of rgb are read and the alpha comes from a. Hex(0xFF8000) gives r =
        // 1, g = 128/255 (about 0.502), b = 0, a = 1.
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// One texel in memory order r, g, b, a.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
    static Color32 From(Color c) {
        // Clamping first keeps values outside 0 to 1 from wrapping in the byte. lround takes
        // halves away from zero: 0.5 becomes 127.5 and then 128.
        auto q = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.f, 1.f) * 255.f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: minimum corner
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Order matters: (m * o).Apply(p) equals m.Apply(o.Apply(p)). Scaling by 2 after moving by (3,
    // 0) gives a = 2 and tx = 6, so x = 1 lands on 8.
    Affine2 operator*(const Affine2& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane has no inverse; the result is then the identity, which the
        // caller cannot tell from a real one.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The new translation is the old one taken through the inverted linear part and negated.
        // For a = 2, tx = 6 that gives 0.5 and -3, which takes 8 back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Scales first, then rotates counter-clockwise (with y up), then moves. At 90 degrees with
    // scale (2, 1), the point (1, 0) lands about at t + (0, 2).
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s) {
        if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
        float r = degrees * 3.14159265358979f / 180.f, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Stays between the ends: Lerp(10, 20, 1.5) is 20, while LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Round to nearest, an exact half to the even neighbour.
inline int RoundToInt(float v) { return (int)std::nearbyint(v); }
// Rounds towards minus infinity, unlike a plain cast: -0.5 gives -1, not 0. The result must fit an
// int.
inline int FloorToInt(float v) { return (int)std::floor(v); }
inline int CeilToInt(float v) { return (int)std::ceil(v); }
inline float Abs(float v) { return std::fabs(v); }
inline float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
// Expects maxDelta of at least 0 and does not overshoot: from 0 towards 10 by 3 gives 3, from 8 it
// gives 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
}
// Runs from 0 up to len and back, with period 2 * len; len must be above 0. For len = 3, t = 5
// gives 3 - |5 - 3| = 1.
inline float PingPong(float t, float len) {
    float m = std::fmod(t, 2 * len);
    // fmod keeps the sign of t, so a negative rest is moved up one period: t = -1 with len 3
    // becomes 5.
    if (m < 0) m += 2 * len;
    return len - std::fabs(m - len);
}
}  // namespace Mathf
