/*
 * Keeps the score and best as numbers and lets a routine count the texts up to them. UpScoreTxt
 * adds points to the score at once, then starts the count; points arriving during a count stop it
 * and start another. Storing a new best and celebrating it happen at the end of a count, so a
 * stopped count leaves both to its successor. Reset prepares a fresh game, SetScoreContinue a
 * resumed one.
 */
#include "shell/DailyPuzzle.h"
#include "shell/Quelm_InGameScript.h"

#include <algorithm>

#include "platform/Graphics.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/Quelm_Tutorial.h"
#include "state/Quelm_Settings.h"

void Quelm_InGameScript::Awake() {
    if (blur) blur->SetActive(false);
    if (skip) skip->SetActive(false);
}

void Quelm_InGameScript::Start() {
    if (scoreTxt) scoreTxt->sortingOrder = -7;
    if (bestTxt) bestTxt->sortingOrder = -7;
}

void Quelm_InGameScript::ShowScore(int32_t v) {
    if (scoreTxt) scoreTxt->text = std::to_string(v);
}

void Quelm_InGameScript::ShowBest(int32_t v) {
    if (bestTxt) bestTxt->text = std::to_string(v);
}

void Quelm_InGameScript::SetActive(bool active) {
    group->gameObject->SetActive(active);
    // The score texts live in the world, not under the panel's canvas.
    if (scoreTxt) scoreTxt->gameObject->SetActive(active);
    if (bestTxt) bestTxt->gameObject->SetActive(active);
}

void Quelm_InGameScript::Reset() {
    newSession = true;
    if (starNewBest) starNewBest->SetActive(false);
    ResetScore();
    bestInt = Quelm_Settings::GetBest();
    bestAtStart = bestInt;
    ShowBest(bestInt);
}

void Quelm_InGameScript::ResetScore() {
    // Stopped first, or a count still running would write the old score over the 0.
    StopRoutine(scoreUp);
    scoreRuning = false;
    scoreInt = 0;
    ShowScore(0);
}

void Quelm_InGameScript::ResetBest() {
    bestInt = 0;
    Quelm_Settings::SetBest(0);
    ShowBest(0);  // the lesson's count-ups raised the shown best; it must not keep their number
}

void Quelm_InGameScript::SetScoreContinue(int32_t value) {
    scoreInt = value;
    ShowScore(value);
    // Resuming at 300 with a stored best of 500 leaves the celebration open and remembers 500.
    // Resuming at 600 with a best of 600 closes it, as this game already set that best.
    newSession = value < Quelm_Settings::GetBest();
    bestAtStart = newSession ? Quelm_Settings::GetBest() : -1;
}

void Quelm_InGameScript::UpScoreTxt(int32_t value) {
    if (value <= 0) return;
    int32_t fromScore = scoreInt;
    scoreInt += value;
    DailyPuzzle::OnScore(scoreInt);
    // Two counts must not write the same text. The new count starts from the old total, so a best
    // the stopped one had not finished raising still catches up.
    if (scoreRuning) {
        StopRoutine(scoreUp);
        ShowScore(scoreInt);
    }
    scoreUp = StartRoutine(ScoreUpAnim(fromScore));
}

Routine Quelm_InGameScript::ScoreUpAnim(int32_t fromScore) {
    scoreRuning = true;
    // About twelve steps whatever the gain: 100 points give a step of 8, twelve steps to 96 and a
    // last one capped at 100. Below 12 points the division gives 0, and without the minimum of 1
    // the loop would never end.
    const int32_t step = std::max(1, (scoreInt - fromScore) / 12);
    co_await WaitSeconds(0.2f);
    while (fromScore < scoreInt) {
        co_await WaitSeconds(0.08f);
        fromScore = std::min(scoreInt, fromScore + step);
        ShowScore(fromScore);
        if (bestInt < fromScore) {
            bestInt = fromScore;
            ShowBest(bestInt);
        }
    }
    ShowScore(scoreInt);
    // The stored best is still the old one here, since the loop raised only the shown best.
    int32_t stored = Quelm_Settings::GetBest();
    if (stored < bestInt) {
        if (newSession) {
            newSession = false;
            // A first best, with nothing stored before it, uses up the celebration without showing
            // the star.
            if (stored > 0 && starNewBest) {
                starNewBest->SetActive(true);
                Tween::DelayedCall(0.2f, [] { MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundBoom); });
                // Copied so the delayed call holds the star itself and does not need this
                // component.
                GameObject* star = starNewBest;
                Tween::DelayedCall(5.f, [star] { star->SetActive(false); });
            }
        }
        Quelm_Settings::SetBest(bestInt);
    }
    scoreRuning = false;
}

void Quelm_InGameScript::StartTut() {
    if (blur) blur->SetActive(true);
    if (skip) skip->SetActive(true);
}

void Quelm_InGameScript::FinishTut() {
    if (blur) blur->SetActive(false);
    if (skip) skip->SetActive(false);
}

void Quelm_InGameScript::SkipTut() {
    Quelm_MainCanvasUI::Main()->tutorial->SkipTut();
    Quelm_MainCanvasUI::Main()->pauseScript->Restart();
    FinishTut();
}

void Quelm_InGameScript::Pause() { Quelm_MainCanvasUI::Main()->pauseScript->PauseGame(); }
