// Tween routines: order A against order B, the eased scale frame by frame, clocks under a time scale of
// 0, early stops, axes left alone, shake restoring its start, and missing or destroyed targets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "presentation/Quelm_EffectController.h"

namespace {
using EC = Quelm_EffectController;
// Runs the tween routines frame by frame in a live scene and compares the animated values with
// hand-computed ones. A test makes a target, hands a routine to Run, which starts it on a separate
// host object, and then advances time with e.Step(). The first step of a routine runs inside Run,
// so after n further steps it has had n + 1 frames. Time::timeScale and the random seed are static
// state, so the tests that depend on them set them explicitly.
constexpr float kFrame = 1.f / 60.f;

// An empty component whose part is to own the routines. Keeping it apart from the targets lets a
// test deactivate or destroy a target while its routine still gets steps, or stop the routine
// while its target lives on.
struct Host : Component {};

// Gives each test its own scene and host. Drawing is off because the checks read component values,
// not pixels.
class EffectControllerTest : public ::testing::Test {
protected:
    EngineScene e;
    Host* host = nullptr;

    void SetUp() override {
        e.scene.drawEnabled = false;
        e.scene.Build([&](Scene& s) { host = s.CreateObject("host")->AddComponent<Host>(); });
        // Routines are started inside a frame in the game; one frame gives the clocks a frame time.
        e.Step();
    }
    // An object carrying every property the routines animate.
    GameObject* Target(const char* name = "target") {
        // Assigned inside the Build callback and returned after it, so the object is fully built
        // before a routine sees it.
        GameObject* go = nullptr;
        e.scene.Build([&](Scene& s) {
            go = s.CreateObject(name);
            go->AddComponent<RectTransform>();
            go->AddComponent<MeshRenderer>();
            go->AddComponent<SpriteRenderer>();
            go->AddComponent<Image>();
        });
        return go;
    }
    // The returned reference may already be finished, because a routine that ends in its first
    // step ends before this returns.
    RoutineRef Run(Routine r) { return host->StartRoutine(std::move(r)); }
    bool Running(RoutineRef r) const { return e.scene.IsRunning(r); }
};

// The fallback of -1 lies outside the alpha range, so a material whose _alpha was never set cannot
// be mistaken for a faded one.
float MeshAlpha(GameObject* go) { return go->GetComponent<MeshRenderer>()->material.GetFloat("_alpha", -1); }
float UiAlpha(GameObject* go) { return go->GetComponent<Image>()->color.a; }
}  // namespace

TEST(EffectControllerEasing, QuartEaseInOutAtKnownPointsAndItsUnclampedOvershoot) {
    // The curve is 8t^4 up to the middle and 1 - 8(1 - t)^4 after it: at 0.25 that is 8/256 =
    // 1/32. Past the end it turns down again, so 16/15 gives 1 - 8/50625, about 0.99984, and not a
    // value above 1.
    struct { float in, out; } cases[] = {
        {0, 0}, {0.25f, 1.f / 32}, {0.5f, 0.5f}, {0.75f, 31.f / 32}, {1, 1},
        {16.f / 15, 1 - 8 * std::pow(1.f / 15, 4.f)},
    };
    for (auto c : cases) EXPECT_NEAR(EC::quartEaseInOut(c.in), c.out, 1e-6) << c.in;
    // The two halves mirror each other about the midpoint: at 0.1 the curve gives 0.0008 and at
    // 0.9 it gives 0.9992, which add up to 1.
    for (float t : {0.1f, 0.3f, 0.45f}) EXPECT_NEAR(EC::quartEaseInOut(t) + EC::quartEaseInOut(1 - t), 1, 1e-6);
}

TEST_F(EffectControllerTest, ScaleAppliesTheEasedFactorOfFrameKFromTheFirstFrameAndKeepsTheSixteenth) {
    GameObject* go = Target();
    int calls = 0;
    Vector3 scaleAtCallback;
    auto ref = Run(EC::Scale(go, {2, 2, 2}, 0.25f, [&] { ++calls; scaleAtCallback = go->transform.localScale; }));
    // The scale goes from 1 to 2, a distance of 1, so the eased factor is simply added to the
    // start. The 15 is 0.25 s at 60 frames a second.
    auto expected = [](int k) { return 1 + EC::quartEaseInOut(k / 15.f); };
    // Frame 1 is the starting call; the summed float frame time is exactly 0.25 after frame 15, so a
    // 16th frame runs with the factor 16/15.
    for (int k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(go->transform.localScale.x, expected(k), 1e-5);
        EXPECT_EQ(calls, 0);
        e.Step();
    }
    // The callback comes in the step after the 16th frame, so the loop's last e.Step() is the one
    // that triggers it.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Running(ref));
    // About 1.99984. The tolerance of 1e-5 is tight enough to tell this from an exact 2.
    EXPECT_NEAR(scaleAtCallback.x, expected(16), 1e-5);
    EXPECT_LT(go->transform.localScale.x, 2.f);  // no final write
    EXPECT_EQ(go->transform.localScale, scaleAtCallback);
}

// Order A writes the value and then adds the frame time, while order B adds the frame time first.
// The difference is one frame of progress for the whole run, and swapping the order in a routine
// would shift what is shown in its first frame.
TEST_F(EffectControllerTest, OrderARoutinesShowTheStartValueFirstAndOrderBAreOneFrameIn) {
    enum Order { A, B };
    struct Case {
        const char* name;
        Order order;
        std::function<Routine(GameObject*)> start;
        // Falling alphas are turned round with 1 - alpha, and other targets are divided out, such
        // as 90 degrees or an alpha of 0.5. One set of expectations then fits all the routines.
        std::function<float(GameObject*)> progress;  // 0 at the start value, 1 at the target
    };
    // With a duration of 1 s, one frame of progress equals kFrame, so no further scaling is
    // needed.
    const float d = 1;
    const Case cases[] = {
        {"MoveLocal", A, [&](GameObject* g) { return EC::MoveLocal(g, {1, 0, 0}, d, nullptr); },
         [](GameObject* g) { return g->transform.localPosition.x; }},
        {"Move", A, [&](GameObject* g) { return EC::Move(g, {1, 0, 0}, d, nullptr); },
         [](GameObject* g) { return g->transform.position().x; }},
        {"FadeIn", A, [&](GameObject* g) { return EC::FadeIn(g, d); }, MeshAlpha},
        {"FadeOut", A, [&](GameObject* g) { return EC::FadeOut(g, d); },
         [](GameObject* g) { return 1 - MeshAlpha(g); }},
        {"MoveLocalSpecial", A, [&](GameObject* g) { return EC::MoveLocalSpecial(g, {0, 1, 0}, d); },
         [](GameObject* g) { return g->transform.localPosition.y; }},
        {"MoveAnchor", B, [&](GameObject* g) { return EC::MoveAnchor(g->rect(), {1, 0}, d, nullptr); },
         [](GameObject* g) { return g->rect()->anchoredPosition.x; }},
        {"FadeOutSprite", B, [&](GameObject* g) { return EC::FadeOutSprite(g, d); },
         // its alpha is unclamped and may end a frame's worth below 0
         [](GameObject* g) { return std::min(1.f, 1 - g->GetComponent<SpriteRenderer>()->color.a); }},
        {"FadeInCanvas", B, [&](GameObject* g) { return EC::FadeInCanvas(g, d); }, UiAlpha},
        {"FadeOutCanvas", B, [&](GameObject* g) { return EC::FadeOutCanvas(g, d); },
         [](GameObject* g) { return 1 - UiAlpha(g); }},
        {"FadeInCanvasTo", B, [&](GameObject* g) { return EC::FadeInCanvasTo(g, d, 0.5f); },
         [](GameObject* g) { return UiAlpha(g) / 0.5f; }},
        {"RotateLocalZ", B, [&](GameObject* g) { return EC::RotateLocalZ(g, {0, 0, 90}, d); },
         [](GameObject* g) { return g->transform.localEulerAngles.z / 90; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each case, since many routines animate the same position or alpha and
        // would otherwise start from the last case's end value.
        GameObject* go = Target(c.name);
        auto ref = Run(c.start(go));
        const float first = c.order == A ? 0 : kFrame;
        EXPECT_NEAR(c.progress(go), first, 1e-5);
        e.Step();
        EXPECT_NEAR(c.progress(go), first + kFrame, 1e-5);
        // Together with the starting call and the step above this makes 64 frames, a few more than
        // the 60 that 1 s takes, which leaves room for the closing step.
        e.Step(62);
        EXPECT_FALSE(Running(ref));
        EXPECT_NEAR(c.progress(go), 1, 1e-4);  // clamped last frame or final write: on target
    }
}

TEST_F(EffectControllerTest, UiFadesAndShakeRunAtTimeScaleZeroWhileScaledRoutinesMakeNoProgress) {
    GameObject* ui = Target("ui");
    GameObject* mesh = Target("mesh");
    GameObject* mover = Target("mover");
    GameObject* shaken = Target("shaken");
    Time::timeScale = 0;
    // One frame under the new scale comes before the starts. Without it the first step of each
    // routine, run inside Run, could still see the frame time of scale 1.
    e.Step();
    auto canvasFade = Run(EC::FadeInCanvas(ui, 0.25f));
    auto meshFade = Run(EC::FadeIn(mesh, 0.25f));
    auto move = Run(EC::MoveLocal(mover, {5, 5, 5}, 0.25f, nullptr));
    auto shake = Run(EC::StartShakeGO(shaken, 0.3f, 0.25f));
    // Half a second of real time, twice the duration of each routine, so whatever runs on the
    // unscaled clock has ended.
    e.Step(30);
    EXPECT_FALSE(Running(canvasFade));
    EXPECT_FLOAT_EQ(UiAlpha(ui), 1);
    EXPECT_FALSE(Running(shake));
    EXPECT_EQ(shaken->transform.position(), Vector3(0, 0, 0));
    // Still stepping, stuck at their start values.
    EXPECT_TRUE(Running(meshFade));
    EXPECT_TRUE(Running(move));
    EXPECT_EQ(MeshAlpha(mesh), 0);
    EXPECT_EQ(mover->transform.localPosition, Vector3(0, 0, 0));

    Time::timeScale = 1;
    // 20 frames exceed the 15 that 0.25 s takes. The same two routines carry on from where they
    // were stuck, without being started again.
    e.Step(20);
    EXPECT_FALSE(Running(meshFade));
    EXPECT_FALSE(Running(move));
    EXPECT_EQ(MeshAlpha(mesh), 1);
    EXPECT_EQ(mover->transform.localPosition, Vector3(5, 5, 5));
}

TEST_F(EffectControllerTest, MoveLocalOnAnObjectDeactivatedMidwaySnapsAndCallsBackInTheNextStep) {
    GameObject* go = Target();
    int calls = 0;
    auto ref = Run(EC::MoveLocal(go, {10, 0, 0}, 1, [&] { ++calls; }));
    e.Step(10);
    go->SetActive(false);
    // Ten frames of a 1 s move over 10 units put x near 1.67, so the snap to 10 below cannot be
    // mistaken for ordinary progress.
    EXPECT_LT(go->transform.localPosition.x, 10);
    EXPECT_EQ(calls, 0);
    // The routine belongs to the host, so the inactive target does not stop its steps. It notices
    // the inactive target here, writes the end position and completes.
    e.Step();
    EXPECT_EQ(go->transform.localPosition, Vector3(10, 0, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Running(ref));
}

TEST_F(EffectControllerTest, DeactivatingTheHostStopsARoutineWithoutItsCompletion) {
    GameObject* go = Target();
    int calls = 0;
    auto ref = Run(EC::MoveLocal(go, {10, 0, 0}, 1, [&] { ++calls; }));
    e.Step(10);
    const Vector3 mid = go->transform.localPosition;
    host->gameObject->SetActive(false);
    // 70 frames are more than the whole 1 s move needs, so a routine that had survived would have
    // reached x = 10 and called back.
    e.Step(70);
    EXPECT_FALSE(Running(ref));
    EXPECT_EQ(go->transform.localPosition, mid);
    EXPECT_EQ(calls, 0);
}

TEST_F(EffectControllerTest, DestroyedTargetStopsTheRoutineQuietly) {
    GameObject* go = Target();
    int calls = 0;
    auto ref = Run(EC::MoveLocal(go, {10, 0, 0}, 1, [&] { ++calls; }));
    e.Step(10);
    const Vector3 mid = go->transform.localPosition;
    e.scene.Destroy(go);
    e.Step(2);
    EXPECT_FALSE(Running(ref));
    // The position is read after Destroy and two more steps, so this check relies on the scene
    // keeping the object's memory readable for that long. The value must be the one from before
    // the destruction, with no snap to the end.
    EXPECT_EQ(go->transform.localPosition, mid);
    EXPECT_EQ(calls, 0);
}

TEST_F(EffectControllerTest, MoveLocalWaiterWaitsThenMovesXAndZOnly) {
    GameObject* go = Target();
    go->transform.localPosition = {0, 5, 0};
    auto ref = Run(EC::MoveLocalWaiter(go, {1, 9, 2}, 0.5f, 0.25f));
    e.Step(14);  // still inside the 0.25 s wait
    EXPECT_EQ(go->transform.localPosition, Vector3(0, 5, 0));
    // 34 steps are about 0.57 s, which is 0.32 s into the 0.5 s move once the wait is taken off,
    // so x lies strictly between its ends.
    e.Step(20);
    EXPECT_GT(go->transform.localPosition.x, 0);
    EXPECT_LT(go->transform.localPosition.x, 1);
    go->transform.localPosition.y = 7;  // someone else moves y meanwhile: kept
    e.Step(30);
    EXPECT_FALSE(Running(ref));
    // The 9 given as the target y is ignored: y keeps the 7 written from outside, while x and z
    // land on 1 and 2.
    EXPECT_EQ(go->transform.localPosition, Vector3(1, 7, 2));
}

TEST_F(EffectControllerTest, MoveLocalSpecialChangesOnlyY) {
    GameObject* go = Target();
    go->transform.localPosition = {3, 0, 4};
    // The x and z of 100 are decoys, far from the object's own 3 and 4, so a write to either axis
    // would show at once.
    auto ref = Run(EC::MoveLocalSpecial(go, {100, 5, 100}, 0.5f));
    e.Step(10);
    EXPECT_EQ(go->transform.localPosition.x, 3);
    EXPECT_EQ(go->transform.localPosition.z, 4);
    go->transform.localPosition.x = 8;  // x is read afresh at every step
    e.Step(30);
    EXPECT_FALSE(Running(ref));
    EXPECT_EQ(go->transform.localPosition, Vector3(8, 5, 4));
}

TEST_F(EffectControllerTest, RotateLocalZGoesTheLongWayRoundInDegrees) {
    GameObject* go = Target();
    go->transform.localEulerAngles = {0, 0, 350};
    Run(EC::RotateLocalZ(go, {0, 0, 10}, 1));
    // Angles are interpolated as plain numbers: half way from 350 to 10 is 180. The short way
    // through 0 would be at 0 or 360 here.
    e.Step(29);  // 30 frames in: half way
    EXPECT_NEAR(go->transform.localEulerAngles.z, 180, 1e-3);
    e.Step(40);
    EXPECT_EQ(go->transform.localEulerAngles.z, 10);
}

TEST_F(EffectControllerTest, ShakeWithANegativeRangeShakesAlikeStaysInRangeAndRestoresItsStart) {
    auto record = [&](float range) {
        GameObject* go = Target();
        go->transform.SetPosition({1.5f, -2.25f, 0.5f});
        // The same seed before each run gives both runs the same random sequence, so any
        // difference could come only from the sign of the range.
        Random::InitState(7);
        std::vector<Vector3> seen;
        auto ref = Run(EC::StartShakeGO(go, range, 0.2f));
        // The position is stored before each step, so the restored start position, written in the
        // closing step, never enters the list.
        while (Running(ref)) {
            seen.push_back(go->transform.position());
            e.Step();
        }
        EXPECT_EQ(go->transform.position(), Vector3(1.5f, -2.25f, 0.5f));
        return seen;
    };
    const auto positive = record(0.4f);
    const auto negative = record(-0.4f);
    // Exact equality also excludes mirrored offsets, which is what a range used with its sign
    // would be likely to give.
    EXPECT_EQ(positive, negative);
    // 0.2 s is 12 frames, each of which must have shown a position.
    ASSERT_GE(positive.size(), 12u);
    bool moved = false;
    for (auto p : positive) {
        Vector3 off = p - Vector3(1.5f, -2.25f, 0.5f);
        // The small allowance covers the rounding from adding the offset to the start position and
        // subtracting it again.
        for (float v : {off.x, off.y, off.z}) EXPECT_LE(std::fabs(v), 0.4f + 1e-5f);
        // Without this a shake that never moved would pass the range check.
        moved = moved || off.x != 0;
    }
    EXPECT_TRUE(moved);
}

TEST_F(EffectControllerTest, WaitsAndDeActive) {
    EXPECT_FALSE(Run(EC::WaitForRealSeconds(0)));  // finished in its first step, inside the starting call

    Time::timeScale = 0;  // real time goes on
    auto wait = Run(EC::WaitForRealSeconds(0.1f));
    // Five steps are at most 0.1 s even with the starting call counted, and the two that follow
    // take the wait past it.
    e.Step(5);
    EXPECT_TRUE(Running(wait));
    e.Step(2);
    EXPECT_FALSE(Running(wait));
    Time::timeScale = 1;

    GameObject* go = Target();
    int calls = 0;
    // Even a delay of 0 takes one frame: the starting call leaves the object active, and the next
    // step deactivates it and calls back.
    auto de = Run(EC::DeActive(go, 0, [&] { ++calls; }));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(calls, 0);
    e.Step();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Running(de));
}

TEST_F(EffectControllerTest, FadeOutSpriteKeepsItsColourAndDeactivatesTheObject) {
    GameObject* go = Target();
    // Three different channel values, so a routine that overwrote the colour or mixed up its
    // channels would be caught.
    go->GetComponent<SpriteRenderer>()->color = {0.2f, 0.4f, 0.6f, 1};
    Run(EC::FadeOutSprite(go, 0.25f));
    e.Step(20);
    const Color c = go->GetComponent<SpriteRenderer>()->color;
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(c.r, 0.2f);
    EXPECT_EQ(c.g, 0.4f);
    EXPECT_EQ(c.b, 0.6f);
    EXPECT_LE(c.a, 0.f);  // unclamped last frame
}

TEST_F(EffectControllerTest, InstantSettersChangeAlphaOnly) {
    GameObject* go = Target();
    // These setters are plain calls, not routines, so their effect is checked without any Step.
    // The starting alphas are neither 0 nor 1, which makes the first write to each component
    // visible.
    go->GetComponent<SpriteRenderer>()->color = {0.2f, 0.4f, 0.6f, 0.1f};
    go->GetComponent<Image>()->color = {0.3f, 0.5f, 0.7f, 0.5f};
    EC::FadeInSpriteNow(go);
    EXPECT_EQ(go->GetComponent<SpriteRenderer>()->color, Color(0.2f, 0.4f, 0.6f, 1));
    EC::FadeOutCanvasNow(go);
    EXPECT_EQ(go->GetComponent<Image>()->color, Color(0.3f, 0.5f, 0.7f, 0));
    EC::FadeInCanvasNow(go);
    EXPECT_EQ(go->GetComponent<Image>()->color, Color(0.3f, 0.5f, 0.7f, 1));
    EC::FadeOutNow(go);
    EXPECT_EQ(MeshAlpha(go), 0);
    EC::FadeInNow(go);
    EXPECT_EQ(MeshAlpha(go), 1);
    EC::MoveAnchorNow(go, {12, -3});
    EXPECT_EQ(go->rect()->anchoredPosition, Vector2(12, -3));
}

TEST_F(EffectControllerTest, MissingComponentLogsOneLineAndEndsTheRoutine) {
    GameObject* bare = nullptr;
    e.scene.Build([&](Scene& s) { bare = s.CreateObject("bare"); });
    // Emptied first because the count below must cover this routine's message alone.
    Log::ClearRecent();
    auto ref = Run(EC::FadeIn(bare, 0.25f));
    // No Step is needed: the missing component is found in the first step, inside Run.
    EXPECT_FALSE(Running(ref));
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_TRUE(Log::Contains("FadeIn"));
    EXPECT_TRUE(Log::Contains("MeshRenderer"));
}

// A created routine does nothing until it is started: the start values are those at the start.
TEST_F(EffectControllerTest, ACreatedRoutineTouchesNothingUntilStartedAndTakesItsStartValuesThen) {
    GameObject* go = Target();
    go->GetComponent<MeshRenderer>()->material.SetFloat("_alpha", 0.5f);
    Routine fade = EC::FadeIn(go, 1);
    EXPECT_FLOAT_EQ(MeshAlpha(go), 0.5f);

    go->transform.localPosition = {1, 0, 0};
    Routine move = EC::MoveLocal(go, {3, 0, 0}, 1, nullptr);
    // Moved between creation and start, so the two possible start values, 1 and 2, lead to
    // different paths.
    go->transform.localPosition = {2, 0, 0};
    Routine wait = EC::WaitForRealSeconds(0.5f);
    e.Step(30);  // half a second passes between creation and start
    EXPECT_FLOAT_EQ(MeshAlpha(go), 0.5f);
    EXPECT_EQ(go->transform.localPosition.x, 2.f);

    Run(std::move(fade));
    EXPECT_FLOAT_EQ(MeshAlpha(go), 0.f);  // the first step ran inside the starting call
    Run(std::move(move));
    e.Step(30);
    // Half way from 2 to 3 is 2.5, whereas a start value taken at creation would give 2.0. The
    // tolerance is a little more than one frame of movement, 1/60.
    EXPECT_NEAR(go->transform.localPosition.x, 2.5f, 0.02f);  // from 2, where it was when started
    RoutineRef waiting = Run(std::move(wait));
    // 25 frames are about 0.42 s, short of the 0.5 s wait, and the 10 below bring it to about 0.58
    // s.
    e.Step(25);
    EXPECT_TRUE(Running(waiting));  // counts from its start, not from its creation
    e.Step(10);
    EXPECT_FALSE(Running(waiting));
}
