// What a sleeping host learns from the scene after a frame: whether the picture changed, and how long
// it may sleep before a routine, a tween or a delayed call needs the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/Tween.h"

namespace {
// The wake time of a scene that has nothing to wait for.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Has no behaviour of its own; it is there so that the tests have a component to start routines
// on.
struct Host : Component {};

// Never finishes, so the scene needs the very next frame for as long as it runs.
Routine EveryFrame() {
    for (;;) co_await NextFrame();
}
Routine Wait(float s) { co_await WaitSeconds(s); }
Routine WaitReal(float s) { co_await WaitRealSeconds(s); }

// One sprite on a host object under a camera, two frames in.
struct WakeScene {
    // The time scale is shared by all scenes, so it is put back to 1 at both ends. The two steps
    // at the end of the constructor let the first picture be built before a test starts to look
    // for changes.
    EngineScene e;
    GameObject* host = nullptr;
    SpriteRenderer* sprite = nullptr;
    WakeScene() {
        Time::timeScale = 1;
        Texture* t = e.scene.assets().NewTexture(2, 2, "wake-test");
        e.scene.Build([&](Scene& s) {
            s.CreateObject("cam")->AddComponent<Camera>();
            host = s.CreateObject("host");
            host->AddComponent<Host>();
            sprite = host->AddComponent<SpriteRenderer>();
            sprite->sprite = s.assets().NewSprite(t, 2);
        });
        e.Step(2);
    }
    ~WakeScene() { Time::timeScale = 1; }
    Host* h() { return host->GetComponent<Host>(); }
};
}  // namespace

TEST(Wake, AStillSceneNeedsNoFrameAndItsPictureDoesNotChange) {
    WakeScene w;
    EngineScene& e = w.e;
    e.Step();
    EXPECT_FALSE(e.scene.pictureChanged());
    EXPECT_EQ(e.scene.NextWake(), kNever);
}

// Wake times are in real seconds, so a game-time wait is divided by the scale: 2 s at 0.5 gives 4,
// and at 0 it never ends. Waits on real time ignore the scale.
TEST(Wake, TheSleepEndsWhenTheFirstWaitDoesAtTheTimeScale) {
    struct Case {
        const char* name;
        float scale;
        std::function<void(WakeScene&)> start;
        double wake;
    };
    const std::vector<Case> cases = {
        {"a routine waiting a frame", 1, [](WakeScene& w) { w.h()->StartRoutine(EveryFrame()); }, 0},
        {"2 s of game time", 1, [](WakeScene& w) { w.h()->StartRoutine(Wait(2)); }, 2},
        {"2 s of game time at half speed", 0.5f, [](WakeScene& w) { w.h()->StartRoutine(Wait(2)); }, 4},
        {"game time stopped", 0, [](WakeScene& w) { w.h()->StartRoutine(Wait(2)); }, kNever},
        {"1 s of real time, game stopped", 0, [](WakeScene& w) { w.h()->StartRoutine(WaitReal(1)); }, 1},
        {"the earlier of two", 1, [](WakeScene& w) { w.h()->StartRoutine(Wait(3)); w.h()->StartRoutine(Wait(1.5f)); }, 1.5},
        {"a delayed call", 1, [](WakeScene&) { Tween::DelayedCall(3, [] {}); }, 3},
        {"a delayed call on real time, game stopped", 0, [](WakeScene&) { Tween::DelayedCall(3, [] {}, true); }, 3},
        {"a tween on what is seen", 1, [](WakeScene& w) { Tween::Fade(w.sprite, 0.5f, 1); }, 0},
        {"a delayed tween", 1, [](WakeScene& w) { Tween::Fade(w.sprite, 0.5f, 1).SetDelay(2); }, 2},
        {"a tween on a hidden object, until its end", 1,
         [](WakeScene& w) {
             // Fading a hidden object changes nothing on screen, so the frames between are not
             // needed, but the tween's end at 1.25 s still is.
             Tween::Fade(w.sprite, 0.5f, 1.25f);
             w.host->SetActive(false);
         },
         1.25},
        {"an endless tween on a hidden object", 1,
         [](WakeScene& w) {
             // Endless loops leave no end to wake for, and while the object is hidden there is
             // nothing to draw either.
             Tween::Fade(w.sprite, 0.5f, 1).SetLoops(-1, LoopType::Yoyo);
             w.host->SetActive(false);
         },
         kNever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeScene w;
        // Must come after the scene is made, because its constructor sets the scale back to 1.
        Time::timeScale = c.scale;
        c.start(w);
        // Two frames: the second builds the same picture as the first wherever nothing moves.
        w.e.Step(2);
        double wake = w.e.scene.NextWake();
        // The difference of two infinities is not a number, so cases without a wake are checked by
        // kind. The others allow 2.5 frames, about 0.042 s, because the two steps above have
        // already used up some 0.033 s of the wait.
        if (std::isinf(c.wake)) EXPECT_TRUE(std::isinf(wake)) << wake;
        else EXPECT_NEAR(wake, c.wake, 2.5 / 60) << c.name;
    }
}

TEST(Wake, PixelsChangedInPlaceAndAskedFramesCount) {
    WakeScene w;
    EngineScene& e = w.e;
    Texture* t = w.sprite->sprite->texture;
    e.Step();
    EXPECT_FALSE(e.scene.pictureChanged());
    // The sprite and its texture stay the same objects, so comparing draw items alone would miss
    // this change.
    t->SetPixel(0, 0, Color32{255, 0, 0, 255});
    t->Apply();
    e.Step();
    EXPECT_TRUE(e.scene.pictureChanged()) << "same items, new pixels";
    EXPECT_EQ(e.scene.NextWake(), 0);
    // With no further edit, the next picture equals the last one and the scene counts as still
    // again.
    e.Step();
    EXPECT_FALSE(e.scene.pictureChanged());

    // Renews its request on every update, which keeps the wake at 0 until the component is
    // disabled.
    struct Poller : Component {
        void Update() override { Scene::RequestNextFrame(); }
    };
    auto* p = w.host->AddComponent<Poller>();
    e.Step(2);
    EXPECT_EQ(e.scene.NextWake(), 0);
    p->SetEnabled(false);
    e.Step();
    EXPECT_EQ(e.scene.NextWake(), kNever) << "the request lasts one frame";
}
