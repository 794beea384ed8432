/*
 * Carries a picked-up tray piece until it is placed or returned. SetPattem copies the tray cells
 * into listBlock, and Update then moves the copies, through TapUpdate for a tapped piece and
 * through Drag otherwise. AcceptableAt stores the anchor place, ShowGround turns its answer into
 * groundAcepted, shadow and line preview, and PlacePattemGround acts on what they left, so the
 * check has to run before the placement. The first cell of listBlock is the anchor from which the
 * places of the others are counted. While isScaling is set, Drag does nothing and the running
 * routine moves the cells.
 */
#include "core/Quelm_PlaneView.h"

#include <algorithm>
#include <cmath>

#include "core/PlayEvents.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_GameConst.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_GroundView.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "presentation/GameSounds.h"
#include "presentation/Motion.h"
#include "state/Quelm_MainState.h"

namespace {
bool InTutorial() { return Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial; }
}  // namespace

void Quelm_PlaneView::Start() {
    listBlock.clear();
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    groundView = reg->groundView;
    grid = reg->grid;
    nextViewerCtr = reg->nextViewerCtr;
    pattemCreater = reg->pattemCreater;
}

void Quelm_PlaneView::Update() {
    if (shakeLeft_ > 0) shakeLeft_ = std::max(0.f, shakeLeft_ - Time::deltaTime());
    // A piece held without a drag goes back when play stops (a panel, game over).
    if (hold_ != Hold::Pointer && HoldsPiece() && Quelm_MainState::state != Quelm_MainState::State::Ingame) PutBack();
    // The release frame is measured too, and before CheckPlace reads pressMoved_, so a quick flick
    // that travels and ends in one frame still counts as a drag.
    if (!isAuto && state == State::Drag && hold_ == Hold::Pointer && (Input::GetMouseButton() || Input::GetMouseButtonUp()))
        if (Vector2::Distance(PointerWorld(), pressWorld_) > tapSlop) pressMoved_ = true;
    // TapUpdate handles the button release itself, and Drag would spread the lifted piece to full
    // spacing over the tray.
    if (hold_ == Hold::Tap) {
        TapUpdate();
        return;
    }
    Drag();
    if (!isAuto) CheckPlace();
}

Vector2 Quelm_PlaneView::PointerWorld() const { return camera->ScreenToWorldPoint(Input::mousePosition()).xy(); }

// On return the shadow is hidden. A piece still being dragged gets it back from the next Drag,
// since ShowGround sets the shadow each time the place is acceptable.
void Quelm_PlaneView::OnApplicationPause(bool paused) {
    if (!paused && groundView) groundView->HideAllBlock();
}

void Quelm_PlaneView::SetPattem(const std::vector<Quelm_BrickCubeUnit*>& piece, float x, float y,
                                const Quelm_ColorData& colour, int32_t select, float viewScale) {
    // Another piece held by a tap or the keys goes back to its own slot.
    if (hold_ != Hold::Pointer && HoldsPiece()) PutBack();
    // PutBack needs the former values of hold_ and selected, so they are overwritten only after
    // it.
    hold_ = Hold::Pointer;
    regrab_ = false;
    pressMoved_ = false;
    pendingPlace_.reset();
    shakeLeft_ = 0;
    liftPoint_ = Vector2{x, y} + Vector2{0, liftHeight};
    selected = select;
    state = State::Drag;
    thisData = colour;
    groundAcepted = false;
    // Copies of an earlier piece may still be shrinking towards their slot; they return to the
    // pool before the list is filled again.
    SetAllBlock();
    // Delayed calls of an earlier drag compare their saved id with this one and then do nothing.
    // Without the step they would hand the new cells to the pool while these are being dragged.
    ++dragId_;
    listBlockLocalPos.assign(piece.size(), {});
    for (size_t i = 0; i < piece.size(); ++i) {
        Vector2 p = piece[i]->transform()->position().xy();
        Quelm_BrickCubeUnit* cell = pattemCreater->CreateABlock(p.x, p.y, scale);
        listBlock.push_back(cell);
        cell->indexRow = piece[i]->indexRow;
        cell->indexCol = piece[i]->indexCol;
        cell->SetSprite(thisData);
        cell->SetLayer(Quelm_GameConst::selectingLayer);
        // Dividing by the tray's cell size gives full-size offsets: at viewScale 0.5, a cell 0.5
        // to the right of the centre is stored as 1.
        listBlockLocalPos[i] = (p - Vector2{x, y}) / viewScale;
        cell->SetShadowDropBlock(true);
    }
    // Auto-play skips ComputeGrab, so these defaults must not be left over from an earlier press.
    grabCell_ = 0;
    mouseGrab_ = false;
    if (!isAuto) {
        pressWorld_ = PointerWorld();
        ComputeGrab({x, y}, viewScale);
    }
    // A grow or shrink still running would move the new cells as well, because the routines work
    // on whatever listBlock holds.
    if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
    ScaleUpAnim = StartRoutine(ScaleUpBlock());
    Quelm_MainObjControl::Instant()->helpCtr->HideAllBlock();
}

void Quelm_PlaneView::ComputeGrab(Vector2 centre, float cellScale) {
    // The piece is shown at cellScale: a point g from its centre is g / cellScale at full size. A press
    // beside the piece holds it by its nearest edge.
    Vector2 g = (PointerWorld() - centre) / cellScale;
    Vector2 lo = listBlockLocalPos.empty() ? Vector2{} : listBlockLocalPos[0], hi = lo;
    for (const Vector2& q : listBlockLocalPos) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Offsets are cell centres, so half a cell is added on each side. For two cells at x = -0.5
    // and 0.5 the range is -1 to 1, and a press at 1.4 holds the piece at 1.
    grabOffset_ = {std::clamp(g.x, lo.x - 0.5f, hi.x + 0.5f), std::clamp(g.y, lo.y - 0.5f, hi.y + 0.5f)};
    float best = 1e9f;
    for (size_t i = 0; i < listBlockLocalPos.size(); ++i) {
        float d = Vector2::Distance(listBlockLocalPos[i], grabOffset_);
        if (d < best) best = d, grabCell_ = i;
    }
    mouseGrab_ = Input::pointerIsMouse();
}

// Counted in places from the anchor cell. The index check also covers an empty list, where there
// is no anchor to count from.
Vec2 Quelm_PlaneView::GrabOffset() const {
    if (grabCell_ >= listBlock.size()) return {0, 0};
    return {listBlock[grabCell_]->indexRow - listBlock[0]->indexRow, listBlock[grabCell_]->indexCol - listBlock[0]->indexCol};
}

Vector2 Quelm_PlaneView::ShakeOffset() const {
    if (shakeLeft_ <= 0 || Motion::Reduced()) return {};
    // A few quick swings that die away; small enough never to change the place under the anchor.
    float t = kShakeTime - shakeLeft_;
    // Over 0.3 s the angle runs to 15 radians, a little under two and a half swings, while the
    // factor in front falls from 0.15 to 0.
    return {0.15f * (shakeLeft_ / kShakeTime) * std::sin(t * 50.f), 0};
}

// Gives the drag point to which listBlockLocalPos is added, not the position of a cell. The order
// of the tests matters: auto-play wins over every kind of hold, and the pointer is read only when
// neither keys nor a tap hold the piece.
Vector2 Quelm_PlaneView::GetFixedMousePos() const {
    if (isAuto) return faceMousePos;
    // The first cell's offset is taken off so that this cell, and not the drag point, comes to lie
    // on the key place.
    if (hold_ == Hold::Keys && !listBlockLocalPos.empty())
        return grid->PlacePosition(keyAnchor_.R, keyAnchor_.C) - listBlockLocalPos[0] + ShakeOffset();
    if (hold_ == Hold::Tap) return liftPoint_ + ShakeOffset();
    Vector2 p = camera->ScreenToWorldPoint(Input::mousePosition()).xy();
    if (mouseGrab_) return p - grabOffset_;
    return p + Vector2{0, distanceTouch};
}

void Quelm_PlaneView::SetBlockPos(float x, float y, float z, float newScale) {
    // Spacing shrinks with the cells: with scale 1, a newScale of 0.6 puts neighbours 0.6 apart.
    // The min keeps the spacing from growing past full size.
    float k = std::min(newScale, scale) / scale;
    for (size_t i = 0; i < listBlock.size() && i < listBlockLocalPos.size(); ++i)
        listBlock[i]->transform()->SetPosition(Vector2{x, y} + listBlockLocalPos[i] * k);
}

void Quelm_PlaneView::ScaleBlock(float newScale) {
    for (Quelm_BrickCubeUnit* cell : listBlock) cell->transform()->localScale = {newScale, newScale, newScale};
}

Routine Quelm_PlaneView::ScaleUpBlock() {
    // While this is set no place is checked, so groundAcepted keeps the false it was given at the
    // pick, and a release during the grow sends the piece back.
    isScaling = true;
    float t = 0;
    const Vector2 from = nextViewerCtr->listView[(size_t)selected]->transform()->position().xy();
    // Reduced motion: the piece is at once full size under the finger; the grow's time is kept.
    const bool still = Motion::Reduced();
    // Ends early when the cells have been handed back. The target is read anew in each pass, so
    // the piece closes in on a pointer that is still moving.
    while (t < duration && !listBlock.empty()) {
        t += Time::deltaTime();
        const float f = still ? 1.f : t / duration;
        float s = Mathf::Lerp(scaleSmall, scale, f);
        ScaleBlock(s);
        Vector2 p = Mathf::Lerp(from, GetFixedMousePos(), f);
        SetBlockPos(p.x, p.y, 0, s);
        co_await NextFrame();
    }
    Vector2 p = GetFixedMousePos();
    SetBlockPos(p.x, p.y, 0, scale);
    isScaling = false;
}

Routine Quelm_PlaneView::ScaleDownBlock() {
    isScaling = true;
    float t = 0;
    const Vector2 to = nextViewerCtr->listView[(size_t)selected]->transform()->position().xy();
    // The same time CheckSelectedBlock gives its delayed calls, so the tray cells reappear and the
    // copies leave as the shrink ends.
    const float T = duration * 0.5f;
    const bool still = Motion::Reduced();  // back in its slot at once
    while (t < T && !listBlock.empty()) {
        t += Time::deltaTime();
        const float f = still ? 1.f : t / T;
        float s = Mathf::Lerp(scale, scaleSmall, f);
        ScaleBlock(s);
        Vector2 p = Mathf::Lerp(GetFixedMousePos(), to, f);
        SetBlockPos(p.x, p.y, 0, s);
        co_await NextFrame();
    }
    SetBlockPos(to.x, to.y, 0, scaleSmall);
    isScaling = false;
}

void Quelm_PlaneView::ShowShake() {
    // Without motion the refusal is told by the piece fading for the shake's length.
    const bool dim = shakeLeft_ > 0 && Motion::Reduced();
    // Called each frame while the piece is held, but the cells are touched only when the fade
    // begins or ends.
    if (dim == shakeDimmed_) return;
    shakeDimmed_ = dim;
    for (Quelm_BrickCubeUnit* cell : listBlock) cell->SetAlpha(dim ? 0.45f : 1.f);
}

void Quelm_PlaneView::Drag() {
    if (state != State::Drag || listBlock.empty() || isScaling) return;
    Vector2 p = GetFixedMousePos();
    // The cells have to be moved before CheckGround, which reads the place from the first cell's
    // position.
    SetBlockPos(p.x, p.y, 0, scale);
    ShowShake();
    CheckGround();
}

void Quelm_PlaneView::CheckPlace() {
    if (!Input::GetMouseButtonUp() || listBlock.empty()) return;
    // A tap must not reach the placement branch, and a release while the keys hold the piece
    // changes nothing here; it is only reported below.
    if (hold_ == Hold::Pointer && state == State::Drag && !pressMoved_) {
        // A tap, not a drag: a tap on a piece lifts it, a second tap on the lifted piece puts it back.
        if (regrab_) PutBack();
        else LiftForTap();
    } else if (hold_ == Hold::Pointer) {
        PlacePattemGround();
    }
    PlayEvents::Current().PieceReleased();
}

bool Quelm_PlaneView::IsInvalidGrid() {
    Vector3 p = listBlock[0]->transform()->position();
    // One place is one world unit, with y giving the row and x the column: a first cell at (3.4,
    // 5.6) asks for row 6, column 3. The list must not be empty, which Drag has checked.
    return AcceptableAt(Vec2(Mathf::RoundToInt(p.y), Mathf::RoundToInt(p.x)));
}

bool Quelm_PlaneView::AcceptableAt(Vec2 anchor) {
    // Stored even when the place is refused, so a later placement uses the place asked about last.
    // In the tutorial the grid is not consulted; only the one given place counts.
    cellAcepted = anchor;
    if (InTutorial()) return cellAcepted.C == cellTutAcepted.C && cellAcepted.R == cellTutAcepted.R;
    return !grid->InvalidPoint(listBlock, cellAcepted.R, cellAcepted.C);
}

void Quelm_PlaneView::CheckGround() { ShowGround(IsInvalidGrid()); }

void Quelm_PlaneView::ShowGroundAt(std::optional<Vec2> anchor) {
    if (anchor) {
        ShowGround(AcceptableAt(*anchor));
        return;
    }
    groundAcepted = false;
    grid->TurnOffAllFillLine();
    groundView->HideAllBlock();
    // Forgetting the place makes ShowGround build the preview again if the piece comes back to it.
    lastResetFillCel.reset();
}

void Quelm_PlaneView::ShowGround(bool acceptable) {
    if (acceptable) {
        groundAcepted = true;
        groundView->SetPattem(listBlock, cellAcepted.R, cellAcepted.C, listBlock[0]->myData);
        // The line preview is rebuilt only when the anchor has changed; the old one is turned off
        // first so that lines of the former place do not stay lit.
        if (lastResetFillCel && *lastResetFillCel == cellAcepted) return;
        grid->TurnOffAllFillLine();
        grid->CheckGridFillTest(listBlock, cellAcepted.R, cellAcepted.C, listBlock[0]->myData);
        lastResetFillCel = Vec2(cellAcepted.R, cellAcepted.C);
    } else {
        groundAcepted = false;
        grid->TurnOffAllFillLine();
        groundView->HideAllBlock();
        lastResetFillCel.reset();
    }
}

void Quelm_PlaneView::PlacePattemGround() {
    // Has to come first: it sets timeDelaySetAllBlock for the call below and still needs the
    // dragged cells. The delay is 0 after a placement and half of duration for a piece that
    // shrinks back.
    CheckSelectedBlock();
    const uint64_t id = dragId_;
    Tween::DelayedCall(timeDelaySetAllBlock, [this, id] {
        if (id == dragId_) SetAllBlock();
    });
    groundView->HideAllBlock();
    nextViewerCtr->CheckHelp();
    state = State::Free;
}

void Quelm_PlaneView::CheckSelectedBlock() {
    Quelm_NextViewer* source = nextViewerCtr->listView[(size_t)selected];
    // A release during the grow is refused as well, since the cells are not yet at the place they
    // would be checked for.
    if (!groundAcepted || isScaling) {
        timeDelaySetAllBlock = duration * 0.5f;
        if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
        ScaleUpAnim = StartRoutine(ScaleDownBlock());
        const uint64_t id = dragId_;
        Tween::DelayedCall(timeDelaySetAllBlock, [this, source, id] {
            if (id == dragId_) source->ShowAllBlock();
        });
        if (InTutorial()) {
            PlayEvents::Current().TutorialPieceBack();
            grid->TurnOffAllFillLine();
        }
        return;
    }

    timeDelaySetAllBlock = 0;
    const Vector2 anchor = listBlock[0]->transform()->position().xy();
    // The anchor's distance sets one fall time for all cells, so the piece lands as a whole. At
    // speed 30, a distance of 0.6 takes 0.02 s.
    const float d = Vector2::Distance(anchor, Vector2{(float)cellAcepted.C, (float)cellAcepted.R});
    const int32_t r0 = listBlock[0]->indexRow, c0 = listBlock[0]->indexCol;
    std::vector<Quelm_BrickCubeUnit*> placed;
    placed.reserve(listBlock.size());
    for (Quelm_BrickCubeUnit* dragged : listBlock) {
        // With the accepted row 2 and an anchor of indexRow 1, a cell of indexRow 2 goes to row 3.
        int32_t r = cellAcepted.R + dragged->indexRow - r0;
        int32_t c = cellAcepted.C + dragged->indexCol - c0;
        Vector2 target = grid->PlacePosition(r, c);
        Vector2 p = dragged->transform()->position().xy();
        // The board gets its own cells from the pool; the dragged ones stay in listBlock until
        // SetAllBlock returns them.
        Quelm_BrickCubeUnit* cell = pattemCreater->CreateABlock(p.x, p.y, scale);
        grid->SetCell(r, c, cell);
        cell->row = r;
        cell->col = c;
        cell->SetSprite(thisData);
        placed.push_back(cell);
        cell->DropDown(p.x, p.y, target.x, target.y, d / speedMoveDrop);
        cell->SetShadowDropBlock(false);
    }
    bool isCollect = false;
    // Runs once, after the whole piece is in the grid, so a line filled by several of its cells is
    // complete when checked.
    grid->CheckGrid(placed, isCollect);
    // The slot gives up its cells and is marked Null before the tray is updated. The tutorial only
    // reports the placement and leaves the tray as it is.
    source->SetAllBlock();
    source->state = Quelm_NextViewer::State::Null;
    if (InTutorial()) {
        PlayEvents::Current().TutorialPiecePlaced();
    } else {
        nextViewerCtr->UpdatePattems();
        nextViewerCtr->CheckImpossiblePattem();
    }
    GameSounds::Play(isCollect ? GameSounds::TypeAudio::SoundCollect : GameSounds::TypeAudio::SoundStop);
}

void Quelm_PlaneView::SetAllBlock() {
    shakeLeft_ = 0;
    ShowShake();  // no cell goes back to the pool faded
    for (Quelm_BrickCubeUnit* cell : listBlock) {
        // GetCube does not set the layer, so a cell returned without this would keep the dragging
        // layer in its next use.
        cell->SetLayer(Quelm_GameConst::freeLayer);
        pattemCreater->SetCube(cell);
    }
    // Clearing keeps a second call from putting the same cells into the pool twice.
    listBlock.clear();
}

// ---- Steering without a drag

void Quelm_PlaneView::PutBack() {
    // Unlike a refused release there is no shrink: everything is finished within this call, so
    // SetPattem can take the next piece straight afterwards.
    if (state != State::Drag) return;
    if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
    isScaling = false;
    ++dragId_;  // a delayed hand-back of this pick must not run later
    ShowGroundAt(std::nullopt);
    SetAllBlock();
    nextViewerCtr->listView[(size_t)selected]->ShowAllBlock();
    state = State::Free;
    hold_ = Hold::Pointer;
    pendingPlace_.reset();
    shakeLeft_ = 0;
    nextViewerCtr->CheckHelp();
    if (InTutorial()) PlayEvents::Current().TutorialPieceBack();
}

// The state stays Drag, so the piece still counts as held. The tap may end in the middle of the
// grow, which is why the routine is stopped and size and position are set outright.
void Quelm_PlaneView::LiftForTap() {
    if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
    isScaling = false;
    hold_ = Hold::Tap;
    pendingPlace_.reset();
    ShowGroundAt(std::nullopt);
    ScaleBlock(liftScale);
    SetBlockPos(liftPoint_.x, liftPoint_.y, 0, liftScale);
}

void Quelm_PlaneView::Regrab() {
    if (!HoldsPiece()) return;
    // As a fresh pick: the piece grows from its slot towards the finger, and a drag may follow.
    hold_ = Hold::Pointer;
    regrab_ = true;
    pressMoved_ = false;
    pendingPlace_.reset();
    shakeLeft_ = 0;
    pressWorld_ = PointerWorld();
    ShowGroundAt(std::nullopt);
    // Measured against the piece as it waits above its slot: a press 0.3 to the right of
    // liftPoint_ at liftScale 0.6 is 0.5 in full-size units.
    ComputeGrab(liftPoint_, liftScale);
    if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
    ScaleUpAnim = StartRoutine(ScaleUpBlock());
}

std::optional<Vec2> Quelm_PlaneView::BoardPlaceUnderPointer() const {
    // The place whose centre is nearest along each axis; the square gaps count as part of the board.
    const Vector2 p = PointerWorld();
    auto nearest = [&](float v, int32_t n, bool rows) -> std::optional<int32_t> {
        int32_t best = -1;
        float bestD = 1e9f;
        for (int32_t i = 0; i < n; ++i) {
            Vector2 c = rows ? grid->PlacePosition(i, 0) : grid->PlacePosition(0, i);
            float d = Mathf::Abs((rows ? c.y : c.x) - v);
            if (d < bestD) bestD = d, best = i;
        }
        // Half a cell plus the gap is the furthest a point may lie from a centre; beyond that it
        // is off the board. An axis without places leaves best at -1 and gives no result either.
        if (best < 0 || bestD > 0.5f + grid->lineBorder) return std::nullopt;
        return best;
    };
    auto r = nearest(p.y, grid->numberRow, true);
    auto c = nearest(p.x, grid->numberCol, false);
    if (!r || !c) return std::nullopt;
    return Vec2(*r, *c);
}

void Quelm_PlaneView::TapUpdate() {
    if (listBlock.empty()) {
        hold_ = Hold::Pointer;
        state = State::Free;
        return;
    }
    Vector2 at = GetFixedMousePos();
    SetBlockPos(at.x, at.y, 0, liftScale);
    ShowShake();
    // A press on a control takes the piece back; a press on the tray was taken by its slot already.
    if (Input::GetMouseButtonDown() && gameObject->scene->events().IsPointerOverGameObject()) {
        PutBack();
        return;
    }
    const Vec2 grab = GrabOffset();
    auto anchorUnderPointer = [&]() -> std::optional<Vec2> {
        auto place = BoardPlaceUnderPointer();
        if (!place) return std::nullopt;
        // If the grabbed cell lies 1 row and 2 columns from the anchor, a tap on place (5, 6)
        // gives the anchor (4, 4).
        return Vec2(place->R - grab.R, place->C - grab.C);
    };
    const bool mouse = Input::pointerIsMouse();
    if (Input::GetMouseButtonUp()) {
        std::optional<Vec2> anchor = anchorUnderPointer();
        if (!anchor) {
            PutBack();  // a tap on the tray or beside the board
            return;
        }
        // A refused place does not end the hold: the piece shakes and stays lifted for another
        // try, and a place shown earlier is dropped.
        if (!AcceptableAt(*anchor)) {
            pendingPlace_.reset();
            ShowGroundAt(std::nullopt);
            Shake();
            return;
        }
        // A finger has no hover: its first tap on a place shows the shadow, a second tap there places.
        if (!mouse && pendingPlace_ != anchor) {
            pendingPlace_ = anchor;
            ShowGroundAt(anchor);
            return;
        }
        // Sets groundAcepted, without which CheckSelectedBlock would send the piece back to the
        // tray.
        ShowGroundAt(anchor);
        SetBlockPos(liftPoint_.x, liftPoint_.y, 0, scale);  // the cells drop from the tray at full spacing
        hold_ = Hold::Pointer;
        PlacePattemGround();
        return;
    }
    // A mouse previews wherever it hovers, a finger only while it is down. After that the place of
    // the first tap stays shown until the second.
    if (mouse || Input::GetMouseButton()) ShowGroundAt(anchorUnderPointer());
    else ShowGroundAt(pendingPlace_);
}

// May be called during the grow: the routine asks GetFixedMousePos in each pass and so turns
// towards the key place by itself.
void Quelm_PlaneView::SteerByKeys() {
    if (!HoldsPiece()) return;
    if (hold_ == Hold::Tap) {
        ScaleBlock(scale);  // off the tray onto the board, at full size
        ShowGroundAt(std::nullopt);
    }
    hold_ = Hold::Keys;
    pendingPlace_.reset();
    // The key place is kept from one piece to the next, so it may not suit the shape now held.
    ClampKeyAnchor();
}

void Quelm_PlaneView::ClampKeyAnchor() {
    // Every cell stays on the board, so the piece is always seen over it.
    int32_t rLo = 0, rHi = 0, cLo = 0, cHi = 0;
    const int32_t r0 = listBlock[0]->indexRow, c0 = listBlock[0]->indexCol;
    for (const Quelm_BrickCubeUnit* cell : listBlock) {
        rLo = std::min(rLo, cell->indexRow - r0), rHi = std::max(rHi, cell->indexRow - r0);
        cLo = std::min(cLo, cell->indexCol - c0), cHi = std::max(cHi, cell->indexCol - c0);
    }
    // With 8 columns and cells reaching 2 to the right of the anchor, C stays within 0 to 5. The
    // inner max covers a piece larger than the board, as std::clamp needs a lower bound that is
    // not above the upper one.
    keyAnchor_.R = std::clamp(keyAnchor_.R, -rLo, std::max(-rLo, grid->numberRow - 1 - rHi));
    keyAnchor_.C = std::clamp(keyAnchor_.C, -cLo, std::max(-cLo, grid->numberCol - 1 - cHi));
}

// Changes only the target; the cells follow at the next Drag. A step over the edge is undone by
// the clamp.
void Quelm_PlaneView::MoveByKeys(int32_t dRow, int32_t dCol) {
    if (hold_ != Hold::Keys || !HoldsPiece()) return;
    keyAnchor_.R += dRow;
    keyAnchor_.C += dCol;
    ClampKeyAnchor();
}

void Quelm_PlaneView::PlaceByKeys() {
    if (hold_ != Hold::Keys || !HoldsPiece()) return;
    if (isScaling) {
        // Placing during the grow: the piece is where the keys put it at once.
        if (ScaleUpAnim) StopRoutine(ScaleUpAnim);
        isScaling = false;
        ScaleBlock(scale);
    }
    shakeLeft_ = 0;
    // Run at once rather than at the next Update, so that position and groundAcepted match the
    // latest key move. The shake is ended first, as its offset would shift the cells.
    Drag();
    if (!groundAcepted) {
        Shake();
        return;
    }
    // Given back to the pointer before the placement, so the next pick does not find a piece held
    // by the keys.
    hold_ = Hold::Pointer;
    PlacePattemGround();
}
