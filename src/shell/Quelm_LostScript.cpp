/*
 * Ends a game and presents its result. GameOver updates the play count, point total and best
 * before any waiting, then a chain of routines takes over: WaitSwitch holds the board and swaps
 * the panels, ScoreUpAnim counts the score up, and WaitState celebrates and sets the GameOver
 * state. TryAgainButton works only in that state, so unless isAuto sets it at once, a restart has
 * to wait for the chain to finish.
 */
#include "shell/Quelm_LostScript.h"

#include <algorithm>
#include <optional>

#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/CalendarDate.h"
#include "platform/Log.h"
#include "platform/ParseNumber.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/Motion.h"
#include "presentation/Quelm_CupShaker.h"
#include "presentation/Quelm_FaderHandler.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_ListViewAds.h"
#include "shell/DailyPuzzle.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PopupRate.h"
#include "shell/Quelm_TimeCtr.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

namespace {
// Reads the point total, which is kept as text because it needs 64 bits. Unreadable or negative
// text counts as 0 with a warning; an empty one gives 0 silently.
int64_t ParseTotal(const std::string& s) {
    std::optional<int64_t> v = ParseNumber<int64_t>(s);
    if (!v || *v < 0) {
        if (!s.empty()) Log::Warn("SCORE_TOTAL_KEY holds no count of points; counting from 0");
        return 0;
    }
    return *v;
}
}  // namespace

void Quelm_LostScript::GameOver(bool isGray) {
    using S = Quelm_MainState::State;
    // A daily puzzle never was the game to continue: an ordinary one saved before it stays.
    if (!DailyPuzzle::Active()) Quelm_Settings::SetContinue(0);
    // An empty row would be a caption over nothing: it shows only with icons to offer.
    if (listViewAdsPannel)
        listViewAdsPannel->SetActive(Quelm_FBController::display_list_view_ads_value &&
                                     (!listAds || !listAds->listViewAds.empty()));
    // Later game overs turn the row on by four icons and take the strip back to its start.
    if (fistGameOver) fistGameOver = false;
    else if (listAds) listAds->ResetPositionListViewAds();
    group->gameObject->SetActive(true);
    // The panel is active but invisible until WaitSwitch swaps it in.
    group->alpha = 0;
    if (Quelm_AdsManager::tamble_adm) Quelm_AdsManager::tamble_adm->popupAfterScore = false;  // none from an earlier game
    if (isGray) MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundLose);
    // In Waiting both the back key and TryAgainButton do nothing, which protects the result
    // sequence from being cut short.
    Quelm_MainState::state = isAuto ? S::GameOver : S::Waiting;
    Quelm_MainCanvasUI::Main()->timeCtr->LogDurationPlay();
    score = Quelm_MainCanvasUI::Main()->inGameScript->scoreInt;
    const int32_t before = Quelm_MainCanvasUI::Main()->inGameScript->bestAtStart;
    // Compared with the best from the game's start, because the in-game count may already have
    // stored the new one. Starting from 500, a score of 620 is a new best and 500 is not; a start
    // value of 0 or -1 never gives one.
    newBest_ = !DailyPuzzle::Active() && before > 0 && score > before;
    // Brings the plain caption back in case an earlier game left "New best!" showing.
    ShowNewBest(false);
    // Must come before ShowDailyLine, which reads the result of this game.
    DailyPuzzle::OnGameOver(score);
    ShowDailyLine();
    int32_t c = std::max(0, Prefs::GetInt(POST_SCORE_NUMBER_KEY, 0));
    int64_t t = Quelm_Settings::AddSaturated64(ParseTotal(Prefs::GetString(SCORE_TOTAL_KEY, "0")), std::max(0, score));
    Quelm_FBController::LogEvent(Quelm_FBController::EventPostScore, Quelm_FBController::ParameterScore, score);
    // The total already includes this game, so the count must too before the division: 500 points
    // in 2 games plus 400 now average 900 / 3 = 300. It also keeps the divisor at 1 or more.
    c = Quelm_Settings::AddSaturated(c, 1);
    Quelm_FBController::LogEvent(Quelm_FBController::EventPostScore, "score_avg", (int32_t)(t / c));
    Prefs::SetInt(POST_SCORE_NUMBER_KEY, c);
    Prefs::SetString(SCORE_TOTAL_KEY, std::to_string(t));
    SetBestScore();
    StartRoutine(WaitSwitch(isGray));
}

// Swaps the best-score pill for the daily text while a daily puzzle is active. The line is written
// only when a result exists.
void Quelm_LostScript::ShowDailyLine() {
    const bool daily = DailyPuzzle::Active();
    if (bestPill) bestPill->SetActive(!daily);
    if (!dailyText) return;
    dailyText->gameObject->SetActive(daily);
    const std::optional<DailyPuzzle::Result>& r = DailyPuzzle::lastResult();
    if (!daily || !r) return;
    std::string line = "Daily " + CalendarDate::Format(r->day) + "  " + DailyPuzzle::StarText(r->score);
    // A try that was not scored is marked as practice, followed by the score that did count for
    // that day if there is one.
    if (!r->scored) {
        std::optional<int32_t> counted = DailyPuzzle::ScoreOf(r->day);
        line += counted ? "\nPractice: your try counted " + std::to_string(*counted) : std::string("\nPractice");
    }
    dailyText->text = line;
}

void Quelm_LostScript::SetBestScore() {
    // The in-game count-up may still be running, leaving bestInt behind the real score, so the
    // larger of the two is taken.
    int32_t best = std::max(Quelm_MainCanvasUI::Main()->inGameScript->bestInt, score);
    Quelm_Settings::SetBest(best);
    if (bestText) bestText->text = std::to_string(best);
}

Routine Quelm_LostScript::WaitSwitch(bool isGray) {
    co_await WaitSeconds(0.3f);
    // A gray ending keeps the grayed board in view for 3.2 s more, 3.5 s in all; otherwise the
    // panels swap after 0.3 s.
    if (isGray) {
        Quelm_MainObjControl::Instant()->grid->GrayScaleMap(true);
        co_await WaitSeconds(1.2f);
        co_await WaitSeconds(2.f);
    }
    if (Quelm_AdsManager::tamble_adm) Quelm_AdsManager::tamble_adm->ShowIntertitial("GameOver");
    Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main();
    // The score count starts from the fader's callback, not alongside the swap.
    ui->faderScript->SwichPanelFix(ui->inGameScript->group, group, [this] { AnimScore(); });
}

void Quelm_LostScript::AnimScore() { StartRoutine(ScoreUpAnim()); }

Routine Quelm_LostScript::ScoreUpAnim() {
    int32_t current = 0;
    // About 25 steps of 0.04 s, so roughly one second at larger scores: 1000 points rise by 40 a
    // step. Scores below 25 rise by 1, as a step of 0 would never finish.
    const int32_t step = std::max(1, score / 25);
    while (current < score) {
        co_await WaitSeconds(0.04f);
        current = std::min(score, current + step);
        SetScore(current);
        MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundScore);
    }
    // A score of 0 skips the loop, so the text is set here as well.
    SetScore(score);
    co_await WaitState();
}

Routine Quelm_LostScript::WaitState() {
    co_await WaitSeconds(0.1f);
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundBoom);
    if (cupShaker) cupShaker->StartShake();
    // Started without being awaited, so its 0.35 s run inside the half-second pause below.
    if (newBest_) StartRoutine(NewBestMoment());
    co_await WaitSeconds(0.5f);
    // From here try again and the back key respond.
    Quelm_MainState::state = Quelm_MainState::State::GameOver;
    // The final score has been seen: now the other-games pop-up that stood in for an ad may show.
    if (Quelm_AdsManager::tamble_adm) Quelm_AdsManager::tamble_adm->ShowPopupAfterScore();
    // Every number_play_to_popup_rate games until the player has rated once; 0 never offers it.
    int64_t every = Quelm_FBController::number_play_to_popup_rate_value;
    // The zero test must stand before the remainder, which would otherwise divide by zero.
    if (Prefs::GetInt(Quelm_PopupRate::rate_inpopup_key, 0) == 0 && every != 0 && Quelm_Settings::GetTimePlay() % every == 0)
        Quelm_MainCanvasUI::Main()->popupRate->ShowPopup();
}

// Shows either "New best!" or the caption, never both; without a new-best text the caption is left
// as it is.
void Quelm_LostScript::ShowNewBest(bool show) {
    if (!newBestText) return;
    newBestText->gameObject->SetActive(show);
    if (scoreCaption) scoreCaption->SetActive(!show);
}

// The caption gives way to "New best!", which grows in from a little larger and settles; with reduced
// motion it fades in where it stands.
Routine Quelm_LostScript::NewBestMoment() {
    ShowNewBest(true);
    Transform* t = newBestText->transform();
    const float duration = 0.35f;
    const bool still = Motion::Reduced();
    for (float time = 0; time < duration; time += Time::deltaTime()) {
        // settle rises fast and then slows: halfway through it is 0.75, giving a scale of about
        // 1.09. Opacity runs at double speed, so the text is already solid by then.
        const float f = time / duration, settle = 1 - (1 - f) * (1 - f);
        const float s = still ? 1.f : 1.35f - 0.35f * settle;
        t->localScale = {s, s, 1};
        newBestText->color.a = still ? f : std::min(1.f, f * 2);
        co_await NextFrame();
    }
    // The loop stops before f reaches 1, so the exact end values are set here.
    t->localScale = {1, 1, 1};
    newBestText->color.a = 1;
}

void Quelm_LostScript::RateClick() {
    Quelm_FBController::LogEvent("rate_click");
    Quelm_AdsManager::Rate();
}

void Quelm_LostScript::TryAgainButton() {
    if (Quelm_MainState::state != Quelm_MainState::State::GameOver) return;
    Log::Info(std::string("newSession: ") + (Quelm_MainCanvasUI::newSession ? "True" : "False"));
    Quelm_MainCanvasUI::Main()->faderScript->Fade([this] { MidleTryAgain(); });
}

void Quelm_LostScript::MidleTryAgain() {
    Quelm_MainCanvasUI::Main()->NewGameBehindFade();
    // Set after the new game has been started, so the state leaves GameOver only at this point.
    Quelm_MainState::state = Quelm_MainState::State::Ingame;
}

void Quelm_LostScript::Preload() {
    SetActive(false);
    if (noMoreMove) noMoreMove->SetActive(false);
}

// Clears the shown number so the next panel does not appear with the old score; the score field
// keeps its value until the next GameOver.
void Quelm_LostScript::Reset() {
    SetScore(0);
    SetActive(false);
}

void Quelm_LostScript::SetActive(bool active) { group->gameObject->SetActive(active); }

void Quelm_LostScript::SetScore(int32_t value) {
    if (scoreText) scoreText->text = std::to_string(value);
}
