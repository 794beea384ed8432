#pragma once
// The in-game panel: the running score and the best score, counted up in steps when points are added,
// with one new-best celebration per game; it also carries the tutorial's dimming overlay and skip button.
#include <cstdint>

#include "platform/Object.h"

class TextMesh;
class CanvasGroup;

class Quelm_InGameScript : public Component {
public:
    TextMesh* scoreTxt = nullptr;  // scene: world texts, drawn at sorting order -7
    TextMesh* bestTxt = nullptr;
    int32_t scoreInt = 0;          // score of the current game
    int32_t bestInt = 0;           // best score as shown
    int32_t bestAtStart = -1;      // the stored best when this game began (-1: not known, a resumed game that had set it)
    CanvasGroup* group = nullptr;  // scene: the panel
    bool newSession = true;        // the new-best celebration is still to be considered this game
    GameObject* starNewBest = nullptr;
    GameObject* blur = nullptr;    // the tutorial's dimming overlay
    GameObject* skip = nullptr;    // the tutorial's skip button

    void Awake() override;
    void Start() override;

    void UpScoreTxt(int32_t value);
    void SetNewScore(int32_t scoreFillLine, int32_t numberUnit) { UpScoreTxt(scoreFillLine + numberUnit); }
    void SetScoreContinue(int32_t value);
    void Reset();
    void ResetScore();
    void ResetBest();
    void Preload() { SetActive(false); }
    void SetActive(bool active);
    void StartTut();
    void FinishTut();
    void SkipTut();  // skips the tutorial and starts a fresh normal game
    void Pause();    // the panel's pause control
    Routine ScoreUpAnim(int32_t fromScore);

private:
    void ShowScore(int32_t v);
    void ShowBest(int32_t v);
    bool scoreRuning = false;
    RoutineRef scoreUp;
};
