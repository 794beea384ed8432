/*
 * Runs one endless coroutine that plays through the objects a finger would use: it picks a tray
 * piece, hands it to the plane view, moves faceMousePos to the target and calls PlacePattemGround.
 * OnEnable takes the grid, tray and plane view from the registry and marks the plane view and the
 * lost screen as automatic before the coroutine starts, so these must exist by then. Score and
 * moves of a game go to finished at its game over, while Running reads the game in progress.
 */
#include "shell/AutoPlay.h"

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_Tutorial.h"
#include "state/Quelm_MainState.h"

void AutoPlay::OnEnable() {
    // A second enable would start a second StartAuto loop, and both would steer the same pointer.
    if (enabledOnce) return;
    enabledOnce = true;
    Time::timeScale = (float)timeScale;
    auto* reg = Quelm_MainObjControl::Instant();
    grid = reg->grid;
    nextViewerCtr = reg->nextViewerCtr;
    planeView = reg->planeViewCrt;
    planeView->isAuto = true;
    Quelm_MainCanvasUI::Main()->lostScript->isAuto = true;
    StartRoutine(StartAuto());
}

AutoPlay::Finished AutoPlay::Running() const {
    Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main();
    return {ui && ui->inGameScript ? ui->inGameScript->scoreInt : 0, moves};
}

Routine AutoPlay::StartAuto() {
    using Slot = Quelm_NextViewer;
    using S = Quelm_MainState;
    std::vector<Vector2> offsets;
    Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main();
    while (true) {
        co_await WaitSeconds(1);
        auto& view = nextViewerCtr->listView;
        auto fits = [this](Slot* s) { return s->state == Slot::State::Show && !grid->InvalidPlacePattem(s->shape()); };
        // Slots 0 and 1 are taken only if their piece fits; slot 2 is the fallback and is not
        // tested here.
        Slot* slot = fits(view[0]) ? view[0] : (fits(view[1]) ? view[1] : view[2]);
        // An empty slot 2 has no piece to hand over (its cell 0 would not exist); look again next round.
        if (slot->state == Slot::State::Null) continue;

        Vector2 slotPos = slot->transform()->position().xy();
        planeView->faceMousePos = slotPos + Vector2{0, planeView->distanceTouch};
        planeView->selected = slot->index;
        planeView->SetPattem(slot->listBlock, slotPos.x, slotPos.y, slot->listBlock[0]->myData, slot->index, slot->scale);
        offsets.clear();
        // Dividing by the tray scale turns distances in the small tray piece into board units: at
        // scale 0.5, a cell 0.5 to the right of the slot gets the offset 1.
        for (auto* cell : slot->listBlock) offsets.push_back((cell->transform()->position().xy() - slotPos) / slot->scale);
        slot->HideAllBlock();
        // As a touch does: the lesson's pointing hand goes away while a piece is held.
        if (S::typePlay == S::TypePlay::Tutorial) Quelm_MainCanvasUI::Main()->tutorial->StopFinger();
        planeView->faceMousePos = slotPos + Vector2{0, planeView->distanceTouch};

        // In the tutorial only its one target place is accepted, so that is where the piece goes.
        Vec2 place = S::typePlay == S::TypePlay::Tutorial ? planeView->cellTutAcepted : grid->GetPlacePattem(slot->shape());
        co_await WaitSeconds(0.4f);

        Vector2 from = planeView->faceMousePos;
        // The place found is that of cell 0, so its offset is taken away to get the point to steer
        // to: column 4, row 2 with offset (-1, 0.5) gives (5, 1.5).
        Vector2 to{(float)place.C - offsets[0].x, (float)place.R - offsets[0].y};
        float t = 0;
        while (t < 0.7f) {
            t += Time::deltaTime();
            planeView->faceMousePos = Mathf::Lerp(from, to, t / 0.7f);
            co_await NextFrame();
        }
        // The last step can run past 0.7 (0.69 + 0.02 gives 0.71), so the end point is set exactly
        // before the drop.
        planeView->faceMousePos = to;
        // Every placement scores at least its cells at once, a rejected drop nothing.
        int32_t before = ui->inGameScript->scoreInt;
        planeView->PlacePattemGround();
        if (ui->inGameScript->scoreInt > before) ++moves;

        co_await WaitSeconds(2.2f);
        if (S::state == S::State::GameOver) {
            Log::Info("Wait game over");
            finished.push_back({ui->inGameScript->scoreInt, moves});
            moves = 0;
            co_await WaitSeconds(8.5f);
            ui->lostScript->TryAgainButton();
            co_await WaitSeconds(2);
        }
        offsets.clear();
    }
}
