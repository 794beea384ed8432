/*
 * Deals by trial: GetNewPattems draws three types, lets the slots turn and lay out the pieces, and
 * tests the result against the board, repeating until a set is acceptable or the attempts run out.
 * The listUnit lists own the cells only during a deal; afterwards the slots do. Later questions
 * (empty, game over, dimming, help) are answered from the slots' state and shape, so the states
 * must be current before they are asked.
 */
#include "core/Quelm_NextViewerControl.h"

#include "core/DailyDeals.h"
#include "core/PlayEvents.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "state/Quelm_MainState.h"

void Quelm_NextViewerControl::Preload() {
    listUnit0.clear();
    listUnit1.clear();
    listUnit2.clear();
}

void Quelm_NextViewerControl::GetNewPattems() {
    const DailyDeals::DealScope dealScope;  // a daily puzzle's deal draws from its own generator
    Quelm_PattemCreater* factory = Quelm_MainObjControl::Instant()->pattemCreater;
    int attempts = 0;
    bool gaveUp = false;
    for (;;) {
        ++attempts;
        int32_t score = PlayEvents::Current().Score();
        // Gives back the cells of the attempt just rejected. On the first pass the lists are
        // empty, as Preload and the end of each deal leave them.
        SetAllBlockFromList(listUnit0);
        SetAllBlockFromList(listUnit1);
        SetAllBlockFromList(listUnit2);
        type0 = pattemTableObj->GetFixedRandomType(score);
        type1 = pattemTableObj->GetFixedRandomType(score);
        type2 = pattemTableObj->GetFixedRandomType(score);
        const Types types[3] = {type0, type1, type2};
        std::vector<Quelm_BrickCubeUnit*>* units[3] = {&listUnit0, &listUnit1, &listUnit2};
        for (int k = 0; k < 3; ++k) {
            Vector3 at = listView[(size_t)k]->transform()->position();
            *units[k] = factory->Create(types[k], at.x, at.y, listView[(size_t)k]->scale);
        }
        for (int k = 0; k < 3; ++k) listView[(size_t)k]->SetPattem(*units[k], types[k], Random::Range(0, 4));
        // The test comes after SetPattem because it depends on the drawn turns: the same types may
        // fit in one attempt and not in another. A set of three O2 is rejected even when it fits.
        bool acceptable = !InvalidAllPattem() && NumberPattemO2(type0, type1, type2) <= 2;
        if (acceptable) break;
        if (attempts >= MaxDealAttempts) {
            // No drawable set fits this board: keep the last one; the game-over test below decides.
            Log::Warn("GetNewPattems: no fitting set after " + std::to_string(attempts) + " attempts");
            gaveUp = true;
            break;
        }
    }
    lastDealAttempts = attempts;
    // The slots hold these cells now. Left in the lists, they would go back to the factory at the
    // next deal as if they were a rejected attempt.
    listUnit0.clear();
    listUnit1.clear();
    listUnit2.clear();
    // CheckImpossible skips slots in state Null, so the states are set before it runs.
    for (Quelm_NextViewer* v : listView) v->state = Quelm_NextViewer::State::Show;
    CheckImpossiblePattem();
    // Only a deal that gave up can hold nothing that fits; without this the game would wait forever.
    if (gaveUp) CheckGameOver();
}

void Quelm_NextViewerControl::UpdatePattems() {
    // IsGameOver is also true for a tray with no pieces, so emptiness has to be tested first or
    // using up the last piece would end the game.
    if (IsEmptyAll())
        GetNewPattems();
    else
        CheckGameOver();
}

void Quelm_NextViewerControl::CheckImpossiblePattem() {
    for (Quelm_NextViewer* v : listView) v->CheckImpossible();
}

bool Quelm_NextViewerControl::IsEmptyAll() const {
    for (const Quelm_NextViewer* v : listView)
        if (v->state != Quelm_NextViewer::State::Null) return false;
    return true;
}

bool Quelm_NextViewerControl::IsGameOver() const {
    const Quelm_Grid* grid = Quelm_MainObjControl::Instant()->grid;
    for (const Quelm_NextViewer* v : listView)
        if (v->state != Quelm_NextViewer::State::Null && !grid->InvalidPlacePattem(v->shape())) return false;
    return true;
}

void Quelm_NextViewerControl::CheckGameOver() {
    if (!IsGameOver()) return;
    PlayEvents::Current().GameOver();
    GreyWhenGameOver();
}

void Quelm_NextViewerControl::GreyWhenGameOver() {
    for (Quelm_NextViewer* v : listView) v->GreyWhenGameOver();
}

// Ignores state, unlike IsGameOver: during a deal the slots can still be Null from the tray that
// was used up, although they already hold the new pieces.
bool Quelm_NextViewerControl::InvalidAllPattem() const {
    const Quelm_Grid* grid = Quelm_MainObjControl::Instant()->grid;
    for (const Quelm_NextViewer* v : listView)
        if (!grid->InvalidPlacePattem(v->shape())) return false;
    return true;
}

int32_t Quelm_NextViewerControl::NumberPattemO2(Types t0, Types t1, Types t2) {
    // Each comparison counts as 0 or 1, so O2, I3, O2 gives 2, which a deal still accepts.
    return (t0 == Types::O2) + (t1 == Types::O2) + (t2 == Types::O2);
}

void Quelm_NextViewerControl::SetAllBlockFromList(const std::vector<Quelm_BrickCubeUnit*>& list) {
    Quelm_PattemCreater* factory = Quelm_MainObjControl::Instant()->pattemCreater;
    for (Quelm_BrickCubeUnit* cell : list) factory->SetCube(cell);
}

void Quelm_NextViewerControl::SetAllBlock() {
    for (Quelm_NextViewer* v : listView) v->SetAllBlock();
    for (Quelm_NextViewer* v : listView) v->state = Quelm_NextViewer::State::Null;
}

void Quelm_NextViewerControl::ReSetNewPattems() {
    // GetNewPattems returns only the cells of its own rejected attempts, so pieces still in the
    // tray must be handed back here first.
    SetAllBlock();
    GetNewPattems();
}

void Quelm_NextViewerControl::CheckUpdateNewPattem() {
    UpdatePattems();
    // With pieces left in the tray, UpdatePattems tests only for game over; dimming or relighting
    // them needs this call.
    CheckImpossiblePattem();
}

// Shows help when the tray is down to one playable piece and that piece has a single place to go:
// slot 0 in Show with one place, slot 1 Null and slot 2 Hide leads to show(0).
void Quelm_NextViewerControl::CheckHelp() {
    // The lesson shows its own glow on each step's target and keeps it until the step is done.
    if (Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial) return;
    auto playable = [&](int k) { return listView[(size_t)k]->state == Quelm_NextViewer::State::Show; };
    // Not more than one place means exactly one only while the state is up to date, since a piece
    // that fits nowhere should already be in Hide.
    auto single = [&](int k) { return playable(k) && !listView[(size_t)k]->ValidMoreThanOne(); };
    Quelm_ShowHelpCtr* help = Quelm_MainObjControl::Instant()->helpCtr;
    auto show = [&](int k) {
        Quelm_NextViewer* v = listView[(size_t)k];
        Vector2 at = v->PosValid();
        help->ShowHelp(v->listBlock, at.x, at.y);
    };
    if (single(0)) {
        if (playable(1) || playable(2)) return;
        show(0);
    } else if (single(1)) {
        if (playable(0) || playable(2)) return;
        show(1);
    } else if (single(2)) {
        if (playable(0) || playable(1)) return;
        show(2);
    } else {
        help->HideAllBlock();
    }
}
