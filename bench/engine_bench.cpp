// Engine figures: one frame of a busy scene without drawing, the draw list of 1,000 sprites, and a
// preferences write of 100 keys. Targets: 20 us, 50 us, 1 ms on the reference machine.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "support/TestFiles.h"

namespace {
// Per-frame load: the angle grows by speed times the frame's delta time, so a speed of 0 still
// costs an update but turns nothing.
struct Spinner : Component {
    float speed = 1;
    void Update() override { transform()->localEulerAngles.z += speed * Time::deltaTime(); }
};

// Never returns, so a started routine stays live and is resumed on each frame for the whole
// benchmark.
Routine Forever(Transform* t) {
    for (;;) {
        t->localPosition.y += 0.001f;
        co_await NextFrame();
    }
}

// Resets the process-wide clock and screen size before building, so a benchmark does not inherit
// them from one that ran earlier.
void BuildBusyScene(Scene& scene) {
    Time::Reset();
    Screen::Set(1080, 1920);
    Sprite* spr = scene.assets().NewSprite(scene.assets().NewTexture(8, 8), 8);
    scene.Build([&](Scene& s) {
        auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
        cam->orthographicSize = 10;
        for (int i = 0; i < 1000; ++i) {
            auto* go = s.CreateObject("o");
            // Forty to a row, half a unit apart: i = 999 is column 39, row 24, which lands at
            // (9.5, 6).
            go->transform.localPosition = {(float)(i % 40) * 0.5f - 10, (float)(i / 40) * 0.5f - 6, 0};
            go->AddComponent<Spinner>()->speed = (float)(i % 7);
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = spr;
            // Objects created one after another get different orders (0, 1, 2, 0, ...), so
            // creation order is not already sorting order.
            r->sortingOrder = i % 3;
        }
    });
}
}  // namespace

// The setup creates 1,401 objects: the camera, 1,000 sprites, 300 routine hosts and 100 tween
// targets. Only Step is timed.
static void BM_FrameBusySceneNoDraw(benchmark::State& state) {
    Scene scene;
    BuildBusyScene(scene);
    scene.drawEnabled = false;
    for (int i = 0; i < 300; ++i) {
        auto* go = scene.CreateObject("host");
        go->AddComponent<Spinner>()->StartRoutine(Forever(&go->transform));
    }
    for (int i = 0; i < 100; ++i) {
        auto* go = scene.CreateObject("tw");
        // One pass lasts 0.5 s, about 30 steps of 1/60 s; looping keeps the tweens running beyond
        // that.
        Tween::ScaleTo(&go->transform, {2, 2, 1}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    FrameInput in;
    for (auto _ : state) scene.Step(1.0 / 60, in);
    state.counters["objects"] = (double)scene.ObjectCount();
    state.counters["routines"] = (double)scene.RoutineCount();
    state.counters["tweens"] = (double)scene.tweens().Count();
}
BENCHMARK(BM_FrameBusySceneNoDraw)->Unit(benchmark::kMicrosecond);

static void BM_DrawList1000Sprites(benchmark::State& state) {
    Scene scene;
    BuildBusyScene(scene);
    // The scene is not stepped between passes, so each one builds the list from the same state.
    for (auto _ : state) {
        scene.BuildDrawList();
        benchmark::DoNotOptimize(scene.drawList().items.data());
    }
    state.counters["items"] = (double)scene.drawList().items.size();
}
BENCHMARK(BM_DrawList1000Sprites)->Unit(benchmark::kMicrosecond);

static void BM_PrefsWrite100Keys(benchmark::State& state) {
    Log::SetEcho(false);
    const std::string dir = FreshDir("bench-prefs");
    Prefs::Open(dir);
    for (int i = 0; i < 100; ++i) {
        // Odd keys hold integers and even keys strings, 50 of each.
        if (i % 2) Prefs::SetInt("key_" + std::to_string(i), i * 37);
        else Prefs::SetString("key_" + std::to_string(i), "value text " + std::to_string(i));
    }
    for (auto _ : state) Prefs::Save();
    // Point Prefs away from the directory before deleting it.
    Prefs::Open("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWrite100Keys)->Unit(benchmark::kMicrosecond);
