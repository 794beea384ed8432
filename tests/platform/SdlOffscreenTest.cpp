// The SDL backend drawing for real, offscreen: known quads and text land on the pixels they should.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/UI.h"
#include "platform/sdl/SdlBackend.h"

namespace {
// The tests fill a DrawList by hand, or take one from a built scene, let a real SdlBackend present
// it at 64 x 64 and check single pixels of the frame read back. Quad makes the items, Draw
// presents the list and stores the frame in the fixture, and At and Near examine the result. The
// list is kept between draws, so a second Draw shows the same items unless the test changes them.
// Items hold their textures by pointer, so these must be alive at every Draw.
constexpr int kSize = 64;

// Corners in draw-list order (top-left, top-right, bottom-right, bottom-left), y down.
DrawItem Quad(float x0, float y0, float x1, float y1, Color c, const Texture* tex = nullptr, int layer = 0) {
    DrawItem it;
    it.layer = layer;
    it.quad.texture = tex;
    it.quad.corner[0] = {x0, y0};
    it.quad.corner[1] = {x1, y0};
    it.quad.corner[2] = {x1, y1};
    it.quad.corner[3] = {x0, y1};
    it.quad.uv[0] = {0, 0};
    it.quad.uv[1] = {1, 0};
    it.quad.uv[2] = {1, 1};
    it.quad.uv[3] = {0, 1};
    for (auto& col : it.quad.color) col = c;
    return it;
}

// GoogleTest makes a new fixture for each test, so uploaded textures and list entries do not carry
// over from one to the next. A failed assertion in SetUp skips the test body.
struct SdlOffscreen : ::testing::Test {
    SdlBackend backend{SdlBackend::Config{kSize, kSize, true, false, "test"}};
    DrawList list;
    Texture frame;
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(backend.ok()) << "offscreen SDL backend could not start";
        list.clearColor = Color::black();
        list.width = list.height = kSize;
    }
    void Draw() {
        backend.Present(list);
        ASSERT_TRUE(backend.ReadLastFrame(frame));
        ASSERT_EQ(frame.width, kSize);
        ASSERT_EQ(frame.height, kSize);
    }
    Color32 At(int x, int y) const { return frame.GetPixel(x, y); }
};

::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 3) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
        return ::testing::AssertionSuccess();
    // The unary plus turns the byte channels into ints, which print as numbers instead of
    // characters. Alpha is not compared.
    return ::testing::AssertionFailure() << "got (" << +got.r << "," << +got.g << "," << +got.b << ") want ("
                                         << +want.r << "," << +want.g << "," << +want.b << ")";
}
const Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
}  // namespace

TEST_F(SdlOffscreen, PlainTexturedRotatedAndTranslucentQuadsLandOnTheirPixels) {
    EXPECT_EQ(backend.width(), kSize);
    EXPECT_EQ(backend.height(), kSize);
    // 2 x 2 texture, row 0 on top: red green / blue white; nearest filtering keeps the texels sharp.
    Texture tex(2, 2);
    tex.smooth = false;
    // No Apply is needed here: the first draw of a texture uploads its pixels as they are.
    tex.SetPixel(0, 0, Color32::From({1, 0, 0, 1}));
    tex.SetPixel(1, 0, Color32::From({0, 1, 0, 1}));
    tex.SetPixel(0, 1, Color32::From({0, 0, 1, 1}));
    tex.SetPixel(1, 1, Color32::From({1, 1, 1, 1}));
    list.items.push_back(Quad(4, 4, 20, 20, {1, 0, 0, 1}));                // plain red
    list.items.push_back(Quad(32, 4, 56, 28, {1, 1, 1, 1}, &tex));          // textured, 12 px per texel
    list.items.push_back(Quad(4, 40, 20, 56, {1, 1, 1, 0.5f}));            // half-transparent white
    DrawItem diamond = Quad(0, 0, 0, 0, {0, 0, 1, 1});                       // a square turned 45 degrees
    // The diamond reaches 12 px from its centre (44, 46) along each axis. The probe at (34, 36) is
    // 10 px off in both directions, and 10 + 10 = 20 is more than 12, so it lies outside the
    // diamond but inside its bounding box.
    diamond.quad.corner[0] = {44, 34};
    diamond.quad.corner[1] = {56, 46};
    diamond.quad.corner[2] = {44, 58};
    diamond.quad.corner[3] = {32, 46};
    list.items.push_back(diamond);
    Draw();

    EXPECT_TRUE(Near(At(12, 12), kRed));
    EXPECT_TRUE(Near(At(2, 12), kBlack));   // left of the red quad
    EXPECT_TRUE(Near(At(12, 22), kBlack));  // below it (y down)
    EXPECT_TRUE(Near(At(38, 10), kRed));    // texel (0, 0)
    EXPECT_TRUE(Near(At(50, 10), kGreen));  // texel (1, 0)
    EXPECT_TRUE(Near(At(38, 22), kBlue));   // texel (0, 1): row 1 is below row 0
    EXPECT_TRUE(Near(At(50, 22), kWhite));
    EXPECT_TRUE(Near(At(12, 48), {128, 128, 128, 255}, 4));  // alpha blends over the black clear
    EXPECT_TRUE(Near(At(44, 46), kBlue));   // centre of the diamond
    EXPECT_TRUE(Near(At(34, 36), kBlack));  // corner of its bounding box stays clear
    EXPECT_TRUE(Near(At(54, 56), kBlack));
}

TEST_F(SdlOffscreen, ATextureIsUploadedAgainOnlyWhenItsVersionChanges) {
    Texture tex(1, 1, Color32::From({1, 0, 0, 1}));
    list.items.push_back(Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, &tex));
    Draw();
    EXPECT_TRUE(Near(At(32, 32), kRed));

    tex.SetPixel(0, 0, Color32::From({0, 1, 0, 1}));  // changed but not applied: the uploaded copy stays
    Draw();
    EXPECT_TRUE(Near(At(32, 32), kRed));
    tex.Apply();
    Draw();
    EXPECT_TRUE(Near(At(32, 32), kGreen));
}

// Built through a real scene, so the test follows however the scene marks world and UI items.
TEST_F(SdlOffscreen, GreyOutChangesWorldItemsAndLeavesTheUiAlone) {
    EngineScene e;
    // The scene's list later replaces the fixture's whole list, its size included, so the screen
    // has to match the backend.
    Screen::Set(kSize, kSize);
    Texture* red = e.scene.assets().NewTexture(1, 1, "grey-test");
    red->SetPixel(0, 0, Color32::From({1, 0, 0, 1}));
    red->Apply();
    e.scene.Build([&](Scene& s) {
        // Half the view is 5 units, so 64 px cover 10 units. The sprite at (-3, 2.5) is centred
        // 19.2 px left of the middle and 16 px above it, near (13, 16) with y down; the other one
        // lands near (13, 48). The UI anchor of 0.75 puts the image around x = 48.
        s.CreateObject("cam")->AddComponent<Camera>()->orthographicSize = 5;  // 6.4 px per unit
        auto* plain = s.CreateObject("plain")->AddComponent<SpriteRenderer>();
        plain->sprite = s.assets().NewSprite(red, 0.4f);  // 2.5 units wide
        plain->color = {0.2f, 0.4f, 1, 1};
        plain->transform()->localPosition = {-3, 2.5f, 0};
        auto* textured = s.CreateObject("textured")->AddComponent<SpriteRenderer>();
        textured->sprite = s.assets().NewSprite(red, 0.4f);
        textured->transform()->localPosition = {-3, -2.5f, 0};
        GameObject* canvas = UI::CreateElement(s, "canvas", nullptr);
        canvas->AddComponent<Canvas>();
        UI::Place(UI::CreateImage(s, "ui", &canvas->transform, nullptr, {1, 0, 0, 1})->gameObject->rect(),
                  {0.75f, 0.5f}, {0, 0}, {300, 300});
    });
    Shader::EnableKeyword("GRAYSCALE_ON");
    Shader::SetGlobalFloat("_GrayScaleFactor", 1);
    // The grey-out must be set before the list is built. It is reset before Draw, so the effect
    // has to travel in the list itself, and the reset also keeps it from reaching later tests.
    e.scene.BuildDrawList();
    Shader::Reset();
    list = e.scene.drawList();
    Draw();

    // The tint leaves the red texel 0.2 * 255 = 51 of red and nothing else, so its grey is dark.
    // The limit of 10 still tells it from black, whose channels are equal too.
    auto grey = [](Color32 c) { return std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2 && c.r > 10; };
    EXPECT_TRUE(grey(At(13, 16))) << "tinted world sprite";  // greyed, not blacked out
    EXPECT_TRUE(grey(At(13, 48))) << "textured world sprite";
    EXPECT_TRUE(Near(At(48, 32), kRed)) << "UI image";
}

TEST_F(SdlOffscreen, TextIsDrawnInsideItsBoxInItsColourAndTheFrameSavesAsPng) {
    DrawItem it;
    it.kind = DrawItem::Kind::Text;
    it.text.text = "HH";
    it.text.pixelSize = 20;
    it.text.color = {0, 1, 0, 1};
    it.text.bold = true;
    it.text.box = {0, 32, 32, 32};  // lower-left quarter
    it.text.align = TextAlign::MiddleCenter;
    list.items.push_back(it);
    Draw();
    int inside = 0, outside = 0, wrongColour = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color32 c = At(x, y);
            // Faint pixels, such as smoothed glyph edges, are passed over; the clearly drawn ones
            // are counted by place and checked for colour.
            if (c.g < 100) continue;
            (x < 32 && y >= 32 ? inside : outside)++;
            if (c.r > 60 || c.b > 60) wrongColour++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongColour, 0);

    std::string path = FreshDir("sdl-shot") + "/frame.png";
    ASSERT_TRUE(backend.SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a byte that is not text, followed by these three letters.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// What lies under a full-window quad is skipped only when that quad hides it: a red quad under each
// covering quad below shows exactly where the covering one lets it through.
TEST_F(SdlOffscreen, ItemsUnderAFullWindowQuadShowWhereverItLetsThemThrough) {
    Texture opaque(2, 2, Color32::From({0, 0, 1, 1}));
    opaque.smooth = false;
    Texture holed(2, 2, Color32::From({0, 0, 1, 1}));
    holed.smooth = false;
    holed.SetPixel(0, 0, Color32{0, 0, 0, 0});
    struct Case {
        const char* name;
        DrawItem cover;
        Color32 atTopLeft, atCentre;
    };
    const Color32 kHalfRed{128, 0, 0, 255}, kBlueOver{0, 0, 255, 255};
    std::vector<Case> cases = {
        {"opaque plain", Quad(0, 0, kSize, kSize, {0, 0, 1, 1}), kBlueOver, kBlueOver},
        {"half transparent", Quad(0, 0, kSize, kSize, {0, 0, 0, 0.5f}), kHalfRed, kHalfRed},
        {"opaque texture", Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, &opaque), kBlueOver, kBlueOver},
        {"texture with a hole", Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, &holed), kRed, kBlueOver},
        {"two pixels short of the left edge", Quad(2, 0, kSize, kSize, {0, 0, 1, 1}), kRed, kBlueOver},
    };
    for (const Case& c : cases) {
        list.items = {Quad(0, 0, kSize, kSize, {1, 0, 0, 1}), c.cover};
        Draw();
        EXPECT_TRUE(Near(At(0, 0), c.atTopLeft, 4)) << c.name;
        // The hole is texel (0, 0), which covers 0 to 32 in both directions of the 64 px quad. The
        // probe at (0, 0) lies in it, while (48, 48) falls in the opaque texel (1, 1).
        EXPECT_TRUE(Near(At(48, 48), c.atCentre, 4)) << c.name;
    }
    // A texture that gains a hole after it was seen opaque is looked at again.
    list.items = {Quad(0, 0, kSize, kSize, {1, 0, 0, 1}), Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, &opaque)};
    Draw();
    opaque.SetPixel(0, 0, Color32{0, 0, 0, 0});
    // The loop and the Draw above have shown this texture while it was opaque, so an answer
    // remembered from then would leave out the red quad. Apply is what makes the backend look
    // again.
    opaque.Apply();
    Draw();
    EXPECT_TRUE(Near(At(0, 0), kRed));
}

TEST_F(SdlOffscreen, QuadsAndTextOutsideTheWindowAreLeftOutAndThoseAcrossItsEdgeDrawn) {
    list.items = {Quad(-40, 10, -8, 30, {1, 0, 0, 1}), Quad(kSize + 1, 0, kSize + 9, 9, {1, 0, 0, 1}),
                  Quad(-10, 40, 10, 60, {0, 1, 0, 1})};
    Draw();
    EXPECT_TRUE(Near(At(4, 50), kGreen)) << "a quad across the edge is drawn";
    // Row 20 lies within the rows of the quad left of the window, so red would show here if that
    // quad were pulled to the edge instead of left out.
    EXPECT_TRUE(Near(At(1, 20), kBlack));
}

// A freed texture's successor often gets its address and pixel storage back from the allocator.
TEST_F(SdlOffscreen, ATextureMadeAfterAFreedOneShowsItsOwnPixels) {
    auto solid = [](Assets& a, Color32 c) {
        Texture* t = a.NewTexture(4, 4, "solid");
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
        t->Apply();
        return t;
    };
    {
        // This Assets frees its texture at the end of the block. The list then still holds the
        // dead pointer, so its items must be replaced before the next Draw. Both textures have the
        // same size, which makes reuse of the storage likely.
        Assets first;
        list.items = {Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, solid(first, Color32{255, 0, 0, 255}))};
        Draw();
        EXPECT_TRUE(Near(At(32, 32), kRed));
    }
    Assets second;
    list.items = {Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, solid(second, Color32{0, 255, 0, 255}))};
    Draw();
    EXPECT_TRUE(Near(At(32, 32), kGreen));
}

TEST_F(SdlOffscreen, ATextureMadeToBePaintedOnFirstUseIsPaintedWhenDrawn) {
    int paints = 0;
    Assets assets;
    // The pixels must have their full size by the time the painter runs, as it loops over them and
    // would otherwise paint nothing. It captures the counter by reference, so the counter has to
    // outlive the first draw.
    Texture* lazy = assets.NewLazyTexture(2, 2, "lazy-test", [&](Texture& t) {
        ++paints;
        for (auto& p : t.pixels) p = Color32{0, 255, 0, 255};
    });
    EXPECT_TRUE(lazy->pixels.empty());
    list.items = {Quad(0, 0, kSize, kSize, {1, 1, 1, 1}, lazy)};
    Draw();
    EXPECT_TRUE(Near(At(32, 32), kGreen));
    Draw();
    EXPECT_EQ(paints, 1);
}

// A picture held still long enough is drawn once and copied from then on; whatever changes afterwards,
// in the part held still or after it, every frame shows exactly what a backend drawing it afresh shows.
TEST_F(SdlOffscreen, AFrameHeldStillThenChangedShowsWhatAFreshDrawingShows) {
    Texture checker(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) checker.SetPixel(x, y, (x + y) % 2 ? Color32{250, 200, 40, 255} : Color32{20, 60, 200, 160});
    checker.Apply();
    auto build = [&] {
        DrawList l = list;
        DrawItem backdrop = Quad(0, 0, kSize, kSize, {0.1f, 0.2f, 0.5f, 1});
        backdrop.quad.color[2] = backdrop.quad.color[3] = {0.4f, 0.1f, 0.2f, 1};  // a vertical gradient
        l.items = {backdrop, Quad(5.5f, 4.2f, 41.3f, 37.9f, {0.7f, 0.9f, 1, 1}, &checker),
                   Quad(20, 30, 60, 50, {1, 1, 1, 0.4f}), Quad(30, 2, 50, 22, {1, 1, 1, 1}, &checker, 5)};
        DrawItem text;
        text.kind = DrawItem::Kind::Text;
        text.text.text = "7";
        text.text.pixelSize = 20;
        text.text.color = {1, 1, 1, 1};
        text.text.box = {10, 40, 30, 20};
        l.items.push_back(text);
        return l;
    };
    struct Change {
        const char* what;
        std::function<void(DrawList&)> apply;
    };
    const std::vector<Change> changes = {
        {"the backdrop's colour", [](DrawList& l) { l.items[0].quad.color[0] = {0.9f, 0.9f, 0.1f, 1}; }},
        {"a texture's pixels in place",
         [&](DrawList&) {
             checker.SetPixel(3, 3, {255, 0, 0, 255});
             checker.Apply();
         }},
        {"the grey-out", [](DrawList& l) { l.grayscale = 0.6f; }},
        {"the clear colour under a see-through first item",
         [](DrawList& l) {
             l.items[0].quad.color[0].a = 0.5f;
             l.clearColor = {0, 1, 0, 1};
         }},
        {"the last item moved", [](DrawList& l) { l.items.back().text.box.x += 9; }},
        {"an item taken out", [](DrawList& l) { l.items.erase(l.items.begin() + 1); }},
        {"an item put in front", [&](DrawList& l) { l.items.insert(l.items.begin() + 2, Quad(0, 0, 30, 30, {1, 0, 0, 0.5f})); }},
    };
    auto fresh = [](const DrawList& l, Texture& out) {
        SdlBackend other{SdlBackend::Config{kSize, kSize, true, false, "fresh"}};
        ASSERT_TRUE(other.ok());
        other.Present(l);
        ASSERT_TRUE(other.ReadLastFrame(out));
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        DrawList l = build();
        Texture want;
        for (int i = 0; i < 120; ++i) backend.Present(l);  // long enough to be drawn once for all
        ASSERT_TRUE(backend.ReadLastFrame(frame));
        fresh(l, want);
        EXPECT_EQ(frame.pixels, want.pixels) << "held still";
        c.apply(l);
        for (int i = 0; i < 120; ++i) {
            backend.Present(l);
            if (i != 0 && i != 119) continue;  // the first frame after the change, and once settled again
            ASSERT_TRUE(backend.ReadLastFrame(frame));
            fresh(l, want);
            EXPECT_EQ(frame.pixels, want.pixels) << "frame " << i << " after the change";
        }
    }
}

// A backdrop comes as two triangles of a mesh (each a quad whose last corner repeats its third); an
// upright one that changes colour from top to bottom only is drawn in bands of rows, and must give the
// very pixels the renderer's own triangles give (drawn here with an item between the halves, so that
// they are not taken as one rectangle).
TEST_F(SdlOffscreen, ABackdropOfTwoTrianglesDrawnInBandsGivesTheTrianglesPixels) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        Color top, bottom;
        bool otherDiagonal;
        float grey;
    };
    const Color a{0.11f, 0.17f, 0.37f, 1}, b{0.05f, 0.08f, 0.21f, 1}, c{0.9f, 0.2f, 0.6f, 1};
    const std::vector<Case> cases = {
        {"the whole window, darker downwards", 0, 0, kSize, kSize, a, b, false, 0},
        {"fractional edges, lighter downwards", 2.6f, 1.4f, 61.3f, 55.7f, b, c, false, 0},
        {"the other diagonal", 0, 9.6f, kSize, 50.4f, c, a, true, 0},
        {"past the right and bottom edges", 10.2f, 20.9f, 90, 120, a, c, false, 0},
        {"greyed", 0, 3.3f, kSize, 60.1f, c, b, false, 0.6f},
        {"one colour", 4, 4, 40, 40, a, a, false, 0},
    };
    auto triangle = [](Vector2 p0, Vector2 p1, Vector2 p2, Color c0, Color c1, Color c2) {
        DrawItem it = Quad(0, 0, 1, 1, {1, 1, 1, 1});
        it.quad.corner[0] = p0, it.quad.corner[1] = p1, it.quad.corner[2] = it.quad.corner[3] = p2;
        it.quad.color[0] = c0, it.quad.color[1] = c1, it.quad.color[2] = it.quad.color[3] = c2;
        for (auto& uv : it.quad.uv) uv = {0, 0};
        return it;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Vector2 tl{k.x0, k.y0}, tr{k.x1, k.y0}, br{k.x1, k.y1}, bl{k.x0, k.y1};
        DrawItem first = k.otherDiagonal ? triangle(tr, bl, tl, k.top, k.bottom, k.top)
                                         : triangle(tl, tr, br, k.top, k.top, k.bottom);
        DrawItem second = k.otherDiagonal ? triangle(tr, br, bl, k.top, k.bottom, k.bottom)
                                          : triangle(tl, br, bl, k.top, k.bottom, k.bottom);
        const DrawItem apart = Quad(-50, -50, -40, -40, {1, 1, 1, 1});  // off the window: draws nothing
        list.grayscale = k.grey;
        list.items = {first, second};
        Draw();
        const std::vector<Color32> banded = frame.pixels;
        list.items = {first, apart, second};
        Draw();
        EXPECT_EQ(banded, frame.pixels);
        EXPECT_FALSE(Near(At(kSize / 2, kSize / 2), kBlack, 3)) << "something was drawn";
    }
}
