// Draw-list order and placement; pointer events through the UI.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/UI.h"

TEST(DrawList, WorldSortsBySortingOrderThenCreationOrderAndUiComesLast) {
    EngineScene e;
    Texture* tex = e.scene.assets().NewTexture(8, 8, "t");
    Sprite* spr = e.scene.assets().NewSprite(tex, 8);  // one world unit
    e.scene.Build([&](Scene& s) {
        auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
        // The orthographic size is half the height of the view, so 20 world units fill the 1920
        // pixels of the screen, 96 pixels each.
        cam->orthographicSize = 10;
        auto add = [&](const char* n, int order, float x) {
            auto* go = s.CreateObject(n);
            go->transform.localPosition = {x, 0, 0};
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = spr;
            r->sortingOrder = order;
            r->color = {1, 1, 1, 1};
        };
        // The sorting orders alternate, so plain creation order would give a, b, c, d, while the
        // right result is b, d, a, c. Within one order the earlier object must stay first.
        add("a", 5, 1);
        add("b", 0, 2);
        add("c", 5, 3);
        add("d", 0, 4);
        auto* canvasGo = s.CreateObject("canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>();
        UI::Place(UI::CreateImage(s, "img", &canvasGo->transform, nullptr, {1, 0, 0, 1})->gameObject->rect(),
                  {0.5f, 0.5f}, {0, 0}, {100, 100});
    });
    e.Step();
    const auto& items = e.scene.drawList().items;
    // An ASSERT, because the checks below index the list up to item 4.
    ASSERT_EQ(items.size(), 5u);
    // x positions tell the objects apart: b, d (order 0), then a, c (order 5), then the UI image
    float ppu = 1920 / 20.f;
    // Corners 0 and 2 are opposite each other, so their mean is the centre. Object b at x = 2
    // lands at 540 + 2 x 96 = 732.
    auto centreX = [&](int i) { return (items[i].quad.corner[0].x + items[i].quad.corner[2].x) / 2; };
    EXPECT_NEAR(centreX(0), 540 + 2 * ppu, 0.01);
    EXPECT_NEAR(centreX(1), 540 + 4 * ppu, 0.01);
    EXPECT_NEAR(centreX(2), 540 + 1 * ppu, 0.01);
    EXPECT_NEAR(centreX(3), 540 + 3 * ppu, 0.01);
    EXPECT_EQ(items[4].quad.texture, nullptr);
    EXPECT_NEAR(centreX(4), 540, 0.01);
    // one world unit tall, y down on screen
    EXPECT_NEAR(items[0].quad.corner[3].y - items[0].quad.corner[0].y, ppu, 0.01);
}

TEST(Assets, AnOwnerFreesWhatItMadeAndCountsOnlyPaintedPixels) {
    // The counters are static and may already include other live textures, so the test compares
    // with the values at its start.
    const size_t before = Assets::LiveTextureCount(), bytesBefore = Assets::LiveTextureBytes();
    {
        EngineScene e;
        e.scene.assets().NewTexture(8, 8, "plain");
        Texture* lazy = e.scene.assets().NewLazyTexture(16, 16, "lazy", [](Texture&) {});
        EXPECT_EQ(Assets::LiveTextureCount(), before + 2);
        EXPECT_EQ(Assets::LiveTextureBytes(), bytesBefore + 8 * 8 * 4) << "an unpainted texture holds no pixels";
        lazy->EnsurePainted();
        // 64 + 256 pixels at 4 bytes each make 1280 bytes; before painting, only the 256 bytes of
        // the plain texture counted.
        EXPECT_EQ(Assets::LiveTextureBytes(), bytesBefore + (8 * 8 + 16 * 16) * 4);
    }
    // The end of the block destroyed the scene and with it the owner of both textures.
    EXPECT_EQ(Assets::LiveTextureCount(), before);
    EXPECT_EQ(Assets::LiveTextureBytes(), bytesBefore);
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    EngineScene e;
    Camera* cam = nullptr;
    e.scene.Build([&](Scene& s) {
        cam = s.CreateObject("cam")->AddComponent<Camera>();
        cam->orthographicSize = 6;
        cam->transform()->localPosition = {4, 5, -10};
    });
    // The middle of the 1080 x 1920 screen maps to the camera's own position.
    Vector3 w = cam->ScreenToWorldPoint({540, 960, 0});
    EXPECT_NEAR(w.x, 4, 1e-4);
    EXPECT_NEAR(w.y, 5, 1e-4);
    // Screen y grows upwards here, unlike in the draw list: the top edge is half a view above the
    // centre, 5 + 6 = 11.
    Vector3 top = cam->ScreenToWorldPoint({540, 1920, 0});
    EXPECT_NEAR(top.y, 11, 1e-4);
    Vector3 s = cam->WorldToScreenPoint({1.5f, -2, 0});
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 1.5f, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
}

TEST(PointerEvents, ClickNeedsPressAndReleaseOnTheSameTopmostHandler) {
    EngineScene e;
    Button *under = nullptr, *over = nullptr;
    GameObject* overGo = nullptr;
    e.scene.Build([&](Scene& s) {
        auto* canvasGo = s.CreateObject("canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>();
        auto* a = UI::CreateImage(s, "under", &canvasGo->transform, nullptr);
        UI::Place(a->gameObject->rect(), {0.5f, 0.5f}, {0, 0}, {400, 400});
        under = a->gameObject->AddComponent<Button>();
        // Created after the other image under the same canvas, so it lies on top and gets the
        // pointer first where they overlap.
        auto* b = UI::CreateImage(s, "over", &canvasGo->transform, nullptr);
        UI::Place(b->gameObject->rect(), {0.5f, 0.5f}, {100, 0}, {200, 200});
        over = b->gameObject->AddComponent<Button>();
        overGo = b->gameObject;
    });
    int underClicks = 0, overClicks = 0;
    under->AddListener([&] { ++underClicks; });
    over->AddListener([&] { ++overClicks; });
    // Runs one frame with the given pointer state. Down and up together are a tap that begins and
    // ends in the same frame, and then the pointer does not count as held.
    auto frame = [&](Vector2 p, bool down, bool up) {
        FrameInput in;
        in.pointer = p;
        in.pointerDown = down;
        in.pointerUp = up;
        in.pointerHeld = down && !up;
        e.Step(1, in);
    };
    // The lower button spans x 340 to 740 and the upper one 540 to 740, so onOver at 640 is inside
    // both and the tap at 390 further down hits only the lower.
    Vector2 centre{540, 960}, onOver{540 + 100, 960}, outside{100, 100};
    frame(onOver, true, false);
    EXPECT_TRUE(e.scene.events().IsPointerOverGameObject());
    frame(onOver, false, true);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    frame({540 - 150, 960}, true, true);  // tap within one frame on the lower button only
    EXPECT_EQ(underClicks, 1);
    frame(centre, true, false);  // press on over, release outside: no click
    frame(outside, false, true);
    EXPECT_EQ(overClicks, 1);
    EXPECT_FALSE(e.scene.events().IsPointerOverGameObject());
    overGo->SetActive(false);  // hidden buttons neither click nor block
    // The same point as the first click, but with the upper button inactive the tap reaches the
    // lower one, whose count goes from 1 to 2.
    frame(onOver, true, true);
    EXPECT_EQ(underClicks, 2);
}
