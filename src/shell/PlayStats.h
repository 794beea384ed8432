#pragma once
// The player's record: figures the game already keeps (games played, best, the points of every game, the
// daily puzzles) and counters of its own (play time, lines and squares cleared, the largest clear of one
// move), read together for the statistics panel and `--print-stats`.
//   Counters saturate at INT32_MAX and are range-checked like every stored value: a damaged one resets
//   alone when the file is read (one log line).
//   Play time is counted while a game (not the tutorial) is on screen and runs; it is stored with the
//   next write that happens anyway (a move, a game over), on pause and on quit, so it costs no writes
//   of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Statics.h"

class PlayStats : public Component {
public:
    // One placement that cleared rows and columns (lines) and squares; the tutorial's do not count.
    static void RecordClear(int32_t lines, int32_t squares);

    struct Figures {
        int32_t gamesPlayed = 0, best = 0, average = 0;
        int64_t playSeconds = 0;
        int32_t lines = 0, squares = 0, largestClear = 0;
        int32_t dailyStreak = 0, dailyPlayed = 0;
    };
    // From the open store; the play time not yet stored is included.
    static Figures Read();
    // "games played: 5" and the rest, one line each, in the panel's order.
    static std::vector<std::pair<std::string, std::string>> Rows(const Figures& f);
    static std::string Lines(const Figures& f);  // the rows as "label: value\n" lines
    static std::string Duration(int64_t seconds);  // "0:00:05", "12:34:56", hours unbounded

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Stores the counted play time now (whole seconds; the rest stays counted).
    static void Flush();

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    struct StaticState {
        double unstoredSeconds = 0;
    };
    static StaticState statics_;
    static inline double& unstoredSeconds = statics_.unstoredSeconds;
};
inline PlayStats::StaticState PlayStats::statics_;
