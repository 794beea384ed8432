#pragma once
// Root of the screens, reached through Main(): prepares every screen before the first frame and begins
// each new game (Reset).
#include <cstdint>

#include "core/PlayEvents.h"
#include "platform/Object.h"
#include "platform/Statics.h"

class Quelm_InGameScript;
class Quelm_LostScript;
class Quelm_PauseScript;
class Quelm_PopupRate;
class Quelm_HomeController;
class Quelm_FaderHandler;
class Quelm_TimeCtr;
class Quelm_SettingsScript;
class Quelm_ScoreCtr;
class Quelm_Tutorial;
class StatsPanel;
class DailyPanel;

// It is also what the play components report to (PlayEvents), registered while it lives.
class Quelm_MainCanvasUI : public Component, public PlayEvents {
public:
    Quelm_InGameScript* inGameScript = nullptr;
    Quelm_LostScript* lostScript = nullptr;
    Quelm_PauseScript* pauseScript = nullptr;
    Quelm_PopupRate* popupRate = nullptr;
    Quelm_HomeController* homeController = nullptr;
    Quelm_FaderHandler* faderScript = nullptr;
    Quelm_TimeCtr* timeCtr = nullptr;
    Quelm_SettingsScript* settingsScript = nullptr;  // over the home and pause panels
    StatsPanel* statsPanel = nullptr;  // over the home, pause and game-over panels
    DailyPanel* dailyPanel = nullptr;  // over the home panel
    GameObject* blur = nullptr;  // full-screen dimming object
    Quelm_ScoreCtr* scoreCtr = nullptr;  // score pop-ups over the board
    Quelm_Tutorial* tutorial = nullptr;

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        int32_t timePlay = 0;
        bool newSession = false;
        Quelm_MainCanvasUI* mainCanvas = nullptr;
        bool firstLoaded = false;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    static inline int32_t& timePlay = statics_.timePlay;    // games started in this process
    static inline bool& newSession = statics_.newSession;  // set by every reset for a new game

    static Quelm_MainCanvasUI* Main() { return mainCanvas; }

    void Awake() override;
    void Start() override;  // first enabled: Preload, then the first game
    void Update() override;
    void OnDestroy() override;

    void Preload();
    void CheckPreloadTutorial();
    void Reset(bool isIngame);
    // Behind the opaque overlay: empties board, tray, drag and hint, fades the in-game panel in and
    // starts the next game. Shared by the new-game paths of the home, pause and game-over panels.
    void NewGameBehindFade();
    void EffectGrid();
    void Load();
    Routine loadPattemDelay();
    void FadeIn();   // shows the dimming object, alpha to 0.75 over 0.2 s
    void FadeOut();  // alpha to 0 over 0.2 s, then hides it
    Routine ShowBannerDelay();     // waits 3 s; nothing calls it
    void CheckToReloadBanner() {}  // nothing calls it

    // ---- PlayEvents
    void ScoreAdded(int32_t points) override;
    void Cleared(int32_t lines, int32_t squares) override;
    void LinesCleared(Vector2 at, int32_t score, int32_t lines) override;
    void ScoreRestored(int32_t score) override;
    void GameOver() override;
    void PieceReleased() override;
    void TutorialPieceTaken() override;
    void TutorialPieceBack() override;
    void TutorialPiecePlaced() override;
    int32_t Score() const override;
    int32_t GamesStarted() const override { return timePlay; }

    static bool firstLoadedForTests() { return firstLoaded; }
    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    static inline Quelm_MainCanvasUI*& mainCanvas = statics_.mainCanvas;
    static inline bool& firstLoaded = statics_.firstLoaded;  // keeps the first reset from requesting ads
};
inline Quelm_MainCanvasUI::StaticState Quelm_MainCanvasUI::statics_;

