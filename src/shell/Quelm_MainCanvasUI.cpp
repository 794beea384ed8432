/*
 * Prepares the screens once in Start, then begins each game through Reset, which clears per-game
 * state, lets EffectGrid restore the saved board or start a fresh one, and counts the game in
 * Load. Reports from the play components arrive through PlayEvents and are passed on to the
 * in-game panel, the score pop-ups, the statistics, the game-over screen or the tutorial. The play
 * type chosen in CheckPreloadTutorial steers several of these steps, so it has to be set before
 * them.
 */
#include "shell/Quelm_MainCanvasUI.h"

#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemTableObj.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/Quelm_ScreenCtr.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "shell/DailyPuzzle.h"
#include "shell/PlayStats.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/Quelm_PopupRate.h"
#include "shell/Quelm_ScoreCtr.h"
#include "shell/Quelm_TimeCtr.h"
#include "shell/Quelm_Tutorial.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

void Quelm_MainCanvasUI::Awake() {
    mainCanvas = this;
    // Registered before Start, whose first Reset can already load a saved board, so the listener
    // is in place by then.
    PlayEvents::Register(this);
}

void Quelm_MainCanvasUI::OnDestroy() {
    // Cleared only while it still points here: if another canvas has woken in the meantime, its
    // pointer must survive this one's end.
    if (mainCanvas == this) mainCanvas = nullptr;
    PlayEvents::Unregister(this);
}

void Quelm_MainCanvasUI::Start() {
    Preload();
    Reset(false);
}

void Quelm_MainCanvasUI::Update() {
    // A press drops the dimming at once, without the fade of FadeOut.
    if (Input::GetMouseButtonDown() && blur && blur->activeSelf()) blur->SetActive(false);
}

// The stored play count is raised by Load at every new game, so zero or less means that no game
// has been started yet. The first Reset already raises it, so the next launch gets Normal.
void Quelm_MainCanvasUI::CheckPreloadTutorial() {
    // A daily puzzle asked for at start (--daily) is played at once, first run or not.
    Quelm_MainState::typePlay = Quelm_Settings::GetTimePlay() <= 0 && !DailyPuzzle::Requested()
                                    ? Quelm_MainState::TypePlay::Tutorial
                                    : Quelm_MainState::TypePlay::Normal;
}

void Quelm_MainCanvasUI::Preload() {
    // Has to come first: the tutorial check below and the Reset that follows in Start both read
    // typePlay.
    CheckPreloadTutorial();
    Quelm_MainObjControl::Instant()->Preload();
    tutorial->Preload();
    scoreCtr->Preload();
    if (Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial) tutorial->Show();
    inGameScript->SetActive(false);
    lostScript->Preload();
    pauseScript->CheckSound();
    popupRate->Preload();
    // Until this runs the state stays Home: the back key quits and tray pieces do not react.
    Tween::DelayedCall((float)Quelm_FBController::time_delay_display_ads_on_focus_value,
                       [] { Quelm_SG::Instant()->ShowMoreApp(); });
}

void Quelm_MainCanvasUI::NewGameBehindFade() {
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    // Emptied before Reset, which may load a saved board or deal new pieces into these same
    // objects; a later clear would wipe them.
    reg->grid->SetAllBlock();
    reg->nextViewerCtr->SetAllBlock();
    reg->planeViewCrt->SetAllBlock();
    reg->helpCtr->HideAllBlock();
    faderScript->FadeInPanel(inGameScript->group, nullptr);
    Reset(true);
}

// With false, the launch case, the state is left alone and the panel appears at full alpha without
// a fade. With true the state becomes Ingame and the panel fades in.
void Quelm_MainCanvasUI::Reset(bool isIngame) {
    if (isIngame) {
        Quelm_MainState::state = Quelm_MainState::State::Ingame;
        faderScript->FadeInPanel(inGameScript->group, nullptr);
    } else {
        inGameScript->group->alpha = 1;
        inGameScript->SetActive(true);
    }
    Quelm_PattemTableObj::count = 0;
    inGameScript->Reset();
    lostScript->Reset();
    pauseScript->Reset();
    faderScript->Reset();
    popupRate->Preload();
    timeCtr->isPaused = false;
    // Start time of this game: LogDurationPlay subtracts it from the clock at the end. Clearing
    // isPaused lets the new game count towards the average, even if the last one was left out.
    timeCtr->durationPlay = Time::time();
    // Runs before EffectGrid, which asks DailyPuzzle::Active() when it chooses between the saved
    // board and a new one.
    if (Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Normal) DailyPuzzle::BeginGame();
    EffectGrid();
    Load();
    // The first game's ads were requested at start-up already.
    if (firstLoaded) Tween::DelayedCall(5.f, [] {
        if (Quelm_AdsManager::tamble_adm) Quelm_AdsManager::tamble_adm->RequestAds();
    });
    firstLoaded = true;
    newSession = true;
}

void Quelm_MainCanvasUI::EffectGrid() {
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    if (Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Normal) {
        // A daily puzzle takes the fresh start even when a saved game exists, so the save is not
        // loaded over it.
        if (Quelm_Settings::GetContinue() != 0 && !DailyPuzzle::Active()) {
            reg->grid->LoadDataSave();
        } else {
            reg->screenCtr->StartAnim();
            // The pieces are dealt 0.3 s after the opening animation starts, and only on this
            // path.
            StartRoutine(loadPattemDelay());
        }
    } else {
        reg->screenCtr->StartNoAnim();
    }
}

Routine Quelm_MainCanvasUI::loadPattemDelay() {
    co_await WaitSeconds(0.3f);
    Quelm_MainObjControl::Instant()->nextViewerCtr->GetNewPattems();
}

void Quelm_MainCanvasUI::Load() {
    // n includes the game now starting: with 40 stored, this is game 41.
    int n = Quelm_Settings::AddSaturated(Quelm_Settings::GetTimePlay(), 1);
    Quelm_Settings::SetTimePlay(n);
    Quelm_FBController::LogEvent(Quelm_FBController::EventLevelUp, "game_play", "Play Game " + std::to_string(n));
    if (n > 500) Quelm_FBController::LogEvent("play_game_over_500");
    // Strict comparisons from the top down pick the highest of these bands: 301 logs
    // play_game_over_300, 300 logs play_game_over_200, and 10 or fewer logs nothing.
    if (n > 300) Quelm_FBController::LogEvent("play_game_over_300");
    else if (n > 200) Quelm_FBController::LogEvent("play_game_over_200");
    else if (n > 100) Quelm_FBController::LogEvent("play_game_over_100");
    else if (n > 50) Quelm_FBController::LogEvent("play_game_over_50");
    else if (n > 20) Quelm_FBController::LogEvent("play_game_over_20");
    else if (n > 10) Quelm_FBController::LogEvent("play_game_over_10");
    // This count starts from zero in each process while n is stored, so a relaunch with 40 games
    // behind it reports "Play Game 41" and "Replay Game 1".
    timePlay += 1;
    Quelm_FBController::LogEvent(Quelm_FBController::EventLevelUp, "game_replay", "Replay Game " + std::to_string(timePlay));
}

void Quelm_MainCanvasUI::FadeIn() {
    if (!blur) return;
    // Activated before the fade starts, so that the change of alpha can be seen.
    blur->SetActive(true);
    if (Graphic* g = blur->GetComponent<Graphic>()) Tween::Fade(g, 0.75f, 0.2f);
}

void Quelm_MainCanvasUI::FadeOut() {
    if (!blur) return;
    // The callback captures this copy rather than the canvas, so it does not reach through the
    // component when the fade ends. Without a Graphic there is nothing to fade and the object is
    // hidden at once.
    GameObject* b = blur;
    if (Graphic* g = blur->GetComponent<Graphic>())
        Tween::Fade(g, 0.f, 0.2f).OnComplete([b] { b->SetActive(false); });
    else
        b->SetActive(false);
}

Routine Quelm_MainCanvasUI::ShowBannerDelay() { co_await WaitSeconds(3.f); }

// ---- What the play components report

void Quelm_MainCanvasUI::ScoreAdded(int32_t points) { inGameScript->UpScoreTxt(points); }

void Quelm_MainCanvasUI::Cleared(int32_t lines, int32_t squares) { PlayStats::RecordClear(lines, squares); }

void Quelm_MainCanvasUI::LinesCleared(Vector2 at, int32_t score, int32_t lines) { scoreCtr->ShowText(at, score, lines); }

void Quelm_MainCanvasUI::ScoreRestored(int32_t score) { inGameScript->SetScoreContinue(score); }

// Passes true for isGray, which asks for the greyed board.
void Quelm_MainCanvasUI::GameOver() { lostScript->GameOver(true); }

void Quelm_MainCanvasUI::PieceReleased() {
    if (blur && blur->activeSelf()) blur->SetActive(false);
}

void Quelm_MainCanvasUI::TutorialPieceTaken() { tutorial->StopFinger(); }

void Quelm_MainCanvasUI::TutorialPieceBack() { tutorial->StartFinger(); }

void Quelm_MainCanvasUI::TutorialPiecePlaced() { tutorial->Next(); }

// The in-game panel owns the running score; no second copy is kept here that could drift from it.
int32_t Quelm_MainCanvasUI::Score() const { return inGameScript->scoreInt; }
