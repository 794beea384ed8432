// The one frame step every host runs: background and return, quit, the draw list on demand, storage
// sync, and the backend's services handed to the engine.
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
// Keeps the pause callbacks in the order they came, so a test can check their sequence as well as
// their number. With touchPrefs set, every update writes a preference, which makes that frame one
// with something to sync.
struct Counter : Component {
    int updates = 0;
    std::vector<bool> pauses;
    bool touchPrefs = false;
    void Update() override {
        ++updates;
        if (touchPrefs) Prefs::SetInt("frames", updates);
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Overrides the storage hook only to count it, which is how the tests see whether a frame asked
// for a sync.
struct SyncCounting : HeadlessBackend {
    int syncs = 0;
    void SyncStorage() override { ++syncs; }
};

// The quit request belongs to the application rather than to one scene, so it is cleared before
// the scene is built and again on destruction. Otherwise a test that quits would stop the frames
// of the next one.
struct Fixture {
    EngineScene e;
    SyncCounting backend;
    Counter* counter = nullptr;
    Fixture() {
        Application::ResetQuit();
        e.scene.Build([&](Scene& s) {
            s.CreateObject("cam")->AddComponent<Camera>();
            auto* go = s.CreateObject("box");
            go->AddComponent<MeshRenderer>();
            counter = go->AddComponent<Counter>();
        });
    }
    ~Fixture() { Application::ResetQuit(); }
};
}  // namespace

TEST(FrameStep, BackgroundPausesOnceRunsNoFramesAndTheReturnResumes) {
    Fixture f;
    EXPECT_TRUE(RunFrame(f.backend, f.e.scene).stepped);
    f.backend.GoBackground();
    f.backend.GoBackground();  // a second report while away changes nothing
    FrameResult away = RunFrame(f.backend, f.e.scene);
    EXPECT_FALSE(away.stepped);
    EXPECT_TRUE(away.background);
    EXPECT_FALSE(RunFrame(f.backend, f.e.scene).stepped);
    f.backend.GoForeground();
    FrameResult back = RunFrame(f.backend, f.e.scene);
    EXPECT_TRUE(back.stepped);
    EXPECT_FALSE(back.background);
    // One update from the frame before leaving and one from the frame after the return; the two
    // calls made while away add none.
    EXPECT_EQ(f.counter->updates, 2);
    EXPECT_EQ(f.counter->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.backend.syncs, 2);  // each pause saves the preferences
}

TEST(FrameStep, QuitEndsTheRunWithoutAFrameAndTheEndIsReportedAsAPause) {
    {
        Fixture f;
        f.backend.Quit();
        FrameResult r = RunFrame(f.backend, f.e.scene);
        EXPECT_TRUE(r.quit);
        EXPECT_FALSE(r.stepped);
        EXPECT_EQ(f.counter->updates, 0);
    }
    {
        // Through the driver: two frames, quit on the third, one pause at the end; a second run
        // comes back to the foreground before its first frame.
        Fixture f;
        // The press and the release take up the first two frames, so the quit is met on the third.
        f.backend.Press({1, 1});
        f.backend.Release();
        f.backend.Quit();
        // A count of 0 sets no limit here: the run goes on until the quit, and the frame that
        // meets the quit is not counted.
        EXPECT_EQ(RunFrames(f.backend, f.e.scene, 0), 2);
        EXPECT_EQ(f.counter->pauses, (std::vector<bool>{true}));
        // The backend's quit does not carry over into the next run, which completes all three of
        // its frames.
        EXPECT_EQ(RunFrames(f.backend, f.e.scene, 3), 3);
        EXPECT_EQ(f.counter->pauses, (std::vector<bool>{true, false, true}));
        // This request is made before the run starts, so not even one frame is stepped.
        Application::Quit();
        EXPECT_EQ(RunFrames(f.backend, f.e.scene, 3), 0);
    }
}

TEST(FrameStep, HeadlessBuildsNoDrawListUnlessAskedAndSyncsOnlyAfterAWrite) {
    Fixture f;
    FrameResult r = RunFrame(f.backend, f.e.scene);
    EXPECT_FALSE(r.presented);
    EXPECT_TRUE(f.e.scene.drawList().items.empty());
    EXPECT_EQ(f.backend.presented, 0);
    EXPECT_EQ(f.backend.syncs, 0);

    f.backend.keepDrawList = true;
    r = RunFrame(f.backend, f.e.scene);
    EXPECT_TRUE(r.presented);
    EXPECT_EQ(f.backend.presented, 1);
    // The box is the only object with a renderer, so one item is expected; the camera adds none.
    EXPECT_EQ(f.backend.last.items.size(), 1u);

    Prefs::Open("");  // in memory: the write is a no-op but still a write of this frame
    f.counter->touchPrefs = true;
    RunFrame(f.backend, f.e.scene);
    EXPECT_EQ(f.backend.syncs, 1);
    f.counter->touchPrefs = false;
    RunFrame(f.backend, f.e.scene);
    EXPECT_EQ(f.backend.syncs, 1);
    Prefs::Close();
}

namespace {
// Never moves, so any time measured from the bind is 1000 - 1000 = 0.
double FixedClock() { return 1000.0; }
// OpenUrl records the address and then reports failure. That makes its answer differ from the one
// given with no backend bound, where the same kind of address returns true.
struct ServiceBackend : HeadlessBackend {
    RecordingAudioDevice device;
    std::vector<std::string> opened;
    RealClock realClock() const override { return &FixedClock; }
    AudioDevice* audioDevice() override { return &device; }
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return false;
    }
};
}  // namespace

TEST(FrameStep, ABoundBackendsServicesReachTheEngineAndLeaveWithIt) {
    Time::Reset();
    {
        // The inner scope matters: destroying the backend is what unbinds it, and the checks after
        // the brace rely on that.
        ServiceBackend b;
        EXPECT_EQ(Audio::device(), &Audio::recorder());  // making a backend installs nothing
        BindBackend(&b);
        EXPECT_EQ(Audio::device(), &b.device);
        EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.f);  // counted from the bind
        EXPECT_FALSE(Application::OpenURL("https://example.org/a"));
        EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));  // refused before the backend sees it
        // Both calls above returned false, so only this list tells the address that was passed on
        // from the one that was refused.
        EXPECT_EQ(b.opened, (std::vector<std::string>{"https://example.org/a"}));
    }
    EXPECT_EQ(BoundBackend(), nullptr);
    EXPECT_EQ(Audio::device(), &Audio::recorder());
    // With the fixed clock still in place the reading would stay at 0; getting 0.5 shows that
    // advancing by hand counts again.
    Time::Advance(0.5);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.5f);  // the deterministic clock again
    EXPECT_TRUE(Application::OpenURL("https://example.org/b"));
    Time::Reset();
}

TEST(FrameStep, SeveralStepsPerPictureSeeThePressOnceAndPresentOnce) {
    Fixture f;
    // The input calls give booleans, so each update adds 0 or 1 and the totals are numbers of
    // steps.
    struct Presses : Component {
        int downs = 0, held = 0;
        void Update() override {
            downs += Input::GetMouseButtonDown();
            held += Input::GetMouseButton();
        }
    };
    Presses* p = nullptr;
    f.e.scene.Build([&](Scene& s) { p = s.CreateObject("presses")->AddComponent<Presses>(); });
    f.backend.keepDrawList = true;
    f.backend.Press({10, 10});
    // Picture count and time are taken as baselines, so the checks below measure only what this
    // one call adds.
    const long shown = f.backend.presented;
    const double before = Time::time();
    FrameResult r = RunFrame(f.backend, f.e.scene, 5);
    EXPECT_EQ(r.steps, 5);
    EXPECT_TRUE(r.stepped);
    EXPECT_EQ(f.backend.presented - shown, 1) << "one picture for the five steps";
    EXPECT_EQ(p->downs, 1) << "the press reaches the first step only";
    EXPECT_EQ(p->held, 5) << "the later steps see it held";
    // Five steps of 1/60 s come to about 0.083 s of game time.
    EXPECT_NEAR(Time::time() - before, 5 / 60.0, 1e-6) << "each step is one ordinary frame";
    EXPECT_EQ(RunFrame(f.backend, f.e.scene).steps, 1);
}

// The density comes from the backend each frame, whatever was written into Screen before.
TEST(FrameStep, TheScreenTakesTheBackendsSizeAndDensityEveryFrame) {
    struct Dense : HeadlessBackend {
        float dots = 420;
        float density() const override { return dots; }
    };
    EngineScene e;
    Dense backend;
    Screen::Set(1, 1, 96);
    RunFrame(backend, e.scene);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 420);
    backend.dots = 160;
    backend.Resize(540, 960);
    RunFrame(backend, e.scene);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_FLOAT_EQ(Screen::dpi(), 160);
}
