// Whole-game figures. Targets on the reference machine:
//   headless auto-play            at least 100,000 simulated frames per second (drawing left out);
//   start to first presented frame of `nubra` on SDL's offscreen driver: at most 150 ms;
//   peak memory of a windowed run (offscreen driver, loading screen and main scene): at most 64 MB.
// The last two time the built executable as a child process and read its peak resident size.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/MainScene.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/AutoPlay.h"

extern char** environ;

namespace {

// ---- Headless auto-play
struct AutoGame {
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Scene> scene;
    AutoPlay* autoPlay = nullptr;
    AutoGame() {
        Log::SetEcho(false);
        Prefs::Open("");  // in memory: a first launch, tutorial included
        Time::Reset();
        Random::InitState(1);
        backend = std::make_unique<HeadlessBackend>();
        scene = std::make_unique<Scene>();
        scene->drawEnabled = false;
        scene->Build([this](Scene& s) {
            BuildMainScene(s);
            autoPlay = s.CreateObject("AutoPlay")->AddComponent<AutoPlay>();
            autoPlay->timeScale = 1;
        });
    }
};

void BM_AutoPlayFrames(benchmark::State& state) {
    static AutoGame game;  // one long game across iterations: the figure covers every phase of play
    const FrameInput none;
    for (auto _ : state) game.scene->Step(1.0 / 60.0, none);
    state.counters["frames_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["games"] = (double)game.autoPlay->finished.size();
}
BENCHMARK(BM_AutoPlayFrames)->MinTime(1.0);

// ---- The executable as a child process
struct ChildRun {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

ChildRun RunExe(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const auto& e : extraEnv) envStore.push_back(e);
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(NUBRA_EXE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildRun run;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // The child's diagnostic lines would mix with the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, NUBRA_EXE, &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return run;
    // The child's own peak: VmHWM of its address space, read while it runs. (rusage's maxrss would
    // also count this benchmark process, whose memory the spawned child shared until its exec.)
    int status = 0;
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    for (;;) {
        std::ifstream in(statusFile);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) run.maxRssKb = std::max(run.maxRssKb, std::stol(line.substr(6)));
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.status = status;
    return run;
}

std::string TempDir(const std::string& tag) {
    auto d = std::filesystem::temp_directory_path() / ("nubra-bench-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

const std::vector<std::string> kOffscreenEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// From process start to its first presented frame, then straight out: one frame of the loading screen.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::string dir = TempDir("start");
    double worst = 0;
    for (auto _ : state) {
        ChildRun r = RunExe({"--frames", "1", "--data-dir", dir, "--seed", "1"}, kOffscreenEnv);
        if (r.status != 0) state.SkipWithError("nubra did not exit cleanly");
        state.SetIterationTime(r.seconds);
        worst = std::max(worst, r.seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A windowed run through the loading screen into the main scene (4 s at 60 frames per second).
void BM_WindowedPeakMemory(benchmark::State& state) {
    std::string dir = TempDir("memory");
    long peak = 0;
    for (auto _ : state) {
        ChildRun r = RunExe({"--frames", "240", "--data-dir", dir, "--seed", "1"}, kOffscreenEnv);
        if (r.status != 0) state.SkipWithError("nubra did not exit cleanly");
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.maxRssKb);
    }
    state.counters["peak_MB"] = (double)peak / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowedPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
