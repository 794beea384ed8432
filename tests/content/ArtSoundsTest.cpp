/*
 * Reads single texels of the sprites and the samples of the sound clips, and holds them to what
 * the screen and the speaker need: readable colours, clean edges, distinct icons, and clips
 * without clicks. Small helpers turn texels into alphas, distances and counts, and the tests
 * compare those with limits. Comparing pointers shows that asking twice gives the same cached
 * object, so the tests never free what they get. Order matters in two places: a panel's pixels are
 * checked for being empty before the first texel is read, and the random state is copied before
 * the first clip is fetched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "content/AppIcon.h"
#include "content/Art.h"
#include "content/Sounds.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

uint8_t AlphaAt(const Sprite* s, int x, int y) { return s->texture->GetPixel(x, y).a; }

// Straight-line distance over red, green and blue from 0 to 1, so black to white is about 1.73.
// Alpha is left out.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

int CoveredTexels(const Texture& t) {
    int n = 0;
    // Counts texels that are at least half opaque; the comparison adds 1 or 0.
    for (auto& p : t.pixels) n += p.a > 127;
    return n;
}

}  // namespace

TEST(ArtTest, PaletteColoursAreSaturatedAndFarApart) {
    const auto& pal = Art::BlockPalette();
    ASSERT_GE(pal.size(), 8u);
    for (size_t i = 0; i < pal.size(); ++i) {
        Color c = pal[i];
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        // The gap between the strongest and the weakest channel: (1, 0.5, 0.5) has 0.5 and passes,
        // (0.8, 0.5, 0.5) has 0.3 and fails.
        EXPECT_GT(hi - lo, 0.45f) << "colour " << i << " is too grey to read as a jewel";
        EXPECT_GT(hi, 0.7f) << "colour " << i << " is too dark for the navy board";
        EXPECT_EQ(c.a, 1.f);
        // Going up to i compares each pair once and never a colour with itself.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(Distance(c, pal[j]), 0.25f) << "colours " << j << " and " << i;
    }
}

// Every cell-sized sprite shares the block's shape: transparent margin and corners, opaque inside, one
// world unit across, pivot at the centre.
TEST(ArtTest, CellSpritesHaveAMarginTransparentCornersAndAnOpaqueFace) {
    std::vector<std::pair<std::string, Sprite*>> cells;
    for (int i = 0; i < (int)Art::BlockPalette().size(); ++i) cells.push_back({"Block" + std::to_string(i), Art::Block(i)});
    cells.push_back({"BlockWhite", Art::BlockWhite()});
    cells.push_back({"BoardPlace", Art::BoardPlace()});
    for (auto& [name, s] : cells) {
        SCOPED_TRACE(name);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->texture, nullptr);
        EXPECT_EQ(s->texture->width, 64);
        EXPECT_EQ(s->texture->height, 64);
        // 64 texels at 64 per unit make the sprite exactly one unit wide, so cells placed one unit
        // apart meet without gap or overlap.
        EXPECT_EQ(s->pixelsPerUnit, 64.f);
        EXPECT_FLOAT_EQ(s->worldSize().x, 1.f);
        EXPECT_EQ(s->pivot, (Vector2{0.5f, 0.5f}));
        // Takes the first and the last row and column in turn, so that corners and edge middles on
        // all four sides are read.
        for (int c : {0, 63}) {
            EXPECT_EQ(AlphaAt(s, c, 0), 0);
            EXPECT_EQ(AlphaAt(s, c, 63), 0);
            EXPECT_EQ(AlphaAt(s, 0, c), 0);
            EXPECT_EQ(AlphaAt(s, 32, c), 0) << "the 2 px margin is missing";
            EXPECT_EQ(AlphaAt(s, c, 32), 0) << "the 2 px margin is missing";
        }
        // Texel 3 lies just inside the 2 px margin. It must be clear at the corner but opaque in
        // the middle of a side, and together that shows a rounded shape.
        EXPECT_EQ(AlphaAt(s, 3, 3), 0) << "corners are not rounded";
        EXPECT_EQ(AlphaAt(s, 32, 32), 255);
        EXPECT_EQ(AlphaAt(s, 32, 3), 255) << "the face does not reach the margin";
        EXPECT_EQ(AlphaAt(s, 3, 32), 255) << "the face does not reach the margin";
    }
}

TEST(ArtTest, BlocksAreLitFromTheTopLeftAndKeepTheirColour) {
    const auto& pal = Art::BlockPalette();
    const int n = (int)pal.size();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const Texture& t = *Art::Block(i)->texture;
        Color face = t.GetPixel(32, 40).ToColor();
        // The allowed drift of 0.2 is less than the 0.25 that palette colours keep from each
        // other.
        EXPECT_LT(Distance(face, pal[i]), 0.2f) << "the face drifted from the palette colour";
        // Adds up the channels as a rough brightness. Row 0 is the top of the texture, so y = 5 is
        // in the upper rim and y = 58 in the lower one.
        auto light = [&](int x, int y) { Color c = t.GetPixel(x, y).ToColor(); return c.r + c.g + c.b; };
        EXPECT_GT(light(32, 5), light(32, 58)) << "top rim should be lighter than the bottom rim";
        EXPECT_GT(light(5, 32), light(58, 32)) << "left rim should be lighter than the right rim";
    }
    EXPECT_EQ(Art::Block(0), Art::Block(0)) << "blocks are cached";
    EXPECT_EQ(Art::Block(n), Art::Block(0)) << "the index wraps";
    // A plain remainder is not enough for this: in C++ -1 % n is -1, not n - 1.
    EXPECT_EQ(Art::Block(-1), Art::Block(n - 1)) << "the index wraps";
    EXPECT_NE(Art::Block(0), Art::Block(1));
}

TEST(ArtTest, IconsAreDistinctWhiteShapesOnAClearGround) {
    using I = Art::Icon;
    const I all[] = {I::Pause, I::Play, I::Home, I::Replay, I::SoundOn, I::SoundOff, I::Close, I::Star,
                     I::StarEmpty, I::Trophy, I::Hand, I::Crown, I::Check, I::Back, I::Info};
    // One flag per texel, with colour and soft edges dropped. Icons with the same shape fall
    // together in the set, which leaves it smaller than the list.
    std::set<std::vector<bool>> silhouettes;
    for (I icon : all) {
        SCOPED_TRACE((int)icon);
        Sprite* s = Art::GetIcon(icon);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s, Art::GetIcon(icon));
        const Texture& t = *s->texture;
        ASSERT_EQ(t.width, 128);
        ASSERT_EQ(t.height, 128);
        EXPECT_EQ(s->pixelsPerUnit, 100.f);
        int covered = CoveredTexels(t);
        // Of 16384 texels an icon must cover more than 819 and fewer than 11468.
        EXPECT_GT(covered, 128 * 128 / 20) << "icon is nearly empty";
        EXPECT_LT(covered, 128 * 128 * 7 / 10) << "icon fills its square";
        for (int x : {0, 127})
            for (int y : {0, 127}) EXPECT_EQ(t.GetPixel(x, y).a, 0);
        bool partial = false;  // anti-aliased edges have in-between alphas
        for (auto& p : t.pixels) partial |= p.a > 20 && p.a < 235;
        EXPECT_TRUE(partial);
        if (icon != I::Hand) {
            for (auto& p : t.pixels) {
                // A fully clear texel may have any colour, since it is never seen.
                if (p.a == 0) continue;
                // The sum of 765 is reached just when all three channels are 255. Stopping at the
                // first bad texel avoids thousands of lines of failures.
                ASSERT_EQ(p.r + p.g + p.b, 3 * 255) << "icons are white so they can be tinted";
            }
        }
        std::vector<bool> shape;
        for (auto& p : t.pixels) shape.push_back(p.a > 127);
        silhouettes.insert(shape);
    }
    EXPECT_EQ(silhouettes.size(), std::size(all)) << "two icons draw the same shape";
}

TEST(ArtTest, PanelsCirclesAndGradientsHaveTheAskedSizeColourAndCache) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
    Sprite* p = Art::Panel(300, 120, 24, red, blue);
    // Has to come before the first GetPixel, as that call does the painting. Width and height are
    // known without it.
    EXPECT_TRUE(p->texture->pixels.empty()) << "a panel is painted when first read, not when asked for";
    ASSERT_EQ(p->texture->width, 300);
    ASSERT_EQ(p->texture->height, 120);
    EXPECT_EQ(p->pixelsPerUnit, 100.f);
    EXPECT_EQ(p->texture->GetPixel(150, 0), Color32::From(red));
    EXPECT_EQ(p->texture->GetPixel(150, 119), Color32::From(blue));
    EXPECT_EQ(p->texture->GetPixel(0, 0).a, 0);
    EXPECT_EQ(p->texture->GetPixel(299, 119).a, 0);
    EXPECT_EQ(p->texture->GetPixel(0, 60).a, p->texture->GetPixel(150, 60).a) << "straight sides reach the edge";
    EXPECT_EQ(p, Art::Panel(300, 120, 24, red, blue));
    // Same size but another colour, then same colours but one texel higher: both have to be told
    // apart by the cache.
    EXPECT_NE(p, Art::Panel(300, 120, 24, red, red));
    EXPECT_NE(p, Art::Panel(300, 121, 24, red, blue));
    Sprite* odd = Art::Panel(0, -5, 99, red, red);  // nonsense sizes still give a usable sprite
    // A width of 0 and a height of -5 are both raised to 1, and the radius of 99, far larger than
    // the panel, does no harm.
    EXPECT_EQ(odd->texture->width, 1);
    EXPECT_EQ(odd->texture->height, 1);

    Sprite* c = Art::Circle(40, Color{0, 1, 0, 1});
    ASSERT_EQ(c->texture->width, 40);
    EXPECT_EQ(c->texture->GetPixel(0, 0).a, 0);
    EXPECT_EQ(c->texture->GetPixel(20, 20), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(c, Art::Circle(40, Color{0, 1, 0, 1}));

    Sprite* g = Art::Gradient(red, blue, 64);
    ASSERT_EQ(g->texture->width, 4);
    ASSERT_EQ(g->texture->height, 64);
    EXPECT_EQ(g->texture->GetPixel(2, 0), Color32::From(red));
    EXPECT_EQ(g->texture->GetPixel(2, 63), Color32::From(blue));

    const Texture& glow = *Art::Glow()->texture;
    EXPECT_GT(glow.GetPixel(64, 64).a, 250);
    EXPECT_EQ(glow.GetPixel(64, 0).a, 0);
    // Moving up from the centre at (64, 64), the point 32 texels away must be stronger than the
    // one 48 away, so the light fades outwards.
    EXPECT_GT(glow.GetPixel(64, 32).a, glow.GetPixel(64, 16).a);
    for (auto& px : Art::Pixel()->texture->pixels) EXPECT_EQ(px, (Color32{255, 255, 255, 255}));
    const Texture& board = *Art::BoardBackground()->texture;
    EXPECT_EQ(board.width, 256);
    EXPECT_EQ(board.GetPixel(0, 0).a, 0);
    EXPECT_EQ(board.GetPixel(128, 128).a, 255);
}

// Longest sensible length per sound, so a clip wired to the wrong maker shows.
// A launcher cuts the maskable icon to any shape that keeps the centred circle of 80 % of the side: the
// square is opaque to its corners, and everything but the background lies inside that circle.
TEST(ArtTest, TheMaskableIconFillsItsSquareAndKeepsTheBlocksInsideTheSafeCircle) {
    // A small and a large size, because rounding weighs far more at 48 texels than at 512.
    for (int size : {48, 512}) {
        SCOPED_TRACE(size);
        Texture icon = Art::MaskableIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1}, std::pair{size - 1, size - 1}})
            EXPECT_EQ(icon.GetPixel(x, y).a, 255) << x << "," << y;
        // Outside the circle each row is the background's one colour (a vertical gradient).
        const float c = size / 2.f, r = size * 0.4f;
        // Counts texels outside the circle that differ from their row's background. At size 512
        // the circle has its centre at 256 and a radius of 204.8.
        int strays = 0;
        for (int y = 0; y < size; ++y) {
            // Column 0 is outside the circle in every row, so it gives the pure background for
            // that height.
            const Color row = icon.GetPixel(0, y).ToColor();
            for (int x = 0; x < size; ++x)
                if (std::hypot(x + 0.5f - c, y + 0.5f - c) > r && Distance(icon.GetPixel(x, y).ToColor(), row) > 0.02f) ++strays;
        }
        EXPECT_EQ(strays, 0);
        // And the blocks are there: the icon is more than its background.
        EXPECT_GT(Distance(icon.GetPixel(size / 2 - size / 6, size / 2 - size / 6).ToColor(), icon.GetPixel(0, size / 2).ToColor()), 0.1f);
    }
}

TEST(SoundsTest, EverySoundIsAShortCleanClipThatLeavesTheSharedRandomAlone) {
    const std::vector<std::pair<std::string, float>> maxSeconds = {
        {"SoundBG", 8.01f},        {"SoundScore", 0.1f},  {"SoundClick", 0.1f},     {"SoundLose", 1.0f},
        {"SoundStop", 0.16f},      {"SoundCollect", 0.5f}, {"SoundPutFall", 0.3f},  {"SoundBoom", 0.7f},
        {"SoundBop", 0.15f},       {"SoundPopup", 0.15f}, {"SoundFinishVideo", 1.3f}, {"SellectPattem", 0.1f},
        {"StartGame", 0.6f},       {"SoundGood", 0.6f},
    };
    // A new sound makes the sizes differ until it gets a line with its longest length here.
    ASSERT_EQ(Sounds::Names().size(), maxSeconds.size());
    // A copy of the whole generator. Comparing it at the end shows even a single number drawn,
    // which would shift everything a seeded game deals afterwards.
    const std::mt19937 before = Random::Generator();
    for (auto& [name, longest] : maxSeconds) {
        SCOPED_TRACE(name);
        AudioClip* clip = Sounds::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip, Sounds::Get(name));
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100);
        // The first and last samples are read below, which needs a clip that is not empty.
        ASSERT_FALSE(clip->samples.empty());
        EXPECT_LE(clip->length(), longest);
        const auto& s = clip->samples;
        float peak = 0;
        for (float v : s) {
            // Must be checked for each sample, because std::max(peak, NaN) returns peak and would
            // hide the bad value.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.6f);
        if (name == "SoundBG") {
            EXPECT_GT(clip->length(), 7.f);
            // The loop starts at a zero crossing and its end runs on into its start without a jump.
            float step = 0;
            // The largest jump between neighbouring samples inside the clip is the measure for the
            // seam: going from the last sample back to the first may not jump further than that.
            for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LE(std::fabs(s.front() - s.back()), step);
        } else {
            // A clip that starts or stops away from zero makes an audible click.
            EXPECT_LT(std::fabs(s.front()), 1e-3f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
            double tail = 0;  // the last 2 ms are a faded tail, not a cut
            // 88 samples at 44100 per second are 2 ms.
            const size_t n = 88;
            for (size_t i = s.size() - n; i < s.size(); ++i) tail += s[i] * s[i];
            // The root mean square of the tail against 5 % of the peak: with a peak of 0.5 it has
            // to stay below 0.025.
            EXPECT_LT(std::sqrt(tail / n), 0.05 * peak);
        }
    }
    EXPECT_TRUE(Random::Generator() == before) << "making sounds moved the game's random sequence";
}

TEST(SoundsTest, AnUnknownNameGivesNullAndIsLoggedOnce) {
    Log::ClearRecent();
    EXPECT_EQ(Sounds::Get("SoundNoSuchThing"), nullptr);
    // The second request is what tests the "once": it must give null again without adding a log
    // line.
    EXPECT_EQ(Sounds::Get("SoundNoSuchThing"), nullptr);
    int lines = 0;
    for (auto& l : Log::Recent()) lines += l.find("SoundNoSuchThing") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Sounds::Get(""), nullptr);
}
