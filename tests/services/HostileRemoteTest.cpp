// Remote documents written to break a game: texts nested far too deep, numbers past their range, texts
// too long to keep, and mirrors that were poisoned by an earlier run. None may end the run, and none may
// outlive the start after it.
#include <gtest/gtest.h>

#include <string>

#include "ServicesTestUtil.h"
#include "TestGame.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RemoteConfig.h"
#include "platform/Services.h"
#include "services/Quelm_FBController.h"
#include "support/LoopbackHttpServer.h"

using namespace ServicesTest;
using FB = Quelm_FBController;
using Server = LoopbackHttpServer;

namespace {
bool FetchSettled() {
    RemoteConfig* rc = Services::remoteConfig();
    return rc && rc->lastFetchStatus() != RemoteConfig::LastFetchStatus::Pending;
}

// Valid JSON, nested depth levels deep where a text belongs.
std::string Deep(int depth) { return std::string((size_t)depth, '[') + std::string((size_t)depth, ']'); }

// Each JSON text of the document, with a deep value inside its expected structure (the reminder list
// just within its byte cap, so that its depth is what refuses it).
std::map<std::string, std::string> DeepTexts() {
    const std::string deep = Deep(100000);
    return {
        {"notifications", "{\"notifications\":[{\"title\":" + Deep(32000) + ",\"content\":\"c\"}]}"},
        {"list_big_ads", "{\"smart_house_ads\":[{\"app_name\":" + deep + "}]}"},
        {"list_small_ads", "{\"smart_house_ads\":[{\"app_name\":\"a\",\"store_link\":" + deep + "}]}"},
        {"list_view_ads", "{\"list_view_ads\":[{\"app_name\":\"a\"}," + deep + "]}"},
        {"display_list_view_ads", "true"},
    };
}

// Where nothing answers: the fetch fails at once and the game starts from its mirrors, as offline.
std::string Offline() { return "http://127.0.0.1:" + std::to_string(Server::ClosedPort()) + "/"; }

size_t LinesWith(const std::string& part, const std::string& also = "") {
    size_t n = 0;
    for (const auto& l : Log::Recent()) n += l.find(part) != std::string::npos && l.find(also) != std::string::npos ? 1 : 0;
    return n;
}
}  // namespace

// Every text past the point where its reader looks (reminders at 10 s, catalogues at 5 and 10 s, a resume).
TEST(HostileRemote, DeepTextsInsideTheDocumentAreRefusedAndNeverMirrored) {
    const std::map<std::string, std::string> texts = DeepTexts();
    Server server([&](const Server::Request&) { return Server::Response::Json(Doc(texts)); });
    TestGame::Options o;
    o.remoteConfigUrl = server.Url("/");
    TestGame game(o);
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    EXPECT_EQ(Services::remoteConfig()->lastFetchStatus(), RemoteConfig::LastFetchStatus::Success);
    EXPECT_TRUE(Log::Contains("remote value notifications refused: nested deeper than 8 levels"));
    game.StepSeconds(12);
    game.Background();
    game.Foreground();
    game.StepSeconds(6);
    EXPECT_FALSE(Prefs::HasKey("notifications")) << "a text that cannot be read is not kept";
    EXPECT_TRUE(Log::Contains("cross-promotion catalogue is not readable JSON (nested deeper than 8 levels)"));
    EXPECT_TRUE(Log::Contains("list-view catalogue is not readable JSON (nested deeper than 8 levels)"));
    // Offline, the next start has nothing of it.
    game.options().remoteConfigUrl = Offline();
    game.Restart();
    game.StepSeconds(12);
    EXPECT_TRUE(FB::notifications_value.empty());
}

// What an earlier run stored is read as a fetched value is: a mirror that fails is dropped (one line),
// the built-in offered, and the start after it is clean.
TEST(HostileRemote, APoisonedMirrorIsDroppedAtTheNextStartOffline) {
    TestGame::Options o;
    o.remoteConfigUrl = Offline();
    TestGame game(o);
    struct Case { const char* key; Prefs::Value stored; const char* why; };
    const Case cases[] = {
        // As an earlier run of the game before its caps could have stored it: deep and long.
        {"notifications", "{\"notifications\":[{\"title\":" + Deep(100000) + "}]}", "bytes, more than 65536"},
        {"notify_day_title", std::string(1 << 20, 't'), "1048576 bytes, more than 65536"},
        {"display_banner_ads", std::string("maybe"), "not TRUE or FALSE"},
        {"admob_intertitial_ratio", (int)INT32_MIN, "-2147483648 out of range"},
        {"unity_video_ratio", (int)INT32_MAX, "2147483647 out of range"},
        {"number_day_to_notify", std::string("3"), "not a number"},
    };
    for (const Case& c : cases) {
        if (auto* i = std::get_if<int>(&c.stored)) Prefs::SetInt(c.key, *i);
        else Prefs::SetString(c.key, std::get<std::string>(c.stored));
    }
    ASSERT_TRUE(Prefs::Save());
    Log::ClearRecent();
    game.Restart();
    game.Step();
    for (const Case& c : cases)
        EXPECT_EQ(LinesWith("stored remote value " + std::string(c.key) + " dropped (", c.why), 1u) << c.key;
    game.StepSeconds(12);
    // The failed fetch mirrors the values in use: the built-in ones.
    for (const Case& c : cases) {
        ASSERT_TRUE(Prefs::HasKey(c.key)) << c.key;
        if (auto* i = std::get_if<int>(&c.stored)) EXPECT_NE(Prefs::GetInt(c.key), *i) << c.key;
        else EXPECT_NE(Prefs::GetString(c.key), std::get<std::string>(c.stored)) << c.key;
    }
    EXPECT_EQ(FB::notify_day_title_value, "\u2764\uFE0F Nubra love you \u2764\uFE0F");
    EXPECT_TRUE(FB::display_banner_ads_value);
    EXPECT_EQ(FB::admob_intertitial_ratio_value, 100);
    EXPECT_EQ(FB::unity_video_ratio_value, 0);
    EXPECT_EQ(FB::number_day_to_notify_value, 3);
    // Healed: the start after it finds nothing to drop.
    Log::ClearRecent();
    game.Restart();
    game.StepSeconds(1);
    EXPECT_EQ(LinesWith("stored remote value"), 0u);
}

// Numbers past their key's range (past 32 and 64 bits too) are clamped before any sum or cast; the
// sanitizer build checks that nothing overflows on the way through a few game overs with ads on.
TEST(HostileRemote, NumbersAreClampedToTheirKeysRange) {
    struct Case { const char* key; const char* text; int64_t value; };
    const Case cases[] = {
        {"admob_intertitial_ratio", "2147483648", 1000000},
        {"unity_video_ratio", "9223372036854775807", 1000000},
        {"admob_banner_ratio", "-9223372036854775808", 0},
        {"unity_banner_ratio", "2147483647", 1000000},
        {"home_ads_ratio", "-1", 0},
        {"mobile_network_ads_ratio", "99999999999999999999", 0},  // unreadable: 0
        {"smart_banner_ratio", "2147483647", 1000000},
        {"adt_banner_ratio", "2147483647", 1000000},
        {"score_line_1", "4294967338", 100000},
        {"number_play_to_popup_rate", "-9223372036854775808", 0},
        {"number_to_create_pattern_exception", "9223372036854775807", 1000000},
        {"number_pattern_exception", "9223372036854775807", 1000000},
        {"number_day_to_notify", "100000", 365},
        {"time_delay_display_ads_on_focus", "1e300", 0},
        {"time_display_fullscreen_ads", "30", 30},
    };
    std::map<std::string, std::string> doc{{"display_home_ads", "true"}, {"is_get_pattern_exception", "true"}};
    for (const Case& c : cases) doc[c.key] = c.text;
    Server server([&](const Server::Request&) { return Server::Response::Json(Doc(doc)); });
    TestGame::Options o;
    o.remoteConfigUrl = server.Url("/");
    TestGame game(o);
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    for (const Case& c : cases) {
        EXPECT_EQ(FB::Clamped(c.key, Services::remoteConfig()->GetLong(c.key)), c.value) << c.key;
        EXPECT_EQ(Prefs::GetInt(c.key), c.value) << c.key;
    }
    EXPECT_EQ(FB::admob_intertitial_ratio_value, 1000000);
    EXPECT_EQ(FB::admob_banner_ratio_value, 0);
    // The mirrors are in range, so the next start offline keeps them rather than dropping them.
    game.options().remoteConfigUrl = Offline();
    Log::ClearRecent();
    game.Restart();
    game.StepSeconds(1);
    EXPECT_EQ(LinesWith("stored remote value"), 0u);
    EXPECT_EQ(FB::unity_video_ratio_value, 1000000);
}

// A text longer than its cap is neither used nor stored, logged once however often it comes; the mirror
// as a whole stays under its own cap, later texts left out of it.
TEST(HostileRemote, LongTextsAreRefusedAndTheMirrorStaysSmall) {
    std::map<std::string, std::string> doc{{"notify_day_title", std::string(200000, 'x')}};
    for (const char* key : {"notify_day_content", "notify_week_title", "notify_week_content", "fan_banner_ad_id",
                            "fan_intertitial_ad_id"})
        doc[key] = std::string(60000, 'y');
    Server server([&](const Server::Request&) { return Server::Response::Json(Doc(doc)); });
    TestGame::Options o;
    o.remoteConfigUrl = server.Url("/");
    TestGame game(o);
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    EXPECT_EQ(FB::notify_day_title_value, "\u2764\uFE0F Nubra love you \u2764\uFE0F");
    EXPECT_NE(Prefs::GetString("notify_day_title").size(), 200000u);
    size_t stored = 0;
    for (const auto& [key, v] : doc)
        if (v.size() == 60000 && Prefs::GetString(key) == v) ++stored;
    EXPECT_EQ(stored, 4u) << "four 60000-byte texts fit in 256 KiB, the fifth does not";
    EXPECT_EQ(FB::fan_intertitial_ad_id_value.size(), 60000u) << "used in this run all the same";
    // A second fetch (a return to the game) logs nothing new.
    game.Background();
    game.Foreground();
    ASSERT_TRUE(StepUntilReal(game, FetchSettled));
    game.StepSeconds(1);
    EXPECT_EQ(LinesWith("remote value notify_day_title refused"), 1u);
}
