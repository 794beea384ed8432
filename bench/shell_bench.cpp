// Whole-game figures, each beside a bare baseline measured in the same run. Targets on this machine:
//   headless auto-play            at least 1,000,000 simulated frames per second (drawing left out);
//   start to first presented frame of `nubra` on SDL's offscreen driver: at most 1.3 x a bare SDL2
//   program that opens a window and draws a line with SDL2_ttf (both timed from their spawn to the line
//   each prints once its first frame is presented);
//   peak memory of a windowed run (offscreen driver, loading screen and main scene): at most 30 MB;
//   idle CPU in a window under a virtual X display (still game, pause panel, home): below 2 % of a core.
// The last two run the built executables as child processes and read their peak resident size.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/TestGame.h"
#include "content/MainScene.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/AutoPlay.h"
#include "support/TestFiles.h"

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
    state.counters["target_frames_per_s"] = 1e6;
}
// Five runs; the goal holds for the slowest ("_min" of frames_per_s).
BENCHMARK(BM_AutoPlayFrames)
    ->MinTime(0.4)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// ---- Texture memory of a start
// What one start of the main scene holds in textures of its own, and how much more every start leaves
// alive after the one before it is gone. Target: nothing more (the art kit's cache fills at the first).
void BM_SceneStartTextures(benchmark::State& state) {
    TestGame game;
    const size_t before = Assets::LiveTextureBytes();
    size_t own = 0;
    for (auto _ : state) {
        game.Restart();
        own = game.scene().assets().textureBytes();
    }
    state.counters["scene_texture_kb"] = (double)own / 1024;
    state.counters["growth_per_start_kb"] =
        ((double)Assets::LiveTextureBytes() - (double)before) / 1024 / (double)state.iterations();
    state.counters["target_growth_kb"] = 0;
}
BENCHMARK(BM_SceneStartTextures)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- The executable as a child process
struct ChildRun {
    double seconds = 0;
    double firstOutput = 0;  // seconds from the spawn to the first bytes on stdout; 0 = none
    std::string out;
    long maxRssKb = 0;
    int status = -1;
};

// Runs exe to its end. Its stdout is kept (out) with the moment its first bytes came (firstOutput);
// its stderr goes to /dev/null, so its diagnostic lines do not mix with the figures.
ChildRun RunExe(const char* exe, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const auto& e : extraEnv) envStore.push_back(e);
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(exe));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_adddup2(&acts, fds[1], 1);
    posix_spawn_file_actions_addopen(&acts, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, exe, &acts, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acts);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return run;
    }
    // The child's own peak: VmHWM of its address space, read while it runs. (rusage's maxrss would
    // also count this benchmark process, whose memory the spawned child shared until its exec.)
    int status = 0;
    bool open = true;
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    for (;;) {
        std::ifstream in(statusFile);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) run.maxRssKb = std::max(run.maxRssKb, std::stol(line.substr(6)));
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        // Wait on the child's output, so its first line is timed to the moment it comes.
        pollfd p{fds[0], POLLIN, 0};
        if (open && poll(&p, 1, 2) > 0) {
            char buf[4096];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0 && run.out.empty())
                run.firstOutput = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (n > 0) run.out.append(buf, (size_t)n);
            if (n <= 0) open = false;
        } else if (!open) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (char buf[4096];;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        run.out.append(buf, (size_t)n);
    }
    close(fds[0]);
    run.status = status;
    return run;
}

const std::vector<std::string> kOffscreenEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// From process start to its first presented frame, then straight out: one frame of the loading screen.
// The game and the bare program take turns, so a busy moment of the machine falls on both alike.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::string dir = FreshDir("bench-start");
    std::vector<double> game, bare, exits;
    for (auto _ : state) {
        ChildRun r = RunExe(NUBRA_EXE, {"--frames", "1", "--data-dir", dir, "--seed", "1", "--print-first-frame"},
                            kOffscreenEnv);
        if (r.status != 0 || r.firstOutput <= 0) state.SkipWithError("nubra did not report its first frame");
        ChildRun b = RunExe(NUBRA_BARE_START, {}, kOffscreenEnv);
        if (b.status != 0 || b.firstOutput <= 0) state.SkipWithError("the bare program did not report its frame");
        state.SetIterationTime(r.firstOutput);
        game.push_back(r.firstOutput);
        bare.push_back(b.firstOutput);
        exits.push_back(r.seconds);
    }
    double g = Median(game), b = Median(bare);
    state.counters["game_ms"] = g * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? g / b : 0;
    state.counters["target_ratio"] = 1.3;
    state.counters["game_to_exit_ms"] = Median(exits) * 1000;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// Idle CPU under a virtual X display: the game held still on an untouched game, the pause panel and
// the home screen, beside a bare SDL2 window drawing as many quads at 60 frames per second.
// Target: each below 2 % of one core (with no picture presented while nothing moves).
void BM_IdleCpu(benchmark::State& state) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    std::string script = std::string(NUBRA_IDLE_PROBE) + " 2; " + NUBRA_BARE_LOOP + " 2 122";
    std::map<std::string, double> cpu, presents;
    for (auto _ : state) {
        ChildRun r = RunExe("/usr/bin/xvfb-run", {"-a", "sh", "-c", script}, {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
        state.SetIterationTime(r.seconds);
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            std::string first, key;
            double v = 0;
            f >> first;
            if (first == "cpu_percent") {
                f >> v;
                cpu["bare"] = v;
                continue;
            }
            f >> key >> v;
            if (key == "cpu_percent") cpu[first] = v;
            if (f >> key >> v && key == "presents_per_s") presents[first] = v;
        }
    }
    if (cpu.size() < 4) {
        state.SkipWithError("the idle probe or the bare loop did not report");
        return;
    }
    for (const char* s : {"game", "pause", "home"}) {
        state.counters[std::string(s) + "_cpu_pct"] = cpu[s];
        state.counters[std::string(s) + "_presents_per_s"] = presents[s];
    }
    state.counters["bare_60fps_cpu_pct"] = cpu["bare"];
    state.counters["target_cpu_pct"] = 2;
}
BENCHMARK(BM_IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A windowed run through the loading screen into the main scene (4 s at 60 frames per second).
void BM_WindowedPeakMemory(benchmark::State& state) {
    std::string dir = FreshDir("bench-memory");
    long peak = 0, barePeak = 0;
    for (auto _ : state) {
        ChildRun r = RunExe(NUBRA_EXE, {"--frames", "240", "--data-dir", dir, "--seed", "1"}, kOffscreenEnv);
        if (r.status != 0) state.SkipWithError("nubra did not exit cleanly");
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.maxRssKb);
        barePeak = std::max(barePeak, RunExe(NUBRA_BARE_START, {}, kOffscreenEnv).maxRssKb);
    }
    state.counters["peak_MB"] = (double)peak / 1024.0;
    state.counters["bare_MB"] = (double)barePeak / 1024.0;
    state.counters["target_MB"] = 30;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowedPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
