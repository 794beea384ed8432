// Panel transitions: the overlay fade's one callback at full opacity (also at time scale 0), panel fades
// stalled at time scale 0, when each operation calls back and the state it leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/EngineTestUtil.h"
#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"

namespace {
// Runs the fader frame by frame in a small scene and checks its effect on one overlay image and
// two panels. SetUp puts the fader on the root object, wires the image and both durations, then
// steps once, so a test begins with created components and a hidden overlay. A test starts an
// operation, steps a chosen number of frames, then compares alpha, active flags, callback counts
// and the scene's routine count. Time::timeScale and the log are global, so the tests that examine
// them set or clear them first.
class FaderHandlerTest : public ::testing::Test {
protected:
    EngineScene e;
    Quelm_FaderHandler* fader = nullptr;
    Image* overlay = nullptr;
    CanvasGroup* a = nullptr;
    CanvasGroup* b = nullptr;

    void SetUp() override {
        e.scene.drawEnabled = false;
        e.scene.Build([&](Scene& s) {
            GameObject* root = s.CreateObject("ui");
            fader = root->AddComponent<Quelm_FaderHandler>();
            overlay = UI::CreateImage(s, "overlay", &root->transform, nullptr, {0.1f, 0.2f, 0.3f, 1});
            overlay->SetEnabled(false);
            fader->image = overlay;
            // The two durations differ, so using the wrong one shows in the frame counts: at 1/60
            // s a frame, 0.5 s is about 30 frames and 0.25 s about 15.
            fader->durationFade = 0.5f;
            fader->durationSwich = 0.25f;
            a = UI::CreateElement(s, "panelA", &root->transform)->AddComponent<CanvasGroup>();
            b = UI::CreateElement(s, "panelB", &root->transform)->AddComponent<CanvasGroup>();
        });
        e.Step();
    }
};
}  // namespace

TEST_F(FaderHandlerTest, OverlayFadeCallsBackOnceAtFullOpacityBetweenTheHalvesEvenAtTimeScaleZero) {
    // The second pass reuses the overlay that the first left disabled at alpha 0, so it also shows
    // that a finished fade can be started again.
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        int calls = 0;
        float alphaAtCallback = -1;
        int frameAtCallback = -1;
        fader->Fade([&] {
            ++calls;
            alphaAtCallback = overlay->color.a;
            frameAtCallback = Time::frameCount();
        });
        // No frame has run yet, so Fade itself must have enabled the image and replaced the alpha
        // of 1 given in SetUp.
        EXPECT_TRUE(overlay->enabled());
        EXPECT_LT(overlay->color.a, 0.1f);  // the fade-in starts from transparent
        int frames = 0;
        // If the callback never comes, the cap of 100 frames ends the loop with calls still 0, and
        // the check below fails instead of the test hanging.
        while (calls == 0 && frames < 100) {
            e.Step();
            ++frames;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(alphaAtCallback, 1);
        EXPECT_NEAR(frames, 31, 1);  // one half: about durationFade of real time
        // The fade-out's first frame is drawn in the frame in which the callback ran.
        EXPECT_EQ(frameAtCallback, Time::frameCount());
        EXPECT_LT(overlay->color.a, 1);
        // About 30 frames of fade-out remain, so 40 reach past its end and would expose a second
        // callback.
        e.Step(40);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(overlay->enabled());
        EXPECT_EQ(overlay->color, Color(0.1f, 0.2f, 0.3f, 0));
        EXPECT_EQ(e.scene.RoutineCount(), 0u);
    }
}

TEST_F(FaderHandlerTest, PanelFadesMakeNoProgressAtTimeScaleZero) {
    b->gameObject->SetActive(false);
    Time::timeScale = 0;
    e.Step();
    fader->FadeInPanel(b, nullptr);
    fader->FadeOutPanelFix(a, nullptr);
    e.Step(100);
    EXPECT_EQ(b->alpha, 0);
    EXPECT_EQ(a->alpha, 1);
    EXPECT_TRUE(a->gameObject->activeSelf());
    // Two live routines show that the fades are waiting, not finished or dropped. The 17 frames at
    // scale 1 then complete both, since 16 already carry the timer past 0.25 s.
    EXPECT_EQ(e.scene.RoutineCount(), 2u);
    Time::timeScale = 1;
    e.Step(17);
    EXPECT_EQ(b->alpha, 1);
    EXPECT_FALSE(a->gameObject->activeSelf());
    EXPECT_EQ(e.scene.RoutineCount(), 0u);
}

TEST_F(FaderHandlerTest, EachPanelOperationCallsBackAtItsMomentAndLeavesPanelsShownOrHiddenAtFullAlpha) {
    using Callback0 = Quelm_FaderHandler::Callback0;
    // One operation with the panels' active states before and after it. start receives both panels
    // so that one loop can run every row; the one-panel operations ignore the second.
    struct Case {
        const char* name;
        std::function<void(Quelm_FaderHandler*, CanvasGroup*, CanvasGroup*, Callback0)> start;
        bool callbackAtStart;
        bool aStartsActive, bStartsActive;
        bool aEndsActive, bEndsActive;
    };
    // The operations come in pairs: the plain one calls back inside the starting call, its Fix
    // counterpart once the timer has run out.
    const Case cases[] = {
        {"SwichPanel", [](auto* f, auto* g1, auto* g2, Callback0 fn) { f->SwichPanel(g1, g2, fn); }, true,
         true, false, false, true},
        {"SwichPanelFix", [](auto* f, auto* g1, auto* g2, Callback0 fn) { f->SwichPanelFix(g1, g2, fn); }, false,
         true, false, false, true},
        {"FadeInPanel", [](auto* f, auto* g1, auto*, Callback0 fn) { f->FadeInPanel(g1, fn); }, true,
         false, false, true, false},
        {"FadeInPanelFix", [](auto* f, auto* g1, auto*, Callback0 fn) { f->FadeInPanelFix(g1, fn); }, false,
         false, false, true, false},
        {"FadeOutPanel", [](auto* f, auto* g1, auto*, Callback0 fn) { f->FadeOutPanel(g1, fn); }, true,
         true, false, false, false},
        {"FadeOutPanelFix", [](auto* f, auto* g1, auto*, Callback0 fn) { f->FadeOutPanelFix(g1, fn); }, false,
         true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a->gameObject->SetActive(c.aStartsActive);
        b->gameObject->SetActive(c.bStartsActive);
        // 0.5 is neither end of a fade, so a 0 or 1 seen later must have been written by the
        // operation, not left over from the previous row.
        a->alpha = b->alpha = 0.5f;
        // Copied inside the callback, because the panels go on changing afterwards and a later
        // read would show the end state.
        struct Seen { bool aActive, bActive; float aAlpha, bAlpha; };
        std::vector<Seen> seen;
        c.start(fader, a, b, [&] {
            seen.push_back({a->gameObject->activeSelf(), b->gameObject->activeSelf(), a->alpha, b->alpha});
        });
        if (c.callbackAtStart) {
            // Inside the starting call, before any frame of the fade: the start values are already set.
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_TRUE(seen[0].aActive || c.aEndsActive);
            EXPECT_EQ(seen[0].aAlpha, c.aEndsActive ? 0 : 1);  // a fade-in starts transparent
            if (c.bEndsActive) {
                EXPECT_TRUE(seen[0].bActive);
                EXPECT_EQ(seen[0].bAlpha, 0);
            }
        } else {
            // durationSwich 0.25 s: the timer passes it after 16 frames of 1/60 s.
            e.Step(15);
            EXPECT_TRUE(seen.empty());
            e.Step();
            ASSERT_EQ(seen.size(), 1u);
            // Called before the faded-out panel is deactivated and its alpha reset.
            EXPECT_TRUE(seen[0].aActive);
            if (!c.aEndsActive) {
                // 16 frames put the timer at about 0.267 s, beyond 0.25 s, and the alpha is not
                // clamped, so it has just dropped below 0.
                EXPECT_LT(seen[0].aAlpha, 0);
            }
        }
        e.Step(20);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(e.scene.RoutineCount(), 0u);
        EXPECT_EQ(a->gameObject->activeSelf(), c.aEndsActive);
        EXPECT_EQ(a->alpha, 1);  // shown opaque, or hidden with alpha back at 1
        // Only the two switches are given b to work on, so the other rows have no final state of b
        // to check.
        if (c.bEndsActive) {
            EXPECT_TRUE(b->gameObject->activeSelf());
            EXPECT_GE(b->alpha, 1);  // keeps its last unclamped alpha
        }
    }
}

TEST_F(FaderHandlerTest, PanelFadeRunsOnTheHandlerSoDeactivatingThePanelDoesNotStopIt) {
    int calls = 0;
    fader->FadeOutPanelFix(a, [&] { ++calls; });
    e.Step(5);
    // Five frames leave the fade unfinished, as it needs 16. The 20 that follow complete it on the
    // inactive panel, alpha reset included.
    a->gameObject->SetActive(false);
    e.Step(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->alpha, 1);
}

TEST_F(FaderHandlerTest, MissingOverlayOrPanelLogsOneLineAndSkipsTheTransition) {
    int calls = 0;
    fader->image = nullptr;
    Log::ClearRecent();
    fader->Fade([&] { ++calls; });
    fader->SwichPanel(a, nullptr, [&] { ++calls; });
    // 80 frames outlast a whole overlay fade of about 60, so a transition that had started anyway
    // would have called back by now.
    e.Step(80);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Log::Recent().size(), 2u);
    EXPECT_TRUE(Log::Contains("overlay image"));
    EXPECT_TRUE(Log::Contains("group2"));
    // The first panel was valid, yet it is untouched: the missing second panel stops the switch
    // before it changes the first.
    EXPECT_EQ(a->alpha, 1);
    EXPECT_TRUE(a->gameObject->activeSelf());
}
