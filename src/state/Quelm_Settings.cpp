/*
 * Maps each setting to a key in Prefs and converts where the stored form differs: switches become
 * 0 or 1, and the time stamp becomes decimal text. Getters that go through GetIntWritten may write
 * as well as read, so calling one can change the stored file's contents. StoredRules describes the
 * accepted form of stored values, and Choices exposes a few settings to the presentation code
 * through an interface.
 */
#include "state/Quelm_Settings.h"

#include <optional>

#include "platform/Log.h"
#include "platform/ParseNumber.h"
#include "platform/Prefs.h"

// Once the default is stored, a later change of def in the code no longer affects that player,
// because the key exists and its value wins.
int Quelm_Settings::GetIntWritten(const std::string& key, int def) {
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, def);
    return Prefs::GetInt(key, def);
}

// The bounds are inclusive: flag accepts 0 and 1, so a stored sound of 2 breaks its rule, while
// count accepts 0 up to INT32_MAX. The entries ending in true have a prefix as their key, which an
// index or a date follows.
std::vector<Prefs::Rule> Quelm_Settings::StoredRules() {
    using K = Prefs::Rule::Kind;
    // Held in 64 bits because the same bounds also serve the score total, whose limit is
    // INT64_MAX.
    const int64_t kMax = INT32_MAX;
    const auto count = [&](const char* key) { return Prefs::Rule{key, K::Int, 0, kMax}; };
    const auto flag = [](const char* key) { return Prefs::Rule{key, K::Int, 0, 1}; };
    return {
        count(BEST_KEY),
        count(TIMEPLAY_KEY),
        flag(CONTINUE_KEY),
        {CONTINUEDATA_KEY, K::Text},
        flag(SOUND_KEY),
        flag(MUSIC_KEY),
        count(DURATIONAVG_KEY),
        count(TIMEPLAYDURATION_KEY),
        {TIME_STAMP_KEY, K::DecimalText},
        count(POST_SCORE_NUMBER_KEY),
        {SCORE_TOTAL_KEY, K::DecimalText, 0, INT64_MAX},
        flag(RATE_INPOPUP_KEY),
        flag(IS_FIRST_STARTUP_APP_KEY),
        {LIST_MORE_APP_CLICKED_KEY, K::Text},
        flag(BLOCK_PATTERNS_KEY),
        flag(REDUCED_MOTION_KEY),
        flag(LARGER_TEXT_KEY),
        {COLOUR_THEME_KEY, K::Text},
        {STARTUP_AGO_SESSION_PREFIX, K::Int, -1, 24, true},
        flag(REMINDERS_ON_KEY),
        count(STATS_PLAY_SECONDS_KEY),
        count(STATS_LINES_KEY),
        count(STATS_SQUARES_KEY),
        count(STATS_LARGEST_KEY),
        {DAILY_KEY_PREFIX, K::Int, 0, kMax, true},
    };
}

// A signed sum can overflow only when both numbers have the same sign, so the sign of b alone
// tells which end was passed. For example, 2147483640 + 10 gives INT32_MAX, and -2147483640 + -10
// gives INT32_MIN.
int32_t Quelm_Settings::AddSaturated(int32_t a, int32_t b) {
    int32_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? INT32_MAX : INT32_MIN;
}

int64_t Quelm_Settings::AddSaturated64(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// Index 12 gives "star12"; each level has its own key.
std::string Quelm_Settings::StarKey(int index) { return STAR_KEY_PREFIX + std::to_string(index); }

int Quelm_Settings::GetBest() { return GetIntWritten(BEST_KEY, 0); }
void Quelm_Settings::SetBest(int value) { Prefs::SetInt(BEST_KEY, value); }

int Quelm_Settings::GetTimePlay() { return GetIntWritten(TIMEPLAY_KEY, 0); }
void Quelm_Settings::SetTimePlay(int value) { Prefs::SetInt(TIMEPLAY_KEY, value); }

int Quelm_Settings::GetContinue() { return GetIntWritten(CONTINUE_KEY, 0); }
void Quelm_Settings::SetContinue(int value) { Prefs::SetInt(CONTINUE_KEY, value); }

// Written on read like the integer getters, but done by hand because GetIntWritten handles only
// integers.
std::string Quelm_Settings::GetContinueData() {
    if (!Prefs::HasKey(CONTINUEDATA_KEY)) SetContinueData("");
    return Prefs::GetString(CONTINUEDATA_KEY);
}
void Quelm_Settings::SetContinueData(const std::string& value) { Prefs::SetString(CONTINUEDATA_KEY, value); }

int Quelm_Settings::GetSound() { return GetIntWritten(SOUND_KEY, 1); }
void Quelm_Settings::SetSound(int value) { Prefs::SetInt(SOUND_KEY, value); }

int Quelm_Settings::GetDuration_Avg() { return GetIntWritten(DURATIONAVG_KEY, 0); }
void Quelm_Settings::SetDuration_Avg(int value) { Prefs::SetInt(DURATIONAVG_KEY, value); }

int Quelm_Settings::GetTimePlayForDuration() { return GetIntWritten(TIMEPLAYDURATION_KEY, 0); }
void Quelm_Settings::SetTimePlayForDuration(int value) { Prefs::SetInt(TIMEPLAYDURATION_KEY, value); }

int Quelm_Settings::GetMusic() { return GetIntWritten(MUSIC_KEY, 1); }
void Quelm_Settings::SetMusic(int value) { Prefs::SetInt(MUSIC_KEY, value); }

int Quelm_Settings::GetLevel() { return GetIntWritten(LEVEL_KEY, 1); }
void Quelm_Settings::SetLevel(int value) { Prefs::SetInt(LEVEL_KEY, value); }

int Quelm_Settings::GetMaxLevel() { return GetIntWritten(MAXLEVEL_KEY, 1); }
void Quelm_Settings::SetMaxLevel(int value) { Prefs::SetInt(MAXLEVEL_KEY, value); }

int Quelm_Settings::GetStar(int index) { return GetIntWritten(StarKey(index), 1); }
void Quelm_Settings::SetStar(int value, int index) { Prefs::SetInt(StarKey(index), value); }

int Quelm_Settings::GetTypeMove() { return Prefs::GetInt(TYPEMOVE_KEY, 0); }
void Quelm_Settings::SetTypeMove(int value) { Prefs::SetInt(TYPEMOVE_KEY, value); }

int Quelm_Settings::GetTime() { return Prefs::GetInt(TIME_KEY, 0); }
void Quelm_Settings::SetTime(int value) { Prefs::SetInt(TIME_KEY, value); }

// A missing key reads as "0", which parses, so a first run gets 0 without a warning; only text
// that fails to parse is logged.
int64_t Quelm_Settings::GetTimeStamp() {
    const std::string text = Prefs::GetString(TIME_STAMP_KEY, "0");
    std::optional<int64_t> value = ParseNumber<int64_t>(text);
    if (!value) {
        // The stored text is left as it is: nothing is lost, and the next SetTimeStamp replaces it.
        const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
        // At most 40 characters of the stored text, then three dots, go into the line, so a long
        // damaged value cannot flood the log.
        Log::Warn(std::string("stored ") + TIME_STAMP_KEY + " \"" + shown + "\" is not a 64-bit decimal number; using 0");
        return 0;
    }
    return *value;
}
void Quelm_Settings::SetTimeStamp(int64_t value) { Prefs::SetString(TIME_STAMP_KEY, std::to_string(value)); }

int Quelm_Settings::GetShowFanInDay() { return Prefs::GetInt(SHOW_FAN_IN_DAY_KEY, 0); }
void Quelm_Settings::SetShowFanInDay(int value) { Prefs::SetInt(SHOW_FAN_IN_DAY_KEY, value); }

// Only an exact 1 counts as on; a missing key or another number reads as off. The other display
// switches follow the same rule.
bool Quelm_Settings::GetBlockPatterns() { return Prefs::GetInt(BLOCK_PATTERNS_KEY, 0) == 1; }
void Quelm_Settings::SetBlockPatterns(bool on) { Prefs::SetInt(BLOCK_PATTERNS_KEY, on ? 1 : 0); }

bool Quelm_Settings::GetReducedMotion() { return Prefs::GetInt(REDUCED_MOTION_KEY, 0) == 1; }
void Quelm_Settings::SetReducedMotion(bool on) { Prefs::SetInt(REDUCED_MOTION_KEY, on ? 1 : 0); }

bool Quelm_Settings::GetLargerText() { return Prefs::GetInt(LARGER_TEXT_KEY, 0) == 1; }
void Quelm_Settings::SetLargerText(bool on) { Prefs::SetInt(LARGER_TEXT_KEY, on ? 1 : 0); }

std::string Quelm_Settings::GetColourTheme() { return Prefs::GetString(COLOUR_THEME_KEY, ""); }
void Quelm_Settings::SetColourTheme(const std::string& name) { Prefs::SetString(COLOUR_THEME_KEY, name); }

bool Quelm_Settings::HasKey(const std::string& key) { return Prefs::HasKey(key); }

namespace {
// Holds no values of its own: each call reads the preferences again, so a changed switch is seen
// without installing anything anew. MaxLevel and Star use written-on-read getters, so even these
// const calls can store the default 1.
struct StoredChoices final : PlayerChoices {
    bool ReducedMotion() const override { return Quelm_Settings::GetReducedMotion(); }
    int MaxLevel() const override { return Quelm_Settings::GetMaxLevel(); }
    int Star(int level) const override { return Quelm_Settings::GetStar(level); }
};
}  // namespace

// The object is built on the first call, which matters because choicesInstalled_ calls this during
// static initialisation, when a namespace-scope object in this file might not be constructed yet.
// Building it reads no preference, and the reference stays valid until the program's statics are
// destroyed.
const PlayerChoices& Quelm_Settings::Choices() {
    static const StoredChoices choices;
    return choices;
}
