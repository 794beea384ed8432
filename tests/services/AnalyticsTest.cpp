// Analytics on our real service: the events a played game writes, retention by the local clock, the
// player's switch, rotation of the event file, and uploads that survive failures and a killed process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>

#include "ServicesTestUtil.h"
#include "TestGame.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SocialService.h"
#include "presentation/SwitchLook.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_FacebookHandler.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"
#include "support/LoopbackHttpServer.h"
#include "support/Shots.h"

using namespace ServicesTest;
using FB = Quelm_FBController;
using Server = LoopbackHttpServer;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Whether want appears in have in this order (others may come between).
testing::AssertionResult InOrder(const std::vector<std::string>& have, const std::vector<std::string>& want) {
    // Greedy scan: i is the next wanted entry, and one entry of have can satisfy at most one of
    // want, so a repeated want needs as many repeats in have. With have a, x, b and want a, b, i
    // goes 1, 1, 2 and succeeds. An empty want succeeds at once.
    size_t i = 0;
    for (const auto& h : have)
        if (i < want.size() && h == want[i]) ++i;
    if (i == want.size()) return testing::AssertionSuccess();
    std::string all;
    for (const auto& h : have) all += "\n  " + h;
    return testing::AssertionFailure() << "missing \"" << want[i] << "\" (in order) among:" << all;
}

// The retention test moves time by assigning this; FakeTicks hands it to the game as the local
// clock.
int64_t s_ticks = 0;
int64_t FakeTicks() { return s_ticks; }
// One hour in the clock's ticks: 3600 s times 10,000,000 ticks a second.
constexpr int64_t kHour = 36000000000LL;

// In seconds, and moved by hand, so the back-off can be tested to a tenth of a second without real
// waiting.
double s_clock = 1000;
double FakeClock() { return s_clock; }

// A service that keeps its file in dir and uploads nothing; the rest as shipped.
AnalyticsService::Options OptionsIn(const std::string& dir) {
    AnalyticsService::Options o;
    o.dir = dir;
    return o;
}
}  // namespace

TEST(Analytics, AWholePlayedGameWritesItsEventsWithTheirParameters) {
    TestGame game;
    game.PlayToGameOver();
    // The score is read after the state has reached GameOver, so it is the final one that
    // post_score must carry.
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 12));
    const int score = game.hud()->scoreInt;
    std::vector<std::string> brief = AnalyticsLines::Brief(game.dataDir());
    EXPECT_TRUE(InOrder(brief, {
                                   "event app_started",
                                   "event level_up game_play=Play Game 2",
                                   "event level_up game_replay=Replay Game 1",
                                   "event post_score score=" + std::to_string(score),
                                   "event post_score score_avg=" + std::to_string(score),
                               }));
    // Checked as a list of its own, so the place of the social events among the game's own events
    // is left open.
    EXPECT_TRUE(InOrder(brief, {"event social_sdk_start app_id=nubra", "event social_activate_app app_id=nubra"}));
    // The durations depend on how long the run took, so just the name and the parameter are
    // compared.
    EXPECT_TRUE(AnalyticsLines::ContainsPrefix(game.dataDir(), "event level_up_time_play duration="));
    EXPECT_TRUE(AnalyticsLines::ContainsPrefix(game.dataDir(), "event level_up_time_play duration_avg="));
    EXPECT_FALSE(AnalyticsLines::ContainsPrefix(game.dataDir(), "event users_retention_day_")) << "the very first launch";
    // Game 2 is far below the lowest threshold, which the next test finds at more than 10 games.
    EXPECT_FALSE(AnalyticsLines::ContainsPrefix(game.dataDir(), "event play_game_over_"));

    // Every line: the next seq, a UTC time, one random install id, typed parameters.
    std::vector<json> events = AnalyticsLines::Events(game.dataDir());
    // Stops here on an empty file, because events[0] is read next.
    ASSERT_FALSE(events.empty());
    const std::string id = events[0]["install_id"];
    EXPECT_EQ(id.size(), 32u);
    for (size_t i = 0; i < events.size(); ++i) {
        // seq starts at 1 and has no gaps: index 0 holds 1, index 1 holds 2. The upload tests rely
        // on it to tell events apart.
        EXPECT_EQ(events[i]["seq"], (int64_t)i + 1);
        EXPECT_EQ(events[i]["install_id"], id);
        std::string t = events[i]["time"];
        // 24 characters is the length of YYYY-MM-DDTHH:MM:SS.mmmZ, with milliseconds and the
        // closing Z.
        EXPECT_EQ(t.size(), 24u) << t;
        EXPECT_EQ(t.back(), 'Z');
    }
    for (const auto& e : events) {
        if (e["name"] == "post_score") {
            // A parameter's value is an object keyed by its type. begin() takes the first
            // parameter whatever its name, since post_score comes with score as well as score_avg.
            EXPECT_TRUE(e["params"].begin().value().contains("int")) << e.dump();
        }
        if (e["name"] == "level_up_time_play") {
            EXPECT_TRUE(e["params"].begin().value().contains("double")) << e.dump();
        }
    }
}

TEST(Analytics, GameCountThresholdsLogTheHighestBelowFiveHundredAndFiveHundredAlso) {
    struct Case {
        int game;
        std::vector<std::string> thresholds;
    };
    // The count must exceed a threshold, not just reach it: 10 gives nothing and 11 gives "10";
    // 500 still gives "300", while 501 gives "500" and "300" together. Below that, a single event
    // names the highest threshold passed, so 301 does not log 50 or 10 again.
    for (const Case& c : {Case{10, {}}, Case{11, {"10"}}, Case{51, {"50"}}, Case{301, {"300"}}, Case{500, {"300"}},
                          Case{501, {"500", "300"}}, Case{600, {"500", "300"}}}) {
        SCOPED_TRACE(c.game);
        TestGame::Options o;
        // Starting the game counts one up, so N - 1 is stored to make this run game N. The "Play
        // Game" check below confirms it.
        o.timePlay = c.game - 1;
        TestGame game(o);
        std::vector<std::string> got;
        // Keeps just the number after the prefix, in file order, so for game 501 the "500" has to
        // be written before the "300".
        for (const auto& b : AnalyticsLines::Brief(game.dataDir()))
            if (b.rfind("event play_game_over_", 0) == 0) got.push_back(b.substr(std::string("event play_game_over_").size()));
        EXPECT_EQ(got, c.thresholds);
        EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event level_up game_play=Play Game " + std::to_string(c.game)));
    }
}

// A day counts from the last report, at most one event a day, days 1 to 30.
TEST(Analytics, RetentionIsReportedOncePerDayFromTheLastReport) {
    // Just a starting point; the steps below are offsets from it.
    const int64_t t0 = 639000000000000000LL;
    s_ticks = t0;
    // Declared before the game, so the first launch already reads the fake time and the game is
    // gone before the hook is cleared. The destructor also clears it when an ASSERT leaves the
    // test early, so later tests get the usual clock.
    struct ClockGuard {
        ClockGuard() { FB::localTicksClock = FakeTicks; }
        ~ClockGuard() { FB::localTicksClock = nullptr; }
    } clock;
    TestGame game;
    // Reads the whole file each time, so the result grows over the run. That is why each step
    // below lists the earlier events again.
    auto retention = [&] {
        std::vector<std::string> r;
        for (const auto& b : AnalyticsLines::Brief(game.dataDir()))
            if (b.rfind("event users_retention_day_", 0) == 0) r.push_back(b.substr(6));
        return r;
    };
    // The first launch stores both stamps and reports nothing; later the first stamp stays and the
    // last one moves.
    EXPECT_EQ(Prefs::GetString(FB::FIRST_TIME_STAMP), std::to_string(t0));
    EXPECT_EQ(Prefs::GetString(FB::LAST_TIME_STAMP), std::to_string(t0));
    EXPECT_TRUE(retention().empty());

    struct Step {
        const char* what;
        int64_t at;
        bool resume;  // a pause and return inside the run, else a new launch
        std::vector<std::string> events;
        int64_t last;
    };
    // Two rules meet here. Whether to report depends on the time since the last stamp: at 48 h it
    // is 23 h, so nothing happens and the stamp stays at 25 h; at 50 h it is 25 h, so a report is
    // due. The day number counts from the first stamp: 50 h is two whole days, hence 02. Day 31 is
    // past the range, so no event is written, yet the last stamp still moves.
    const Step steps[] = {
        {"launch 25 h after the first", t0 + 25 * kHour, false, {"users_retention_day_01"}, t0 + 25 * kHour},
        {"launch 23 h after that report", t0 + 48 * kHour, false, {"users_retention_day_01"}, t0 + 25 * kHour},
        {"resume 50 h after the first", t0 + 50 * kHour, true, {"users_retention_day_01", "users_retention_day_02"},
         t0 + 50 * kHour},
        {"day 31", t0 + 31 * 24 * kHour + kHour, false, {"users_retention_day_01", "users_retention_day_02"},
         t0 + 31 * 24 * kHour + kHour},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.resume) {
            game.Background();  // the first pause of the run only arms the check
            // Time moves between the pause and the return, so it is the return that sees the new
            // hour.
            s_ticks = s.at;
            game.Foreground();
        } else {
            s_ticks = s.at;
            // A restart keeps the data folder, so the stored stamps and the event file carry over.
            game.Restart();
        }
        EXPECT_EQ(retention(), s.events);
        EXPECT_EQ(Prefs::GetString(FB::LAST_TIME_STAMP), std::to_string(s.last));
        EXPECT_EQ(Prefs::GetString(FB::FIRST_TIME_STAMP), std::to_string(t0));
    }
}

// The player's switch in the pause panel: off writes nothing and survives a restart.
TEST(Analytics, ThePausePanelSwitchTurnsRecordingOffAndOnAndIsKept) {
    TestGame game;
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    ASSERT_EQ(State(), St::Pause);
    // Belongs to this run's panel; after the restart the test asks FB::AnalyticsOn() instead.
    SwitchLook* look = Quelm_MainCanvasUI::Main()->pauseScript->analyticsLook;
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isOn);
    Tap(game, "Analytics");
    EXPECT_FALSE(look->isOn);
    // The fallback is 1, so a switch that was never stored would read as on and fail here.
    EXPECT_EQ(Prefs::GetInt(AnalyticsService::SWITCH_KEY, 1), 0);
    // Counted after the tap, so whatever the switching itself may write is not part of the
    // comparison.
    size_t before = AnalyticsLines::Events(game.dataDir()).size();
    FB::LogEvent("rate_click");
    game.Step();
    game.Restart();
    EXPECT_EQ(AnalyticsLines::Events(game.dataDir()).size(), before) << "nothing written while off, nor on the next launch";
    EXPECT_FALSE(FB::AnalyticsOn());

    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "Analytics");
    EXPECT_TRUE(FB::AnalyticsOn());
    FB::LogEvent("rate_click");
    // Exactly one: the rate_click logged while the switch was off was dropped, not held back until
    // it came on again.
    EXPECT_EQ(AnalyticsLines::Count(game.dataDir(), "event rate_click"), 1);
}

TEST(Analytics, ARunWithoutAnalyticsWritesNoFile) {
    TestGame::Options o;
    o.noAnalytics = true;
    TestGame game(o);
    // Start-up, a second of play, a direct LogEvent and one more frame each get their chance to
    // create a file.
    game.StepSeconds(1);
    FB::LogEvent("rate_click");
    game.Step();
    EXPECT_FALSE(fs::exists(game.dataDir() + "/analytics.jsonl"));
    EXPECT_FALSE(fs::exists(game.dataDir() + "/analytics-state.json")) << "not even an install id";
    EXPECT_TRUE(FB::AnalyticsOn()) << "the stored switch is the player's and stays on";
}

// At 4 MiB the file becomes the older one (replacing an earlier older one); seq runs on across them.
TEST(Analytics, TheFileRotatesAtFourMebibytesKeepingOneOlderFile) {
    std::string dir = FreshDir("rotate");
    Prefs::Open(dir);
    {
        AnalyticsService a(nullptr, OptionsIn(dir));
        // Each line is a little over 1000 bytes, so 9500 of them come to more than twice the cap
        // of 4,194,304 bytes. The file therefore rotates twice, and the second time has to replace
        // an older file.
        const std::string filler(1000, 'x');
        for (int i = 0; i < 9500; ++i) {
            a.LogEvent("filler", AnalyticsParam{"text", filler});
            // Ten events go out per frame. The last index, 9499, ends in 9, so no event is left
            // without its FrameEnd.
            if (i % 10 == 9) a.FrameEnd();
        }
    }
    // The .jsonl extension leaves out analytics-state.json. Directory order is unspecified, hence
    // the sort before comparing.
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("analytics") == 0 && e.path().extension() == ".jsonl")
            files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"analytics.1.jsonl", "analytics.jsonl"}));
    const uintmax_t cap = 4u << 20;
    uintmax_t older = fs::file_size(dir + "/analytics.1.jsonl"), current = fs::file_size(dir + "/analytics.jsonl");
    EXPECT_LE(older, cap);
    // A frame brings ten lines of roughly 1100 bytes or less; the margin of twelve leaves some
    // room. A larger gap would mean that the file was rotated too early.
    EXPECT_GT(older, cap - 12 * 1100) << "rotated only when the next frame's lines would not fit";
    EXPECT_LE(current, cap);
    std::vector<json> events = AnalyticsLines::Events(dir);
    ASSERT_GT(events.size(), 100u);
    // Checks that neighbours follow on, also across the two files. The first seq is not checked,
    // because the replaced file took the earliest events with it.
    for (size_t i = 1; i < events.size(); ++i) ASSERT_EQ(events[i]["seq"], events[i - 1]["seq"].get<int64_t>() + 1);
    EXPECT_EQ(events.back()["seq"], 9500);
    Prefs::Close();
    fs::remove_all(dir);
}

// A new service on the same folder goes on from the last seq, after a torn last line of a killed run.
TEST(Analytics, ALaterRunContinuesTheSequenceAfterATornLine) {
    std::string dir = FreshDir("torn");
    Prefs::Open(dir);
    std::string id;
    {
        AnalyticsService a(nullptr, OptionsIn(dir));
        a.LogEvent("one");
        a.LogEvent("two");
        a.FrameEnd();
        // Kept beyond the block to show that the second service reads the stored install id
        // instead of making a new one.
        id = a.installId();
    }
    { std::ofstream(dir + "/analytics.jsonl", std::ios::app) << "{\"seq\":3,\"time\":\"2026"; }
    {
        AnalyticsService a(nullptr, OptionsIn(dir));
        a.LogEvent("three", AnalyticsParam{"n", int64_t(3)});
        a.FrameEnd();
        EXPECT_EQ(a.installId(), id);
    }
    std::vector<json> events = AnalyticsLines::Events(dir);
    ASSERT_EQ(events.size(), 3u);
    // The torn line also carried seq 3, but it does not count as an event, so the number is given
    // to "three". The new event must also begin on a line of its own, or it would be lost with the
    // torn text before it.
    EXPECT_EQ(events[2]["seq"], 3);
    EXPECT_EQ(events[2]["name"], "three");
    EXPECT_EQ(events[2]["params"]["n"]["int"], 3);
    Prefs::Close();
    fs::remove_all(dir);
}

// Batches go to the endpoint in the measurement-protocol shape; a failure backs off (doubling) and keeps
// the events; once the server accepts, every event arrives once.
TEST(AnalyticsUpload, AFailingThenAcceptingServerGetsEveryEventOnce) {
    // Atomic, as the server's handler may read it while the test changes it.
    std::atomic<int> status{500};
    Server server([&](const Server::Request&) { return Server::Response::Status(status.load()); });
    std::string dir = FreshDir("upload");
    Prefs::Open(dir);
    // Must come before the service is made, because the service is handed Services::http().
    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    s_clock = 1000;
    AnalyticsService::Options o = OptionsIn(dir);
    o.endpoint = server.Url("/mp/collect?api_secret=hidden");
    o.clock = FakeClock;
    AnalyticsService a(Services::http(), o);
    for (int i = 0; i < 60; ++i) a.LogEvent("e", AnalyticsParam{"i", int64_t(i)});
    a.FrameEnd();
    // One frame by hand, since no game is running: the service gets its turn to start a batch,
    // then the frame's services and the main-thread queue are run so that a finished request can
    // be reported back.
    auto tick = [&] {
        a.FrameBegin();
        Services::BeginFrame();
        MainThread::Drain();
    };
    auto pumpUntilIdle = [&] { ASSERT_TRUE(PumpUntil([&] { tick(); return !a.Uploading(); })); };

    tick();
    pumpUntilIdle();
    EXPECT_EQ(server.RequestCount(), 1u);
    // The failed batch still counts as unsent, together with the events that were never tried.
    EXPECT_EQ(a.Unsent(), 60u);
    EXPECT_TRUE(Log::Contains("analytics: upload to http://127.0.0.1:" + std::to_string(server.port()) +
                              " failed (HTTP status 500); next try in 2 s"));
    EXPECT_FALSE(Log::Contains("hidden")) << "the endpoint's query never shows in a line";
    // The failure was at 1000 and the wait is 2 s, so at 1001.9 twenty frames must send nothing;
    // the 0.2 s added below brings 1002.1 and the second try.
    s_clock += 1.9;
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(server.RequestCount(), 1u) << "waits out its back-off";
    s_clock += 0.2;
    tick();
    pumpUntilIdle();
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_TRUE(Log::Contains("next try in 4 s"));

    status = 204;
    // The second failure doubled the wait to 4 s from 1002.1, and this moves to 1006.2. The clock
    // then stands still, so the three accepted batches must follow each other without any wait.
    s_clock += 4.1;
    ASSERT_TRUE(PumpUntil([&] { tick(); return a.Unsent() == 0 && !a.Uploading(); }));
    std::vector<Server::Request> reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u + 3u);  // 25 + 25 + 10
    // A multiset, so an event that arrived twice shows up as a count of 2 instead of vanishing.
    std::multiset<int64_t> seqs;
    // Skips the two failed requests; their events are sent again in the accepted batches.
    for (size_t r = 2; r < reqs.size(); ++r) {
        EXPECT_EQ(reqs[r].method, "POST");
        EXPECT_EQ(reqs[r].Header("content-type"), "application/json");
        json body = json::parse(reqs[r].body);
        EXPECT_EQ(body["client_id"], a.installId());
        for (const auto& e : body["events"]) {
            EXPECT_EQ(e["name"], "e");
            // i was counted from 0 and seq from 1, so a match shows that each event kept its own
            // parameters.
            EXPECT_EQ(e["params"]["i"], e["params"]["event_seq"].get<int64_t>() - 1);
            EXPECT_GT(e["timestamp_micros"].get<int64_t>(), 0);
            seqs.insert(e["params"]["event_seq"].get<int64_t>());
        }
    }
    ASSERT_EQ(seqs.size(), 60u);
    for (int64_t s = 1; s <= 60; ++s) EXPECT_EQ(seqs.count(s), 1u) << s;
    json state = json::parse(ReadAll(dir + "/analytics-state.json"));
    // The sent position is on disk, which is what keeps a later run from sending these events
    // again.
    EXPECT_EQ(state["sent_seq"], 60);
    Services::Uninstall();
    Prefs::Close();
    fs::remove_all(dir);
}

TEST(AnalyticsUpload, ABatchTheServerRefusesIsNotSentAgain) {
    // Unlike the 500 above, a 400 is final: repeating the same batch would be refused again, so it
    // is given up.
    Server server([](const Server::Request&) { return Server::Response::Status(400); });
    std::string dir = FreshDir("refused");
    Prefs::Open(dir);
    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    AnalyticsService::Options o = OptionsIn(dir);
    o.endpoint = server.Url("/collect");
    AnalyticsService a(Services::http(), o);
    a.LogEvent("e");
    a.FrameEnd();
    // Both conditions matter, as Uploading() is also false before a request has begun. A second
    // request would make the count 2 and let the wait run out.
    ASSERT_TRUE(PumpUntil([&] { a.FrameBegin(); return server.RequestCount() == 1 && !a.Uploading(); }));
    EXPECT_EQ(a.Unsent(), 0u);
    EXPECT_TRUE(Log::Contains("refused 1 events (HTTP status 400); they are not sent again"));
    Services::Uninstall();
    Prefs::Close();
    fs::remove_all(dir);
}

// The game itself uploads; killed while the server fails, nothing is lost, and the next start sends
// every event of the killed run exactly once.
TEST(AnalyticsUpload, EveryEventArrivesOnceAcrossAKilledRun) {
    std::atomic<bool> accept{false};
    // Guards received between the handler and the comparison at the end.
    std::mutex m;
    std::multiset<int64_t> received;
    Server server([&](const Server::Request& r) {
        if (!accept) return Server::Response::Status(503);
        // With exceptions turned off, a body that does not parse gives a discarded value, which
        // is_object() turns away.
        json body = json::parse(r.body, nullptr, false);
        std::lock_guard<std::mutex> lock(m);
        if (body.is_object())
            for (const auto& e : body["events"]) received.insert(e["params"]["event_seq"].get<int64_t>());
        return Server::Response::Status(204);
    });
    std::string dir = FreshDir("killed");
    std::string settings = dir + "/settings.json";
    // The temporary stream closes at the end of this statement, so the child finds a complete
    // settings file.
    std::ofstream(settings) << json{{"analytics_endpoint", server.Url("/collect")}}.dump();
    {
        // A real process, because SIGKILL gives it no chance to flush or tidy up; what survives is
        // what was already written.
        ChildProcess c({"--headless", "--autoplay", "--time-scale", "20", "--data-dir", dir + "/data"}, dir + "/out.txt",
                       dir + "/err.txt", {"NUBRA_SETTINGS=" + settings});
        // Waits for a first failed upload, so the kill falls in a run that has already tried to
        // send. The pause after it lets more events gather.
        ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() >= 1; }, 10)) << ReadAll(dir + "/err.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(c.pid, SIGKILL);
        // The negated signal shows that the child died of the kill and had not ended by itself
        // earlier.
        EXPECT_EQ(c.Wait(), -SIGKILL);
    }
    // Read after the child is dead, so the file no longer grows and can serve as the list of what
    // must arrive.
    std::vector<json> onDisk = AnalyticsLines::Events(dir + "/data");
    ASSERT_GT(onDisk.size(), 3u);
    EXPECT_TRUE(received.empty());

    accept = true;
    Prefs::Open(dir + "/data");
    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    {
        // A bare service on the killed run's folder stands in for the next start. It logs nothing
        // of its own, so what arrives can be compared exactly with onDisk.
        AnalyticsService::Options o = OptionsIn(dir + "/data");
        o.endpoint = server.Url("/collect");
        AnalyticsService a(Services::http(), o);
        ASSERT_TRUE(PumpUntil([&] { a.FrameBegin(); return a.Unsent() == 0 && !a.Uploading(); }, 10));
        // Started again afterwards, there is nothing left to send.
    }
    {
        AnalyticsService::Options o = OptionsIn(dir + "/data");
        o.endpoint = server.Url("/collect");
        AnalyticsService again(Services::http(), o);
        again.FrameBegin();
        // A fresh service knows the sent position just from the folder, so zero here means that it
        // was stored.
        EXPECT_EQ(again.Unsent(), 0u);
    }
    Services::Uninstall();
    Prefs::Close();
    std::lock_guard<std::mutex> lock(m);
    // Equal sizes rule out extra or doubled events; the loop then finds each one on disk exactly
    // once.
    EXPECT_EQ(received.size(), onDisk.size());
    for (const auto& e : onDisk) EXPECT_EQ(received.count(e["seq"].get<int64_t>()), 1u) << e.dump();
    fs::remove_all(dir);
}

TEST(LookShots, PausePanelWithTheAnalyticsSwitch) {
    // Makes pictures for the eye and checks nothing, so it is skipped in an ordinary run.
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(540, 960);
    // Gives the layout two frames at the new size before the button is tapped by its place.
    game.Step(2);
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    Shot(game, "pause-analytics-on");
    Tap(game, "Analytics");
    game.Step(2);
    Shot(game, "pause-analytics-off");
}

// The social SDK's start fails without an app id: one line each from the SDK and the handler, no report.
TEST(SocialSdk, AStartWithoutAnAppIdFailsAloneAndReportsNothing) {
    std::string dir = FreshDir("social");
    Prefs::Open(dir);
    // The social service gets a plain pointer to the analytics service. Moving the unique_ptr into
    // Services below changes the owner, not the object's address, so that pointer stays good.
    auto analytics = std::make_unique<AnalyticsService>(nullptr, OptionsIn(dir));
    auto social = std::make_unique<SocialService>(analytics.get(), "");
    Services::Install(nullptr, nullptr, std::move(analytics), std::move(social));
    // Drops earlier tests' lines, so the Log::Contains checks below can be met by this test alone.
    Log::ClearRecent();
    {
        Scene scene;
        // A scene with just the handler, so no game events mix into the file.
        scene.Build([](Scene& s) { s.CreateObject("FacebookHandler")->AddComponent<Quelm_FacebookHandler>(); });
        for (int i = 0; i < 3; ++i) scene.Step(1.0 / 60, FrameInput{});
        FB::LogEvent("rate_click");
        scene.Step(1.0 / 60, FrameInput{});
    }
    EXPECT_TRUE(Log::Contains("social SDK: no social_app_id in the settings; not started"));
    EXPECT_TRUE(Log::Contains("Failed to Initialize the social SDK"));
    EXPECT_FALSE(Services::social()->IsInitialized());
    // The whole file is compared, so a social_sdk_start or social_activate_app line would fail
    // here as well.
    EXPECT_EQ(AnalyticsLines::Brief(dir), (std::vector<std::string>{"event rate_click"})) << "analytics goes on alone";
    Services::Uninstall();
    Prefs::Close();
    fs::remove_all(dir);
}
