// The host loop shows a picture only when it changed and sleeps between changes: a clear and a panel
// fade are shown at 60 pictures a second, a still screen at none. Driven through RunFrame on a headless
// backend whose clock moves by the time the loop sleeps (the settable clock), with real pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShellTestUtil.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Backend.h"
#include "platform/Tween.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"

namespace {
// Frames take 1/60 s; WaitForChange moves the clock on by the time asked for, or not at all when input
// is queued (which would have woken a real window at once). Every present is noted with its time.
class SleepingBackend : public HeadlessBackend {
public:
    double clock = 0;
    std::vector<double> presents;
    long frames = 0;
    SleepingBackend() { keepDrawList = true; }
    double BeginFrame(FrameInput& input, BackendEvents& events) override {
        double dt = HeadlessBackend::BeginFrame(input, events);
        events.slept = std::max(slept_, 0.0);
        slept_ = 0;
        clock += events.slept + dt;
        ++frames;
        return dt;
    }
    void Present(const DrawList& list) override {
        HeadlessBackend::Present(list);
        presents.push_back(clock);
    }
    void WaitForChange(double seconds) override { slept_ = pendingInput() ? 0 : std::min(seconds, 1e6); }
    // The host loop of `nubra` until the clock reaches `until`.
    void RunUntil(Scene& scene, double until) {
        while (clock < until) {
            FrameResult r = RunFrame(*this, scene);
            ASSERT_FALSE(r.quit);
            if (r.stepped && r.wakeIn > 0) WaitForChange(std::min(r.wakeIn, until - clock));
        }
    }
    long PresentsBetween(double from, double to) const {
        return std::count_if(presents.begin(), presents.end(), [&](double t) { return t > from && t <= to; });
    }

private:
    double slept_ = 0;
};

// Pictures per second over [from, to], against the 60 a moving picture must get.
void ExpectEveryFrameShown(const SleepingBackend& b, double from, double to, const char* what) {
    long n = b.PresentsBetween(from, to);
    EXPECT_GE(n, (long)((to - from) * 60) - 1) << what << ": " << n << " pictures in " << (to - from) << " s";
}
}  // namespace

TEST(FramePacing, AClearAndAPanelFadeShowEveryFrameAndAStillScreenNone) {
    TestGame game;
    SleepingBackend b;
    Scene& scene = game.scene();
    b.RunUntil(scene, 1);

    // Nothing moves in an untouched game: no picture, and hardly a frame run, over 3 s.
    double t = b.clock;
    long framesBefore = b.frames;
    b.RunUntil(scene, t + 3);
    EXPECT_EQ(b.PresentsBetween(t, t + 3), 0);
    EXPECT_LE(b.frames - framesBefore, 3) << "the loop sleeps instead of stepping still frames";

    // A row completed by a piece: the cells vanish in a ripple, shown frame by frame.
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", "#####..##",
                   ".........", "........."});
    game.SetTray(Types::I0, Types::O2, Types::O2);
    b.RunUntil(scene, b.clock + 0.5);
    b.Press(game.WorldToScreen(game.slot(0)->normalPos));
    b.RunUntil(scene, b.clock + 0.5);
    b.MoveTo(game.WorldToScreen(game.FingerFor(2, 5)));
    b.RunUntil(scene, b.clock + 0.1);
    b.Release();
    b.RunUntil(scene, b.clock + 1.0 / 60);
    ASSERT_EQ(game.CellCount(), 0) << "the row was cleared";
    t = b.clock;
    b.RunUntil(scene, t + 0.3);
    ExpectEveryFrameShown(b, t, t + 0.3, "clearing a row");
    b.RunUntil(scene, t + 3);

    // The pause panel fades in; then it stands still.
    ASSERT_EQ(State(), St::Ingame);
    Quelm_MainCanvasUI::Main()->pauseScript->PauseGame();
    t = b.clock;
    b.RunUntil(scene, t + 0.25);
    ExpectEveryFrameShown(b, t, t + 0.25, "the pause panel fading in");
    b.RunUntil(scene, t + 2);
    EXPECT_EQ(State(), St::Pause);
    t = b.clock;
    b.RunUntil(scene, t + 3);
    EXPECT_EQ(b.PresentsBetween(t, t + 3), 0) << "the pause panel at rest";

    // Home: still, after its fade, for 3 s.
    Quelm_MainCanvasUI::Main()->pauseScript->ShowHome();
    b.RunUntil(scene, b.clock + 2);
    ASSERT_EQ(State(), St::Home);
    t = b.clock;
    framesBefore = b.frames;
    b.RunUntil(scene, t + 3);
    EXPECT_EQ(b.PresentsBetween(t, t + 3), 0) << "a still home screen";
    EXPECT_LE(b.frames - framesBefore, 3);
}

TEST(FramePacing, TimersFallDueOnTimeThroughTheSleep) {
    TestGame game;
    SleepingBackend b;
    b.RunUntil(game.scene(), 1);
    double start = b.clock, calledAt = -1, resumedAt = -1;
    Tween::DelayedCall(2, [&] { calledAt = b.clock; });
    struct Host : Component {};
    auto* host = game.scene().CreateObject("TimerHost")->AddComponent<Host>();
    host->StartRoutine([](double* at, const double* clock) -> Routine {
        co_await WaitSeconds(1.5f);
        *at = *clock;
    }(&resumedAt, &b.clock));
    long frames = b.frames;
    b.RunUntil(game.scene(), start + 3);
    EXPECT_NEAR(resumedAt - start, 1.5, 1.5 / 60);
    EXPECT_NEAR(calledAt - start, 2, 1.5 / 60);
    EXPECT_LE(b.frames - frames, 6) << "slept up to each deadline, not stepped through";
}
