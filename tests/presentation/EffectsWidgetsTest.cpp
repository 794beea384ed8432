// Effects, widgets and animators: the burst's path and end, the pools, blink and pulse passes, the spin's
// direction, the smoothed frame time, the press-feedback buttons, the animators' timing, Exit's states,
// the level list and the zig-zag line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/EngineTestUtil.h"
#include "platform/Graphics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "presentation/Boom.h"
#include "presentation/BoomControl.h"
#include "presentation/DrawLine.h"
#include "presentation/FPSDisplay.h"
#include "presentation/ItemUnit.h"
#include "presentation/OnClickButton.h"
#include "presentation/OnClickCanvasButton.h"
#include "presentation/Quelm_EffectCtr.h"
#include "presentation/Quelm_EffectIcon.h"
#include "presentation/RotateY.h"
#include "presentation/ScaleInOut.h"
#include "presentation/SelectLevelScript.h"
#include "presentation/UILightRepeat.h"
#include "presentation/UIShaker.h"
#include "shell/Exit.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
// The tests count time in steps of this length, so 48 steps make 0.8 s and 60 steps make 1 s.
constexpr float kFrame = 1.f / 60.f;

// Base of the Effects, Widgets and Animators suites through the aliases further down. The scene is
// new for each test, but Prefs and Random are static, so SetUp has to put them into a known state
// every time.
struct Fixture : ::testing::Test {
    EngineScene e;
    void SetUp() override {
        e.scene.drawEnabled = false;
        // A fixed seed makes whatever draws from Random come out the same on every run.
        Random::InitState(7);
        Prefs::Open("");  // in memory
        Prefs::DeleteAll();
    }
    void TearDown() override { Prefs::Close(); }
    // Puts a new object with one T into the scene, a UI element without a parent if ui is set. The
    // lambda hands the component out through the captured c, so the caller can set its fields once
    // Build has returned.
    template <class T> T* Add(const char* name = "obj", bool ui = false) {
        T* c = nullptr;
        e.scene.Build([&](Scene& s) {
            GameObject* go = ui ? UI::CreateElement(s, name, nullptr) : s.CreateObject(name);
            c = go->AddComponent<T>();
        });
        return c;
    }
};

// Builds a burst with nothing left to chance: each minimum equals its maximum, so it lasts 1 s and
// starts at speed 4. With G at -10 the height is 4t - 5t². The sparks sit at x = 0, 1, 2 and so
// on.
GameObject* BurstPrefab(Scene& s, int sparks) {
    GameObject* b = s.CreateObject("Boom");
    for (int i = 0; i < sparks; ++i) {
        GameObject* c = s.CreateObject("Spark", &b->transform);
        c->transform.localPosition = {(float)i, 0, 0};
        c->AddComponent<SpriteRenderer>();
    }
    auto* boom = b->AddComponent<Boom>();
    boom->durationMin = boom->durationMax = 1.0f;
    boom->speed0Min = boom->speed0Max = 4;
    boom->G = -10;
    return b;
}
}  // namespace

using Effects = Fixture;

TEST_F(Effects, BurstRisesAndFallsAndEndsExactlyAtScaleAndAlphaZeroThenDestroysItselfAfterTheLastChild) {
    GameObject* b = nullptr;
    e.scene.Build([&](Scene& s) { b = BurstPrefab(s, 5); });
    Boom* boom = b->GetComponent<Boom>();
    EXPECT_FLOAT_EQ(boom->GetY(0), 0);
    boom->ShowEffec({2, 3});
    // 4 * 0.4 - 5 * 0.16 = 0.8. The height is back at 0 at t = 0.8 s, before the 1 s duration is
    // over.
    EXPECT_NEAR(boom->GetY(0.4f), 0.8f, 1e-5f) << "highest at t = 0.4 s";
    EXPECT_NEAR(boom->GetY(0.8f), 0, 1e-5f);
    EXPECT_EQ(b->transform.position(), (Vector3{2, 3, 0}));
    Transform* first = b->transform.GetChild(0);
    Transform* last = b->transform.GetChild(4);
    // Every child is still fading in the frame that reaches 1 s, and done the first frame past it.
    int frames = 0;
    // 59 frames are about 0.983 s, just short of the duration, so the sparks must still have some
    // size.
    while (frames < 59) { e.Step(); ++frames; }
    EXPECT_GT(first->localScale.x, 0);
    EXPECT_FALSE(b->destroyed());
    // 61 frames are about 1.017 s. Scale and alpha must land on 0 itself, not on whatever the last
    // frame before the end gave.
    e.Step(2);
    for (Transform* c : {first, last}) {
        EXPECT_FLOAT_EQ(c->localScale.x, 0);
        EXPECT_FLOAT_EQ(c->gameObject->GetComponent<SpriteRenderer>()->color.a, 0);
    }
    e.Step(2);
    EXPECT_TRUE(b->destroyed()) << "the last child's routine ended: the burst is gone";
}

TEST_F(Effects, PoolsHandBackTheLastObjectReturnedAndMakeNewOnesWhenEmpty) {
    auto* ctr = Add<Quelm_EffectCtr>("fx");
    int made = 0;
    ctr->particlePrefabs = [&made](Scene& s) { ++made; return s.CreateObject("particle"); };
    GameObject* a = ctr->GetParticle();
    GameObject* b = ctr->GetParticle();
    GameObject* c = ctr->GetParticle();
    // Nothing has been returned yet, so each of the three requests had to make an object.
    EXPECT_EQ(made, 3);
    for (GameObject* p : {a, b, c}) ctr->SetParticle(p);
    EXPECT_FALSE(c->activeSelf());
    // c was returned last and comes out first. a and b stay behind in the pool.
    EXPECT_EQ(ctr->GetParticle(), c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(made, 3);

    ctr->preload = 2;
    ctr->Preload();
    // 3 + 2 = 5 made. The list is expected to hold 2 and not 4 although a and b had been returned,
    // so the preload does not simply add to what was there.
    EXPECT_EQ(made, 5);
    EXPECT_EQ(ctr->listParticlesDisable.size(), 2u);
    // Showing an effect takes one object out of the list until its time is up.
    ctr->Effect({1, 1});
    EXPECT_EQ(ctr->listParticlesDisable.size(), 1u);
    e.Step(47);  // 0.8 s is 48 frames
    EXPECT_EQ(ctr->listParticlesDisable.size(), 1u);
    // 49 frames are about 0.817 s, the first check past the 0.8 s.
    e.Step(2);
    EXPECT_EQ(ctr->listParticlesDisable.size(), 2u) << "back in the pool 0.8 s after it was shown";

    auto* pool = Add<BoomControl>("booms");
    pool->boomPrefab = [](Scene& s) { return BurstPrefab(s, 2); };
    GameObject* x = pool->GetBoom();
    pool->SetBoom(x);
    EXPECT_FALSE(x->activeSelf());
    EXPECT_EQ(pool->GetBoom(), x);
}

TEST_F(Effects, AnIconThatDoesNotLoopMakesOnePassAndStaysAtItsEndValues) {
    Image* img = Add<Image>("icon", true);
    GameObject* badge = nullptr;
    e.scene.Build([&](Scene& s) { badge = s.CreateObject("badge"); });
    badge->SetActive(false);
    Quelm_EffectIcon* fx = nullptr;
    e.scene.Build([&](Scene& s) {
        GameObject* go = s.CreateObject("pulse");
        // The object stays inactive while its fields are set, because the pass begins on enabling
        // and would otherwise run with the default values.
        go->SetActive(false);
        fx = go->AddComponent<Quelm_EffectIcon>();
    });
    fx->image = img;
    fx->download = badge;
    fx->loop = false;
    fx->fromAlpha = 1;
    fx->toAlpha = 0.5f;
    fx->fromScale = 1;
    fx->toScale = 2;
    fx->duration = 0.5f;
    fx->delayStart = 0.25f;
    fx->gameObject->SetActive(true);  // enabling starts the pass
    // 10 frames are about 0.17 s, inside the 0.25 s start delay.
    e.Step(10);
    EXPECT_FLOAT_EQ(img->color.a, 1) << "still waiting its start delay";
    // 30 frames are 0.5 s: the delay is over and the 0.5 s pass is half done. The badge, inactive
    // until now, must have been switched on by the effect.
    e.Step(20);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_LT(img->color.a, 1);
    // 90 frames are 1.5 s, twice the 0.75 s that delay and pass take together, so a second pass
    // would show up here.
    e.Step(60);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);
    EXPECT_FLOAT_EQ(badge->transform.localScale.x, 2);
    EXPECT_FLOAT_EQ(fx->fromAlpha, 1) << "no swap without a loop";
}

// With passes of 0.5 s and pauses of 1 s the timeline is: up until 0.5 s, pause until 1.5 s, down
// until 2.0 s, up until 2.5 s, pause until 3.5 s. The samples below are taken inside these spans.
TEST_F(Effects, ABlinkRunsOnePassThenPausesThenPairsOfPasses) {
    SpriteRenderer* sr = Add<SpriteRenderer>("light");
    auto* blink = sr->gameObject->AddComponent<UILightRepeat>();
    blink->duration = 0.5f;
    blink->waitDelay = 1;
    blink->fromAlpha = 0;
    blink->toAlpha = 1;
    e.Step();  // starts
    std::vector<float> alpha;
    for (int i = 0; i < 60 * 4; ++i) {
        e.Step();
        alpha.push_back(sr->color.a);
    }
    // Turns seconds into a frame index, so 1.0 reads alpha[60]. The cast drops fractions and can
    // land a frame early; one frame moves alpha by about 0.033, which the tolerances allow for.
    auto at = [&](float seconds) { return alpha[(size_t)(seconds * 60)]; };
    EXPECT_NEAR(at(0.45f), 0.9f, 0.1f) << "first pass rises";
    EXPECT_FLOAT_EQ(at(1.0f), 1) << "then a pause at the top";
    // At 1.8 s the falling pass is 0.3 s old, so alpha is about 0.4. At 2.3 s the rising pass is
    // 0.3 s old and alpha is about 0.6.
    EXPECT_LT(at(1.8f), 0.5f) << "a pass back down";
    EXPECT_NEAR(at(2.3f), 0.6f, 0.15f) << "and at once a pass up again: a pair";
    EXPECT_FLOAT_EQ(at(2.8f), 1) << "a pause after the pair";
}

TEST_F(Effects, ASpinWithoutRandomDirectionAlwaysTurnsNegativeAboutLocalYForAPositiveSpeed) {
    // Three new objects, since a direction drawn at random could come out as 1 once by luck.
    for (int run = 0; run < 3; ++run) {
        auto* spin = Add<RotateY>("spin");
        spin->speed = 60;
        e.Step(30);
        EXPECT_EQ(spin->direction(), 1);
        // 60 degrees per second for 0.5 s is 30 degrees, turned the negative way although
        // direction() is 1. One frame is one degree, so the tolerance allows a start one frame
        // early or late.
        EXPECT_NEAR(spin->transform()->localEulerAngles.y, -30.f + 2 * 0, 1.1f);
        EXPECT_LT(spin->transform()->LocalMatrix().a, 1) << "the turn narrows what the view shows";
    }
}

TEST_F(Effects, TheFrameTimeOverlayReachesNinetyPercentOfTheFrameAfterTwentyTwoFrames) {
    auto* fps = Add<FPSDisplay>("fps");
    // The bounds fit a value that starts at 0 and closes a tenth of the gap each frame: 1 - 0.9^21
    // is about 0.891 and 1 - 0.9^22 about 0.902.
    e.Step(21);
    EXPECT_LT(fps->smoothed(), 0.9f * kFrame);
    e.Step(1);
    // The factor 0.999 leaves room for float rounding only.
    EXPECT_GE(fps->smoothed(), 0.9f * kFrame * 0.999f);
    e.Step(200);
    EXPECT_EQ(fps->Label(), "16.7 ms (60 fps)");
}

using Widgets = Fixture;

TEST_F(Widgets, ACanvasButtonTappedTwiceWithinItsAnimationRunsItsActionOnceAfterGrowing) {
    auto* b = Add<OnClickCanvasButton>("button", true);
    b->playClick = false;
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    PointerEventData ev;
    b->OnPointerClick(ev);
    EXPECT_EQ(clicks, 0) << "the action waits for the grow";
    EXPECT_GT(b->transform()->localScale.x, 0.99f);
    // Three frames are 0.05 s and the button is still growing. The action comes with the fourth
    // frame, after the second tap has already been turned away.
    e.Step(3);
    EXPECT_EQ(clicks, 0);
    b->OnPointerClick(ev);  // within 0.15 s: ignored
    e.Step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(b->transform()->localScale.x, 1.1f);
    // 14 frames after the first tap, about 0.23 s, the animation is over. A second action queued
    // by the ignored tap would have run by now.
    e.Step(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1);
    EXPECT_FALSE(b->isRunning());
    // Once the animation has ended a tap counts again.
    b->OnPointerClick(ev);
    e.Step(5);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, ACanvasButtonWorksWhileTheGameIsPausedAtTimeScaleZero) {
    auto* b = Add<OnClickCanvasButton>("button", true);
    b->playClick = false;
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    // The button's animation must not depend on scaled time, or the action would never come while
    // the game is paused.
    Time::timeScale = 0;
    b->OnPointerClick({});
    e.Step(5);
    // The time scale is static and outlives this test, so it is put back before anything is
    // checked.
    Time::timeScale = 1;
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, AWorldButtonPressedAndReleasedWithoutEnteringFirstStillClicks) {
    // Counts the clicks the base class reports through its virtual ClickedButton.
    struct Counting : OnClickButton {
        int clicks = 0;
        void ClickedButton() override { ++clicks; }
    };
    auto* b = Add<Counting>("world button");
    e.Step();
    b->OnMouseDown();
    // The press is a direct call with no enter event before it; the release comes through the
    // frame's input, as the step hands it to the scene.
    FrameInput up;
    up.pointerUp = true;
    e.Step(1, up);
    EXPECT_EQ(b->clicks, 1);
    e.Step(3);
    EXPECT_TRUE(b->running) << "the click grows then shrinks";
    e.Step(30);
    EXPECT_FALSE(b->running);
    EXPECT_NEAR(b->transform()->localScale.x, 1, 0.05f);
}

TEST_F(Widgets, LevelItemsStoredStarCountsAndTheNewestLevelWithoutStars) {
    e.scene.drawEnabled = false;
    ItemUnit* u = nullptr;
    StarLevelControl* stars[3];
    GameObject *lock = nullptr, *open = nullptr;
    e.scene.Build([&](Scene& s) {
        GameObject* go = UI::CreateElement(s, "item", nullptr);
        u = go->AddComponent<ItemUnit>();
        lock = s.CreateObject("lock", &go->transform);
        open = s.CreateObject("open", &go->transform);
        // Each star is a holder with a separate lit object below it. The reference to the array
        // element lets the loop fill stars, which has no values before this.
        for (auto*& st : stars) {
            GameObject* holder = s.CreateObject("star", &open->transform);
            st = holder->AddComponent<StarLevelControl>();
            st->starObj = s.CreateObject("lit", &holder->transform);
        }
        u->numberText = UI::CreateText(s, "n", &go->transform, "", 10);
    });
    u->star1 = stars[0];
    u->star2 = stars[1];
    u->star3 = stars[2];
    u->lockObj = lock;
    u->openObj = open;
    u->index = 4;
    // A star counts when both its holder and its lit object are switched on. activeSelf ignores
    // parents, so a hidden open object would not lower the count.
    auto lit = [&] {
        int n = 0;
        for (auto* st : stars) n += st->gameObject->activeSelf() && st->starObj->activeSelf();
        return n;
    };
    // -1 stands for no stored key. A stored 0 that follows a 3 is expected to show three lit
    // stars.
    struct Case { int stored; int lit; } cases[] = {{-1, 1}, {1, 1}, {2, 2}, {3, 3}, {0, 3}};
    for (Case c : cases) {
        if (c.stored < 0) Prefs::DeleteKey(std::string(Quelm_Settings::STAR_KEY_PREFIX) + "4");
        else Quelm_Settings::SetStar(c.stored, 4);
        // Level 4 lies below the highest level 9, so it is shown as a level already passed.
        u->SetOpen(9);
        EXPECT_EQ(lit(), c.lit) << "stored " << c.stored;
        EXPECT_TRUE(open->activeSelf());
        EXPECT_FALSE(lock->activeSelf());
        EXPECT_EQ(u->numberText->text, "4");
    }
    // Showing the item leaves a stored 0 as it is; only a missing key is filled in, as the next
    // lines check.
    EXPECT_EQ(Quelm_Settings::GetStar(4), 0);
    Prefs::DeleteKey(std::string(Quelm_Settings::STAR_KEY_PREFIX) + "4");
    u->SetOpen(9);
    EXPECT_EQ(Prefs::GetInt(std::string(Quelm_Settings::STAR_KEY_PREFIX) + "4", -1), 1) << "a level without a count gets 1";
    // The item's index now equals the highest level. A 1 is stored for it, yet no star may be lit.
    u->SetOpen(4);
    EXPECT_EQ(lit(), 0) << "the newest open level shows no stars";
    u->SetLock();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(open->activeSelf());
}

TEST_F(Widgets, TheLevelListNumbersItsItemsAndOpensUpToTheHighestLevel) {
    AddSelectItem* add = Add<AddSelectItem>("grid", true);
    auto* list = add->gameObject->AddComponent<SelectLevelScript>();
    add->row = 3;
    add->col = 4;
    // The items get a lock and nothing else. Stars, number text and open object keep their
    // defaults, so opening and locking must work without them.
    add->item = [](Scene& s) {
        GameObject* go = UI::CreateElement(s, "item", nullptr);
        go->AddComponent<ItemUnit>()->lockObj = s.CreateObject("lock", &go->transform);
        return go;
    };
    list->addScript = add;
    list->Preload();
    ASSERT_EQ(list->listUnit.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list->listUnit[(size_t)i]->index, i + 1);
    // An item is open when its component is enabled and its lock is hidden.
    auto openCount = [&] {
        int n = 0;
        for (ItemUnit* u : list->listUnit) n += u->enabled() && !u->lockObj->activeSelf();
        return n;
    };
    // The highest level can exceed the 12 items of the 3 x 4 grid: 40 opens all 12 and must not
    // reach past the list.
    struct Case { int highest; int open; } cases[] = {{1, 1}, {5, 5}, {12, 12}, {40, 12}};
    for (Case c : cases) {
        Quelm_Settings::SetMaxLevel(c.highest);
        list->ResetContentTable();
        EXPECT_EQ(openCount(), c.open) << "highest open level " << c.highest;
    }
    list->ReSet();
    EXPECT_FALSE(list->gameObject->activeSelf());
    EXPECT_FALSE(list->isSelected);
}

using Animators = Fixture;

TEST_F(Animators, AShakerThatIsPausedNeverTurnsAndSwingsAgainAfterResume) {
    UIShaker* sh = nullptr;
    e.scene.Build([&](Scene& s) {
        GameObject* go = UI::CreateElement(s, "shaker", nullptr);
        go->SetActive(false);
        sh = go->AddComponent<UIShaker>();
    });
    sh->duration = 0.4f;
    sh->delay = 0.5f;
    sh->fromAngle = 10;
    sh->toAngle = -10;
    // Paused before the routine starts, so not even a first swing may show.
    sh->Pause();
    sh->gameObject->SetActive(true);  // enabling starts the swing routine
    float maxAngle = 0;
    // Two seconds cover more than two rounds of 0.5 s delay and 0.4 s swing, so an unpaused shaker
    // would have turned by now.
    for (int i = 0; i < 120; ++i) {
        e.Step();
        // The absolute value catches swings to either side, since the angles run from 10 to -10.
        maxAngle = std::max(maxAngle, std::fabs(sh->transform()->localEulerAngles.z));
    }
    EXPECT_EQ(maxAngle, 0);
    sh->Resume();
    for (int i = 0; i < 60; ++i) {
        e.Step();
        maxAngle = std::max(maxAngle, std::fabs(sh->transform()->localEulerAngles.z));
    }
    EXPECT_FLOAT_EQ(maxAngle, 10) << "swings to its full angle at the next cycle";
    EXPECT_FLOAT_EQ(sh->transform()->localEulerAngles.z, 0) << "and back to rest";
}

TEST_F(Animators, APulseOnRequestReturnsExactlyToItsStartAndARestartHasNoJump) {
    OnChangeScale* c = nullptr;
    e.scene.Build([&](Scene& s) {
        GameObject* go = s.CreateObject("pulse");
        // The start scale and f are both set inside Build, and the target checked afterwards is
        // their product: 2 * 1.5 = 3.
        go->transform.localScale = {2, 2, 2};
        c = go->AddComponent<OnChangeScale>();
        c->f = 1.5f;
        c->duration = 0.2f;
    });
    EXPECT_EQ(c->to, (Vector3{3, 3, 3}));
    c->OnChange();
    e.Step(6);
    float mid = c->transform()->localScale.x;
    EXPECT_GT(mid, 2.5f);
    c->OnChange();  // restart mid-pulse: from the current scale
    // mid is above 2.5, so a restart that jumped back to the start scale 2 would miss by more than
    // 0.5 and fail.
    EXPECT_NEAR(c->transform()->localScale.x, mid, 0.35f);
    e.Step(60);
    // The end is the scale from before the first pulse, not the one the restart began from.
    EXPECT_EQ(c->transform()->localScale, (Vector3{2, 2, 2}));
    EXPECT_FALSE(c->isRunning());
}

TEST_F(Animators, AnEndlessPulseGrowsToItsPeakAndBackAgainAndAgain) {
    auto* p = Add<ScaleInOut>("pulse");
    p->to = {1.5f, 1.5f, 1.5f};
    p->duration = 0.5f;
    p->StartAnim();
    // Both start outside the range of the pulse, so the first frame replaces them.
    float hi = 0, lo = 9;
    // 180 frames are 3 s, six times the duration, so the pulse has to turn round repeatedly
    // without a new StartAnim.
    for (int i = 0; i < 180; ++i) {
        e.Step();
        hi = std::max(hi, p->transform()->localScale.x);
        lo = std::min(lo, p->transform()->localScale.x);
    }
    EXPECT_FLOAT_EQ(hi, 1.5f);
    EXPECT_FLOAT_EQ(lo, 1);
    EXPECT_TRUE(p->iSActive());
}

TEST_F(Animators, ExitHoldsItsStateForItsDurationThenHandsBackHomeOrGameOver) {
    for (bool home : {true, false}) {
        auto* x = Add<Exit>("exit");
        x->duration = 1;
        // Switched off first, so that StartWait itself has to show the object again.
        x->SetActive(false);
        Quelm_MainState::SetState(Quelm_MainState::State::Ingame);
        x->StartWait(home);
        EXPECT_TRUE(x->gameObject->activeSelf());
        EXPECT_EQ(Quelm_MainState::GetState(), Quelm_MainState::State::Exit);
        // 55 frames are about 0.92 s, still within the 1 s duration; the 65 after the next step
        // are about 1.08 s.
        e.Step(55);
        EXPECT_EQ(Quelm_MainState::GetState(), Quelm_MainState::State::Exit);
        e.Step(10);
        EXPECT_EQ(Quelm_MainState::GetState(), home ? Quelm_MainState::State::Home : Quelm_MainState::State::GameOver);
        EXPECT_FALSE(x->gameObject->activeSelf());
    }
    // The state is static and would otherwise carry GameOver over into later tests.
    Quelm_MainState::ResetStatics();
}

TEST(DrawLineShape, AZigZagOfOneRowPerUnitWithTwoNearPointsAtEveryCorner) {
    std::vector<Vector3> in = {{0, 0}, {1, 0}, {1, 1}};
    auto out = DrawLine::Sharpen(in);
    // Every segment gains two points, one just after its start and one just before its end: n +
    // 2(n - 1) = 3n - 2, here 7. The input points therefore land at indices 0, 3 and 6.
    ASSERT_EQ(out.size(), 3 * in.size() - 2);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[3], in[1]);
    EXPECT_EQ(out[6], in[2]);
    EXPECT_NEAR(out[1].x, 0.0001f, 1e-6f);
    EXPECT_NEAR(out[2].x, 0.9999f, 1e-6f);

    EngineScene e;
    DrawLine* dl = nullptr;
    LineRenderer* lr = nullptr;
    e.scene.Build([&](Scene& s) {
        GameObject* go = s.CreateObject("line");
        lr = go->AddComponent<LineRenderer>();
        dl = go->AddComponent<DrawLine>();
        dl->line = lr;
        dl->minX = -1;
        dl->maxX = 1;
        dl->minY = 0;
        dl->maxY = 3;
    });
    e.Step();
    // Rows at y = 1, 2 and 3, each crossed from one side to the other, with the direction turning
    // every row so that the end of one lies below the start of the next.
    const std::vector<Vector3> zig = {{-1, 1}, {1, 1}, {1, 2}, {-1, 2}, {-1, 3}, {1, 3}};
    EXPECT_EQ(dl->listPoint, zig);
    // Three rows give 6 points, and sharpening makes 3 * 6 - 2 = 16 of them, so index 15 is the
    // last.
    EXPECT_EQ(lr->positionCount(), 16) << "the sharpened line, 6n - 2 points";
    EXPECT_EQ(lr->GetPosition(15), zig.back());
}
