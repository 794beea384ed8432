/*
 * Keeps the player's counters in the preferences and turns them into figures and text. Clears are
 * added as they happen, while play time gathers in memory frame by frame and moves to the
 * preferences in whole seconds through Flush. Read joins the stored and the gathered time, and
 * Rows and Lines format what it returns.
 */
#include "shell/PlayStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/ParseNumber.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "shell/DailyPuzzle.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
using S = Quelm_MainState;

// A missing or negative value reads as 0, so sums and comparisons start from a valid count.
int32_t Count(const char* key) { return std::max(0, Prefs::GetInt(key, 0)); }
void Add(const char* key, int32_t n) { Prefs::SetInt(key, Quelm_Settings::AddSaturated(Count(key), n)); }
using K = Quelm_Settings;
bool Playing() { return S::state == S::State::Ingame && S::typePlay == S::TypePlay::Normal; }
}  // namespace

void PlayStats::RecordClear(int32_t lines, int32_t squares) {
    if (S::typePlay == S::TypePlay::Tutorial || lines + squares <= 0) return;
    Add(K::STATS_LINES_KEY, std::max(0, lines));
    Add(K::STATS_SQUARES_KEY, std::max(0, squares));
    // A move's size is lines plus squares: 2 lines and 1 square make 3, which replaces a stored
    // largest of 2 but not one of 3.
    const int32_t move = std::max(0, lines) + std::max(0, squares);
    if (move > Count(K::STATS_LARGEST_KEY)) Prefs::SetInt(K::STATS_LARGEST_KEY, move);
}

PlayStats::Figures PlayStats::Read() {
    Figures f;
    f.gamesPlayed = Count(Quelm_Settings::POST_SCORE_NUMBER_KEY);
    f.best = std::max(0, Prefs::GetInt(Quelm_Settings::BEST_KEY, 0));
    // The total is checked when the file is read; a text that still does not parse counts as none.
    std::optional<int64_t> total = ParseNumber<int64_t>(Prefs::GetString(Quelm_Settings::SCORE_TOTAL_KEY, "0"));
    // The average rounds down: 1000 points over 3 games give 333. Testing the games first prevents
    // a division by zero, and the cap keeps the 64-bit quotient within the 32-bit field.
    if (total && *total > 0 && f.gamesPlayed > 0) f.average = (int32_t)std::min<int64_t>(*total / f.gamesPlayed, INT32_MAX);
    // Widened before adding, so a saturated counter cannot overflow; the cast drops the unfinished
    // second.
    f.playSeconds = (int64_t)Count(K::STATS_PLAY_SECONDS_KEY) + (int64_t)unstoredSeconds;
    f.lines = Count(K::STATS_LINES_KEY);
    f.squares = Count(K::STATS_SQUARES_KEY);
    f.largestClear = Count(K::STATS_LARGEST_KEY);
    f.dailyStreak = DailyPuzzle::Streak(DailyPuzzle::Today());
    f.dailyPlayed = DailyPuzzle::DaysPlayed();
    return f;
}

std::string PlayStats::Duration(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    char buf[48];
    // Only minutes and seconds wrap: 3725 seconds give "1:02:05".
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", (long long)(seconds / 3600), (int)(seconds / 60 % 60),
                  (int)(seconds % 60));
    return buf;
}

std::vector<std::pair<std::string, std::string>> PlayStats::Rows(const Figures& f) {
    return {
        {"games played", std::to_string(f.gamesPlayed)},
        {"best score", std::to_string(f.best)},
        {"average score", std::to_string(f.average)},
        {"play time", Duration(f.playSeconds)},
        {"lines cleared", std::to_string(f.lines)},
        {"squares cleared", std::to_string(f.squares)},
        {"largest clear", std::to_string(f.largestClear)},
        {"daily streak", std::to_string(f.dailyStreak)},
        {"daily puzzles", std::to_string(f.dailyPlayed)},
    };
}

std::string PlayStats::Lines(const Figures& f) {
    std::string out;
    for (const auto& [label, value] : Rows(f)) out += label + ": " + value + "\n";
    return out;
}

void PlayStats::Flush() {
    // With 12.7 seconds gathered, 12 are stored and 0.7 stays, so frequent flushes lose no
    // fractions.
    const double whole = std::floor(unstoredSeconds);
    if (whole < 1) return;
    unstoredSeconds -= whole;
    Add(K::STATS_PLAY_SECONDS_KEY, (int32_t)std::min<double>(whole, INT32_MAX));
}

void PlayStats::Update() {
    if (Playing()) unstoredSeconds += Time::deltaTime();
    // Rides on a write that happens this frame anyway.
    if (Prefs::dirty()) Flush();
}

void PlayStats::OnApplicationPause(bool paused) {
    if (paused) Flush();
}
void PlayStats::OnApplicationQuit() { Flush(); }
// Covers a component that goes away without a quit. After a quit's flush less than a second is
// left, so this one returns without writing.
void PlayStats::OnDestroy() { Flush(); }
