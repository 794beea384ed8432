// Sections: key table · launch · configuration · resume · analytics · print-config.
#include "services/Quelm_FBController.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrintableText.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "state/Quelm_MainState.h"

using FB = Quelm_FBController;
using DS = RemoteConfig::DependencyStatus;

// ---- Key table
namespace {
// Tells which type a row's value pointer really has. The casts in MakeDefaults,
// GetRemoteConfigFromFireBase and PrintConfig rely on it, so a row with the wrong kind would read
// or write foreign memory.
enum class Kind { Bool, Number, Text };
struct Key {
    const char* name;
    Kind kind;
    void* value;  // bool*, int64_t* or std::string*
};

// Built once, on the first call, from the key lists that also drive ResetStatics. The rows hold
// addresses and not copies, so they stay right when the values change. A key added to the lists
// gets its row here by itself, but it is offered, printed or applied only once it also stands in
// kDefaultOrder and kApplyOrder.
const std::vector<Key>& AllKeys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
// #n turns the key into its name and n##_value names its variable: the number key score_line_1
// becomes the row {"score_line_1", Kind::Number, &FB::score_line_1_value}.
#define QUELM_FB_ROW_BOOL(n, v) k.push_back({#n, Kind::Bool, &FB::n##_value});
#define QUELM_FB_ROW_NUMBER(n, v) k.push_back({#n, Kind::Number, &FB::n##_value});
#define QUELM_FB_ROW_TEXT(n, v) k.push_back({#n, Kind::Text, &FB::n##_value});
        QUELM_FB_BOOL_KEYS(QUELM_FB_ROW_BOOL)
        QUELM_FB_NUMBER_KEYS(QUELM_FB_ROW_NUMBER)
        QUELM_FB_TEXT_KEYS(QUELM_FB_ROW_TEXT)
#undef QUELM_FB_ROW_BOOL
#undef QUELM_FB_ROW_NUMBER
#undef QUELM_FB_ROW_TEXT
        return k;
    }();
    return keys;
}

const Key& Find(const std::string& name) {
    for (const Key& k : AllKeys())
        if (name == k.name) return k;
    // An unknown name gets this row, whose value is null. Callers that follow the pointer must
    // therefore pass a name from the key lists, as the two order tables do. Being static, the row
    // outlives the returned reference.
    static const Key none{"", Kind::Text, nullptr};
    return none;
}

// The order in which the defaults are made.
const char* const kDefaultOrder[] = {
    FB::display_home_ads, FB::display_list_view_ads, FB::display_banner_ads, FB::display_intertitial_ads,
    FB::display_video_ads, FB::enable_notify, FB::display_intertitial_before, FB::display_intertitial_after,
    FB::home_ads_ratio, FB::mobile_network_ads_ratio, FB::display_home_ads_rate,
    FB::notify_day_title, FB::notify_day_content, FB::notify_week_title, FB::notify_week_content,
    FB::score_level_1, FB::score_level_2, FB::score_line_1, FB::score_line_2, FB::score_line_3, FB::score_line_4,
    FB::score_line_5, FB::score_line_6, FB::score_line_7,
    FB::mobile_network_ads_priority, FB::admob_banner_ratio, FB::admob_intertitial_ratio, FB::unity_banner_ratio,
    FB::unity_video_ratio,
    FB::admob_banner_ad_id, FB::admob_intertitial_ad_id, FB::fan_banner_ad_id, FB::fan_intertitial_ad_id,
    FB::time_display_fullscreen_ads, FB::levels_display_fullscreen_ads, FB::time_delay_display_ads_on_focus,
    FB::max_show_fan,
    FB::is_get_pattern_exception, FB::number_play_exception, FB::number_to_create_pattern_exception,
    FB::number_pattern_exception, FB::number_play_to_popup_rate, FB::number_day_to_notify,
    FB::url_privacy_policy, FB::time_auto_request_banner,
    FB::list_big_ads, FB::list_small_ads, FB::list_view_ads,
    FB::admob_banner_type, FB::smart_banner_ratio, FB::adt_banner_ratio, FB::notifications,
};

// The order in which fetched values are applied and mirrored.
const char* const kApplyOrder[] = {
    FB::display_home_ads, FB::display_list_view_ads, FB::display_banner_ads, FB::display_intertitial_ads,
    FB::display_video_ads, FB::enable_notify, FB::display_intertitial_before, FB::display_intertitial_after,
    FB::admob_banner_type, FB::home_ads_ratio, FB::mobile_network_ads_ratio, FB::display_home_ads_rate,
    FB::notify_day_title, FB::notify_day_content, FB::notify_week_title, FB::notify_week_content,
    FB::score_level_1, FB::score_level_2, FB::score_line_1, FB::score_line_2, FB::score_line_3, FB::score_line_4,
    FB::score_line_5, FB::score_line_6, FB::score_line_7,
    FB::mobile_network_ads_priority,
    FB::admob_banner_ratio, FB::admob_intertitial_ratio, FB::unity_banner_ratio, FB::unity_video_ratio,
    FB::admob_banner_ad_id, FB::admob_intertitial_ad_id, FB::fan_banner_ad_id, FB::fan_intertitial_ad_id,
    FB::time_display_fullscreen_ads, FB::levels_display_fullscreen_ads, FB::time_delay_display_ads_on_focus,
    FB::max_show_fan,
    FB::is_get_pattern_exception,
    FB::number_play_exception, FB::number_to_create_pattern_exception, FB::number_pattern_exception,
    FB::number_play_to_popup_rate, FB::number_day_to_notify,
    FB::url_privacy_policy, FB::time_auto_request_banner,
    FB::list_big_ads, FB::list_small_ads, FB::list_view_ads,
    FB::smart_banner_ratio, FB::adt_banner_ratio,
    FB::notifications,
};

// The switch literal offered when no mirror is stored (compared with "TRUE").
const char* SwitchLiteral(const std::string& key) {
    // Meant for switch keys alone. The literal may differ from the switch's own `_value`, which is
    // why PrintConfig has the separate label "offered default".
    if (key == FB::display_banner_ads || key == FB::display_intertitial_ads || key == FB::display_intertitial_before ||
        key == FB::enable_notify)
        return "TRUE";
    return "FALSE";
}

// Catalogue texts are kept out of the mirror: MakeDefaults ignores a stored one and
// GetRemoteConfigFromFireBase stores none. They also have a length limit of their own in TextCap.
bool IsCatalogue(const std::string& key) {
    return key == FB::list_big_ads || key == FB::list_small_ads || key == FB::list_view_ads;
}

// Keeps the low 32 bits, so 4294967297 would become 1. A number that went through Clamped comes
// out unchanged, because the ranges below, the fallback included, fit in 32 bits.
int32_t Low32(int64_t v) { return (int32_t)(uint32_t)(uint64_t)v; }

// Every number key's range. Weights are summed in pairs and drawn from, so each stays far below half
// of a 32-bit int; seconds stay within a day, day counts within a year, scores per line small enough
// that a move of seven lines cannot overflow a score.
struct NumberRange {
    // Both ends belong to the range: Clamped can return either of them, and a stored value equal
    // to one is kept.
    const char* key;
    int64_t min, max;
};
// Two weights at this bound add up to 2000000, which still fits the int that Quelm_AdsManager
// casts their sum to before a draw.
constexpr int64_t kWeight = 1000000, kDay = 86400;
const NumberRange kNumberRanges[] = {
    {FB::home_ads_ratio, 0, kWeight}, {FB::mobile_network_ads_ratio, 0, kWeight},
    {FB::display_home_ads_rate, 0, kWeight}, {FB::admob_banner_ratio, 0, kWeight},
    {FB::admob_intertitial_ratio, 0, kWeight}, {FB::unity_banner_ratio, 0, kWeight},
    {FB::unity_video_ratio, 0, kWeight}, {FB::smart_banner_ratio, 0, kWeight}, {FB::adt_banner_ratio, 0, kWeight},
    {FB::time_display_fullscreen_ads, 0, kDay}, {FB::levels_display_fullscreen_ads, 0, kWeight},
    {FB::time_delay_display_ads_on_focus, 0, 3600}, {FB::max_show_fan, 0, kWeight},
    {FB::time_auto_request_banner, 0, kDay}, {FB::admob_banner_type, 0, 16},
    {FB::score_level_1, 0, 1000000000}, {FB::score_level_2, 0, 1000000000},
    {FB::score_line_1, 0, 100000}, {FB::score_line_2, 0, 100000}, {FB::score_line_3, 0, 100000},
    {FB::score_line_4, 0, 100000}, {FB::score_line_5, 0, 100000}, {FB::score_line_6, 0, 100000},
    {FB::score_line_7, 0, 100000},
    {FB::number_play_exception, 0, kWeight}, {FB::number_to_create_pattern_exception, 0, kWeight},
    {FB::number_pattern_exception, 0, kWeight}, {FB::number_play_to_popup_rate, 0, kWeight},
    {FB::number_day_to_notify, 0, 365},
};

const NumberRange& RangeOf(const std::string& key) {
    for (const NumberRange& r : kNumberRanges)
        if (key == r.key) return r;
    // A number key without a row of its own may take any 32-bit value. The fallback must not be
    // wider than that, or Low32 would cut the number on its way into the mirror.
    static const NumberRange all{"", INT32_MIN, INT32_MAX};
    return all;
}

// The longest text kept in the stored mirror, per key and all keys together. The reminder list is the
// longest text a document needs (a few KiB); the whole mirror stays small enough that rewriting the
// preferences file after a fetch costs a frame nothing.
constexpr size_t kMaxMirroredText = 64 * 1024;
// Counts the bytes of the text values alone, without key names, numbers or switches. Reading and
// writing the mirror each keep a running total that starts at 0 in every pass.
constexpr size_t kMaxMirror = 256 * 1024;

// The catalogue and message keys take their byte limit from the limits of their JSON parsing, so a
// text that passes here is not too long for the parser.
size_t TextCap(const std::string& key) {
    if (IsCatalogue(key)) return FB::kCatalogueLimits.maxBytes;
    if (key == FB::notifications) return FB::kMessagesLimits.maxBytes;
    return kMaxMirroredText;
}

// Keys whose refusal was logged in this run: one line per key, however often it is offered again.
std::vector<std::string>& Refused() {
    static std::vector<std::string> keys;
    return keys;
}

// The key is remembered, not the reason, so a second refusal of the same key for another reason
// stays silent until ResetStatics empties the list.
void RefuseOnce(const std::string& key, const std::string& why) {
    auto& r = Refused();
    for (const std::string& k : r)
        if (k == key) return;
    r.push_back(key);
    Log::Warn("remote value " + key + " refused: " + why);
}

// Why a text is refused for key, or empty when it is sound.
std::string TextProblem(const std::string& key, const std::string& v) {
    // The length comes first, so an oversized text is turned away before any parsing. At the
    // default cap of 65536 bytes a text of exactly that size passes and one of 65537 is refused.
    if (v.size() > TextCap(key))
        return std::to_string(v.size()) + " bytes, more than " + std::to_string(TextCap(key));
    // The reminder list is parsed here just to see whether it can be; the document is thrown away.
    // An empty text is allowed and skips the parser. Catalogue texts are checked for length alone
    // at this point.
    if (key == FB::notifications && !v.empty()) {
        nlohmann::json doc;
        std::string why;
        if (!BoundedJson::Parse(v, FB::kMessagesLimits, doc, why)) return why;
    }
    return "";
}

const char* StatusName(DS s) {
    switch (s) {
        case DS::Available: return "Available";
        case DS::UnavailableDisabled: return "UnavailableDisabled";
        case DS::UnavailableInvalid: return "UnavailableInvalid";
        case DS::UnavailableMissing: return "UnavailableMissing";
        case DS::UnavailablePermission: return "UnavailablePermission";
        case DS::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DS::UnavailableUpdating: return "UnavailableUpdating";
        case DS::UnavailableOther: return "UnavailableOther";
    }
    // Reached when the value matches no enumerator. The switch has no default label, so a compiler
    // that checks enum switches can point out a newly added status.
    return "UnavailableOther";
}

// Strict decimal 64-bit text; false for anything else.
bool ParseTicks(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    int64_t v = 0;
    for (char c : s) {
        // A sign, a space or a decimal point fails here, so a negative stamp is refused too.
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Written on success alone. LogLastDay counts on that: it fills the variable beforehand and
    // ignores the result.
    out = v;
    return true;
}
}  // namespace

// ---- Launch
void Quelm_FBController::OnEnable() {
    // OnEnable comes again whenever the component is switched back on, but the launch must happen
    // once, or app_started would be logged and the configuration fetched anew.
    if (launched_) return;
    launched_ = true;
    Launch();
}

// Checks the service's dependencies, tries one repair if they are not in order, and starts
// analytics and configuration after either way has ended in Available. Without that the game runs
// on the values it already has.
void Quelm_FBController::Launch() {
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) {
        Log::Error(std::string("Could not resolve all dependencies: ") + StatusName(dependencyStatus));
        return;
    }
    dependencyStatus = rc->CheckDependencies();
    if (dependencyStatus == DS::Available) {
        InitFireBaseAnalytics();
        InitRemoteConfig();
        return;
    }
    // The repair may report back after this component is gone. The weak pointer expires together
    // with alive_, so the callback must test it before it touches this.
    std::weak_ptr<int> alive = alive_;
    rc->FixDependenciesAsync([this, alive](DS status) {
        if (alive.expired()) return;
        dependencyStatus = status;
        if (status == DS::Available) {
            InitFireBaseAnalytics();
            InitRemoteConfig();
        } else {
            Log::Error(std::string("Could not resolve all dependencies: ") + StatusName(status));
        }
    });
}

// ---- Configuration
int64_t Quelm_FBController::Clamped(const std::string& key, int64_t v) {
    // A value outside the key's range moves to the nearer end: for home_ads_ratio, 2500000 becomes
    // 1000000 and -5 becomes 0.
    const NumberRange& r = RangeOf(key);
    return v < r.min ? r.min : v > r.max ? r.max : v;
}

// Collects one default per key in kDefaultOrder: the mirrored value if there is a sound one, else
// the switch literal or the variable's current value. fromMirror, when given, receives one entry
// per default in the same order, so that PrintConfig can use one index for both. Dropping a bad
// mirror changes the stored preferences, also when PrintConfig is the caller.
RemoteConfig::Defaults Quelm_FBController::MakeDefaults(std::vector<bool>* fromMirror) {
    RemoteConfig::Defaults d;
    if (fromMirror) fromMirror->clear();
    // A stored value is checked as a fetched one is; one that fails is dropped (one log line) and the
    // built-in offered, so a bad mirror heals at this start, without a network.
    size_t mirrorBytes = 0;
    auto drop = [](const char* name, const std::string& why) {
        Log::Warn("stored remote value " + std::string(name) + " dropped (" + why + "); the built-in value is used");
        Prefs::DeleteKey(name);
    };
    for (const char* name : kDefaultOrder) {
        const Key& k = Find(name);
        bool mirrored = !IsCatalogue(name) && Prefs::HasKey(name);
        switch (k.kind) {
            case Kind::Bool: {
                std::string text = mirrored ? Prefs::GetString(name) : SwitchLiteral(name);
                // Exactly the two spellings that GetRemoteConfigFromFireBase writes are accepted;
                // "true" or "1" is dropped.
                if (mirrored && text != "TRUE" && text != "FALSE") {
                    drop(name, "not TRUE or FALSE");
                    mirrored = false;
                    text = SwitchLiteral(name);
                }
                d.emplace_back(name, RemoteConfig::DefaultValue(text == "TRUE"));
                break;
            }
            case Kind::Number: {
                // Starts from the variable, not from a separate constant, so whatever the variable
                // holds at this moment is what gets offered when no mirror is used.
                int32_t v = Low32(*static_cast<int64_t*>(k.value));
                if (mirrored) {
                    const int32_t stored = Prefs::GetInt(name, INT32_MIN);
                    // INT32_MIN is the fallback passed to GetInt, so it marks an entry that gave
                    // no integer; a text behind it shows that something else was stored. Without a
                    // text the entry goes on to the range test, where a key whose range starts at
                    // 0 drops it as well.
                    if (stored == INT32_MIN && !Prefs::GetString(name).empty()) {
                        drop(name, "not a number");
                        mirrored = false;
                    } else if (Clamped(name, stored) != stored) {
                        // A stored number out of range is dropped, while a fetched one is clamped:
                        // 5000 for time_delay_display_ads_on_focus, whose range ends at 3600,
                        // gives the built-in value here but 3600 after a fetch.
                        drop(name, std::to_string(stored) + " out of range");
                        mirrored = false;
                    } else {
                        v = stored;
                    }
                }
                d.emplace_back(name, RemoteConfig::DefaultValue(v));
                break;
            }
            case Kind::Text: {
                std::string v = *static_cast<std::string*>(k.value);
                if (mirrored) {
                    std::string stored = Prefs::GetString(name);
                    std::string why = TextProblem(name, stored);
                    // The total counts the texts accepted so far, so keys earlier in kDefaultOrder
                    // have precedence. With 250 KiB taken, a text of 6 KiB just fits and one of 7
                    // KiB is dropped.
                    if (why.empty() && mirrorBytes + stored.size() > kMaxMirror)
                        why = "the stored texts pass " + std::to_string(kMaxMirror) + " bytes";
                    if (!why.empty()) {
                        drop(name, why);
                        mirrored = false;
                    } else {
                        // The size has to be added before the move on the next line, after which
                        // stored no longer has a dependable length.
                        mirrorBytes += stored.size();
                        v = std::move(stored);
                    }
                }
                d.emplace_back(name, RemoteConfig::DefaultValue(v));
                break;
            }
        }
        // mirrored was set back to false wherever a stored value was dropped, so this records what
        // was really offered and not just what was stored.
        if (fromMirror) fromMirror->push_back(mirrored);
    }
    return d;
}

void Quelm_FBController::InitRemoteConfig() {
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) return;
    defaultConfig = MakeDefaults();
    // The defaults go in before the fetch starts, so that the apply step has something to read for
    // every key even if the fetch fails.
    rc->SetDefaults(defaultConfig);
    FetchData();
}

void Quelm_FBController::FetchData() {
    RemoteConfig* rc = Services::remoteConfig();
    // OnApplicationPause calls this too, possibly before the launch has found the service
    // available; such a call does nothing.
    if (!rc || dependencyStatus != DS::Available) return;
    std::weak_ptr<int> alive = alive_;
    rc->FetchAsync(0, [this, alive](const RemoteConfig::FetchTask& task) {
        if (!alive.expired()) FetchComplete(task);
    });
}

void Quelm_FBController::FetchComplete(const RemoteConfig::FetchTask&) {
    // Cancelled, faulted or completed alike: the values are applied from whatever the service holds.
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) return;
    switch (rc->lastFetchStatus()) {
        // Activation has to come before the values are applied below, since fetched values do not
        // take effect until they are activated.
        case RemoteConfig::LastFetchStatus::Success: rc->Activate(); break;
        case RemoteConfig::LastFetchStatus::Failure: (void)rc->lastFailureReason(); break;
        case RemoteConfig::LastFetchStatus::Pending: break;
    }
    GetRemoteConfigFromFireBase();
}

// Copies each key from the service into its variable and, unless visitOnly is set, into the
// preferences, where MakeDefaults finds it at the next start. With visitOnly the values still
// apply to this run but the stored mirror is left as it is.
void Quelm_FBController::GetRemoteConfigFromFireBase() {
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) return;
    size_t mirrorBytes = 0;
    for (const char* name : kApplyOrder) {
        const Key& k = Find(name);
        switch (k.kind) {
            case Kind::Bool: {
                bool v = rc->GetBool(name);
                *static_cast<bool*>(k.value) = v;
                if (!visitOnly) Prefs::SetString(name, v ? "TRUE" : "FALSE");
                break;
            }
            case Kind::Number: {
                // Clamped before anything adds, multiplies or casts it.
                int64_t v = Clamped(name, rc->GetLong(name));
                *static_cast<int64_t*>(k.value) = v;
                // The clamped number is what gets stored, so it passes the range test in
                // MakeDefaults at the next start.
                if (!visitOnly) Prefs::SetInt(name, Low32(v));
                break;
            }
            case Kind::Text: {
                std::string v = rc->GetString(name);
                std::string why = TextProblem(name, v);
                if (!why.empty()) {
                    // Neither used nor mirrored: the value in use (and its mirror) stays.
                    RefuseOnce(name, why);
                    // Leaves the switch, not the loop: one refused text does not keep the keys
                    // after it from being applied.
                    break;
                }
                if (!IsCatalogue(name) && !visitOnly) {
                    // Texts are admitted in kApplyOrder until the limit. A refused text has
                    // already left the switch above and adds nothing to the total.
                    if (mirrorBytes + v.size() > kMaxMirror) {
                        // Used in this run; the next start offers the built-in rather than a stale mirror.
                        RefuseOnce(name, "not stored: the stored texts would pass " + std::to_string(kMaxMirror) + " bytes");
                        Prefs::DeleteKey(name);
                    } else {
                        // Counting and storing both need v intact, so they come before it is moved
                        // into the variable below.
                        mirrorBytes += v.size();
                        Prefs::SetString(name, v);
                    }
                }
                *static_cast<std::string*>(k.value) = std::move(v);
                break;
            }
        }
    }
}

// Changes the variables alone, neither the service nor the mirror, so the next
// GetRemoteConfigFromFireBase overwrites these three values.
void Quelm_FBController::LoadTestAds() {
    display_home_ads_value = true;
    home_ads_ratio_value = 100;
    mobile_network_ads_ratio_value = 0;
}

void Quelm_FBController::DisplayAllKeys() {
    Log::Info("Current Keys:");
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) return;
    // Shows what the service holds, which can differ from the variables in use: numbers are not
    // clamped here and refused texts are not filtered out.
    for (const std::string& key : rc->Keys()) Log::Info(key + ": " + rc->GetString(key));
}

// Reads four keys straight from the service. They stand in neither order table, so this class
// offers no defaults for them and applies none of them.
void Quelm_FBController::DisplayData() {
    Log::Info("Current Data:");
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) return;
    Log::Info("config_test_string: " + rc->GetString("config_test_string"));
    Log::Info("config_test_int: " + std::to_string(rc->GetLong("config_test_int")));
    Log::Info("config_test_float: " + rc->GetString("config_test_float"));
    Log::Info(std::string("config_test_bool: ") + (rc->GetBool("config_test_bool") ? "True" : "False"));
}

// ---- Resume
void Quelm_FBController::OnApplicationPause(bool paused) {
    using S = Quelm_MainState;
    // Refreshing is limited to a return to the foreground during or after a run; in the other
    // states the method goes straight to the daily stamp.
    if (!paused && (S::state == S::State::Ingame || S::state == S::State::GameOver || S::state == S::State::Pause)) {
        // justShowInters stays set until shortly after a full-screen ad ends, so coming back from
        // such an ad starts neither a fetch nor new ad requests.
        if (!Quelm_AdsManager::justShowInters && Quelm_AdsManager::IsInternetConnection()) {
            FetchData();
            // Runs five seconds later whether or not the fetch has finished. The handler is looked
            // up at that time and not captured, because it may have been replaced or destroyed in
            // between.
            Tween::DelayedCall(5, [] {
                Quelm_SmartMoreAppHandler* more = Quelm_SmartMoreAppHandler::instance;
                if (more && !more->isLoaded) more->LoadAdsFromFirebase();
            });
        }
        // Tested apart from the block above because that one also asks for a connection, while ads
        // are requested without that check.
        if (!Quelm_AdsManager::justShowInters && Quelm_AdsManager::tamble_adm) Quelm_AdsManager::tamble_adm->RequestAds();
    }
    // The first call just sets the flag, as InitFireBaseAnalytics does the day check at launch.
    // Later calls do it on pausing as well as on resuming, so a day that ended during play is
    // noticed in both cases.
    if (isStarted) LogLevelEachDay();
    isStarted = true;
}

// ---- Analytics
// Each event is also one diagnostic line ("event NAME PARAM=VALUE"), shown with --verbose.
void Quelm_FBController::LogEvent(const std::string& eventName) {
    // The diagnostic line is written before the service is looked up, so events can be followed
    // even where no analytics service exists.
    Log::Info("event " + eventName);
    if (Analytics* a = Services::analytics()) a->LogEvent(eventName);
}

void Quelm_FBController::LogEvent(const std::string& eventName, const std::string& paramName,
                                  const std::string& paramValue) {
    Log::Info("event " + eventName + " " + paramName + "=" + paramValue);
    if (Analytics* a = Services::analytics()) a->LogEvent(eventName, AnalyticsParam{paramName, paramValue});
}

void Quelm_FBController::LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) {
    Log::Info("event " + eventName + " " + paramName + "=" + std::to_string(paramValue));
    if (Analytics* a = Services::analytics()) a->LogEvent(eventName, AnalyticsParam{paramName, (int64_t)paramValue});
}

void Quelm_FBController::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    // std::to_string prints a floating value with six decimals, so 0.5 appears as 0.500000 in the
    // line, while the service receives the number itself.
    Log::Info("event " + eventName + " " + paramName + "=" + std::to_string((double)paramValue));
    if (Analytics* a = Services::analytics()) a->LogEvent(eventName, AnalyticsParam{paramName, (double)paramValue});
}

// Returns the local wall-clock time in ticks of 100 ns. As it is local time, a change of time zone
// or daylight saving shifts it, and it can run backwards.
int64_t Quelm_FBController::NowTicks() {
    // A clock that is set replaces the system time entirely, so the day rules below can be run
    // through without waiting for days to pass.
    if (localTicksClock) return localTicksClock();
    using namespace std::chrono;
    auto now = system_clock::now();
    time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    int64_t micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;  // 1970-01-01 in ticks since 0001-01-01
    // One microsecond is ten ticks, and tm_gmtoff holds the seconds east of UTC. At the Unix epoch
    // in a zone one hour ahead, micros is 0 and the offset adds 3600000000 microseconds, so the
    // result lies 36000000000 ticks past the constant, which is 01:00 local time.
    return kTicksAtUnixEpoch + (micros + (int64_t)local.tm_gmtoff * 1000000) * 10;
}

void Quelm_FBController::InitFireBaseAnalytics() {
    if (Analytics* a = Services::analytics()) a->SetAnalyticsCollectionEnabled(true);
    LogEvent("app_started");
    // The first stamp has to exist before the day check reads it. On a first run the check then
    // writes the last stamp, finds no time passed and logs no retention event.
    LogFirstTime();
    LogLevelEachDay();
}

void Quelm_FBController::LogFirstTime() {
    Log::Info("LogFirstTime");
    // Written once and left alone afterwards, since the day number of each retention event is
    // counted from this stamp.
    if (!Prefs::GetString(FIRST_TIME_STAMP).empty()) return;
    int64_t now = NowTicks();
    Log::Info("LogFirstTime: " + std::to_string(now));
    Prefs::SetString(FIRST_TIME_STAMP, std::to_string(now));
}

// Logs at most one retention event per elapsed TICK_IN_DAY, numbered by the whole spans since the
// first stamp. These are spans of time and not calendar days: playing late in the evening and
// again the next morning counts as no new day.
void Quelm_FBController::LogLevelEachDay() {
    Log::Info("LogLevelEachDay");
    int64_t now = NowTicks();
    if (Prefs::GetString(LAST_TIME_STAMP).empty()) {
        Log::Info("LogLastTime: " + std::to_string(now));
        Prefs::SetString(LAST_TIME_STAMP, std::to_string(now));
    }
    // A stamp that is missing or unreadable counts as now, which makes its distance 0. If that
    // happens to the first stamp while the last one is old enough, the event is numbered 00. The
    // warning quotes at most 40 characters of the stored text.
    auto stamp = [now](const char* key) {
        std::string text = Prefs::GetString(key);
        int64_t v = now;
        if (!text.empty() && !ParseTicks(text, v)) {
            Log::Warn(std::string(key) + " is not a decimal number (\"" + text.substr(0, 40) + "\"); now is used");
            v = now;
        }
        return v;
    };
    int64_t first = stamp(FIRST_TIME_STAMP), last = stamp(LAST_TIME_STAMP);
    // In whole numbers this means less than one TICK_IN_DAY since the last stamp. A clock that was
    // set back gives a negative difference and returns here as well.
    if (now - last <= TICK_IN_DAY - 1) return;
    Log::Info("LogLastTime: " + std::to_string(now));
    // Moved on even when the day number turns out above 30 and no event follows.
    Prefs::SetString(LAST_TIME_STAMP, std::to_string(now));
    // The division cuts off the remainder: 3 days and 2 hours after the first stamp gives 3, and
    // the event is users_retention_day_03.
    int32_t d = (int32_t)((now - first) / TICK_IN_DAY);
    if (d <= 30) {
        char name[40];
        std::snprintf(name, sizeof name, "users_retention_day_%02d", (int)d);
        Log::Info(std::string("User retention: ") + name);
        LogEvent(name);
    }
}

// Moves the last stamp by the same rule as LogLevelEachDay, but without an event. A day counted
// here is no longer seen by that method, which compares with the same stamp.
void Quelm_FBController::LogLastDay() {
    int64_t now = NowTicks();
    if (Prefs::GetString(LAST_TIME_STAMP).empty()) Prefs::SetString(LAST_TIME_STAMP, std::to_string(now));
    int64_t last = now;
    ParseTicks(Prefs::GetString(LAST_TIME_STAMP), last);
    if (now - last > TICK_IN_DAY - 1) Prefs::SetString(LAST_TIME_STAMP, std::to_string(now));
}

void Quelm_FBController::Play() {
    Log::Info("Play");
    // Raised before the events go out, because the first of them and the last one in
    // AnalyticsLevelUp both carry the new number.
    ++count;
    LogEvent(Analytics::EventLevelUp, "test", "Play Game " + std::to_string(count));
    AnalyticsLogin();
    AnalyticsProgress();
    AnalyticsScore();
    AnalyticsGroupJoin();
    AnalyticsLevelUp();
}

void Quelm_FBController::AnalyticsLogin() {
    Log::Info("Logging a login event.");
    LogEvent(Analytics::EventLogin);
}

void Quelm_FBController::AnalyticsProgress() {
    Log::Info("Logging a progress event.");
    // Goes to the service directly and not through LogEvent, so no "event ..." line appears for
    // it; the level-up event with three parameters below does the same.
    if (Analytics* a = Services::analytics()) a->LogEvent("progress", AnalyticsParam{"percent", 0.4});
}

void Quelm_FBController::AnalyticsScore() {
    Log::Info("Logging a post-score event.");
    LogEvent(Analytics::EventPostScore, Analytics::ParameterScore, (int32_t)42);
}

void Quelm_FBController::AnalyticsGroupJoin() {
    Log::Info("Logging a group join event.");
    LogEvent(Analytics::EventJoinGroup, Analytics::ParameterGroupId, std::string("spoon_welders"));
}

void Quelm_FBController::AnalyticsLevelUp() {
    Log::Info("Logging a level up event.");
    if (Analytics* a = Services::analytics())
        a->LogEvent(Analytics::EventLevelUp, std::vector<AnalyticsParam>{{Analytics::ParameterLevel, (int64_t)5},
                                                                         {Analytics::ParameterCharacter, std::string("mrspoon")},
                                                                         {"hit_accuracy", 3.14}});
    LogEvent("aa", "aa_" + std::to_string(count), (int32_t)count);
}

bool Quelm_FBController::AnalyticsOn() {
    Analytics* a = Services::analytics();
    // Without a service the switch reads as off, and SetAnalyticsOn has nowhere to keep a choice.
    return a && a->PlayerSwitch();
}

void Quelm_FBController::SetAnalyticsOn(bool on) {
    if (Analytics* a = Services::analytics()) a->SetPlayerSwitch(on);
}

// Puts the values of the settings file over the built-in ones. Those that are also remote keys,
// such as url_privacy_policy, serve just as a starting point: MakeDefaults offers them when there
// is no mirror, and a fetched value replaces them. It must therefore run before MakeDefaults to
// have an effect there.
void Quelm_FBController::LoadSettings() {
    auto take = [](std::string& field, const char* key) {
        std::string v = Settings::Get(key);
        // An entry that is absent or empty leaves the built-in value standing.
        if (!v.empty()) field = v;
    };
    take(admob_app_id_value, "admob_app_id");
    take(admob_adt_banner_ad_id_value, "admob_adt_banner_ad_id");
    take(admob_banner_ad_id_value, "admob_banner_ad_id");
    take(admob_intertitial_ad_id_value, "admob_intertitial_ad_id");
    take(url_privacy_policy_value, "url_privacy_policy");
    // Assigned without that test, so a missing setting clears the address, and
    // Quelm_AdsManager::Rate then opens nothing.
    Quelm_AdsManager::storeDetailsUrl = Settings::Get("store_details_url");
}

void Quelm_FBController::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
    std::string line = "event " + eventName;
    for (const Parameter& p : parameters) {
        line += " " + p.name + "=";
        // The last branch takes whatever is neither text nor integer for a double; a further
        // alternative in the variant would make std::get throw there.
        if (auto* s = std::get_if<std::string>(&p.value)) line += *s;
        else if (auto* i = std::get_if<int64_t>(&p.value)) line += std::to_string(*i);
        else line += std::to_string(std::get<double>(p.value));
    }
    Log::Info(line);
    if (Analytics* a = Services::analytics()) a->LogEvent(eventName, parameters);
}

void Quelm_FBController::ResetStatics() {
// Assigns each key its built-in value again, for example score_line_1_value = v with the v of that
// key's list entry. The Key table stays valid, as it points at these same variables.
#define QUELM_FB_RESET(k, v) k##_value = v;
    QUELM_FB_BOOL_KEYS(QUELM_FB_RESET)
    QUELM_FB_NUMBER_KEYS(QUELM_FB_RESET)
    QUELM_FB_TEXT_KEYS(QUELM_FB_RESET)
#undef QUELM_FB_RESET
    statics_ = {};
    Refused().clear();
    // Has to come after the assignments above, which would otherwise overwrite the settings with
    // the built-in values.
    LoadSettings();  // the clock stays: a test that sets it keeps it across its restarts and clears it
}

// ---- print-config
int Quelm_FBController::PrintConfig(std::string& out) {
    RemoteConfig* rc = Services::remoteConfig();
    if (!rc) {
        out += "no remote-configuration service\n";
        return 1;
    }
    DS status = rc->CheckDependencies();
    if (status != DS::Available) {
        bool fixed = false;
        rc->FixDependenciesAsync([&](DS s) { fixed = true; status = s; });
        MainThread::Drain();
        if (!fixed || status != DS::Available) {
            out += std::string("remote configuration unavailable (") + StatusName(status) + "); built-in values apply\n";
            return 1;
        }
    }
    std::vector<bool> fromMirror;
    RemoteConfig::Defaults defaults = MakeDefaults(&fromMirror);
    rc->SetDefaults(defaults);
    bool done = false;
    rc->FetchAsync(0, [&](const RemoteConfig::FetchTask&) { done = true; });
    // No frame loop here: the transfers are moved on in a plain loop, bounded a little past the fetch bound.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < until) {
        // The fetch ends through a callback that this loop has to deliver itself. The pause of 5
        // ms keeps it from occupying a processor and limits it to about 4000 turns in the 20
        // seconds.
        Services::BeginFrame();
        MainThread::Drain();
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int code = 0;
    if (!done) {
        out += "fetch did not finish\n";
        code = 1;
    } else if (rc->lastFetchStatus() == RemoteConfig::LastFetchStatus::Success) {
        rc->Activate();
        out += "fetch succeeded\n";
    } else {
        out += "fetch failed: " + PrintableText(rc->lastFailureReason()) + "\n";
        code = 1;
    }
    // The list is printed after a failed fetch too, with the mirrored and built-in values in it;
    // the failure shows in the line above and in the return code.
    for (size_t i = 0; i < defaults.size(); ++i) {
        const std::string& key = defaults[i].first;
        // A switch whose value offered before any fetch is not its built-in one says so.
        const Key& k = Find(key);
        // True when the literal disagrees with the variable, for example "TRUE" offered for a
        // switch whose variable is false. The kind is tested first, because the cast is valid for
        // a switch alone.
        const bool offered = k.kind == Kind::Bool && (std::string(SwitchLiteral(key)) == "TRUE") != *static_cast<bool*>(k.value);
        // The order of the tests matters: a fetched value hides the default beneath it, and a
        // mirrored one was offered in place of the literal, so the literal is considered last.
        const char* source = rc->GetSource(key) == RemoteConfig::ValueSource::Remote ? "fetched"
                             : fromMirror[i]                                        ? "mirror"
                             : offered                                              ? "offered default"
                                                                                    : "built-in";
        std::string value;
        switch (Find(key).kind) {
            case Kind::Bool: value = rc->GetBool(key) ? "true" : "false"; break;
            // Clamped in the same way as when it is applied, so the number shown is the one the
            // game would use. Texts are shown without the check in TextProblem.
            case Kind::Number: value = std::to_string(Clamped(key, rc->GetLong(key))); break;
            case Kind::Text: {
                // Shown on a terminal: line breaks visible as \n, no other control of any kind.
                std::string text;
                for (char c : rc->GetString(key)) text += c == '\n' ? std::string("\\n") : std::string(1, c);
                value = "\"" + PrintableText(text) + "\"";
                break;
            }
        }
        out += key + " = " + value + "  (" + source + ")\n";
    }
    return code;
}

namespace {
// The stored 64-bit remote values are used as 32-bit integers where the rules count in 32 bits.
// Fixed picks the `_builtin` constants instead of the `_value`s.
template <bool Fixed>
struct RemoteTuning final : PlayTuning {
    std::array<int32_t, 7> LineScores() const override {
// The cast is required: a braced list does not accept a 64-bit variable for a 32-bit element.
// NUBRA_LINE(3) reads score_line_3_builtin or score_line_3_value, and a fetched value, being at
// most 100000, passes the cast unchanged.
#define NUBRA_LINE(n) (int32_t)(Fixed ? F::score_line_##n##_builtin : F::score_line_##n##_value)
        // The key numbers start at 1 and the array at 0, so element 0 comes from score_line_1 and
        // element 6 from score_line_7.
        return {NUBRA_LINE(1), NUBRA_LINE(2), NUBRA_LINE(3), NUBRA_LINE(4), NUBRA_LINE(5), NUBRA_LINE(6), NUBRA_LINE(7)};
#undef NUBRA_LINE
    }
    Levels LevelScores() const override {
        // Fixed is a constant of the instantiation, so one class always takes this branch and the
        // other always the line below.
        if (Fixed) return {F::score_level_1_builtin, F::score_level_2_builtin};
        return {F::score_level_1_value, F::score_level_2_value};
    }
    // number_play_exception is the one member here that is cast to 32 bits; for a fetched value
    // its range of 0 to 1000000 keeps the cast exact.
    Exception PieceException() const override {
        if (Fixed)
            return {F::is_get_pattern_exception_builtin, F::number_to_create_pattern_exception_builtin,
                    F::number_pattern_exception_builtin, (int32_t)F::number_play_exception_builtin};
        return {F::is_get_pattern_exception_value, F::number_to_create_pattern_exception_value,
                F::number_pattern_exception_value, (int32_t)F::number_play_exception_value};
    }

private:
    using F = Quelm_FBController;
};
}  // namespace

// The object holds no numbers of its own: its methods read the variables at each call, so values
// applied by a fetch show in the next call. A caller that needs the same rules for a whole run has
// to keep the results.
const PlayTuning& Quelm_FBController::Tuning() {
    static const RemoteTuning<false> tuning;
    return tuning;
}

// Reads the constants alone, so its answers stay the same whatever was fetched, mirrored or set.
const PlayTuning& Quelm_FBController::BuiltInTuning() {
    static const RemoteTuning<true> tuning;
    return tuning;
}
