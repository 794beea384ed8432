#pragma once
// The scripted first game: six placements on prepared boards, each with one piece, a hint of where it
// goes and a looping hand; drops are accepted only on the target place.
#include <cstdint>

#include "core/Quelm_PattemTableObj.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Quelm_Grid;

class Quelm_Tutorial : public Component {
public:
    enum class State : int32_t { Step0 = 0, Step1, Step2, Step3, Step4, Step5, Step6, StepSQuare, StepCombo };

    GameObject* finger = nullptr;  // scene: the hand
    GameObject* circle = nullptr;  // not used
    float durationMoveUp = 0.7f, durationMoveDown = 0.5f, durationScale = 0.15f, durationMoveShort = 0.25f;
    State state = State::Step0;

    void Preload();
    void Show();
    void Next();
    void StopFinger();
    void StartFinger();
    void SkipTut();

    void LoadMap1();
    void LoadMap2();
    void LoadSquareMap();
    void LoadPart3Map();
    void LoadComboMap();
    void OpenMap1();
    void OpenMap2();
    void OpenSquareMap();
    void OpenMap3();
    void OpenMap4();
    void OpenMap5();
    Routine WaitOpenMap2();
    Routine WaitOpenSquareMap();
    Routine WaitOpenMap3();
    Routine WaitOpenMap4();
    Routine WaitOpenMap5();
    Routine FinishMap5();
    Routine StartMoveFinger(Vector2 startPos, Vector2 targetPos);

private:
    struct Fill { int32_t r, c, colour; };
    void LoadCells(const Fill* cells, int n);
    // Deals `type` to slot `slot` and points at the target place (r, c) with the hand going to handTarget.
    void OpenStep(Types type, int slot, int32_t rotate, int32_t r, int32_t c, Vector2 handTarget);
    Routine OpenAfter(float seconds, void (Quelm_Tutorial::*open)());  // the Wait* routines
    Quelm_Grid* grid = nullptr;
    RoutineRef FingerMove;
    Vector2 fingerStart_, fingerTarget_;
    void ShowStepHelp();  // the glow on the current step's target
    int stepSlot_ = -1;   // the current step's slot and target place; -1 before the first step
    int32_t stepRow_ = 0, stepCol_ = 0;
    Vector3 normalScale{0.8f, 0.8f, 1};
    Vector3 smallScale{0.66f, 0.66f, 1};
};
