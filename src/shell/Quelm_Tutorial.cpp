/*
 * Runs the lesson as a chain of states: Show resets it to the start, and each call to Next moves
 * it one step on. The first board opens at once, the later ones through routines that wait and
 * then check that the lesson is still on. An opener loads prepared cells if its step needs them,
 * then calls OpenStep, which deals the piece, records the slot and target and starts the hand
 * loop. StopFinger and StartFinger pause and resume the hint from that record. Preload has to run
 * first, in tutorial mode, because it sets the grid the openers use.
 */
#include "shell/Quelm_Tutorial.h"

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Time.h"
#include "presentation/Motion.h"
#include "presentation/Quelm_ColorControl.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_MainState.h"

namespace {
bool InTutorial() { return Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial; }
}  // namespace

void Quelm_Tutorial::Preload() {
    if (!InTutorial()) return;
    grid = Quelm_MainObjControl::Instant()->grid;
    if (finger) finger->SetActive(false);
    normalScale = {0.8f, 0.8f, 1};
    smallScale = {0.66f, 0.66f, 1};
}

void Quelm_Tutorial::Show() {
    state = State::Step0;
    if (finger) finger->SetActive(false);
    Next();
}

// The state moves on as soon as the next board is scheduled, not when it appears, so call this
// once per placement: a second call during the wait would schedule the following step too. The
// enum's numbers do not follow the lesson (StepSQuare is 7 but comes between Step2 and Step3), so
// compare states by name, not by order. In Step6 a call does nothing.
void Quelm_Tutorial::Next() {
    if (!InTutorial()) return;
    switch (state) {
        case State::Step0:
            Quelm_MainCanvasUI::Main()->inGameScript->StartTut();
            OpenMap1();
            state = State::Step1;
            break;
        case State::Step1: StartRoutine(WaitOpenMap2()); state = State::Step2; break;
        case State::Step2: StartRoutine(WaitOpenSquareMap()); state = State::StepSQuare; break;
        case State::StepSQuare: StartRoutine(WaitOpenMap3()); state = State::Step3; break;
        case State::Step3: StartRoutine(WaitOpenMap4()); state = State::Step4; break;
        case State::Step4: StartRoutine(WaitOpenMap5()); state = State::Step5; break;
        case State::Step5: StartRoutine(FinishMap5()); state = State::Step6; break;
        default: break;
    }
}

// The same row and column go into the block's position, the grid's cell and the block's own row
// and col, and the three must agree. n must match the table's length, as nothing in the table
// marks its end.
void Quelm_Tutorial::LoadCells(const Fill* cells, int n) {
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    for (int i = 0; i < n; ++i) {
        const Fill& f = cells[i];
        Vector2 p = grid->PlacePosition(f.r, f.c);
        Quelm_BrickCubeUnit* cell = reg->pattemCreater->CreateABlock(p.x, p.y, 1);
        grid->SetCell(f.r, f.c, cell);
        cell->SetSprite(reg->colorControl->GetSpriteData(f.colour));
        cell->row = f.r;
        cell->col = f.c;
    }
}

void Quelm_Tutorial::LoadMap1() {
    // Column 4 is filled except for row 3, which leaves the gap at (3, 4) that OpenMap1 accepts.
    static const Fill cells[] = {{0, 4, 5}, {1, 4, 5}, {2, 4, 2}, {4, 4, 2}, {5, 4, 5}, {6, 4, 3}, {7, 4, 2}, {8, 4, 5}};
    LoadCells(cells, 8);
}

void Quelm_Tutorial::LoadMap2() {
    // Row 4 is filled except for column 4, so the gap is (4, 4).
    static const Fill cells[] = {{4, 0, 4}, {4, 1, 4}, {4, 2, 4}, {4, 3, 4}, {4, 5, 2}, {4, 6, 2}, {4, 7, 2}, {4, 8, 2}};
    LoadCells(cells, 8);
}

void Quelm_Tutorial::LoadSquareMap() {
    // A ring of eight cells around the empty (4, 4).
    static const Fill cells[] = {{3, 3, 4}, {3, 4, 4}, {3, 5, 5}, {4, 3, 4}, {4, 5, 2}, {5, 3, 4}, {5, 4, 4}, {5, 5, 5}};
    LoadCells(cells, 8);
}

void Quelm_Tutorial::LoadPart3Map() {
    // Rows 0 to 2 and 6 to 8 of column 4. The ring supplies (3, 4) and (5, 4), so with both loaded
    // the column lacks only (4, 4).
    static const Fill cells[] = {{0, 4, 5}, {1, 4, 2}, {2, 4, 2}, {6, 4, 5}, {7, 4, 5}, {8, 4, 5}};
    LoadCells(cells, 6);
}

void Quelm_Tutorial::LoadComboMap() {
    LoadSquareMap();
    LoadPart3Map();
}

void Quelm_Tutorial::OpenStep(Types type, int slotIndex, int32_t rotate, int32_t r, int32_t c, Vector2 handTarget) {
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    Quelm_NextViewer* slot = reg->nextViewerCtr->listView[(size_t)slotIndex];
    Vector3 at = slot->transform()->position();
    auto piece = reg->pattemCreater->CreatePattem(type, at.x, at.y, slot->scale);
    slot->SetPattem(piece, type, rotate);
    slot->state = Quelm_NextViewer::State::Show;
    // Row comes first here, while ShowHelp and the hand's target take the column first, as x.
    reg->planeViewCrt->cellTutAcepted = Vec2(r, c);
    // The record must be complete before ShowStepHelp reads it. SetPattem also has to come
    // earlier, since no glow is shown for a slot whose block list is empty.
    stepSlot_ = slotIndex;
    stepRow_ = r;
    stepCol_ = c;
    ShowStepHelp();
    if (finger) finger->SetActive(true);
    fingerStart_ = at.xy();
    fingerTarget_ = handTarget;
    // Without this stop the previous step's loop would go on moving the same hand.
    StopRoutine(FingerMove);
    FingerMove = StartRoutine(StartMoveFinger(fingerStart_, fingerTarget_));
}

void Quelm_Tutorial::OpenMap1() {
    LoadMap1();
    float lb = grid->lineBorder;
    // The hand's target is column then row, plus one lineBorder for each 3 x 3 border passed.
    // Column 4 and row 3 each lie past one border; column 7 in OpenMap4 lies past two, hence 7 + 2
    // * lb.
    OpenStep(Types::O0, 1, 0, 3, 4, {4 + lb, 3 + lb});
}

void Quelm_Tutorial::OpenMap2() {
    LoadMap2();
    float lb = grid->lineBorder;
    OpenStep(Types::O0, 1, 1, 4, 4, {4 + lb, 4 + lb});
    Quelm_MainObjControl::Instant()->nextViewerCtr->listView[1]->rotateTime = 1;
}

void Quelm_Tutorial::OpenSquareMap() {
    LoadSquareMap();
    float lb = grid->lineBorder;
    OpenStep(Types::O0, 1, 1, 4, 4, {4 + lb, 4 + lb});
    Quelm_MainObjControl::Instant()->nextViewerCtr->listView[1]->rotateTime = 1;
}

void Quelm_Tutorial::OpenMap3() {
    LoadSquareMap();
    LoadPart3Map();
    float lb = grid->lineBorder;
    // The accepted place is column 0 but the hand goes to column 1, one further right; OpenMap4
    // likewise accepts column 6 and points at 7.
    OpenStep(Types::I1, 0, 0, 4, 0, {1, 4 + lb});
}

// Loads no cells: it plays on with the board the previous step left, and so does OpenMap5.
void Quelm_Tutorial::OpenMap4() {
    float lb = grid->lineBorder;
    OpenStep(Types::I1, 2, 0, 4, 6, {7 + 2 * lb, 4 + lb});
}

void Quelm_Tutorial::OpenMap5() {
    float lb = grid->lineBorder;
    // This one cell closes both the ring and column 4 that OpenMap3 laid out.
    OpenStep(Types::O0, 1, 0, 4, 4, {4 + lb, 4 + lb});
}

// The next board opens after a pause, unless the lesson was left meanwhile.
Routine Quelm_Tutorial::OpenAfter(float seconds, void (Quelm_Tutorial::*open)()) {
    co_await WaitSeconds(seconds);
    if (InTutorial()) (this->*open)();
}

// Steps that load a new board wait a full second; steps 4 and 5 continue on the same board and
// wait only a tenth.
Routine Quelm_Tutorial::WaitOpenMap2() { return OpenAfter(1.f, &Quelm_Tutorial::OpenMap2); }
Routine Quelm_Tutorial::WaitOpenSquareMap() { return OpenAfter(1.f, &Quelm_Tutorial::OpenSquareMap); }
Routine Quelm_Tutorial::WaitOpenMap3() { return OpenAfter(1.f, &Quelm_Tutorial::OpenMap3); }
Routine Quelm_Tutorial::WaitOpenMap4() { return OpenAfter(0.1f, &Quelm_Tutorial::OpenMap4); }
Routine Quelm_Tutorial::WaitOpenMap5() { return OpenAfter(0.1f, &Quelm_Tutorial::OpenMap5); }

Routine Quelm_Tutorial::FinishMap5() {
    co_await WaitSeconds(1.f);
    if (!InTutorial()) co_return;
    // From here on InTutorial is false, so a late call to Next returns at once.
    Quelm_MainState::typePlay = Quelm_MainState::TypePlay::Normal;
    Quelm_InGameScript* hud = Quelm_MainCanvasUI::Main()->inGameScript;
    hud->ResetScore();
    hud->ResetBest();
    hud->bestInt = 0;
    Quelm_MainObjControl::Instant()->nextViewerCtr->GetNewPattems();
    hud->FinishTut();
}

// Changing the play type is what cancels a board still waiting to open: OpenAfter and FinishMap5
// test it when their wait ends. Unlike FinishMap5, this deals no new pieces.
void Quelm_Tutorial::SkipTut() {
    Quelm_MainState::typePlay = Quelm_MainState::TypePlay::Normal;
    if (finger) finger->SetActive(false);
    Quelm_InGameScript* hud = Quelm_MainCanvasUI::Main()->inGameScript;
    hud->ResetScore();
    hud->ResetBest();
    hud->bestInt = 0;
}

void Quelm_Tutorial::StopFinger() {
    if (!FingerMove) return;
    // Stop through a copy: FingerMove keeps naming the step's animation, so StartFinger can run it again
    // after a rejected drop.
    RoutineRef running = FingerMove;
    StopRoutine(running);
    if (finger) finger->SetActive(false);
}

void Quelm_Tutorial::ShowStepHelp() {
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    if (stepSlot_ < 0) return;
    Quelm_NextViewer* slot = reg->nextViewerCtr->listView[(size_t)stepSlot_];
    if (slot->listBlock.empty()) return;
    reg->helpCtr->HideAllBlock();
    reg->helpCtr->ShowHelp(slot->listBlock, (float)stepCol_, (float)stepRow_);
}

// Returns early only before the first step, because StopFinger leaves FingerMove set. The loop is
// restarted from the beginning, not from where it stopped.
void Quelm_Tutorial::StartFinger() {
    if (!FingerMove) return;
    // The piece came back: the text still says "put the piece on the glow", so the glow comes back with the hand.
    ShowStepHelp();
    if (finger) finger->SetActive(true);
    StopRoutine(FingerMove);
    FingerMove = StartRoutine(StartMoveFinger(fingerStart_, fingerTarget_));
}

Routine Quelm_Tutorial::StartMoveFinger(Vector2 startPos, Vector2 targetPos) {
    Vector2 preStart = startPos + Vector2{0.5f, -0.5f};
    Transform* hand = &finger->transform;
    Quelm_NextViewer* slot =
        stepSlot_ >= 0 ? Quelm_MainObjControl::Instant()->nextViewerCtr->listView[(size_t)stepSlot_] : nullptr;
    // Reduced motion: the hand shows each step's end (at the piece, pressed, at the glow) for the
    // step's time, without gliding there.
    auto step = [](float t, float d) { return Motion::Reduced() ? 1.f : t / d; };
    auto scale2 = [&](Vector3 a, Vector3 b, float f) {
        Vector2 s = Mathf::Lerp(Vector2{a.x, a.y}, Vector2{b.x, b.y}, f);
        hand->localScale = {s.x, s.y, 0};  // written as a 2-D value
    };
    // The loop has no exit of its own and runs until StopRoutine. With the default durations one
    // round takes about 2.35 seconds, pauses included.
    for (;;) {
        // The window may have changed shape and the tray moved: each round starts at the piece.
        if (slot && slot->normalPos != startPos) {
            // fingerStart_ is updated as well, so a later StartFinger begins at the slot's new
            // place.
            startPos = fingerStart_ = slot->normalPos;
            preStart = startPos + Vector2{0.5f, -0.5f};
        }
        float t = 0;
        while (t < durationMoveShort) {
            t += Time::deltaTime();
            hand->SetPosition(Mathf::Lerp(preStart, startPos, step(t, durationMoveShort)));
            co_await NextFrame();
        }
        // The last frame can pass the end: with 0.1 s frames and a duration of 0.25, t reaches 0.3
        // and the step 1.2. Setting the point itself makes the glide end exactly on the piece.
        hand->SetPosition(startPos);
        co_await WaitSeconds(0.1f);
        for (t = 0; t < durationScale;) {
            t += Time::deltaTime();
            scale2(normalScale, smallScale, step(t, durationScale));
            co_await NextFrame();
        }
        scale2(smallScale, smallScale, 1);
        co_await WaitSeconds(0.1f);
        for (t = 0; t < durationMoveUp;) {
            t += Time::deltaTime();
            hand->SetPosition(Mathf::Lerp(startPos, targetPos, step(t, durationMoveUp)));
            co_await NextFrame();
        }
        hand->SetPosition(targetPos);
        for (t = 0; t < durationScale;) {
            t += Time::deltaTime();
            scale2(smallScale, normalScale, step(t, durationScale));
            co_await NextFrame();
        }
        co_await WaitSeconds(0.1f);
        for (t = 0; t < durationMoveDown;) {
            t += Time::deltaTime();
            hand->SetPosition(Mathf::Lerp(targetPos, preStart, step(t, durationMoveDown)));
            co_await NextFrame();
        }
        hand->SetPosition(preStart);
        co_await WaitSeconds(0.3f);
    }
}
