#pragma once
// What the play components (board, tray, drag) tell the screens above them, and the few numbers they ask
// back. The screens implement it and register it while they live (Quelm_MainCanvasUI, from its Awake to
// its OnDestroy); the play components reach it through Current() and never include a screen.
// With nothing registered the reports go nowhere and the asks answer zero, so the board and tray still
// run on their own. The rules' numbers come through PlayTuning.
#include <cstdint>

#include "platform/Math.h"
#include "platform/Statics.h"

class PlayEvents {
public:
    // ---- Reports
    // Every placement: the points it earned (cells placed plus any clearing score).
    virtual void ScoreAdded(int32_t points) {}
    // Every placement: the rows and columns (lines) and the squares it cleared, none included.
    virtual void Cleared(int32_t lines, int32_t squares) {}
    // A placement that cleared lines: the clearing score and the number of lines, at the middle of the
    // placed cells that lay in them (world position).
    virtual void LinesCleared(Vector2 at, int32_t score, int32_t lines) {}
    // A saved game was restored with this score.
    virtual void ScoreRestored(int32_t score) {}
    // No piece of the tray fits anywhere on the board.
    virtual void GameOver() {}
    // The pointer let go of a held piece (placed, put back or dropped off the board).
    virtual void PieceReleased() {}
    // The tutorial's cues: a piece was picked up, a piece went back to the tray, a piece was placed.
    virtual void TutorialPieceTaken() {}
    virtual void TutorialPieceBack() {}
    virtual void TutorialPiecePlaced() {}

    // ---- Asks
    virtual int32_t Score() const { return 0; }         // the running game's score
    virtual int32_t GamesStarted() const { return 0; }  // games started in this process

    // The registered screens, or a silent stand-in that answers zero.
    static PlayEvents& Current() { return statics_.current ? *statics_.current : Silent(); }
    static bool Registered() { return statics_.current != nullptr; }
    static void Register(PlayEvents* events) { statics_.current = events; }
    // Only the registered screens take themselves out.
    static void Unregister(PlayEvents* events) {
        if (statics_.current == events) statics_.current = nullptr;
    }

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

protected:
    PlayEvents() = default;
    ~PlayEvents() = default;

private:
    static PlayEvents& Silent() {
        static struct : PlayEvents {} silent;
        return silent;
    }
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        PlayEvents* current = nullptr;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
};
inline PlayEvents::StaticState PlayEvents::statics_;
