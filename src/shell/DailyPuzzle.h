#pragma once
// The daily puzzle: one puzzle per calendar date (DailyDeals deals it), its stored scores, stars and
// streak, and which game is a daily one.
//   Scores    "daily_YYYYMMDD" holds the score of that date's first try, written as it scores, so a try
//             left half-way still counts what it reached. Only today's puzzle is scored; a replay, or
//             another date's puzzle (--daily), is played for practice.
//   Stars     three thresholds of score: kStar1, kStar2, kStar3.
//   Streak    days in a row with a scored try, up to today (or yesterday while today's is still open).
//   Games     a daily game is asked for (Request, from the daily panel) or every game of the run is one
//             (PlayEveryGame, from --daily); BeginGame decides when each game starts.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Statics.h"
#include "state/Quelm_Settings.h"

class DailyPuzzle {
public:
    static constexpr const char* KEY_PREFIX = Quelm_Settings::DAILY_KEY_PREFIX;
    static constexpr int32_t kStar1 = 150, kStar2 = 400, kStar3 = 800;
    static constexpr int32_t kStreakLimit = 3660;  // days looked back at most

    static std::string KeyOf(int64_t day);  // "daily_20270102"
    static std::optional<int32_t> ScoreOf(int64_t day);
    static int32_t Stars(int32_t score);        // 0 to 3
    static std::string StarText(int32_t score);  // "★★☆"
    static std::string ShareText(int64_t day, int32_t score);  // "Nubra daily 2027-01-02: 412 ★★☆"
    static int32_t Streak(int64_t today);
    static int32_t DaysPlayed();

    // Hands "Nubra daily DATE: SCORE STARS" of the date's counted score to the backend's sharing; false
    // when the date has no score yet or the backend could not take it.
    static bool Share(int64_t day);

    static void PlayEveryGame(int64_t day);  // the run's every game is that date's puzzle
    static void Request(int64_t day);        // the next game that starts is that date's puzzle
    static bool Requested() { return statics_.requested.has_value() || statics_.everyGame.has_value(); }
    // A game starts: a daily one if asked for, else an ordinary one. Returns whether it is daily.
    static bool BeginGame();
    static bool Active();      // the running game is a daily puzzle
    static int64_t RunningDay();  // its date (while Active)
    static bool Scored() { return statics_.scored; }  // the running game is today's first try
    static int64_t Today();    // the local date (tests may set it)
    static void SetTodayForTests(std::optional<int64_t> day) { statics_.todayOverride = day; }

    static void OnScore(int32_t score);  // the running game's score changed
    // The last daily game that ended: its date, score and whether it was the scored try.
    struct Result {
        int64_t day = 0;
        int32_t score = 0;
        bool scored = false;
    };
    static void OnGameOver(int32_t score);
    static const std::optional<Result>& lastResult() { return statics_.last; }

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    struct StaticState {
        std::optional<int64_t> requested, everyGame, todayOverride;
        bool scored = false;
        std::optional<Result> last;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
};
inline DailyPuzzle::StaticState DailyPuzzle::statics_;
