// Platform-service figures. Targets:
//   the longest frame of a game in play while a remote-configuration fetch is in flight, against the
//   longest without one: no more than 0.2 ms apart;
//   logging an event on the frame thread (the game's LogEvent, written at the end of the frame): at most 1 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "TestGame.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RemoteConfig.h"
#include "platform/Services.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SdkServices.h"
#include "services/Quelm_FBController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestFiles.h"

namespace {
// The longest of `frames` frames of a game waiting in play, in milliseconds.
double LongestFrame(TestGame& game, int frames) {
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        game.Step();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    return *std::max_element(t.begin(), t.end());
}

void BM_LongestFrameWithAFetchInFlight(benchmark::State& state) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response::Hang(); });
    double idle = 0, fetching = 0;
    for (auto _ : state) {
        // The same game twice over: first with nothing in flight, then with a fetch that never returns.
        TestGame::Options o;
        o.remoteConfigUrl = "";  // the launch's fetch fails at once: nothing in flight
        TestGame game(o);
        game.backend().keepDrawList = true;  // a frame as a window draws it
        game.StepSeconds(1);
        idle = std::max(idle, LongestFrame(game, 600));
        game.options().remoteConfigUrl = server.Url("/");
        game.Restart();
        game.backend().keepDrawList = true;
        game.StepSeconds(1);
        fetching = std::max(fetching, LongestFrame(game, 600));
        if (!Services::http() || Services::http()->InFlight() == 0) state.SkipWithError("no fetch was in flight");
    }
    state.counters["longest_frame_idle_ms"] = idle;
    state.counters["longest_frame_fetching_ms"] = fetching;
    state.counters["apart_ms"] = fetching - idle;
}
BENCHMARK(BM_LongestFrameWithAFetchInFlight)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LogEventOnTheFrameThread(benchmark::State& state) {
    Log::SetEcho(false);
    std::string dir = FreshDir("bench-log");
    Prefs::Open(dir);
    SdkConfig c;
    c.dataDir = dir;
    InstallSdkServices(c);
    int n = 0;
    for (auto _ : state) {
        Quelm_FBController::LogEvent("level_up_time_play", "duration", 1.5f);
        if (++n % 10 == 0) Services::EndFrame();  // a busy frame's worth, written at its end
    }
    Services::Uninstall();
    Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogEventOnTheFrameThread)->Unit(benchmark::kNanosecond);
}  // namespace
