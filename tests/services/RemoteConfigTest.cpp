// Remote configuration on our real service and web client, against a loopback server: what a fetch
// changes in the game, what it leaves alone when it fails, and the mirrors a later launch starts from.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "ServicesTestUtil.h"
#include "TestGame.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/GameFiles.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RemoteConfig.h"
#include "platform/Services.h"
#include "platform/sdk/RemoteConfigDocument.h"
#include "platform/sdk/RemoteConfigService.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_InGameScript.h"
#include "state/Quelm_MainState.h"
#include "support/LoopbackHttpServer.h"

using namespace ServicesTest;
using FB = Quelm_FBController;
using Server = LoopbackHttpServer;

namespace {
// Asks Services on every call instead of keeping a pointer, so a check made after Restart() reads
// the service installed at that moment. The result may be null, which FetchSettled() guards
// against.
RemoteConfig* Rc() { return Services::remoteConfig(); }
// True after a success and after a failure alike, and false while no service is installed. A test
// that waits on it must still check lastFetchStatus() or a value to learn how the fetch ended.
bool FetchSettled() { return Rc() && Rc()->lastFetchStatus() != RemoteConfig::LastFetchStatus::Pending; }

TestGame::Options Online(const std::string& url) {
    TestGame::Options o;
    o.remoteConfigUrl = url;
    return o;
}

// A one-row clear by touches: an I1 dropped into the gap of the bottom row; returns the score it added.
int ClearOneRow(TestGame& game) {
    // Taken before the board and tray are set up, so the result is a difference and does not
    // depend on points scored earlier in the same game.
    int before = game.hud()->scoreInt;
    // Only slot 0 is played; the other two shapes just fill the tray.
    game.SetTray(Types::I1, Types::O2, Types::O2);
    // Nine rows of nine cells, empty but for the last one, whose gap of three cells at columns 3
    // to 5 is exactly what I1 fills.
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", "###...###"});
    // Slot 0 is dropped at row 0, column 3. Row 0 is the last string of the board above, so the
    // drop completes that row.
    game.DragSlotTo(0, 0, 3);
    // Holds the points for placing as well as for clearing: with score_line_1 at 12 the callers
    // expect 3 + 12 = 15.
    return game.hud()->scoreInt - before;
}
}  // namespace

// Follows one value the whole way: served as text, fetched, copied into the FB static, then used
// by the game's own scoring when a row is cleared.
TEST(RemoteConfig, AFetchedScoreLineChangesThePointsOfTheNextClear) {
    // The handler ignores the path, so whatever address a test builds on this server gets the same
    // document. Doc() takes numbers as texts too.
    Server server([](const Server::Request&) { return Server::Response::Json(Doc({{"score_line_1", "12"}})); });
    TestGame game(Online(server.Url("/config.json")));
    // An ASSERT, because every later line reads a result that exists only once the fetch has
    // settled.
    ASSERT_TRUE(StepUntilReal(game, FetchSettled)) << "the first fetch never finished";
    EXPECT_EQ(Rc()->lastFetchStatus(), RemoteConfig::LastFetchStatus::Success) << Rc()->lastFailureReason();
    EXPECT_EQ(FB::score_line_1_value, 12);
    EXPECT_EQ(ClearOneRow(game), 3 + 12);  // three placed cells and the fetched points of one line
    // at(0) throws if the server saw no request, where [] would read past the end of an empty
    // list.
    EXPECT_EQ(server.Requests().at(0).method, "GET");
}

// Readers see the built-in values until the first fetch completes; then the remote value, else the
// offered default (a mirror from an earlier launch, or the table's default).
TEST(RemoteConfig, ASecondLaunchOfflineStartsFromTheMirrorsOfTheFirst) {
    Server server([](const Server::Request&) {
        // One number, one switch and one catalogue, as each is mirrored differently.
        // display_video_ads is left out on purpose, to show what a key unknown to the server
        // becomes.
        return Server::Response::Json(Doc({{"score_line_1", "12"}, {"display_intertitial_after", "true"}, {"list_big_ads", "[1]"}}));
    });
    TestGame::Options o = Online(server.Url("/config.json"));
    // The constructor must not wait for the deal: the frames it would run could complete the
    // fetch, and the built-in values checked next would already be gone.
    o.waitForDeal = false;
    TestGame game(o);
    EXPECT_EQ(FB::score_line_1_value, 10);
    EXPECT_TRUE(FB::display_video_ads_value);
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    EXPECT_EQ(FB::score_line_1_value, 12);
    EXPECT_FALSE(FB::display_video_ads_value) << "not on the server: its offered default FALSE";
    EXPECT_EQ(FB::list_big_ads_value, "[1]");
    // Mirrors are stored under the key's own name, numbers as integers and switches as upper-case
    // text: the server's "true" is kept as "TRUE".
    EXPECT_EQ(Prefs::GetInt("score_line_1"), 12);
    // A key the server did not send is mirrored as well, with the offered default that took
    // effect.
    EXPECT_EQ(Prefs::GetString("display_video_ads"), "FALSE");
    EXPECT_EQ(Prefs::GetString("display_intertitial_after"), "TRUE");
    EXPECT_FALSE(Prefs::HasKey("list_big_ads")) << "the catalogues are never mirrored";

    // Must be set before Restart(), which launches again with the options as they then stand.
    // Nothing listens on a closed port, so the connection fails at once and no server has to be
    // stopped.
    game.options().remoteConfigUrl = "http://127.0.0.1:" + std::to_string(Server::ClosedPort()) + "/config.json";
    game.Restart();
    EXPECT_EQ(FB::score_line_1_value, 10) << "built-in until the fetch completes, mirrors or not";
    // The failed fetch has to settle too: it is the end of the fetch, good or bad, that moves
    // readers from the built-in values to the offered ones.
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    EXPECT_EQ(Rc()->lastFetchStatus(), RemoteConfig::LastFetchStatus::Failure);
    // The value goes from 10 to 12 although nothing was fetched, because the mirror of the first
    // launch is now the offered default.
    EXPECT_EQ(FB::score_line_1_value, 12);
    EXPECT_TRUE(FB::display_intertitial_after_value) << "the mirror replaces the offered default FALSE";
    EXPECT_FALSE(FB::display_video_ads_value);
    EXPECT_EQ(FB::list_big_ads_value, "") << "the catalogues are empty again until a fetch completes";
    // This game did not wait for its deal, so the tray may be empty or its shapes still sliding
    // in. ClearOneRow() replaces the tray and drags from it, which needs a running game with all
    // three slots at rest.
    ASSERT_TRUE(game.StepUntil([&] {
        return Quelm_MainState::state == Quelm_MainState::State::Ingame && !game.tray()->IsEmptyAll() &&
               !game.slot(0)->isMoving && !game.slot(1)->isMoving && !game.slot(2)->isMoving;
    }));
    // Scoring uses the mirrored value as well: 3 cells + 12 points = 15, where the built-in value
    // would give 13.
    EXPECT_EQ(ClearOneRow(game), 3 + 12);
}

// With no mirror stored and no server to reach, the offered defaults come from the table alone.
// They differ from the built-in values for some switches, which is how the test tells the two
// apart.
TEST(RemoteConfig, AFirstLaunchWithoutNetworkTakesTheOfferedDefaults) {
    TestGame::Options o;
    o.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(Server::ClosedPort()) + "/";
    o.waitForDeal = false;
    TestGame game(o);
    // Still the built-in value; the same switch turns false below, once the fetch has failed.
    EXPECT_TRUE(FB::display_video_ads_value);
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    EXPECT_FALSE(FB::display_home_ads_value);
    EXPECT_FALSE(FB::display_video_ads_value);
    // This switch is offered as on, so it does not change when the fetch fails, unlike the two
    // above.
    EXPECT_TRUE(FB::display_banner_ads_value);
    EXPECT_EQ(Prefs::GetString("display_video_ads"), "FALSE");
    // Mirrors are written after a failed fetch too, so the next launch finds a stored value for
    // this key.
    EXPECT_EQ(Prefs::GetInt("score_line_7"), 500);
    EXPECT_EQ(Prefs::GetString("notify_day_title"), FB::notify_day_title_value);
    EXPECT_TRUE(Log::Contains("remote config: fetch failed: network failure")) << "one line naming the reason";
}

// A number beyond its key's range (here beyond 32 bits too) is clamped for this run, and so are its
// mirror and the next offline launch.
TEST(RemoteConfig, ANumberBeyondItsRangeIsClampedNowAndLater) {
    // 4294967338 is 2^32 + 42. Cut to 32 bits before the range check it would pass as a plausible
    // 42, so the expected 100000 proves that the clamp works on the full 64-bit number.
    Server server([](const Server::Request&) { return Server::Response::Json(Doc({{"score_line_2", "4294967338"}})); });
    TestGame game(Online(server.Url("/")));
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    EXPECT_EQ(FB::score_line_2_value, 100000);
    // The clamped number is stored, not the one the server sent, so a later launch cannot bring
    // the oversized value back.
    EXPECT_EQ(Prefs::GetInt("score_line_2"), 100000);
    game.options().remoteConfigUrl = "";
    game.Restart();
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    // Nothing from the server reaches this launch, so the 100000 is the stored mirror, offered as
    // the default.
    EXPECT_EQ(FB::score_line_2_value, 100000);
}

// A remote value of the wrong type is read by the service's rules, nothing more.
TEST(RemoteConfig, WrongTypesAreReadByTheWrittenRules) {
    Server server([](const Server::Request&) {
        // Each text exercises one rule: "many" is no number and gives 0, "maybe" is no accepted
        // word and gives false, " Yes " is trimmed and compared without case, and "12.9" loses its
        // fraction.
        return Server::Response::Json(Doc({{"score_line_1", "many"}, {"display_banner_ads", "maybe"},
                                           {"enable_notify", " Yes "}, {"score_level_1", "12.9"}}));
    });
    TestGame game(Online(server.Url("/")));
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    // A text that cannot be read gives 0, not the built-in 10: a present but unreadable value does
    // not fall back to the default.
    EXPECT_EQ(FB::score_line_1_value, 0);
    EXPECT_FALSE(FB::display_banner_ads_value);
    EXPECT_TRUE(FB::enable_notify_value);
    EXPECT_EQ(FB::score_level_1_value, 12);
}

// Calls the two readers directly, without a server, to pin down the edges of what they accept.
TEST(RemoteConfigValue, TextsReadAsBoolAndInteger) {
    struct B { const char* text; bool value; };
    // A text is true only when the whole of it matches one of a few words, in either case.
    // Everything else is false, including "2" and "truthy", which merely starts like an accepted
    // word.
    for (B c : {B{"true", true}, B{"TRUE", true}, B{"1", true}, B{"yes", true}, B{"on", true}, B{"t", true},
                B{"false", false}, B{"0", false}, B{"", false}, B{"2", false}, B{"truthy", false}})
        EXPECT_EQ(RemoteConfigValue::ReadBool(c.text), c.value) << c.text;
    struct L { const char* text; int64_t value; };
    // Spaces and a sign are accepted, fractions are cut towards zero (-3.99 gives -3) and
    // exponents count (1e3 gives 1000). One past INT64_MAX gives 0 rather than the nearest limit,
    // and so does a number followed by other characters, such as "12abc" or "0x10".
    for (L c : {L{"42", 42}, L{" -7 ", -7}, L{"+5", 5}, L{"9223372036854775807", INT64_MAX}, L{"9223372036854775808", 0},
                L{"3.99", 3}, L{"-3.99", -3}, L{"1e3", 1000}, L{"1e30", 0}, L{"12abc", 0}, L{"", 0}, L{"nan", 0},
                L{"0x10", 0}})
        EXPECT_EQ(RemoteConfigValue::ReadLong(c.text), c.value) << c.text;
}

// Every fault is a failed fetch with one line naming its reason; the values stay as they were.
TEST(RemoteConfig, AFailedFetchNamesItsReasonAndKeepsTheValues) {
    const std::string good = Doc({{"score_line_1", "12"}});
    // Correct JSON in the right shape, so only the depth can be refused. Three objects are open
    // before the arrays of "x" begin; the fourth nested array is already level 7, past the limit
    // of 6.
    std::string deep = "{\"parameters\":{\"score_line_1\":{\"defaultValue\":{\"value\":\"1\"},\"x\":[[[[[[[1]]]]]]]}}}";
    // The reason is looked for as a part of the failure text, so it need not be the whole line. An
    // own address serves the faults that no answer of the loopback server can produce.
    struct Case {
        const char* name;
        Server::Response response;
        const char* reason;
        std::string address = "";  // "" : the server
    };
    Server::Response truncated = Server::Response::Json(good);
    // The document itself arrives whole; only the announced length is 200 too long. The client has
    // to notice the missing bytes rather than accept JSON that happens to parse.
    truncated.announceExtra = 200;
    // 2u << 20 is 2097152 spaces, twice the cap of 1048576. Leading spaces are legal in JSON, so
    // the size alone makes this answer fail.
    Server::Response big = Server::Response::Json(std::string(2u << 20, ' ') + good);
    // A file address is allowed when configured directly, but a server must not be able to point
    // the client at a local file.
    Server::Response toFile = Server::Response::Redirect("file:///etc/hostname");
    const std::vector<Case> cases = {
        {"not found", Server::Response::Status(404), "HTTP status 404"},
        {"server error", Server::Response::Status(500), "HTTP status 500"},
        {"truncated body", truncated, "truncated answer"},
        {"body over the cap", big, "answer larger than 1048576 bytes"},
        {"not JSON", Server::Response::Json("<html>offline</html>"), "not JSON"},
        {"deep nesting", Server::Response::Json(deep), "nested deeper than 6 levels"},
        {"wrong shape", Server::Response::Json("{\"params\":{}}"), "wrong shape: no \"parameters\" object"},
        {"value not a text", Server::Response::Json("{\"parameters\":{\"a\":{\"defaultValue\":{\"value\":[1]}}}}"),
         "is not a text"},
        {"redirect to a file", toFile, "redirect to a refused address"},
        {"no server", Server::Response::Status(200), "network failure",
         "http://127.0.0.1:" + std::to_string(Server::ClosedPort()) + "/"},
        {"refused scheme", Server::Response::Status(200), "refused address (only http, https or file)",
         "ftp://127.0.0.1/config.json"},
    };
    // A placeholder: the loop sets a new handler before each fetch.
    Server server([](const Server::Request&) { return Server::Response::Status(404); });
    auto http = MakeHttpClient();
    // Services takes the client over, which leaves the local pointer empty. From here on the
    // client is reached through Services::http().
    Services::Install(std::move(http), nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses two services: this one fetches well first and meets the fault later,
        // while the second one below meets the fault with nothing fetched before.
        RemoteConfigService rc(Services::http(), server.Url("/config.json"));
        rc.SetDefaults({{"score_line_1", RemoteConfig::DefaultValue(int32_t(10))}});
        server.SetHandler([good](const Server::Request&) { return Server::Response::Json(good); });
        bool done = false;
        rc.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
        // The callback sets a local flag by reference, so the test must not go on, or leave this
        // scope, before the fetch has reported back. PumpUntil() keeps the client running until
        // then.
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        // Activate() answers true when a fetch brought something to put in use; the service below,
        // whose only fetch failed, gets false.
        ASSERT_TRUE(rc.Activate());
        ASSERT_EQ(rc.GetLong("score_line_1"), 12);

        RemoteConfigService bad(Services::http(), c.address.empty() ? server.Url("/config.json") : c.address);
        bad.SetDefaults({{"score_line_1", RemoteConfig::DefaultValue(int32_t(10))}});
        // The answer is copied into the handler, which returns a fresh copy for each request and
        // so can serve the same fault again.
        server.SetHandler([r = c.response](const Server::Request&) { return r; });
        // Emptied just before the faulty fetch, so that the count of failure lines below covers
        // this fetch alone.
        Log::ClearRecent();
        done = false;
        bad.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_EQ(bad.lastFetchStatus(), RemoteConfig::LastFetchStatus::Failure);
        EXPECT_NE(bad.lastFailureReason().find(c.reason), std::string::npos) << bad.lastFailureReason();
        EXPECT_FALSE(bad.Activate());
        EXPECT_EQ(bad.GetLong("score_line_1"), 10) << "nothing fetched: the default";
        EXPECT_EQ(bad.GetSource("score_line_1"), RemoteConfig::ValueSource::Default);
        int lines = 0;
        // The comparison adds 1 for a line that contains the text and 0 otherwise. Exactly one is
        // expected: a second would mean the same failure is reported twice.
        for (const auto& l : Log::Recent()) lines += l.find("remote config: fetch failed") != std::string::npos;
        EXPECT_EQ(lines, 1);

        // The same service fails after a good fetch: what was activated stays.
        server.SetHandler([r = c.response](const Server::Request&) { return r; });
        // Cases with an address of their own are skipped, because this service is bound to the
        // loopback server and could not meet their fault.
        if (c.address.empty()) {
            done = false;
            rc.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
            ASSERT_TRUE(PumpUntil([&] { return done; }));
            EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::LastFetchStatus::Failure);
            // The answer is ignored on purpose; what matters is that activating after a failure
            // does not drop the 12 fetched earlier.
            rc.Activate();
            EXPECT_EQ(rc.GetLong("score_line_1"), 12);
        }
    }
    // Comes after the loop, when both services of every case are gone, since they were built on
    // the client that Services holds.
    Services::Uninstall();
}

// The success proves two steps: the relative address "/new" is resolved against the server that
// sent it, and the document found there is used like one fetched directly.
TEST(RemoteConfig, ARedirectToHttpIsFollowed) {
    Server server([](const Server::Request& r) {
        // Any path but "/old" gets the document, so a client that does not follow the redirect is
        // the only one left without it.
        if (r.path == "/old") return Server::Response::Redirect("/new");
        return Server::Response::Json(Doc({{"score_line_1", "12"}}));
    });
    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    RemoteConfigService rc(Services::http(), server.Url("/old"));
    bool done = false;
    rc.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::LastFetchStatus::Success) << rc.lastFailureReason();
    rc.Activate();
    EXPECT_EQ(rc.GetLong("score_line_1"), 12);
    Services::Uninstall();
}

// A server that never answers: the fetch fails within its bound while every frame goes on.
TEST(RemoteConfig, AServerThatNeverAnswersTimesOutWhileFramesKeepRunning) {
    Server server([](const Server::Request&) { return Server::Response::Hang(); });
    TestGame::Options o = Online(server.Url("/"));
    // Short enough to keep the test quick, yet long enough for many frames to run before the fetch
    // gives up.
    o.fetchTimeoutMs = 600;
    // The constructor has to return while the request is still open, otherwise the loop below
    // would have no frames to count.
    o.waitForDeal = false;
    TestGame game(o);
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    // The limit of 30 seconds is for a timeout that does not work: the loop then ends and the
    // ASSERT after it fails, instead of the test hanging.
    while (!FetchSettled() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        game.Step();
        ++frames;
        // With at least 2 ms per turn, 600 ms leave room for up to about 300 frames. The 20 asked
        // for below are far fewer, so a slow machine passes, while a client that blocks the frame
        // does not.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(FetchSettled());
    EXPECT_NE(Rc()->lastFailureReason().find("timed out"), std::string::npos) << Rc()->lastFailureReason();
    EXPECT_GT(frames, 20) << "frames ran while the fetch was in flight (a waiting client runs one or two)";
}

// Returning to a game fetches again; a value changed on the server applies from the next clear.
TEST(RemoteConfig, AResumeFetchesAgainButNotOnTheHomeScreen) {
    // Atomic because the test changes it while the server may be reading it for an answer.
    std::atomic<int> line3{60};
    Server server([&](const Server::Request&) {
        return Server::Response::Json(Doc({{"score_line_3", std::to_string(line3.load())}}));
    });
    TestGame game(Online(server.Url("/")));
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    // Exactly one request so far; the resume is then recognised by the count going from 1 to 2.
    ASSERT_EQ(server.RequestCount(), 1u);
    line3 = 80;
    game.Background();
    game.Foreground();
    // FetchSettled() alone could still be true from the first fetch. The count shows that the
    // second request has reached the server, and both together that its result can be read.
    ASSERT_TRUE(StepUntilReal(game, [&] { return server.RequestCount() == 2u && FetchSettled(); }));
    EXPECT_EQ(FB::score_line_3_value, 80);

    // Counts the log lines that are exactly this text; lines that only contain it are left out.
    auto retentionChecks = [] {
        int n = 0;
        for (const auto& l : Log::Recent()) n += l == "LogLevelEachDay";
        return n;
    };
    Log::ClearRecent();
    const int checks = retentionChecks();
    // Set directly instead of walking through the menus: the state alone decides whether a resume
    // fetches.
    Quelm_MainState::state = Quelm_MainState::State::Home;
    game.Background();
    game.Foreground();
    // One check for Background() and one for Foreground(), so the missing fetch below is not
    // simply a resume that did nothing.
    EXPECT_EQ(retentionChecks(), checks + 2) << "the retention check still runs at every pause and resume";
    game.Step(10);
    // There is no event to wait for when nothing should happen. The frames before and after the
    // pause give an unwanted request time to be sent and to arrive before it is counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    game.Step(10);
    EXPECT_EQ(server.RequestCount(), 2u) << "no fetch from the home screen";
}

// The dependency check is real: a web client that fails to start is unavailable; the one fix attempt
// may bring it up, else the whole run keeps the built-in values.
TEST(RemoteConfig, DependenciesAreFixedOnceOrTheRunKeepsTheBuiltInValues) {
    Server server([](const Server::Request&) { return Server::Response::Json(Doc({{"score_line_1", "12"}})); });
    {
        TestGame::Options o = Online(server.Url("/"));
        // The first start fails and the fix attempt succeeds, so the value from the server must
        // still arrive.
        o.failHttpInits = 1;
        TestGame game(o);
        ASSERT_TRUE(StepUntilReal(game, [] { return FB::score_line_1_value == 12; }));
        EXPECT_TRUE(Log::Contains("event app_started"));
    }
    // The first game logged "event app_started"; left in the log, that line would make the check
    // for its absence fail in the second half.
    Log::ClearRecent();
    {
        TestGame::Options o = Online(server.Url("/"));
        // The start and the fix attempt both fail, which uses up the only retry.
        o.failHttpInits = 2;
        TestGame game(o);
        // No fetch is going to settle, so there is nothing to wait on and a fixed number of frames
        // has to do.
        game.Step(30);
        EXPECT_TRUE(Log::Contains("error: Could not resolve all dependencies: UnavailableOther"));
        EXPECT_FALSE(Log::Contains("event app_started")) << "analytics does not start either";
        // The built-in value is true and the offered default false, so this shows that not even
        // the offered defaults are applied in such a run.
        EXPECT_TRUE(FB::display_video_ads_value);
        EXPECT_EQ(FB::score_line_1_value, 10);
        // No mirrors are written either, so a run without its web client leaves nothing behind for
        // later launches.
        EXPECT_FALSE(Prefs::HasKey("score_line_1"));
    }
}

// The template that ships in the repository holds the built-in value of every key.
TEST(RemoteConfig, TheShippedTemplateHoldsEveryBuiltInValue) {
    std::string url = GameFiles::Url("remote-config.json");
    ASSERT_FALSE(url.empty()) << "remote-config.json is not among the game's files";
    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    RemoteConfigService rc(Services::http(), url);
    bool done = false;
    rc.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_EQ(rc.lastFetchStatus(), RemoteConfig::LastFetchStatus::Success) << rc.lastFailureReason();
    rc.Activate();
    // The statics are shared by the whole process and earlier tests may have left fetched values
    // in them. Without the reset the template would be compared with those.
    FB::ResetStatics();
    RemoteConfig::Defaults d = FB::MakeDefaults();
    ASSERT_EQ(d.size(), 52u);
    EXPECT_EQ(rc.Keys().size(), 52u) << "no key beyond the table";
    // With 52 keys on both sides and every key of the table found as Remote, the two sets are the
    // same: none is missing and none is extra.
    for (const auto& kv : d) EXPECT_EQ(rc.GetSource(kv.first), RemoteConfig::ValueSource::Remote) << kv.first;
    // Built-in values as the game holds them, read back through the template.
    EXPECT_TRUE(rc.GetBool(FB::display_home_ads));
    // The template carries the built-in true for these switches, not the offered default false, so
    // a reachable template switches them on.
    EXPECT_TRUE(rc.GetBool(FB::display_video_ads));
    EXPECT_EQ(rc.GetLong(FB::score_line_7), FB::score_line_7_value);
    EXPECT_EQ(rc.GetLong(FB::time_auto_request_banner), FB::time_auto_request_banner_value);
    EXPECT_EQ(rc.GetString(FB::notify_day_title), FB::notify_day_title_value);
    EXPECT_EQ(rc.GetString(FB::url_privacy_policy), FB::url_privacy_policy_value);
// The key lists call these macros with a key and its built-in value. #k turns the key into the
// text used for the lookup and for the failure message, so a key added to a list is checked
// without any change here.
#define CHECK_BOOL(k, v) EXPECT_EQ(rc.GetBool(#k), v) << #k;
#define CHECK_NUMBER(k, v) EXPECT_EQ(rc.GetLong(#k), v) << #k;
#define CHECK_TEXT(k, v) EXPECT_EQ(rc.GetString(#k), v) << #k;
    // The macros end in a semicolon of their own, which is why the lists stand here without one.
    QUELM_FB_BOOL_KEYS(CHECK_BOOL)
    QUELM_FB_NUMBER_KEYS(CHECK_NUMBER)
    QUELM_FB_TEXT_KEYS(CHECK_TEXT)
#undef CHECK_BOOL
#undef CHECK_NUMBER
#undef CHECK_TEXT
    Services::Uninstall();
}

// Three runs of the real program share one data folder. out.txt and err.txt are written anew by
// each run, while stored preferences stay for the next.
TEST(PrintConfig, ShowsFetchedValuesOrSaysWhyTheFetchFailed) {
    std::string dir = FreshDir("print");
    std::string url = GameFiles::Url("remote-config.json");
    {
        ChildProcess c({"--print-config", "--remote-config", url, "--data-dir", dir}, dir + "/out.txt", dir + "/err.txt");
        // The exit code tells the outcome as well: 0 when the values were fetched, 1 in the
        // offline run below.
        EXPECT_EQ(c.Wait(), 0) << ReadAll(dir + "/err.txt");
        std::string out = ReadAll(dir + "/out.txt");
        EXPECT_NE(out.find("score_line_1 = 10  (fetched)"), std::string::npos) << out;
        EXPECT_NE(out.find("notify_day_title = \"\u2764\uFE0F Nubra love you \u2764\uFE0F\"  (fetched)"), std::string::npos);
    }
    {
        // Offline, with a mirror from an earlier run stored.
        Prefs::Open(dir);
        Prefs::SetInt("score_line_1", 14);
        // Closed before the child starts, because the child opens the same folder and has to find
        // the 14 there.
        Prefs::Close();
        std::string dead = "http://127.0.0.1:" + std::to_string(Server::ClosedPort()) + "/";
        // The address comes from the environment this time, which covers the second way of setting
        // it.
        ChildProcess c({"--print-config", "--data-dir", dir}, dir + "/out.txt", dir + "/err.txt",
                       {"NUBRA_REMOTE_CONFIG=" + dead});
        EXPECT_EQ(c.Wait(), 1);
        std::string out = ReadAll(dir + "/out.txt");
        EXPECT_NE(out.find("fetch failed: network failure"), std::string::npos) << out;
        EXPECT_NE(out.find("score_line_1 = 14  (mirror)"), std::string::npos) << out;
        // The first run fetched this key into the same data folder, yet no mirror of it exists:
        // printing the configuration stores nothing.
        EXPECT_NE(out.find("score_line_2 = 30  (built-in)"), std::string::npos) << out;
        // Switches offered off before any fetch although built in on: labelled as offered, not built in.
        for (const char* line : {"display_video_ads = false  (offered default)", "display_home_ads = false  (offered default)",
                                 "display_banner_ads = true  (built-in)"})
            EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    }
    {
        // Fetched text reaches the terminal without its controls: C1 (U+009B, CSI) as well as C0.
        const std::string doc = dir + "/hostile.json";
        // The literal is split after \x9b because a hex escape takes in all hex digits that follow
        // and would swallow the "31". The temporary stream is closed at the end of the statement,
        // so the file is complete before the child reads it.
        std::ofstream(doc) << Doc({{"notify_day_title", "a\xc2\x9b" "31mb\x1b[0m\x7f!"}});
        ChildProcess c({"--print-config", "--remote-config", "file://" + doc, "--data-dir", dir}, dir + "/out.txt",
                       dir + "/err.txt");
        EXPECT_EQ(c.Wait(), 0) << ReadAll(dir + "/err.txt");
        std::string out = ReadAll(dir + "/out.txt");
        // Only the control characters are dropped: U+009B, ESC and DEL disappear, while the
        // printable rest of the sequences, "31m" and "[0m", stays as plain text.
        EXPECT_NE(out.find("notify_day_title = \"a31mb[0m!\"  (fetched)"), std::string::npos) << out;
    }
    std::filesystem::remove_all(dir);
}

// A link's configuration (the browser's ?config=, passed on with the page's origin) applies to that visit
// only: its values are used and never stored. An address on another origin is not even fetched, unless
// the settings list that origin.
TEST(RemoteConfig, ALinksConfigurationAppliesToTheVisitOnly) {
    Server server([](const Server::Request&) {
        return Server::Response::Json(Doc({{"notify_day_title", "From the link"}, {"score_line_1", "77"}}));
    });
    const std::string url = server.Url("/config.json");
    const std::string origin = UrlOrigin(url);
    // The port is cut out by the length of this prefix, so the test stops here if the origin has
    // another form.
    ASSERT_EQ(origin.rfind("http://127.0.0.1:", 0), 0u) << origin;
    const std::string port = origin.substr(std::string("http://127.0.0.1:").size());
    // fetched says whether the run may use the document, stored whether its values may end up in
    // the preferences. The third combination, stored but not fetched, does not exist.
    struct Case { std::string pageOrigin; bool fetched, stored; };
    const Case cases[] = {
        {"", true, true},                      // a plain run (--remote-config alone) keeps its mirrors
        {origin, true, false},                 // the page's own origin: used, not kept
        {"HTTP://127.0.0.1:" + port, true, false},  // origins compare without case
        {"http://127.0.0.1:1", false, false},         // the same host on another port is another origin
        {"https://game.example", false, false},  // another origin: not fetched
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a value found in prefs.json can only come from that case.
        const std::string dir = FreshDir("visit");
        std::vector<std::string> visit;
        // Without a page origin the option is left out altogether, as in a run started by hand.
        if (!c.pageOrigin.empty()) visit = {"--config-for-visit", c.pageOrigin};
        // The server is shared by all cases, so the requests of one case are counted as a
        // difference.
        const size_t before = server.Requests().size();
        {
            // Two runs per case: this one prints which values are in use, the next plays the game,
            // which is what writes mirrors.
            std::vector<std::string> args = {"--print-config", "--data-dir", dir, "--remote-config", url};
            args.insert(args.end(), visit.begin(), visit.end());
            ChildProcess p(args, dir + "/out.txt", dir + "/err.txt");
            p.Wait();
            const std::string out = ReadAll(dir + "/out.txt");
            // Comparing the search result with the expected flag covers both directions, so a
            // refused case fails if the text appears after all.
            EXPECT_EQ(out.find("notify_day_title = \"From the link\"  (fetched)") != std::string::npos, c.fetched)
                << c.pageOrigin << "\n" << out;
            EXPECT_EQ(ReadAll(dir + "/err.txt").find("remote configuration of the link refused") != std::string::npos,
                      !c.fetched) << c.pageOrigin;
        }
        {
            std::vector<std::string> args = {"--headless", "--frames", "3000", "--data-dir", dir, "--remote-config", url};
            args.insert(args.end(), visit.begin(), visit.end());
            ChildProcess p(args, dir + "/out.txt", dir + "/err.txt");
            // A refused link does not stop the game: the run ends normally in every case.
            EXPECT_EQ(p.Wait(), 0) << ReadAll(dir + "/err.txt");
        }
        // One request from each of the two runs makes 2. A refused address gives 0, so it is
        // turned down before any connection, not after the answer.
        EXPECT_EQ(server.Requests().size() - before, c.fetched ? 2u : 0u) << c.pageOrigin;
        const std::string prefs = ReadAll(dir + "/prefs.json");
        EXPECT_EQ(prefs.find("From the link") != std::string::npos, c.stored) << c.pageOrigin;
        EXPECT_EQ(prefs.find("\"score_line_1\": 77") != std::string::npos, c.stored) << c.pageOrigin << prefs;
        std::filesystem::remove_all(dir);
    }
}

TEST(RemoteConfigDocument, NestingIsMeasuredOutsideStrings) {
    // The brackets are inside a text, so only the outer object counts.
    EXPECT_EQ(RemoteConfigDocument::NestingDepth("{\"a\":\"[[[[[[[[\"}", 100), 1);
    // The escaped quote must not end the text, or the two brackets after it would be counted. What
    // counts is the object, the array in "b" and the object inside it: 3.
    EXPECT_EQ(RemoteConfigDocument::NestingDepth("{\"a\":\"\\\"[[\",\"b\":[{}]}", 100), 3);
    std::map<std::string, std::string> v;
    std::string why;
    // Covers what a template may hold besides plain values: conditional values, a parameter that
    // defers to the app's default, a number in place of a text, and sections that are not
    // parameters.
    EXPECT_TRUE(RemoteConfigDocument::Parse(
        "{\"conditions\":[],\"parameters\":{\"a\":{\"defaultValue\":{\"value\":\"x\"},\"conditionalValues\":{\"c\":{\"value\":\"y\"}}},"
        "\"b\":{\"defaultValue\":{\"useInAppDefault\":true}},\"n\":{\"defaultValue\":{\"value\":12}}},\"version\":{}}",
        v, why))
        << why;
    // "a" keeps its default value and not the conditional "y", "b" is left out so that the game's
    // own default applies, and the number 12 becomes the text "12".
    EXPECT_EQ(v, (std::map<std::string, std::string>{{"a", "x"}, {"n", "12"}}));
}

// TLS peers are verified: a server with a self-signed certificate is refused.
TEST(RemoteConfig, AnHttpsServerIsOnlyTrustedWithAVerifiedCertificate) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl to make a certificate";
    std::string dir = FreshDir("tls");
    // -nodes leaves the key without a passphrase, so the server starts without asking for one.
    // -x509 signs the certificate with its own key, so no known authority vouches for it.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + dir +
                       "/k.pem -out " + dir + "/c.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // A port found closed is one that the openssl server can take over.
    int port = Server::ClosedPort();
    ChildProcess server({"s_server", "-quiet", "-www", "-accept", std::to_string(port), "-cert", dir + "/c.pem",
                         "-key", dir + "/k.pem"},
                        "/dev/null", "/dev/null", {}, "openssl");
    ASSERT_GT(server.pid, 0);

    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    // Returns only the failure text. The service lives for one call, so each attempt starts with
    // no state from the one before.
    auto fetch = [](const std::string& url) {
        RemoteConfigService rc(Services::http(), url);
        bool done = false;
        rc.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
        PumpUntil([&] { return done; });
        return rc.lastFailureReason();
    };
    std::string why;
    // The server needs a moment to listen: until then the connection is refused.
    for (int i = 0; i < 100; ++i) {
        why = fetch("https://127.0.0.1:" + std::to_string(port) + "/");
        // Any other outcome ends the wait, even a success: its reason would lack the texts checked
        // below, and the test would fail as it should.
        if (why.find("network failure") == std::string::npos) break;
        // 100 tries with 50 ms between them give the server at least 5 seconds to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(server.pid, SIGKILL);
    // Collects the killed child, so that no finished process is left behind.
    server.Wait();
    EXPECT_NE(why.find("TLS failure"), std::string::npos) << why;
    // A handshake can fail for other reasons; naming the certificate shows that it was the
    // verification that refused this server.
    EXPECT_NE(why.find("certificate"), std::string::npos) << why;
    Services::Uninstall();
    std::filesystem::remove_all(dir);
}

namespace {
// Lets go of a reader stuck opening a FIFO: after `after`, opens its far end until told to stop. A
// client that waits on the FIFO then finishes late instead of never, so the test fails, not hangs.
struct FifoRescue {
    // Set by the destructor on the test's thread and read by the helper thread, hence atomic.
    std::atomic<bool> stop{false};
    std::thread thread;
    FifoRescue(std::string path, std::chrono::milliseconds after) {
        // The path is copied into the thread, which outlives the constructor's argument. The
        // thread also keeps a pointer to this object, so the object must stay where it is until
        // the join.
        thread = std::thread([this, path, after] {
            auto at = std::chrono::steady_clock::now() + after;
            while (!stop) {
                if (std::chrono::steady_clock::now() > at) {
                    // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody reads
                    // it, so the helper cannot get stuck itself. If a reader is waiting, the open
                    // succeeds and frees it, and the close then gives it the end of the file.
                    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
                // Also bounds the destructor's wait, since the thread looks at stop again after
                // each 20 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // Runs on an early return from a failed ASSERT too. The flag has to be set before the join,
    // and the join cannot be left out: destroying a running std::thread ends the program.
    ~FifoRescue() {
        stop = true;
        thread.join();
    }
};
}  // namespace

// A file:// document is read by our own code: a regular file within the size cap, and nothing else is
// opened or waited on (a FIFO nobody writes, a device that never ends, a folder).
TEST(RemoteConfig, AFileAddressReadsOnlyARegularFileAndNeverWaits) {
    std::string dir = FreshDir("file-address");
    ASSERT_EQ(::mkfifo((dir + "/fifo.json").c_str(), 0600), 0);
    { std::ofstream(dir + "/a config.json") << Doc({{"score_line_1", "12"}}); }
    { std::ofstream(dir + "/big.json") << std::string((1u << 20) + 1, ' '); }
    std::filesystem::create_symlink(dir + "/fifo.json", dir + "/link-to-fifo.json");
    // The rescue comes at 3000 ms and the check below allows 2000, so a client that waits on the
    // FIFO is released but still fails the test.
    FifoRescue rescue(dir + "/fifo.json", std::chrono::milliseconds(3000));
    struct Case {
        std::string address;
        const char* reason;  // "" : read and accepted
    };
    // The accepted addresses show that %20 is decoded and that "localhost" means the same as no
    // host. Another host is malformed, and so is %00, which would end the path early in C calls.
    // big.json is one byte over the cap.
    const std::vector<Case> cases = {
        {"file://" + dir + "/a%20config.json", ""},
        {"file://localhost" + dir + "/a%20config.json", ""},
        {"file://" + dir + "/fifo.json", "cannot read the file: not a regular file"},
        {"file://" + dir + "/link-to-fifo.json", "cannot read the file: not a regular file"},
        {"file:///dev/zero", "cannot read the file: not a regular file"},
        {"file://" + dir, "cannot read the file: not a regular file"},
        {"file://" + dir + "/big.json", "answer larger than 1048576 bytes"},
        {"file://" + dir + "/missing.json", "cannot read the file"},
        {"file://elsewhere" + dir + "/a%20config.json", "malformed file address"},
        {"file://" + dir + "/a%00config.json", "malformed file address"},
    };
    Services::Install(MakeHttpClient(), nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        RemoteConfigService rc(Services::http(), c.address);
        rc.SetDefaults({{"score_line_1", RemoteConfig::DefaultValue(int32_t(10))}});
        bool done = false;
        auto start = std::chrono::steady_clock::now();
        // Goes through the same asynchronous call as a web address, so the callback and the
        // failure text work alike for files.
        rc.FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000)) << "waited on the file";
        if (*c.reason == 0) {
            EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::LastFetchStatus::Success) << rc.lastFailureReason();
            rc.Activate();
            EXPECT_EQ(rc.GetLong("score_line_1"), 12);
        } else {
            EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::LastFetchStatus::Failure);
            EXPECT_NE(rc.lastFailureReason().find(c.reason), std::string::npos) << rc.lastFailureReason();
        }
    }
    Services::Uninstall();
    // The helper thread is still running here; once the FIFO is gone its open just fails, and it
    // ends when rescue is destroyed on return.
    std::filesystem::remove_all(dir);
}

// --print-config on a FIFO: the run says why and ends, rather than waiting on the FIFO for good.
TEST(PrintConfig, AFileAddressThatWouldBlockEndsTheRunWithItsReason) {
    std::string dir = FreshDir("print-fifo");
    ASSERT_EQ(::mkfifo((dir + "/fifo.json").c_str(), 0600), 0);
    // Released at 5000 ms against the 4000 allowed below, so a blocked child ends late and fails
    // the check instead of hanging in Wait().
    FifoRescue rescue(dir + "/fifo.json", std::chrono::milliseconds(5000));
    auto start = std::chrono::steady_clock::now();
    ChildProcess c({"--print-config", "--remote-config", "file://" + dir + "/fifo.json", "--data-dir", dir + "/data"},
                   dir + "/out.txt", dir + "/err.txt");
    EXPECT_EQ(c.Wait(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000)) << "waited on the FIFO";
    std::string out = ReadAll(dir + "/out.txt");
    EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
    // The values are printed even though the fetch failed. The data folder is new and holds no
    // mirror, so this key shows its built-in 10.
    EXPECT_NE(out.find("score_line_1 = 10  (built-in)"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}
