#pragma once
// Typed accessors over the stored preferences for the game's own progress and switches, and the one
// spelling of every key the game stores.
//   Booleans are the integers 0 and 1; 64-bit numbers are decimal text.
//   "Written on read": the getter stores its default the first time it finds the key missing, so the
//   key exists from then on (the other getters return the default and store nothing).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "presentation/PlayerChoices.h"

class Quelm_Settings {
public:
    // Keys with accessors below.
    static constexpr const char* BEST_KEY = "best";
    static constexpr const char* TIMEPLAY_KEY = "timeplay";
    static constexpr const char* CONTINUE_KEY = "continue";
    static constexpr const char* CONTINUEDATA_KEY = "continuedata";
    static constexpr const char* SOUND_KEY = "sound";
    static constexpr const char* DURATIONAVG_KEY = "durationavg";
    static constexpr const char* TIMEPLAYDURATION_KEY = "timeplayduration";
    static constexpr const char* MUSIC_KEY = "music";
    static constexpr const char* LEVEL_KEY = "level";
    static constexpr const char* MAXLEVEL_KEY = "maxlevel";
    static constexpr const char* STAR_KEY_PREFIX = "star";  // followed by the level index in decimal
    static constexpr const char* TYPEMOVE_KEY = "typemove";
    static constexpr const char* TIME_KEY = "time";
    static constexpr const char* TIME_STAMP_KEY = "time_stamp";
    static constexpr const char* SHOW_FAN_IN_DAY_KEY = "show_fan_in_day";
    // The player's display switches (settings panel); 0 = off, the default.
    static constexpr const char* BLOCK_PATTERNS_KEY = "block_patterns";
    static constexpr const char* REDUCED_MOTION_KEY = "reduced_motion";
    static constexpr const char* LARGER_TEXT_KEY = "larger_text";
    static constexpr const char* COLOUR_THEME_KEY = "colour_theme";  // text: a theme's name; missing = the first

    // Keys that their owners read and write directly; listed here so every user shares one spelling.
    static constexpr const char* POST_SCORE_NUMBER_KEY = "POST_SCORE_NUMBER_KEY";          // int, finished games
    static constexpr const char* SCORE_TOTAL_KEY = "SCORE_TOTAL_KEY";                      // 64-bit decimal text
    static constexpr const char* RATE_INPOPUP_KEY = "rate_inpopup_key";                    // int, 1 once rated
    static constexpr const char* IS_FIRST_STARTUP_APP_KEY = "is_first_startup_app";        // int
    static constexpr const char* LIST_MORE_APP_CLICKED_KEY = "LIST_MORE_APP_CLICKED_KEY";  // text
    static constexpr const char* FIRST_TIME_STAMP_KEY = "FIRST_TIME_STAMP_KEY";            // 64-bit decimal text
    static constexpr const char* LAST_TIME_STAMP_KEY = "LAST_TIME_STAMP_KEY";              // 64-bit decimal text
    static constexpr const char* STARTUP_AGO_SESSION_PREFIX = "startup_ago_session_";      // + index, int, -1
    static constexpr const char* REMINDERS_ON_KEY = "reminders_on";                        // int, 1 = on (default)
    // The statistics' own counters (PlayStats), each an int from 0.
    static constexpr const char* STATS_PLAY_SECONDS_KEY = "stats_play_seconds";
    static constexpr const char* STATS_LINES_KEY = "stats_lines";            // full rows and columns
    static constexpr const char* STATS_SQUARES_KEY = "stats_squares";        // full 3 x 3 squares
    static constexpr const char* STATS_LARGEST_KEY = "stats_largest_clear";  // lines and squares of one move
    // + YYYYMMDD: the score of that date's daily puzzle (its first try), an int from 0 (DailyPuzzle).
    static constexpr const char* DAILY_KEY_PREFIX = "daily_";

    // Written on read.
    static int GetBest();
    static void SetBest(int value);
    static int GetTimePlay();  // games started; 0 selects the tutorial
    static void SetTimePlay(int value);
    static int GetContinue();  // 1 while a saved game can be resumed
    static void SetContinue(int value);
    static std::string GetContinueData();
    static void SetContinueData(const std::string& value);
    static int GetSound();  // 1 = on (default), 0 = off
    static void SetSound(int value);
    static int GetDuration_Avg();  // whole seconds
    static void SetDuration_Avg(int value);
    static int GetTimePlayForDuration();
    static void SetTimePlayForDuration(int value);
    static int GetMusic();
    static void SetMusic(int value);
    static int GetLevel();
    static void SetLevel(int value);
    static int GetMaxLevel();
    static void SetMaxLevel(int value);
    static int GetStar(int index);  // default 1
    static void SetStar(int value, int index);

    // Not written on read.
    static int GetTypeMove();
    static void SetTypeMove(int value);
    static int GetTime();
    static void SetTime(int value);
    static int64_t GetTimeStamp();  // a stored text that is not a decimal number reads as 0 (one log line)
    static void SetTimeStamp(int64_t value);
    static int GetShowFanInDay();
    static void SetShowFanInDay(int value);

    // Display switches, not written on read: a player who never opens the settings stores nothing.
    static bool GetBlockPatterns();  // a mark per block colour, so no colour is told by hue alone
    static void SetBlockPatterns(bool on);
    static bool GetReducedMotion();  // fades and end states instead of shakes, pulses and flights
    static void SetReducedMotion(bool on);
    static bool GetLargerText();     // every UI text and the HUD a quarter larger
    static void SetLargerText(bool on);
    static std::string GetColourTheme();  // "" when none is stored
    static void SetColourTheme(const std::string& name);

    static bool HasKey(const std::string& key);

    // What each stored value must look like; a value that does not is reset alone when the file is read.
    static std::vector<Prefs::Rule> StoredRules();

    // Counters stop at their maximum instead of wrapping round.
    static int32_t AddSaturated(int32_t a, int32_t b);
    static int64_t AddSaturated64(int64_t a, int64_t b);

    // What the presentation components read (reduced motion, the level list), installed before main.
    static const PlayerChoices& Choices();
    static inline const bool choicesInstalled_ = PlayerChoices::Install(&Choices());

private:
    static int GetIntWritten(const std::string& key, int def);
    static std::string StarKey(int index);
};
