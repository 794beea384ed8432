#pragma once
// The game-over screen: closes the finished game, records its score, plays the game-over sequence
// (lose sound, board greying, panel switch, score count-up) and starts the next game on try-again.
#include <cstdint>

#include "platform/Object.h"
#include "platform/Statics.h"

class Text;
class CanvasGroup;
class Quelm_CupShaker;
class Quelm_ListViewAds;

class Quelm_LostScript : public Component {
public:
    static constexpr const char* SCORE_TOTAL_KEY = "SCORE_TOTAL_KEY";
    static constexpr const char* POST_SCORE_NUMBER_KEY = "POST_SCORE_NUMBER_KEY";

    Text* scoreText = nullptr;     // scene
    Text* bestText = nullptr;      // scene
    CanvasGroup* group = nullptr;  // scene: the panel
    bool isAuto = false;           // auto-play: no Waiting state
    GameObject* noMoreMove = nullptr;  // hidden at preload; nothing shows it
    Quelm_CupShaker* cupShaker = nullptr;  // scene: the trophy
    GameObject* listViewAdsPannel = nullptr;  // scene: the cross-promotion row, shown by a remote switch
    Quelm_ListViewAds* listAds = nullptr;     // scene: the row's icons (may be null)
    GameObject* bestPill = nullptr;  // scene, optional: the best score's pill, hidden after a daily puzzle
    Text* dailyText = nullptr;       // scene, optional: after a daily puzzle, its date, stars and whether it counted
    // scene, optional: "New best!" in the caption's place once the count-up ends, when this game raised
    // a best there was before it (the first game's score is no news)
    Text* newBestText = nullptr;
    GameObject* scoreCaption = nullptr;
    bool newBest() const { return newBest_; }  // this game over celebrates a new best

    void GameOver(bool isGray);
    void TryAgainButton();  // only in GameOver
    void RateClick();
    void MidleTryAgain();
    void Preload();
    void Reset();
    void SetActive(bool active);
    void SetScore(int32_t value);
    void SetBestScore();
    void ShowDailyLine();  // the daily line instead of the best score after a daily puzzle, else the best
    void AnimScore();
    Routine WaitSwitch(bool isGray);
    Routine ScoreUpAnim();
    Routine WaitState();
    Routine NewBestMoment();

    int32_t lastScore() const { return score; }
    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    int32_t score = 0;
    bool newBest_ = false;
    void ShowNewBest(bool show);
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        bool fistGameOver = true;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
    static inline bool& fistGameOver = statics_.fistGameOver;
};
inline Quelm_LostScript::StaticState Quelm_LostScript::statics_;

