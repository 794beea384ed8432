// Platform-service figures. Targets:
//   the longest frame of a game in play while a remote-configuration fetch is in flight, against the
//   longest without one: no more than 0.2 ms apart;
//   logging an event on the frame thread (the game's LogEvent, written at the end of the frame): at most 1 us;
//   the longest frame while a 1024 x 1024 picture is fetched and decoded, against the longest without:
//   apart by less than the decoding itself takes (decode_ms: it is not on the frame thread; what is left
//   there is taking the transfer and the pixels in, and the cache's synced write of the file);
//   a 1024 x 1024 PNG whose compressed data goes on for hundreds of megabytes past its rows: refused
//   within 50 ms, whatever that length (nothing past the last row is inflated).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <zlib.h>

#include "TestGame.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageDownload.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RemoteConfig.h"
#include "platform/Services.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"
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

// An 8-bit RGBA PNG of w x h whose one compressed stream holds the rows (noise in the red channel when
// `noise`, so the file stays under the download cap) and then `extra` more zero bytes.
std::string PngWithRows(uint32_t w, uint32_t h, bool noise, size_t extra) {
    std::string out = "\x89PNG\r\n\x1a\n";
    auto chunk = [&](const char* type, const std::string& data) {
        uint32_t n = (uint32_t)data.size();
        for (int i = 3; i >= 0; --i) out += (char)(n >> (8 * i));
        std::string body = std::string(type, 4) + data;
        out += body;
        uint32_t crc = (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size());
        for (int i = 3; i >= 0; --i) out += (char)(crc >> (8 * i));
    };
    std::string ihdr;
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) ihdr += (char)(v >> (8 * i));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", ihdr);
    std::string rows((size_t)h * (w * 4 + 1), '\0');
    uint32_t x = 12345;
    if (noise)
        for (size_t i = 0; i < rows.size(); ++i)
            if (i % (w * 4 + 1) % 4 == 1) rows[i] = (char)((x = x * 1103515245u + 12345u) >> 24);  // red
    z_stream z{};
    deflateInit(&z, 1);
    std::string comp, zeros(1 << 20, '\0');
    char buf[1 << 16];
    auto feed = [&](const char* p, size_t n, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
        z.avail_in = (uInt)n;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            comp.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
    };
    feed(rows.data(), rows.size(), Z_NO_FLUSH);
    for (size_t left = extra; left > 0;) {
        size_t n = std::min(left, zeros.size());
        feed(zeros.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    feed("", 0, Z_FINISH);
    deflateEnd(&z);
    chunk("IDAT", comp);
    chunk("IEND", "");
    return out;
}

void BM_LongestFrameWhileAPictureIsDecoded(benchmark::State& state) {
    const std::string png = PngWithRows(1024, 1024, true, 0);
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
        auto r = LoopbackHttpServer::Response::Json(png);
        r.contentType = "image/png";
        return r;
    });
    double idle = 0, decoding = 0;
    int k = 0;
    for (auto _ : state) {
        TestGame game;
        ImageDecoder::Set(&ImageCodecs::Decode);
        game.backend().keepDrawList = true;
        game.StepSeconds(1);
        idle = std::max(idle, LongestFrame(game, 300));
        bool done = false;
        ImageDownload::Fetch(server.Url("/p" + std::to_string(k++) + ".png"), [&](Sprite* s, const std::string& why) {
            done = true;
            if (!s) state.SkipWithError(why.c_str());
        });
        for (int i = 0; i < 2000 && !done; ++i) {
            decoding = std::max(decoding, LongestFrame(game, 1));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!done) state.SkipWithError("the picture never arrived");
    }
    // What one frame would hold if the picture were decoded on the frame thread.
    Texture t;
    std::string error;
    auto a = std::chrono::steady_clock::now();
    ImageCodecs::Decode(std::vector<uint8_t>(png.begin(), png.end()), t, error);
    state.counters["decode_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    state.counters["longest_frame_idle_ms"] = idle;
    state.counters["longest_frame_decoding_ms"] = decoding;
    state.counters["apart_ms"] = decoding - idle;
}
BENCHMARK(BM_LongestFrameWhileAPictureIsDecoded)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RefuseAPngWithDataPastItsRows(benchmark::State& state) {
    const size_t extra = (size_t)state.range(0) << 20;
    const std::string file = PngWithRows(1024, 1024, false, extra);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    for (auto _ : state) {
        Texture t;
        std::string error;
        if (PngCodec::Decode(bytes, t, error, 1024)) state.SkipWithError("decoded");
    }
    state.counters["file_kb"] = (double)bytes.size() / 1024;
    state.counters["would_inflate_mb"] = (double)(extra + 1024 * 4097) / (1 << 20);
}
BENCHMARK(BM_RefuseAPngWithDataPastItsRows)->Arg(16)->Arg(512)->Unit(benchmark::kMillisecond);
}  // namespace
