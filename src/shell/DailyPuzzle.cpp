/*
 * Keeps one stored score per date and decides whether the running game may write to it. BeginGame
 * turns a request into a deal and sets scored only for the first try at today's puzzle. While that
 * flag holds, OnScore writes each new score through; OnGameOver writes once more, records the
 * result and clears the flag. Streak and Share read back through ScoreOf, where a missing key
 * means the date was not tried.
 */
#include "shell/DailyPuzzle.h"

#include <algorithm>
#include <cstdio>

#include "core/DailyDeals.h"
#include "platform/Application.h"
#include "platform/CalendarDate.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

std::string DailyPuzzle::KeyOf(int64_t day) {
    const CalendarDate::Date d = CalendarDate::FromDayNumber(day);
    char buf[40];
    // The zero padding gives the date a fixed eight digits, which DaysPlayed relies on when it
    // checks key lengths.
    std::snprintf(buf, sizeof buf, "%s%04d%02d%02d", KEY_PREFIX, (int)d.year, (int)d.month, (int)d.day);
    return buf;
}

std::optional<int32_t> DailyPuzzle::ScoreOf(int64_t day) {
    const std::string key = KeyOf(day);
    if (!Prefs::HasKey(key)) return std::nullopt;
    return std::max(0, Prefs::GetInt(key, 0));
}

int32_t DailyPuzzle::Stars(int32_t score) {
    // The thresholds are inclusive: 399 gives one star, 400 gives two.
    return score >= kStar3 ? 3 : score >= kStar2 ? 2 : score >= kStar1 ? 1 : 0;
}

std::string DailyPuzzle::StarText(int32_t score) {
    std::string out;
    for (int i = 0; i < 3; ++i) out += i < Stars(score) ? "\u2605" : "\u2606";
    return out;
}

std::string DailyPuzzle::ShareText(int64_t day, int32_t score) {
    return "Nubra daily " + CalendarDate::Format(day) + ": " + std::to_string(score) + " " + StarText(score);
}

int32_t DailyPuzzle::Streak(int64_t today) {
    int64_t day = today;
    // With today still open, and yesterday and the day before played, counting starts at yesterday
    // and gives 2. If yesterday has no score either, the result is 0.
    if (!ScoreOf(day)) --day;  // today's may still be played
    int32_t n = 0;
    while (n < kStreakLimit && ScoreOf(day - n)) ++n;
    return n;
}

int32_t DailyPuzzle::DaysPlayed() {
    int32_t n = 0;
    for (const std::string& key : Prefs::KeysWithPrefix(KEY_PREFIX))
        if (key.size() == std::string(KEY_PREFIX).size() + 8) ++n;
    return n;
}

int64_t DailyPuzzle::Today() { return statics_.todayOverride ? *statics_.todayOverride : CalendarDate::Today(); }

bool DailyPuzzle::Share(int64_t day) {
    std::optional<int32_t> score = ScoreOf(day);
    if (!score) return false;
    return Application::ShareText(ShareText(day, *score));
}

void DailyPuzzle::PlayEveryGame(int64_t day) { statics_.everyGame = day; }
void DailyPuzzle::Request(int64_t day) { statics_.requested = day; }

bool DailyPuzzle::BeginGame() {
    // A single request goes before the run-wide date and is used up by this game.
    std::optional<int64_t> day = statics_.requested ? statics_.requested : statics_.everyGame;
    statics_.requested.reset();
    statics_.scored = false;
    if (!day) {
        DailyDeals::End();
        return false;
    }
    DailyDeals::Begin(*day);
    const std::string key = KeyOf(*day);
    // A second game on the same date finds the key that the first one wrote, even if it holds 0,
    // and so counts as practice.
    if (*day == Today() && !Prefs::HasKey(key)) {
        statics_.scored = true;
        Prefs::SetInt(key, 0);  // from now on this date's try is taken
    }
    Log::Info("daily puzzle " + CalendarDate::Format(*day) + (statics_.scored ? " (the scored try)" : " (practice)"));
    return true;
}

bool DailyPuzzle::Active() { return DailyDeals::Active(); }
int64_t DailyPuzzle::RunningDay() { return DailyDeals::Day(); }

void DailyPuzzle::OnScore(int32_t score) {
    if (!Active() || !statics_.scored) return;
    // The date comes from the deal, not from Today(), so a try that runs past midnight still
    // scores for its own day.
    Prefs::SetInt(KeyOf(DailyDeals::Day()), std::max(0, score));
}

void DailyPuzzle::OnGameOver(int32_t score) {
    if (!Active()) return;
    OnScore(score);
    // Built before scored is cleared, because the result keeps that flag.
    statics_.last = Result{DailyDeals::Day(), std::max(0, score), statics_.scored};
    statics_.scored = false;  // the try is over: nothing more is written to it
}
