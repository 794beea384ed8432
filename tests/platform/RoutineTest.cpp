// The step model: first step inside the starting call, frame and timed waits, clocks under a time scale
// of 0, routines of a deactivated host, routines awaiting routines, lifecycle order, delayed calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "EngineTestUtil.h"
#include "platform/Tween.h"

namespace {
// Drives a scene one simulated frame at a time through EngineScene and checks the exact order of
// what its routines, component callbacks, delayed calls, tweens and scene loads do. Counter, Timed
// and Recorder append to vectors owned by the test, so an expected log is a trace of who ran and
// in which frame. Frames last 1/60 s, so waits are turned into step counts, often with a spare
// frame for rounding. Time::timeScale is global state, which the tests that set it to 0 put back
// to 1 partway.
struct Host : Component {};

// Logs id * 100 + i before each wait and id * 100 + 99 on finishing, so one number tells both the
// routine and its progress. With id 1 and 3 steps that is 100, 101, 102, 199; with 0 steps it logs
// the end mark without ever suspending.
Routine Counter(std::vector<int>* log, int id, int steps) {
    for (int i = 0; i < steps; ++i) {
        log->push_back(id * 100 + i);
        co_await NextFrame();
    }
    log->push_back(id * 100 + 99);
}

Routine Timed(std::vector<float>* at, float s, bool real) {
    if (real) co_await WaitRealSeconds(s);
    else co_await WaitSeconds(s);
    // The unscaled clock is logged for the scaled wait too, because it still moves at time scale 0
    // and puts both kinds of wait on one axis.
    at->push_back(Time::unscaledTime());
}

// Every callback writes through log without a null check, so log must be set before the first one
// runs. Inside Scene::Build it can be set after AddComponent, since Awake waits until the build
// function has returned.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Awake() override { log->push_back(tag + ".Awake"); }
    void OnEnable() override { log->push_back(tag + ".OnEnable"); }
    void Start() override { log->push_back(tag + ".Start"); }
    void Update() override { log->push_back(tag + ".Update"); }
    void OnDisable() override { log->push_back(tag + ".OnDisable"); }
};
}  // namespace

TEST(RoutineStepModel, FirstStepRunsInsideTheStartingCallThenOneStepPerFrame) {
    EngineScene e;
    Host* h = nullptr;
    e.scene.Build([&](Scene& s) { h = s.CreateObject("host")->AddComponent<Host>(); });
    std::vector<int> log;
    h->StartRoutine(Counter(&log, 1, 3));
    EXPECT_EQ(log, (std::vector<int>{100}));
    e.Step();
    EXPECT_EQ(log, (std::vector<int>{100, 101}));
    // The first of these two frames logs 102; the second leaves the loop and logs 199, after which
    // the scene no longer counts the routine.
    e.Step(2);
    EXPECT_EQ(log, (std::vector<int>{100, 101, 102, 199}));
    EXPECT_EQ(e.scene.RoutineCount(), 0u);
}

TEST(RoutineStepModel, RoutineStartedDuringUpdateResumesNextFrameNotInTheSameOne) {
    EngineScene e;
    struct Starter : Component {
        std::vector<int>* log;
        bool done = false;
        void Update() override {
            // The flag is set before the start so that later updates do not start a second
            // routine.
            if (!done) { done = true; StartRoutine(Counter(log, 2, 2)); }
        }
    };
    std::vector<int> log;
    e.scene.Build([&](Scene& s) { s.CreateObject("s")->AddComponent<Starter>()->log = &log; });
    e.Step();
    // An entry of 201 here would mean that the frame which started the routine had also resumed
    // it.
    EXPECT_EQ(log, (std::vector<int>{200}));
    e.Step();
    EXPECT_EQ(log, (std::vector<int>{200, 201}));
}

TEST(RoutineStepModel, AtTimeScaleZeroScaledWaitsStopWhileRealWaitsAndUnscaledClocksGoOn) {
    EngineScene e;
    Host* h = nullptr;
    e.scene.Build([&](Scene& s) { h = s.CreateObject("host")->AddComponent<Host>(); });
    std::vector<float> scaled, real;
    h->StartRoutine(Timed(&scaled, 0.5f, false));
    h->StartRoutine(Timed(&real, 0.5f, true));
    // Both routines have already run up to their waits inside StartRoutine, so the scale changes
    // while they are waiting.
    Time::timeScale = 0;
    e.Step(60);
    EXPECT_FLOAT_EQ(Time::time(), 0.f);
    EXPECT_NEAR(Time::unscaledTime(), 1.f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.f, 1e-4);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_TRUE(scaled.empty());
    ASSERT_EQ(real.size(), 1u);
    // A wait can only end on a frame, hence a tolerance of one and a half frames.
    EXPECT_NEAR(real[0], 0.5f, 1.5f / 60);
    Time::timeScale = 1;
    // 0.5 s is 30 frames; the extra one absorbs rounding in the summed frame times.
    e.Step(31);
    ASSERT_EQ(scaled.size(), 1u);
    // The scaled wait made no progress during the first 1 s, so it ends at 1 + 0.5 = 1.5 s on the
    // unscaled clock.
    EXPECT_NEAR(scaled[0], 1.5f, 1.5f / 60);
}

TEST(RoutineStepModel, DeactivatedHostStopsItsRoutinesSilentlyForGood) {
    EngineScene e;
    GameObject *parent = nullptr, *child = nullptr;
    Host* h = nullptr;
    e.scene.Build([&](Scene& s) {
        parent = s.CreateObject("parent");
        child = s.CreateObject("child", &parent->transform);
        h = child->AddComponent<Host>();
    });
    std::vector<int> log;
    h->StartRoutine(Counter(&log, 3, 10));
    e.Step();
    parent->SetActive(false);  // the host goes inactive through its parent
    parent->SetActive(true);   // coming back does not revive the routine
    e.Step(20);
    EXPECT_EQ(log, (std::vector<int>{300, 301}));
    EXPECT_EQ(e.scene.RoutineCount(), 0u);
    // A routine started on an inactive host runs its first step only.
    child->SetActive(false);
    log.clear();
    h->StartRoutine(Counter(&log, 4, 3));
    e.Step(5);
    EXPECT_EQ(log, (std::vector<int>{400}));
}

TEST(RoutineStepModel, StopRoutineEndsItWithoutItsCompletionAndARoutineMayStopItself) {
    EngineScene e;
    Host* h = nullptr;
    e.scene.Build([&](Scene& s) { h = s.CreateObject("host")->AddComponent<Host>(); });
    std::vector<int> log;
    RoutineRef ref = h->StartRoutine(Counter(&log, 5, 10));
    e.Step();
    h->StopRoutine(ref);
    // Stopping also empties the caller's reference, which is what makes the second StopRoutine
    // below a call with an empty one.
    EXPECT_FALSE(ref);
    e.Step(3);
    // 500 comes from the starting call and 501 from the one step; the end mark 599 must not
    // appear.
    EXPECT_EQ(log, (std::vector<int>{500, 501}));
    h->StopRoutine(ref);  // harmless twice

    struct SelfStopper {
        static Routine Run(Host* h, RoutineRef* me, int* steps) {
            ++*steps;
            co_await NextFrame();
            ++*steps;
            h->gameObject->SetActive(false);  // stop from inside; the rest of this step still runs
            ++*steps;
            co_await NextFrame();
            ++*steps;
        }
    };
    int steps = 0;
    RoutineRef me;
    me = h->StartRoutine(SelfStopper::Run(h, &me, &steps));
    e.Step(4);
    // One increment in the starting call and two in the first frame, on either side of the
    // deactivation; the fourth, after the wait, is never reached.
    EXPECT_EQ(steps, 3);
}

TEST(RoutineStepModel, ARoutineAwaitingAnotherResumesWhenItFinishes) {
    EngineScene e;
    Host* h = nullptr;
    e.scene.Build([&](Scene& s) { h = s.CreateObject("host")->AddComponent<Host>(); });
    std::vector<int> log;
    struct Outer {
        static Routine Run(std::vector<int>* log) {
            log->push_back(1);
            co_await Counter(log, 7, 2);  // first step of the inner one runs here
            log->push_back(2);
            co_await Counter(log, 8, 0);  // finishes at once: no frame lost
            log->push_back(3);
            co_await NextFrame();
            log->push_back(4);
        }
    };
    h->StartRoutine(Outer::Run(&log));
    EXPECT_EQ(log, (std::vector<int>{1, 700}));
    e.Step();
    EXPECT_EQ(log, (std::vector<int>{1, 700, 701}));
    e.Step();
    // All of this frame's entries come from one resume: the inner routine ends with 799, the outer
    // goes on with 2, the zero-step Counter logs 899 without suspending, and 3 follows before the
    // next wait.
    EXPECT_EQ(log, (std::vector<int>{1, 700, 701, 799, 2, 899, 3}));
    e.Step();
    EXPECT_EQ(log.back(), 4);
    // Deactivation mid-way destroys both frames silently.
    log.clear();
    h->StartRoutine(Outer::Run(&log));
    // The outer routine is suspended inside the inner one here, so neither 701 nor the outer's 2
    // may follow.
    h->gameObject->SetActive(false);
    e.Step(5);
    EXPECT_EQ(log, (std::vector<int>{1, 700}));
}

TEST(Lifecycle, WholeBuildWakesBeforeAnyEnableAndStartPrecedesFirstUpdate) {
    EngineScene e;
    std::vector<std::string> log;
    GameObject* b = nullptr;
    e.scene.Build([&](Scene& s) {
        auto* ra = s.CreateObject("a")->AddComponent<Recorder>();
        ra->log = &log; ra->tag = "a";
        b = s.CreateObject("b");
        auto* rb = b->AddComponent<Recorder>();
        rb->log = &log; rb->tag = "b";
        // Deactivating within the build still lets b wake, but holds back its OnEnable and Start
        // until it is first activated.
        b->SetActive(false);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable"}));
    log.clear();
    e.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update"}));
    log.clear();
    b->SetActive(true);
    // OnEnable runs inside SetActive itself, before any frame is stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnEnable"}));
    e.Step();
    // The log was not cleared, so b.OnEnable is still the earlier entry. b.Start comes ahead of
    // a.Update because pending starts run before the update pass, not just before their own
    // component's update.
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnEnable", "b.Start", "a.Update", "b.Update"}));
    log.clear();
    b->SetActive(false);
    e.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable", "a.Update"}));
}

// Components without an Update of their own drop out of the frame's update pass; those with one keep
// their creation order, through one made during an update and one destroyed during another.
TEST(Lifecycle, UpdatesRunInCreationOrderWhateverComesAndGoesBetween) {
    struct Quiet : Component {};  // no Update: visited once, then left out
    struct Spawner : Recorder {
        bool done = false;
        GameObject* victim = nullptr;
        void Update() override {
            Recorder::Update();
            if (done) return;
            // Set before the scene is changed, so the build and the destroy happen in one update
            // only.
            done = true;
            gameObject->scene->Build([this](Scene& s) {  // woken once its log is set
                auto* r = s.CreateObject("late")->AddComponent<Recorder>();
                r->log = log, r->tag = "late";
            });
            gameObject->scene->Destroy(victim);
        }
    };
    EngineScene e;
    std::vector<std::string> log;
    e.scene.Build([&](Scene& s) {
        auto* a = s.CreateObject("a")->AddComponent<Recorder>();
        a->log = &log, a->tag = "a";
        for (int i = 0; i < 3; ++i) s.CreateObject("quiet")->AddComponent<Quiet>();
        auto* sp = s.CreateObject("spawner")->AddComponent<Spawner>();
        sp->log = &log, sp->tag = "spawner";
        s.CreateObject("quiet")->AddComponent<Quiet>();
        auto* b = s.CreateObject("b")->AddComponent<Recorder>();
        b->log = &log, b->tag = "b";
        // b is created after the spawner, so its pointer is filled in last; the spawner reads it
        // only in Update, once the build is over.
        sp->victim = b->gameObject;
    });
    e.Step();
    log.clear();
    e.Step();  // the first frame made "late" and destroyed b
    // "late" starts before all updates yet updates last, as the newest component; b has left no
    // gap or reordering behind.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "a.Update", "spawner.Update", "late.Update"}));
    log.clear();
    e.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "spawner.Update", "late.Update", "a.Update", "spawner.Update",
                                             "late.Update"}));
}

TEST(DelayedCalls, CountScaledTimeUnlessToldAndFireOnce) {
    EngineScene e;
    int scaled = 0, unscaled = 0;
    Tween::DelayedCall(0.5f, [&] { ++scaled; });
    Tween::DelayedCall(0.5f, [&] { ++unscaled; }, true);
    Time::timeScale = 0;
    // 40 frames are about 0.67 s, past the delay on the unscaled clock, while the scaled clock has
    // not moved.
    e.Step(40);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    Time::timeScale = 1;
    // 29 frames are about 0.483 s, just short of the delay; the two after them bring it to about
    // 0.517 s.
    e.Step(29);
    EXPECT_EQ(scaled, 0);
    e.Step(2);
    EXPECT_EQ(scaled, 1);
    e.Step(60);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
}

TEST(Tweens, ScaleTweenCompletesOnTargetAndYoyoLoopsComeBack) {
    EngineScene e;
    GameObject* go = nullptr;
    e.scene.Build([&](Scene& s) { go = s.CreateObject("t"); });
    bool done = false;
    Tween::ScaleTo(&go->transform, {2, 2, 1}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // 15 frames are 0.25 s, half the duration, so a linear scale from 1 to 2 stands at 1.5.
    e.Step(15);
    EXPECT_NEAR(go->transform.localScale.x, 1.5f, 0.02f);
    e.Step(16);
    EXPECT_TRUE(done);
    // The end value is compared as equal, not near: the frame that passes the end must land on the
    // target without overshooting.
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 2.f);

    int completions = 0;
    Tween::ScaleTo(&go->transform, {3, 3, 1}, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    // One frame past the turn at 0.25 s: the scale is already on its way back, at about 3 - 0.067
    // = 2.93, which the 0.1 tolerance allows for.
    e.Step(16);
    EXPECT_NEAR(go->transform.localScale.x, 3.f, 0.1f);
    e.Step(16);
    // OnComplete counts the whole tween, not each of its two loops.
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 2.f);

    // Endless ping-pong stays within its ends; a destroyed owner stops it quietly.
    Tween::ScaleTo(&go->transform, {4, 4, 1}, 0.1f).SetLoops(-1, LoopType::Yoyo);
    // 100 frames are about 1.67 s, or some 16 passes of 0.1 s, so both turning points are crossed
    // many times.
    for (int i = 0; i < 100; ++i) {
        e.Step();
        ASSERT_GE(go->transform.localScale.x, 2.f - 1e-4);
        ASSERT_LE(go->transform.localScale.x, 4.f + 1e-4);
    }
    e.scene.Destroy(go);
    e.Step(2);
    // The count is checked instead of the scale, because go must not be read after Destroy.
    EXPECT_EQ(e.scene.tweens().Count(), 0u);
}

TEST(SceneLoading, AsyncLoadWaitsForActivationAndKeepsOnlyObjectsMarkedToSurvive) {
    EngineScene e;
    struct Marker : Component {
        int* destroyed = nullptr;
        void OnDestroy() override { ++*destroyed; }
    };
    int destroyedCount = 0, built = 0;
    Scene::RegisterScene("Second", [&](Scene& s) {
        ++built;
        s.CreateObject("second-root");
    });
    GameObject *keep = nullptr, *gone = nullptr;
    std::vector<int> log;
    e.scene.Build([&](Scene& s) {
        keep = s.CreateObject("keep");
        gone = s.CreateObject("gone");
        gone->AddComponent<Marker>()->destroyed = &destroyedCount;
        s.CreateObject("gone-child", &gone->transform);
    });
    e.scene.DontDestroyOnLoad(keep);
    keep->AddComponent<Host>()->StartRoutine(Counter(&log, 9, 100));
    gone->AddComponent<Host>()->StartRoutine(Counter(&log, 8, 100));
    AsyncOperation* op = e.scene.LoadSceneAsync("Second");
    e.Step(5);
    EXPECT_EQ(built, 0);  // activation held back
    EXPECT_FALSE(op->isDone);
    // Progress rests at 0.9 for as long as activation is withheld.
    EXPECT_NEAR(op->progress, 0.9f, 1e-6);
    op->allowSceneActivation = true;
    e.Step();
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(op->isDone);  // the operation outlives the load
    EXPECT_EQ(e.scene.activeSceneName(), "Second");
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_EQ(e.scene.Find("gone"), nullptr);
    EXPECT_EQ(e.scene.Find("gone-child"), nullptr);
    // The same pointer comes back: the survivor is carried over, not rebuilt.
    EXPECT_EQ(e.scene.Find("keep"), keep);
    EXPECT_NE(e.scene.Find("second-root"), nullptr);
    // The survivor's routine goes on; the destroyed object's routine is gone.
    log.clear();
    e.Step(2);
    // Two frames give two entries, one each from the survivor; dividing by 100 recovers the
    // routine's id.
    EXPECT_EQ(log.size(), 2u);
    for (int v : log) EXPECT_EQ(v / 100, 9);
}
