// The game's own frame loop in a real window, held still in three places: an untouched game, the pause
// panel and the home screen. For each it prints the CPU used as a share of one core and the pictures
// presented per second while nothing moves.
//   nubra_idle_probe SECONDS   (needs a display: run it under xvfb-run)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "content/MainScene.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The host loop of `nubra` (RunFrames), for a while.
long Run(Backend& backend, Scene& scene, double seconds, long* presents = nullptr) {
    long frames = 0;
    for (double end = Now() + seconds; Now() < end;) {
        FrameResult r = RunFrame(backend, scene);
        if (r.quit) break;
        frames += r.stepped;
        if (presents) *presents += r.presented;
        if (r.stepped && r.wakeIn > 0) backend.WaitForChange(std::min(r.wakeIn, end - Now()));
    }
    return frames;
}

void Measure(const char* what, Backend& backend, Scene& scene, double seconds) {
    Run(backend, scene, 1.0);  // whatever the last step started settles
    long presents = 0;
    double cpu0 = CpuSeconds(), t0 = Now();
    Run(backend, scene, seconds, &presents);
    double wall = Now() - t0;
    std::printf("%s cpu_percent %.2f presents_per_s %.2f\n", what, (CpuSeconds() - cpu0) / wall * 100, presents / wall);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 2;
    Log::SetEcho(false);
    Prefs::Open("");
    Quelm_Settings::SetTimePlay(1);  // past the lesson: a normal game
    Random::InitState(1);
    SdlBackend::Config config;
    config.audio = false;
    SdlBackend backend(config);
    if (!backend.ok()) return 1;
    BindBackend(&backend);
    int code = 0;
    {
        Scene scene;
        scene.Build(BuildMainScene);
        Run(backend, scene, 2.0);  // the first deal lands
        Measure("game", backend, scene, seconds);
        Quelm_MainCanvasUI::Main()->pauseScript->PauseGame();
        Measure("pause", backend, scene, seconds);
        Quelm_MainCanvasUI::Main()->pauseScript->ShowHome();
        Measure("home", backend, scene, seconds);
        if (Quelm_MainState::state != Quelm_MainState::State::Home) code = 2;
        EndRun(backend, scene);
    }
    BindBackend(nullptr);
    Prefs::Close();
    return code;
}
