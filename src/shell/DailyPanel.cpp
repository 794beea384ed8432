/*
 * Draws a month of daily results into the level list and leads from the home screen into today's
 * puzzle. Refresh rebuilds what the panel shows from the scores DailyPuzzle stores, so Show and
 * the month buttons just set monthsBack and call it. Show, Hide and PlayToday share isFading: each
 * returns at once while it is set, and the callback of the fade clears it. DailyTag and
 * ShareButton ask DailyPuzzle themselves and need no link to the panel.
 */
#include "shell/DailyPanel.h"

#include <algorithm>

#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "platform/CalendarDate.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/ItemUnit.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/SelectLevelScript.h"
#include "shell/DailyPuzzle.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_HomeController.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_MainState.h"

namespace {
// The first day of the month `back` months before the one holding `day`.
int64_t FirstOfMonth(int64_t day, int32_t back) {
    CalendarDate::Date d = CalendarDate::FromDayNumber(day);
    // Counting months from year 0 with January as 0 lets the step back cross a year without a
    // special case: February 2027 less 3 is 24322, which gives year 2026 and remainder 10, so
    // November.
    int32_t months = d.year * 12 + (d.month - 1) - back;
    return CalendarDate::DayNumber({months / 12, months % 12 + 1, 1});
}
}  // namespace

bool DailyPanel::IsShown() const { return group && group->gameObject->activeSelf(); }

void DailyPanel::Show() {
    if (isFading || IsShown()) return;
    isFading = true;
    // Opening starts at the current month again, and the contents are rebuilt before the fade
    // makes them visible.
    monthsBack = 0;
    Refresh();
    Quelm_MainCanvasUI::Main()->faderScript->FadeInPanelFix(group, [this] { isFading = false; });
}

void DailyPanel::Hide() {
    if (isFading || !IsShown()) return;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { isFading = false; });
}

void DailyPanel::Refresh() {
    const int64_t today = DailyPuzzle::Today();
    const int64_t first = FirstOfMonth(today, monthsBack);
    const CalendarDate::Date month = CalendarDate::FromDayNumber(first);
    if (monthText) monthText->text = std::string(CalendarDate::MonthName(month.month)) + " " + std::to_string(month.year);
    const int32_t length = CalendarDate::DaysInMonth(month.year, month.month);
    if (days) {
        for (size_t i = 0; i < days->listUnit.size(); ++i) {
            ItemUnit* unit = days->listUnit[i];
            if (!unit) continue;
            const int64_t day = first + (int64_t)i;
            // Items past the end of the month are switched off: in a month of 30 days, those from
            // index 30 on. The code below still fills them, with days of the next month, and a
            // later Refresh overwrites that.
            unit->gameObject->SetActive((int32_t)i < length);
            DayCell* cell = unit->gameObject->GetComponent<DayCell>();
            std::optional<int32_t> score = DailyPuzzle::ScoreOf(day);
            // This tests whether a score exists, not its value: a day that was started and ended
            // with 0 shows the open face without stars.
            if (score) {
                unit->SetOpenWithStars(DailyPuzzle::Stars(*score));
                if (cell && cell->score) cell->score->text = std::to_string(*score);
            } else {
                unit->SetLock();
                if (cell && cell->lockNumber) {
                    cell->lockNumber->text = std::to_string(i + 1);
                    // Today still to play reads brighter than the days gone by or to come.
                    cell->lockNumber->color.a = day == today ? 1.f : 0.45f;
                }
            }
        }
    }
    std::optional<int32_t> todays = DailyPuzzle::ScoreOf(today);
    const int32_t streak = DailyPuzzle::Streak(today);
    std::string line = todays ? "Today: " + std::to_string(*todays) + " " + DailyPuzzle::StarText(*todays)
                              : std::string("Today's puzzle is waiting");
    line += "\nStreak: " + std::to_string(streak) + (streak == 1 ? " day" : " days");
    if (todayText) todayText->text = line;
    if (playLabel) playLabel->text = todays ? "REPLAY" : "PLAY";
}

void DailyPanel::EarlierMonth() {
    // Paging back stops at 1200 months, a hundred years before the current one.
    monthsBack = std::min(monthsBack + 1, 1200);
    Refresh();
}

void DailyPanel::LaterMonth() {
    monthsBack = std::max(monthsBack - 1, 0);
    Refresh();
}

void DailyPanel::PlayToday() {
    if (isFading) return;
    using S = Quelm_MainState;
    Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main();
    // The ordinary game behind the home screen is kept as the game to continue; it comes back after the puzzle.
    if (!DailyPuzzle::Active() && S::typePlay == S::TypePlay::Normal) Quelm_MainObjControl::Instant()->grid->SaveData();
    // The request has to be in place before the fade's callback starts the new game, since it
    // applies to the next game that begins.
    DailyPuzzle::Request(DailyPuzzle::Today());
    isFading = true;
    S::state = S::State::Waiting;  // nothing else starts while the fade covers the switch
    // Ingame is set last, once the panel and home screen are hidden and the new game is set up;
    // until then the state stays Waiting.
    ui->faderScript->Fade([this, ui] {
        isFading = false;
        group->gameObject->SetActive(false);
        ui->homeController->SetActive(false);
        ui->NewGameBehindFade();
        Quelm_MainState::state = Quelm_MainState::State::Ingame;
    });
}

void DailyTag::Update() {
    const bool on = DailyPuzzle::Active();
    if (!text) return;
    // Runs each frame, so the active flag is set only when it changes.
    if (text->gameObject->activeSelf() != on) text->gameObject->SetActive(on);
    if (on) text->text = "DAILY\n" + CalendarDate::Format(DailyPuzzle::RunningDay());
}

void ShareButton::OnEnable() {
    // Drops an answer left over from before the button was hidden, so it reappears with its normal
    // label.
    until = 0;
    if (label) label->text = "SHARE";
}

void ShareButton::Click() {
    const std::optional<DailyPuzzle::Result>& last = DailyPuzzle::lastResult();
    // Without a finished daily game in this run, a button marked daily falls back to today as
    // well.
    const int64_t day = daily && last ? last->day : DailyPuzzle::Today();
    const bool ok = DailyPuzzle::Share(day);
    if (label) label->text = ok ? "COPIED" : "NOT SHARED";
    // Unscaled time brings the label back after two real seconds, even if the game's time scale is
    // changed. An until of 0 means no answer is showing.
    until = Time::unscaledTime() + 2;
}

void ShareButton::Update() {
    if (until > 0 && Time::unscaledTime() >= until) {
        until = 0;
        if (label) label->text = "SHARE";
    }
}
