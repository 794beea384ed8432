// How a text run becomes lines in the backends that draw text a line at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextLines.h"

TEST(TextLines, SplitKeepsEveryLineIncludingEmptyOnes) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V lines;
    } cases[] = {
        {"", {""}},           {"one", {"one"}},          {"a\nb", {"a", "b"}},
        {"a\n", {"a", ""}},   {"\n\nc", {"", "", "c"}},  {"a\n\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLines::Split(c.text), c.lines) << '"' << c.text << '"';
}

// Two lines, 40 and 20 wide, 10 high each, in a 100 x 50 box at (10, 20).
TEST(TextLines, LinesStackDownAndAlignInTheBox) {
    struct Case {
        TextAlign align;
        float x0, x1, y0;
    } cases[] = {
        {TextAlign::UpperLeft, 10, 10, 20},     {TextAlign::UpperCenter, 40, 50, 20},
        {TextAlign::MiddleRight, 70, 90, 35},   {TextAlign::MiddleCenter, 40, 50, 35},
        {TextAlign::LowerLeft, 10, 10, 50},     {TextAlign::LowerRight, 70, 90, 50},
    };
    for (const Case& c : cases) {
        DrawText t;
        t.box = {10, 20, 100, 50};
        t.align = c.align;
        std::vector<Rect> at = TextLines::Place(t, {{40, 10}, {20, 10}});
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at[0], (Rect{c.x0, c.y0, 40, 10})) << (int)c.align;
        EXPECT_EQ(at[1], (Rect{c.x1, c.y0 + 10, 20, 10})) << (int)c.align;
    }
}

TEST(TextLines, RunsBeyondTheLargestRenderSizeAreScaledUp) {
    EXPECT_EQ(TextLines::RenderSizeOf(15.6f).size, 16);
    EXPECT_FLOAT_EQ(TextLines::RenderSizeOf(15.6f).scale, 15.6f / 16);
    EXPECT_EQ(TextLines::RenderSizeOf(0.2f).size, 1);
    EXPECT_EQ(TextLines::RenderSizeOf(512).size, TextLines::kMaxRenderSize);
    EXPECT_FLOAT_EQ(TextLines::RenderSizeOf(512).scale, 2);
    // Lines of another size or weight are other textures.
    EXPECT_NE(TextLines::Key("a", 16, false), TextLines::Key("a", 16, true));
    EXPECT_NE(TextLines::Key("a", 16, false), TextLines::Key("a", 17, false));
}
