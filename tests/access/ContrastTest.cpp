// Contrast of the drag shadow and the clear preview against an empty board place, for every block colour,
// in normal vision and under simulated protanopia, deuteranopia and tritanopia, with block marks off and
// on; and the marks themselves: one per colour, no two alike.
//   The deficiencies are simulated with the matrices of Machado, Oliveira and Fernandes (2009) at severity
//   1.0, applied to linear RGB. Contrast is the WCAG ratio (L1 + 0.05) / (L2 + 0.05) of relative
//   luminances; 3:1 is the WCAG floor for graphical objects.
//   A cell's colour is the median luminance over the middle of its face, composited over the place as the
//   renderer blends (straight alpha in sRGB), so the bevel, the gloss and a mark do not decide it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/Backdrop.h"
#include "presentation/ColourTheme.h"
#include "platform/Graphics.h"

namespace {
using Matrix = std::array<float, 9>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia", {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f}},
    {"deuteranopia", {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f}},
    {"tritanopia", {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f}},
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(Color c, const Matrix& m) {
    const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    auto clamp = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const float R = clamp(m[0] * r + m[1] * g + m[2] * b), G = clamp(m[3] * r + m[4] * g + m[5] * b),
                B = clamp(m[6] * r + m[7] * g + m[8] * b);
    return 0.2126f * R + 0.7152f * G + 0.0722f * B;
}

Color Over(Color src, Color dst) {
    auto ch = [&](float s, float d) { return s * src.a + d * (1 - src.a); };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 1};
}

// Median luminance of the middle 32 x 32 texels of a cell (top over the place; top null: the place alone).
float FaceLuminance(const Sprite* top, const Matrix& m) {
    const Texture& place = *Art::BoardPlace()->texture;
    std::vector<float> l;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) {
            Color c = place.GetPixel(x, y).ToColor();
            if (top) c = Over(top->texture->GetPixel(x, y).ToColor(), c);
            l.push_back(Luminance(c, m));
        }
    std::nth_element(l.begin(), l.begin() + l.size() / 2, l.end());
    return l[l.size() / 2];
}

float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct MarksOff {
    ~MarksOff() { Art::SetBlockMarks(false); }
};
}  // namespace

TEST(Contrast, ShadowAndPreviewStandOutFromAnEmptyPlaceForEveryColourAndVision) {
    MarksOff restore;
    const int n = (int)Art::BlockPalette().size();
    for (bool marks : {false, true}) {
        Art::SetBlockMarks(marks);
        std::printf("marks %s\n%-13s", marks ? "on" : "off", "colour");
        for (const Vision& v : kVisions) std::printf(" %13s", v.name);
        std::printf("   (shadow / preview against an empty place)\n");
        for (int i = 0; i < n; ++i) {
            std::printf("%-13d", i);
            for (const Vision& v : kVisions) {
                SCOPED_TRACE(std::string(v.name) + " colour " + std::to_string(i) + (marks ? " marked" : ""));
                const float empty = FaceLuminance(nullptr, v.m);
                const float shadow = Ratio(FaceLuminance(Art::BlockShadow(i), v.m), empty);
                const float preview = Ratio(FaceLuminance(Art::BlockPreview(i), v.m), empty);
                std::printf("   %4.1f / %4.1f", shadow, preview);
                EXPECT_GE(shadow, 3.f);
                EXPECT_GE(preview, 3.f);
            }
            std::printf("\n");
        }
    }
}

// What a mark adds to a block: the texels that change when the marks are switched on.
std::vector<bool> MarkMask(int colour) {
    Art::SetBlockMarks(false);
    const Texture& t = *Art::PlayBlock(colour)->texture;
    std::vector<Color32> plain = t.pixels;
    Art::SetBlockMarks(true);
    std::vector<bool> mask(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const Color32 a = plain[i], b = t.pixels[i];
        mask[i] = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90;
    }
    return mask;
}

TEST(Contrast, EveryColourHasItsOwnMarkAndNoneWithoutTheSwitch) {
    MarksOff restore;
    const int n = (int)Art::BlockPalette().size();
    std::vector<std::vector<bool>> masks;
    for (int i = 0; i < n; ++i) {
        masks.push_back(MarkMask(i));
        const size_t area = (size_t)std::count(masks.back().begin(), masks.back().end(), true);
        EXPECT_GT(area, 60u) << "colour " << i << " shows a mark large enough to see";
        EXPECT_LT(area, 900u) << "colour " << i << " keeps most of its face";
    }
    // Overlap over union: two marks that share most of their texels could be told apart by hue alone.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            size_t both = 0, any = 0;
            for (size_t k = 0; k < masks[i].size(); ++k) {
                both += masks[i][k] && masks[j][k];
                any += masks[i][k] || masks[j][k];
            }
            EXPECT_LT((float)both / (float)any, 0.6f) << "marks of colours " << i << " and " << j;
        }
    // Off again: the blocks are the plain ones, texel for texel; decorative blocks never change.
    Art::SetBlockMarks(false);
    for (int i = 0; i < n; ++i) EXPECT_EQ(Art::PlayBlock(i)->texture->pixels, Art::Block(i)->texture->pixels) << i;
    Art::SetBlockMarks(true);
    for (int i = 0; i < n; ++i) EXPECT_NE(Art::PlayBlock(i)->texture->pixels, Art::Block(i)->texture->pixels) << i;
    Art::SetBlockMarks(false);
}

// Every colour theme paints the empty places its own colour: the shadow and the preview still stand out
// from them, at the floor of 3:1, and at 4.5:1 in the high-contrast theme, for every colour, vision and
// with marks on and off.
TEST(Contrast, EveryColourThemeKeepsShadowAndPreviewApartFromAnEmptyPlace) {
    MarksOff restore;
    RegisterColorThemes();
    ASSERT_GE(ColourTheme::Count(), 3);
    const int n = (int)Art::BlockPalette().size();
    for (int theme = 0; theme < ColourTheme::Count(); ++theme) {
        const UnitListColor& t = ColourTheme::Get(theme);
        Art::SetPlaceColour(t.place);
        const float floor = std::string(t.name) == "high-contrast" ? 4.5f : 3.f;
        float lowest = 100;
        for (bool marks : {false, true}) {
            Art::SetBlockMarks(marks);
            for (int i = 0; i < n; ++i)
                for (const Vision& v : kVisions) {
                    const float empty = FaceLuminance(nullptr, v.m);
                    const float shadow = Ratio(FaceLuminance(Art::BlockShadow(i), v.m), empty);
                    const float preview = Ratio(FaceLuminance(Art::BlockPreview(i), v.m), empty);
                    lowest = std::min({lowest, shadow, preview});
                    EXPECT_GE(std::min(shadow, preview), floor) << t.name << " colour " << i << " " << v.name
                                                                << (marks ? " marked" : "");
                }
        }
        std::printf("theme %-14s lowest contrast %.2f (floor %.1f)\n", t.name, lowest, floor);
    }
    Art::SetPlaceColour(Art::Theme::Place);
}
