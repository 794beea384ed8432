// The `nubra` executable: command line, backend choice, the frame loop.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "content/MainScene.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/CommandLine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace {
// A screenshot run with no frame limit would never end: there is no window to close.
constexpr long kScreenshotFrames = 30;

// The one place that chooses what `nubra` shows.
void BuildStartScene(Scene& scene) {
    RegisterMainScene();
    BuildMainScene(scene);
}

// SDL's per-user folder; needs no video, so it is safe on a machine without a display.
std::string DefaultDataDir() {
    char* p = SDL_GetPrefPath("nubra", "nubra");
    if (!p) {
        Log::Warn(std::string("no per-user data folder (") + SDL_GetError() + "); preferences are not kept");
        return "";
    }
    std::string dir = p;
    SDL_free(p);
    return dir;
}

uint32_t ClockSeed() {
    auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return (uint32_t)(ns ^ (ns >> 32));
}

std::unique_ptr<Backend> MakeBackend(const CommandLine::Options& opt) {
    if (opt.headless) return std::make_unique<HeadlessBackend>();
    SdlBackend::Config config;
    config.offscreen = !opt.screenshot.empty();
    auto sdl = std::make_unique<SdlBackend>(config);
    if (!sdl->ok()) return nullptr;
    return sdl;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine::Options opt;
    std::string err = CommandLine::Parse(argc, argv, opt);
    if (!err.empty()) {
        std::fprintf(stderr, "nubra: %s\n", err.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(CommandLine::Usage("nubra").c_str(), stdout);
        return 0;
    }
    if (!opt.screenshot.empty() && opt.frames == 0) opt.frames = kScreenshotFrames;

    std::string dir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    Application::SetPersistentDataPath(dir);
    Prefs::Open(dir);
    uint32_t seed = opt.seed ? *opt.seed : ClockSeed();
    Random::InitState(seed);
    if (!opt.seed) Log::Info("random seed " + std::to_string(seed) + " (repeat the run with --seed)");

    std::unique_ptr<Backend> backend = MakeBackend(opt);
    if (!backend) {
        std::fprintf(stderr, "nubra: no window could be opened; --headless or --screenshot FILE need no display\n");
        return 1;
    }
    int code = 0;
    {
        Scene scene;
        scene.Build(BuildStartScene);
        RunFrames(*backend, scene, opt.frames);
        scene.ApplicationQuit();
        Prefs::Save();
        if (!opt.screenshot.empty() && !backend->SaveScreenshot(opt.screenshot)) code = 1;
    }
    Prefs::Close();
    return code;
}
