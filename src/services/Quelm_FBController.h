#pragma once
// Remote-configuration and analytics front (one object of the main scene).
//   Key table   one constant per key (its own name as text) and one current value `<key>_value`, holding
//               the built-in value until the first fetch completes. Readers use the `_value` fields at the
//               moment of use. Every key but the three catalogues is mirrored in the stored preferences
//               after each completed fetch (switches "TRUE"/"FALSE", numbers as their low 32 bits, texts),
//               and the mirror is offered as the default on the next launch.
//   Launch      at the first enable: dependency check (one fix attempt), analytics start, defaults, fetch.
//   Resume      a return to the game fetches again and re-requests ads; every pause or resume after the
//               first runs the daily retention check.
//   Logging     four static LogEvent forms, used by every part of the game that reports an event.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/PlayTuning.h"
#include "platform/Analytics.h"
#include "platform/BoundedJson.h"
#include "platform/Object.h"
#include "platform/RemoteConfig.h"
#include "platform/Statics.h"

// X(key, builtIn) lists, grouped by value type.
#define QUELM_FB_BOOL_KEYS(X)               \
    X(display_home_ads, true)               \
    X(display_list_view_ads, false)         \
    X(display_banner_ads, true)             \
    X(display_intertitial_ads, true)        \
    X(display_video_ads, true)              \
    X(display_intertitial_before, true)     \
    X(display_intertitial_after, false)     \
    X(is_get_pattern_exception, false)      \
    X(enable_notify, true)

#define QUELM_FB_NUMBER_KEYS(X)             \
    X(home_ads_ratio, 0)                    \
    X(mobile_network_ads_ratio, 100)        \
    X(display_home_ads_rate, 1)             \
    X(admob_banner_ratio, 100)              \
    X(admob_intertitial_ratio, 100)         \
    X(unity_banner_ratio, 0)                \
    X(unity_video_ratio, 0)                 \
    X(time_display_fullscreen_ads, 2)       \
    X(levels_display_fullscreen_ads, 0)     \
    X(time_delay_display_ads_on_focus, 0)   \
    X(max_show_fan, 24)                     \
    X(time_auto_request_banner, 61)         \
    X(admob_banner_type, 0)                 \
    X(smart_banner_ratio, 0)                \
    X(adt_banner_ratio, 100)                \
    X(score_level_1, 500)                   \
    X(score_level_2, 900)                   \
    X(score_line_1, 10)                     \
    X(score_line_2, 30)                     \
    X(score_line_3, 60)                     \
    X(score_line_4, 100)                    \
    X(score_line_5, 150)                    \
    X(score_line_6, 250)                    \
    X(score_line_7, 500)                    \
    X(number_play_exception, 3)             \
    X(number_to_create_pattern_exception, 15) \
    X(number_pattern_exception, 3)          \
    X(number_play_to_popup_rate, 20)        \
    X(number_day_to_notify, 3)

// Unit ids and addresses are settings of ours, not values of any network.
#define QUELM_FB_TEXT_KEYS(X)                                                              \
    X(mobile_network_ads_priority, "admob")                                                \
    X(admob_banner_ad_id, "nubra-test-banner")                                             \
    X(admob_intertitial_ad_id, "nubra-test-interstitial")                                  \
    X(fan_banner_ad_id, "")                                                                \
    X(fan_intertitial_ad_id, "")                                                           \
    X(url_privacy_policy, "")                                                              \
    X(notify_day_title, "\u2764\uFE0F Nubra love you \u2764\uFE0F")                        \
    X(notify_day_content, "\U0001F3C6 Tap here to get new your best \U0001F3C6")           \
    X(notify_week_title, "\U0001F343 Give your stress wings and let it fly away \U0001F917") \
    X(notify_week_content, "\U0001F496 It's time to relax with Nubra \U0001F496")          \
    X(notifications, "")                                                                   \
    X(list_big_ads, "")                                                                    \
    X(list_small_ads, "")                                                                  \
    X(list_view_ads, "")

class Quelm_FBController : public Component {
public:
#define QUELM_FB_DECL_KEY(k, v) static constexpr const char* k = #k;
    QUELM_FB_BOOL_KEYS(QUELM_FB_DECL_KEY)
    QUELM_FB_NUMBER_KEYS(QUELM_FB_DECL_KEY)
    QUELM_FB_TEXT_KEYS(QUELM_FB_DECL_KEY)
#undef QUELM_FB_DECL_KEY

#define QUELM_FB_DECL_BOOL(k, v) static inline bool k##_value = v;
#define QUELM_FB_DECL_NUMBER(k, v) static inline int64_t k##_value = v;
#define QUELM_FB_DECL_TEXT(k, v) static inline std::string k##_value = v;
    QUELM_FB_BOOL_KEYS(QUELM_FB_DECL_BOOL)
    QUELM_FB_NUMBER_KEYS(QUELM_FB_DECL_NUMBER)
    QUELM_FB_TEXT_KEYS(QUELM_FB_DECL_TEXT)
#undef QUELM_FB_DECL_BOOL
#undef QUELM_FB_DECL_NUMBER
    // The built-in values themselves, for what must not follow a fetch (the daily puzzle's deals).
#define QUELM_FB_DECL_BUILTIN(k, v) static constexpr auto k##_builtin = v;
    QUELM_FB_BOOL_KEYS(QUELM_FB_DECL_BUILTIN)
    QUELM_FB_NUMBER_KEYS(QUELM_FB_DECL_BUILTIN)
#undef QUELM_FB_DECL_BUILTIN
#undef QUELM_FB_DECL_TEXT

    // Caps of the JSON texts inside the document. The message list needs depth 3 (object, list, message)
    // and a few values per reminder; a catalogue is read up to 64 entries of a few short fields, and a
    // longer list is cut, not refused. The spare depth leaves room for members the game does not read;
    // the value caps sit below what the byte caps allow, so a text of bare numbers builds no large tree.
    static constexpr BoundedJson::Limits kMessagesLimits{64 * 1024, 8, 16384};
    static constexpr BoundedJson::Limits kCatalogueLimits{256 * 1024, 8, 65536};

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        std::string admob_app_id_value = "nubra-test-app";
        std::string admob_adt_banner_ad_id_value = "nubra-test-banner";
        bool isStarted = false;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    // Built-in only, never fetched (settings).
    static inline std::string& admob_app_id_value = statics_.admob_app_id_value;
    static inline std::string& admob_adt_banner_ad_id_value = statics_.admob_adt_banner_ad_id_value;
    static inline bool& isStarted = statics_.isStarted;  // set by the first pause or resume of the run

    // The analytics service's own names for its predefined events and parameters.
    static constexpr const char* EventLevelUp = Analytics::EventLevelUp;
    static constexpr const char* EventPostScore = Analytics::EventPostScore;
    static constexpr const char* ParameterScore = Analytics::ParameterScore;

    // Retention stamps: decimal counts of 100 ns ticks of the local clock since 0001-01-01.
    static constexpr const char* FIRST_TIME_STAMP = "FIRST_TIME_STAMP_KEY";
    static constexpr const char* LAST_TIME_STAMP = "LAST_TIME_STAMP_KEY";
    static constexpr int64_t TICK_IN_DAY = 864000000000LL;

    RemoteConfig::DependencyStatus dependencyStatus = RemoteConfig::DependencyStatus::UnavailableOther;
    int32_t count = 0;                   // only Play uses it
    RemoteConfig::Defaults defaultConfig;  // filled once, by InitRemoteConfig

    void OnEnable() override;  // the first enable runs the launch
    void OnApplicationPause(bool paused) override;  // the resume handler

    // ---- Configuration
    void InitRemoteConfig();
    void FetchData();
    void FetchComplete(const RemoteConfig::FetchTask& task);
    static void GetRemoteConfigFromFireBase();
    static void LoadTestAds();
    static void DisplayData();
    static void DisplayAllKeys();
    // The defaults offered to the service, in their order; fromMirror (if given) tells per key whether a
    // stored mirror gave it.
    static RemoteConfig::Defaults MakeDefaults(std::vector<bool>* fromMirror = nullptr);
    // v within the range of number key (a key without its own range: the 32-bit range).
    static int64_t Clamped(const std::string& key, int64_t v);

    // ---- Analytics
    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    static void LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue);
    static void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue);
    static void InitFireBaseAnalytics();
    static void LogFirstTime();
    static void LogLevelEachDay();
    static void LogLastDay();
    void Play();
    static void AnalyticsLogin();
    static void AnalyticsProgress();
    static void AnalyticsScore();
    static void AnalyticsGroupJoin();
    void AnalyticsLevelUp();
    // One event with several parameters, in order (paid impressions).
    using Parameter = AnalyticsParam;
    static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

    // The player's analytics switch (stored; on by default).
    static bool AnalyticsOn();
    static void SetAnalyticsOn(bool on);

    // The run's remote values came from a link (the browser's ?config=): used, never mirrored. The host
    // sets it before the first fetch; no reset clears it.
    static inline bool visitOnly = false;

    // Local time in ticks; tests set a clock of their own.
    static inline int64_t (*localTicksClock)() = nullptr;
    static int64_t NowTicks();

    // The built-in values that are settings (ad ids, the privacy address), read from Settings.
    static void LoadSettings();
    // Every `_value` back to its built-in value (a fresh process, for tests).
    static void ResetStatics();
    NUBRA_STATIC_RESET(ResetStatics)

    // `nubra --print-config`: fetches once (waiting at most the fetch bound), appends to out every key
    // with its value and where it came from. Returns the exit code: 0, or 1 when the fetch failed.
    static int PrintConfig(std::string& out);

    // The play rules' numbers, from the `_value`s above and from the built-ins; installed before main.
    static const PlayTuning& Tuning();
    static const PlayTuning& BuiltInTuning();
    static inline const bool tuningInstalled_ = PlayTuning::Install(&Tuning(), &BuiltInTuning());

private:
    void Launch();
    bool launched_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions after destruction do nothing
};
inline Quelm_FBController::StaticState Quelm_FBController::statics_;

