// Rounded corners on a picture from outside: what lies outside the corner circles turns transparent,
// the sides and middle stay as they were, the edge is anti-aliased, and a second rounding is a no-op.
#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "presentation/RoundedPicture.h"

namespace {
struct Picture {
    Texture texture;
    Sprite sprite;
    Picture(int w, int h, Rect rect) : texture(w, h, Color32{200, 100, 50, 255}) {
        texture.name = "picture";
        sprite.texture = &texture;
        sprite.rect = rect;
    }
    uint8_t Alpha(int x, int y) const { return texture.GetPixel(x, y).a; }
};
}  // namespace

TEST(RoundedPicture, CornersGoTransparentAndTheRestStaysAsItWas) {
    struct Case {
        int x, y;
        int alpha;  // -1: strictly between 0 and 255 (the anti-aliased edge)
    } cases[] = {
        {0, 0, 0}, {99, 0, 0}, {0, 99, 0}, {99, 99, 0},  // the four corners
        {3, 3, 0},                                      // well outside the corner circle (radius 16)
        {50, 0, 255}, {0, 50, 255}, {99, 50, 255},       // sides
        {50, 50, 255},                                  // middle
        {16, 16, 255},                                  // the corner circle's centre
        {4, 4, -1},                                     // on the arc itself
    };
    Picture p(100, 100, {0, 0, 100, 100});
    RoundPictureCorners(&p.sprite);
    for (const Case& c : cases) {
        if (c.alpha < 0) {
            EXPECT_GT(p.Alpha(c.x, c.y), 0) << c.x << "," << c.y;
            EXPECT_LT(p.Alpha(c.x, c.y), 255) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(p.Alpha(c.x, c.y), c.alpha) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(p.texture.GetPixel(50, 50), (Color32{200, 100, 50, 255})) << "colours are left alone";

    // Rounded again (the same picture shown in a second place): nothing changes.
    const std::vector<Color32> once = p.texture.pixels;
    const uint32_t version = p.texture.version;
    RoundPictureCorners(&p.sprite);
    EXPECT_EQ(p.texture.pixels, once);
    EXPECT_EQ(p.texture.version, version);
}

TEST(RoundedPicture, AWidePictureInPartOfItsTextureIsRoundedWithinItsRectangle) {
    // A 60 x 30 sprite at (20, 10) of a 100 x 50 texture: radius 0.16 x 30.
    Picture p(100, 50, {20, 10, 60, 30});
    RoundPictureCorners(&p.sprite);
    EXPECT_EQ(p.Alpha(20, 10), 0);
    EXPECT_EQ(p.Alpha(79, 39), 0);
    EXPECT_EQ(p.Alpha(50, 10), 255);
    EXPECT_EQ(p.Alpha(0, 0), 255) << "outside the sprite's rectangle";
    EXPECT_EQ(p.Alpha(19, 10), 255) << "outside the sprite's rectangle";
    EXPECT_EQ(p.Alpha(80, 39), 255) << "outside the sprite's rectangle";
}
