// One frame of play drawn by the software renderer, against a bare SDL2 loop drawing the same number of
// quads into a window of the same size, in the same process. Target: at most 1.5 x the bare loop.
// The bare loop clears, lays one full-window textured quad and the rest as block-sized textured quads in
// one batch: what any program showing that many sprites must pay at the least.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <vector>

#include "content/MainScene.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/AutoPlay.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
constexpr int kW = 540, kH = 960;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A bare software renderer on its own offscreen window; Frame() draws `quads` quads.
struct BareLoop {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backdrop = nullptr;
    SDL_Texture* cell = nullptr;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    BareLoop(int quads) {
        window = SDL_CreateWindow("bare", 0, 0, kW, kH, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer) return;
        std::vector<uint32_t> px(64 * 64);
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | (uint32_t)(i * 2654435761u >> 8);
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 256);
        cell = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_UpdateTexture(backdrop, nullptr, px.data(), 4 * 4);
        SDL_UpdateTexture(cell, nullptr, px.data(), 64 * 4);
        SDL_SetTextureBlendMode(cell, SDL_BLENDMODE_BLEND);
        const float size = kW / 11.f;  // a board cell across a portrait window
        for (int q = 0; q < quads - 1; ++q) {
            float x = (float)(q % 10) * size, y = (float)((q / 10) % 16) * size;
            int base = (int)verts.size();
            SDL_FPoint c[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
            SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i) verts.push_back({c[i], {255, 255, 255, 255}, uv[i]});
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
    }
    ~BareLoop() {
        if (cell) SDL_DestroyTexture(cell);
        if (backdrop) SDL_DestroyTexture(backdrop);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    void Frame() {
        SDL_SetRenderDrawColor(renderer, 10, 20, 50, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
        SDL_RenderGeometry(renderer, cell, verts.data(), (int)verts.size(), indices.data(), (int)indices.size());
        SDL_RenderPresent(renderer);
    }
};

// The main scene in normal play, driven by auto-play, on the offscreen SDL backend (frames not read back).
struct PlayedGame {
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Scene> scene;
    PlayedGame() {
        Log::SetEcho(false);
        Prefs::Open("");
        Quelm_Settings::SetTimePlay(1);  // past the tutorial
        Time::Reset();
        Random::InitState(1);
        backend = std::make_unique<SdlBackend>(SdlBackend::Config{kW, kH, true, false, "play"});
        backend->KeepFrames(false);
        scene = std::make_unique<Scene>();
        scene->Build([](Scene& s) {
            BuildMainScene(s);
            s.CreateObject("AutoPlay")->AddComponent<AutoPlay>()->timeScale = 1;
        });
        for (int i = 0; i < 240; ++i) Frame();  // into the game, a few pieces placed
    }
    ~PlayedGame() {
        scene.reset();
        backend.reset();
        Prefs::Close();
        Time::Reset();
        Time::SetRealClock(nullptr);
    }
    void Frame() {
        FrameInput in;
        BackendEvents ev;
        double dt = backend->BeginFrame(in, ev);
        Screen::Set(backend->width(), backend->height());
        scene->Step(dt, in);
        backend->Present(scene->drawList());
    }
};

void BM_PlayFrameSoftware(benchmark::State& state) {
    PlayedGame game;
    if (!game.backend->ok()) {
        state.SkipWithError("no offscreen SDL backend");
        return;
    }
    const int quads = (int)game.scene->drawList().items.size();
    BareLoop bare(quads);
    if (!bare.renderer) {
        state.SkipWithError("no bare renderer");
        return;
    }
    double gameTime = 0, bareTime = 0;
    long frames = 0;
    for (auto _ : state) {
        double t0 = Seconds();
        game.Frame();
        double t1 = Seconds();
        bare.Frame();
        double t2 = Seconds();
        gameTime += t1 - t0;
        bareTime += t2 - t1;
        ++frames;
    }
    state.counters["game_ms"] = gameTime / frames * 1000;
    state.counters["bare_ms"] = bareTime / frames * 1000;
    state.counters["ratio"] = bareTime > 0 ? gameTime / bareTime : 0;
    state.counters["target_ratio"] = 1.5;
    state.counters["quads"] = quads;
}
BENCHMARK(BM_PlayFrameSoftware)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
