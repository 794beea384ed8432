#pragma once
// The lines of a text run, for backends that render text a line at a time and keep each line as a
// texture: the render size, the split at '\n', the key a rendered line is kept under, and where each
// line stands in the run's box.
#include <string>
#include <vector>

#include "platform/DrawList.h"

namespace TextLines {
// Runs larger than this are drawn scaled up from it: a huge glyph texture per frame of a scale tween
// would cost more than the blur is worth.
constexpr int kMaxRenderSize = 256;

struct RenderSize {
    int size;     // whole pixels the lines are rendered at
    float scale;  // drawn size / rendered size; 1 except beyond kMaxRenderSize
};
RenderSize RenderSizeOf(float pixelSize);

// The text between line breaks, in order: "" gives one empty line, a trailing '\n' an empty last one.
std::vector<std::string> Split(const std::string& text);

// The key of one line rendered at a size and weight.
std::string Key(const std::string& line, int size, bool bold);

// The screen rectangle of each line, given the drawn size of each: stacked down from the top and
// aligned in t.box by t.align (the rotation is the caller's).
std::vector<Rect> Place(const DrawText& t, const std::vector<Vector2>& sizes);
}  // namespace TextLines
