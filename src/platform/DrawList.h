#pragma once
// What the backend draws for one frame, in order. Coordinates are screen pixels with the origin at the
// top-left corner and y down (the backend's convention); the scene converts world and UI space.
#include <string>
#include <vector>

#include "platform/Math.h"

struct Texture;

struct DrawQuad {
    const Texture* texture = nullptr;  // null: a plain coloured quad
    Vector2 corner[4];                 // top-left, top-right, bottom-right, bottom-left of the image
    Vector2 uv[4];                     // texture coordinates of the corners (0..1, v down)
    Color color[4];                    // tint per corner (alpha included)
    bool operator==(const DrawQuad&) const = default;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawText {
    std::string text;  // UTF-8, '\n' breaks lines
    float pixelSize = 16;
    Color color;
    Rect box;          // screen rectangle the text is aligned in (top-left origin)
    TextAlign align = TextAlign::MiddleCenter;
    bool bold = false;
    float rotation = 0;  // degrees, about the box centre
    bool operator==(const DrawText&) const = default;
};

struct DrawItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    DrawQuad quad;
    DrawText text;
    int layer = 0;    // sorting order (world) or canvas order (UI); informative
    bool ui = false;  // drawn by the UI (after the world); grey-out leaves it alone
    // Draws the same thing (the part of another kind is left out: items are reused in place).
    bool SameAs(const DrawItem& o) const {
        return kind == o.kind && layer == o.layer && ui == o.ui && (kind == Kind::Quad ? quad == o.quad : text == o.text);
    }
};

struct DrawList {
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    float grayscale = 0;  // 0..1 global grey-out factor applied to world items (the "GRAYSCALE_ON" keyword)
    int width = 0, height = 0;
    std::vector<DrawItem> items;
    void Clear() { items.clear(); }
};
