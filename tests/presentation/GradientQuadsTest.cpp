// Gradient quads: the band geometry, the two constant triangle lists, the vertex colours from the
// material, and one quad drawn for real by the offscreen SDL backend.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/BandMesh.h"
#include "presentation/BgQuadMesh.h"
#include "presentation/QuadCenterColor.h"

namespace {
// Checks a unit square cut into three horizontal bands, from its raw geometry to drawn pixels.
// Colours are compared by vertex index, so the vertex order ties the tests together: 0 to 7 run
// clockwise from the top-left corner, and in the 12-vertex form 8 to 11 go down the centre line.
// The four colours here are all different, so one that lands on the wrong vertex changes the list
// a test compares.
const Color kA{1, 0, 0, 1}, kB{0, 0, 1, 1}, kC{0, 1, 0, 1}, kD{1, 1, 0, 1};

Material FourColours() {
    Material m;
    m.SetColor("_Color0", kA);
    m.SetColor("_Color1", kB);
    m.SetColor("_Color23", kC);
    m.SetColor("_Color67", kD);
    return m;
}
}  // namespace

TEST(GradientQuads, BandsOfAnEightVertexMeshForItsHalfHeight) {
    auto m = BandMesh::Make(8, 0.2f);
    ASSERT_EQ(m->vertices.size(), 8u);
    const std::array<Vector3, 8> want = {{{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.2f}, {0.5f, -0.2f},
                                          {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, -0.2f}, {-0.5f, 0.2f}}};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(m->vertices[i], want[i]) << "vertex " << i;
    // The second argument of Make is half the middle band's height: 0.2 gives a band of 0.4, and
    // the remaining 0.6 is split equally between top and bottom.
    EXPECT_NEAR(m->vertices[2].y - m->vertices[3].y, 0.4f, 1e-6f) << "middle band";
    EXPECT_NEAR(m->vertices[1].y - m->vertices[2].y, 0.3f, 1e-6f) << "top band";
    EXPECT_NEAR(m->vertices[3].y - m->vertices[4].y, 0.3f, 1e-6f) << "bottom band";
    EXPECT_TRUE(m->colors.empty()) << "no vertex colours until SetColor";

    auto m12 = BandMesh::Make(12, 0.25f);
    ASSERT_EQ(m12->vertices.size(), 12u);
    EXPECT_EQ(m12->vertices[8], (Vector3{0, 0.5f}));
    EXPECT_EQ(m12->vertices[10], (Vector3{0, -0.25f}));
}

TEST(GradientQuads, TheTwoTriangleListsCoverTheSquareOnceWithEveryTriangleTurningTheSameWay) {
    // Two triangles for each of the three bands make 18 indices. The centre line halves each band
    // in the 12-vertex mesh, which doubles that to 36.
    const std::vector<int> want18 = {0, 1, 7, 7, 1, 2, 7, 2, 6, 6, 2, 3, 6, 3, 5, 5, 3, 4};
    const std::vector<int> want36 = {0, 8, 7, 7, 8, 9, 7, 9, 6, 6, 9, 10, 6, 10, 5, 5, 10, 11,
                                     8, 1, 9, 9, 1, 2, 9, 2, 10, 10, 2, 3, 10, 3, 11, 11, 3, 4};
    EXPECT_EQ(BandMesh::Make(8, 0.2f)->triangles, want18);
    EXPECT_EQ(BandMesh::Make(12, 0.2f)->triangles, want36);
    for (int n : {8, 12}) {
        auto m = BandMesh::Make(n, 0.2f);
        float area = 0;
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            Vector3 a = m->vertices[(size_t)m->triangles[t]], b = m->vertices[(size_t)m->triangles[t + 1]],
                    c = m->vertices[(size_t)m->triangles[t + 2]];
            // Twice the signed area, negative for a clockwise triangle with y pointing up. For 0,
            // 1, 7 it is 1 * -0.3 - 0 * 0 = -0.3, which adds 0.15, half of the top band.
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_LT(cross, 0) << n << "-vertex triangle " << t / 3 << " winds the other way";
            area += -cross / 2;
        }
        // With all triangles turning the same way, no area cancels out, so an overlap would push
        // the sum above 1 and a gap would leave it below.
        EXPECT_NEAR(area, 1, 1e-5f) << n << " vertices";
    }
}

TEST(GradientQuads, VertexColoursComeFromTheMaterialsFourColours) {
    EngineScene e;
    Material mat = FourColours();
    QuadCenterColor* centre = nullptr;
    QuadLerpColor* lerp = nullptr;
    BgQuadMesh* plain = nullptr;
    BgQuadMesh* two = nullptr;
    e.scene.Build([&](Scene& s) {
        centre = s.CreateObject("centre")->AddComponent<QuadCenterColor>();
        centre->bgMat = &mat;
        lerp = s.CreateObject("lerp")->AddComponent<QuadLerpColor>();
        lerp->bgMat = &mat;
        for (BgQuadMesh** q : {&plain, &two}) {
            GameObject* go = s.CreateObject("bg");
            go->AddComponent<MeshFilter>();
            go->AddComponent<MeshRenderer>();
            *q = go->AddComponent<BgQuadMesh>();
        }
        // Set before the first step, since the mesh takes its colours from these fields when the
        // object starts.
        plain->color0 = plain->color1 = kC;
        two->color0 = kA;
        two->color1 = kB;
    });
    ASSERT_NE(centre->builtMesh(), nullptr) << "built at creation";
    EXPECT_TRUE(centre->builtMesh()->colors.empty());
    centre->SetColor();
    lerp->SetColor();
    // _Color23 goes to vertices 2 and 3, the right edge of the middle band, and _Color67 to 6 and
    // 7, its left edge. _Color0 and _Color1 fill the top corners and again the bottom ones.
    const std::vector<Color> wantCentre = {kA, kB, kC, kC, kB, kA, kD, kD};
    EXPECT_EQ(centre->builtMesh()->colors, wantCentre);
    EXPECT_EQ(centre->builtMesh()->colors[5], centre->builtMesh()->colors[0]) << "bottom-left as top-left";
    EXPECT_EQ(centre->builtMesh()->colors[4], centre->builtMesh()->colors[1]) << "bottom-right as top-right";
    // The centre line repeats the left edge: 8 and 11 match 0 and 5, while 9 and 10 match 7 and 6.
    // The left half of each band is therefore one plain colour, and the blend across lies in the
    // right half.
    const std::vector<Color> wantLerp = {kA, kB, kC, kC, kB, kA, kD, kD, kA, kD, kD, kA};
    EXPECT_EQ(lerp->builtMesh()->colors, wantLerp);

    e.Step();  // BgQuadMesh builds when its object starts
    auto colours = [](BgQuadMesh* q) { return q->GetComponent<MeshFilter>()->mesh->colors; };
    EXPECT_EQ(colours(plain), std::vector<Color>(8, kC)) << "equal colours: a plain square";
    // Vertices 0, 1, 2 and 7 lie above the middle and take color0, the other four color1, so only
    // the middle band has different colours at its top and bottom.
    EXPECT_EQ(colours(two), (std::vector<Color>{kA, kA, kA, kB, kB, kB, kB, kA}));
}

TEST(GradientQuads, DrawnByTheSdlBackendTheTopIsTheFirstColourAndTheBottomTheSecond) {
    constexpr int kSize = 64;
    Log::SetEcho(false);
    SdlBackend backend{SdlBackend::Config{kSize, kSize, true, false, "test"}};
    ASSERT_TRUE(backend.ok());
    EngineScene e;
    Screen::Set(kSize, kSize);
    e.scene.Build([&](Scene& s) {
        auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
        cam->orthographicSize = 1;  // the view is 2 x 2 units: the square scaled by 2 fills it
        // Black has neither red nor blue, so a quad that was not drawn would fail the lower bounds
        // on both channels.
        cam->backgroundColor = Color::black();
        GameObject* go = s.CreateObject("bg");
        go->transform.localScale = {2, 2, 1};
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        auto* q = go->AddComponent<BgQuadMesh>();
        q->color0 = {1, 0, 0, 1};
        q->color1 = {0, 0, 1, 1};
        q->f = 0.2f;
    });
    // The mesh exists only after the object has started, so this step has to come before the draw
    // list is built.
    e.Step();
    e.scene.BuildDrawList();
    backend.Present(e.scene.drawList());
    Texture frame;
    ASSERT_TRUE(backend.ReadLastFrame(frame));
    // Rows count from the top of the image: row 4 lies near the upper edge and row 60 near the
    // lower one.
    auto at = [&](int y) { return frame.GetPixel(kSize / 2, y); };
    EXPECT_GE(at(4).r, 250);
    EXPECT_LE(at(4).b, 5) << "the top band is plain";
    EXPECT_GE(at(kSize - 4).b, 250);
    EXPECT_LE(at(kSize - 4).r, 5) << "the bottom band is plain";
    // An even mix of red and blue is about 128 in each channel. The centre of 64 rows falls
    // between rows 31 and 32, so row 32 is slightly off the even mix and needs the tolerance.
    Color32 mid = at(kSize / 2);
    EXPECT_NEAR(mid.r, 128, 16) << "the middle band blends";
    EXPECT_NEAR(mid.b, 128, 16);
    EXPECT_EQ(frame.GetPixel(0, kSize / 2).r, mid.r) << "a band blends the same across its width";
}
