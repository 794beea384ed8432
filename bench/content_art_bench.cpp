// Start-up cost of the procedural look and sound. Targets on the reference machine: the kit (blocks, board,
// every icon, glow, buttons) under 6 ms on first use; a full-screen card panel under 5 ms (it is bound by
// first touching its 4 MB); all sounds under 8 ms, the 8 s background loop under 4 ms of it.
#include <benchmark/benchmark.h>

#include "content/Art.h"
#include "content/Sounds.h"
#include "platform/Graphics.h"

namespace {

// Art is cached for the process, so only the first build costs anything: one iteration, and a clear skip
// when something earlier in this process already built it.
void BM_KitFirstUse(benchmark::State& state) {
    if (Art::Cache().textureCount() > 0) {
        state.SkipWithError("art was already built earlier in this process");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < (int)Art::BlockPalette().size(); ++i) benchmark::DoNotOptimize(Art::Block(i));
        benchmark::DoNotOptimize(Art::BlockWhite());
        benchmark::DoNotOptimize(Art::BoardPlace());
        benchmark::DoNotOptimize(Art::BoardBackground());
        for (int i = 0; i <= (int)Art::Icon::Info; ++i) benchmark::DoNotOptimize(Art::GetIcon((Art::Icon)i));
        benchmark::DoNotOptimize(Art::Glow());
        benchmark::DoNotOptimize(Art::Pixel());
        // What a results screen asks for besides its card: two buttons, a disc and the screen gradient.
        benchmark::DoNotOptimize(Art::Panel(420, 140, 48, Color::Hex(0x5BE07A), Color::Hex(0x23A84A)));
        benchmark::DoNotOptimize(Art::Panel(420, 140, 48, Color::Hex(0xFFB347), Color::Hex(0xF0782B)));
        benchmark::DoNotOptimize(Art::Circle(140, Color::Hex(0x3B7CF5)));
        benchmark::DoNotOptimize(Art::Gradient(Art::Theme::BackgroundTop, Art::Theme::BackgroundBottom, 1920));
    }
}
BENCHMARK(BM_KitFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

// A card panel the size of most of the screen; a new colour each run, so nothing is served from the cache.
void BM_LargePanelFirstUse(benchmark::State& state) {
    static float shade = 0;
    for (auto _ : state) {
        shade += 1.f / 256;
        benchmark::DoNotOptimize(Art::Panel(900, 1100, 60, Color{shade, 0.2f, 0.4f, 1}, Art::Theme::BackgroundBottom));
    }
}
BENCHMARK(BM_LargePanelFirstUse)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RenderAllSounds(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state)
        for (const auto& name : Sounds::Names()) samples += Sounds::Render(name).samples.size();
    state.counters["samples"] = benchmark::Counter((double)samples / state.iterations());
}
BENCHMARK(BM_RenderAllSounds)->Unit(benchmark::kMillisecond);

void BM_RenderSound(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(Sounds::Render(name).samples.data());
}
BENCHMARK_CAPTURE(BM_RenderSound, SoundBG, "SoundBG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderSound, SoundFinishVideo, "SoundFinishVideo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderSound, SoundBoom, "SoundBoom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderSound, SoundStop, "SoundStop")->Unit(benchmark::kMillisecond);

}  // namespace
