/*
 * Lays out a tray piece as a point plus one stored offset per cell: SetPattem turns and centres
 * the cells and records the offsets, and the slide-in, the return from a drag and a move of the
 * slot reuse them. PickUp hands the piece to the plane view and parks the slot's own cells, which
 * stay in listBlock meanwhile. SetPattem does not touch state; its callers set it to Show, and
 * CheckImpossible then switches between Show and Hide as the board changes. normalPos and the
 * transform's position must stay equal, since the layout uses both.
 */
#include "core/Quelm_NextViewer.h"

#include "core/PlayEvents.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_GameConst.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/GameSounds.h"
#include "presentation/Motion.h"
#include "state/Quelm_MainState.h"

void Quelm_NextViewer::Awake() { normalPos = transform()->position().xy(); }

void Quelm_NextViewer::Update() {
    if (!Input::GetMouseButtonDown()) return;
    // The UI lies above the world: a touch on a button is not a touch on the tray.
    if (gameObject->scene->events().IsPointerOverGameObject()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector2 p = cam->ScreenToWorldPoint(Input::mousePosition()).xy();
    // The touch area is a rectangle around the resting point, whatever the piece's shape and
    // wherever its cells are. With touchSize.x 3 and the slot at x = -2, a touch from -3.5 to -0.5
    // counts, edges included.
    if (Mathf::Abs(p.x - normalPos.x) <= touchSize.x * 0.5f && Mathf::Abs(p.y - normalPos.y) <= touchSize.y * 0.5f)
        OnTouch();
}

// The order matters: the shape for fit queries must be taken from the turned cells, and the
// offsets can be measured only after FixCenterPos has put the cells around the slot.
void Quelm_NextViewer::SetPattem(std::vector<Quelm_BrickCubeUnit*> piece, Types type, int32_t numberRotate) {
    myType = type;
    listBlock = std::move(piece);
    RotatePattem(numberRotate);
    shape_ = listBlock.empty() ? BoardRules::PreparedShape() : Quelm_Grid::PrepareShape(listBlock);
    FixCenterPos();
    listBlockLocalPos.assign(listBlock.size(), {});
    for (size_t i = 0; i < listBlock.size(); ++i) listBlockLocalPos[i] = listBlock[i]->transform()->position().xy() - normalPos;
    // A slide still running would go on placing the cells alongside the new one.
    if (ScaleUpAnim && isMoving) StopRoutine(ScaleUpAnim);
    ScaleUpAnim = StartRoutine(MoveBlocks());
}

void Quelm_NextViewer::RotatePattem(int32_t numberRotate) {
    // These types stay as created whatever turn was drawn, and rotateTime records that no turn was
    // made.
    if (myType == Types::O0 || myType == Types::O1 || myType == Types::I3) {
        rotateTime = 0;
        return;
    }
    rotateTime = numberRotate;
    for (int32_t k = 0; k < numberRotate; ++k)
        for (Quelm_BrickCubeUnit* cell : listBlock) cell->RotateUnit();
}

void Quelm_NextViewer::FixCenterPos() {
    if (listBlock.empty()) return;
    float cx = 0, cy = 0;
    // The centre is the mean of the cells, not the middle of their bounding box: columns 0, 0 and
    // 1 give cx = 0.33, not 0.5. An empty piece has returned above, so the division is never by
    // zero.
    for (const Quelm_BrickCubeUnit* cell : listBlock) {
        cx += (float)cell->indexCol;
        cy += (float)cell->indexRow;
    }
    cx /= (float)listBlock.size();
    cy /= (float)listBlock.size();
    Vector3 at = transform()->position();
    for (Quelm_BrickCubeUnit* cell : listBlock) cell->MoveCenterPos(at.x, at.y, cx, cy);
}

void Quelm_NextViewer::SetBlockPos(float x, float y) {
    for (size_t i = 0; i < listBlock.size() && i < listBlockLocalPos.size(); ++i)
        listBlock[i]->transform()->SetPosition(Vector2{x, y} + listBlockLocalPos[i]);
}

Routine Quelm_NextViewer::MoveBlocks() {
    isMoving = true;
    // Reduced motion: the pieces are in their slots at once; the deal takes as long as ever.
    const bool still = Motion::Reduced();
    float t = 0;
    while (t < durationIn) {
        t += Time::deltaTime();
        Vector2 p = still ? normalPos : Mathf::Lerp(startPos1, startPos2, ac1.Evaluate(t / durationIn));
        SetBlockPos(p.x, p.y);
        co_await NextFrame();
    }
    t = 0;
    while (t < duration) {
        t += Time::deltaTime();
        Vector2 p = still ? normalPos : Mathf::Lerp(startPos2, normalPos, ac2.Evaluate(t / duration));
        SetBlockPos(p.x, p.y);
        co_await NextFrame();
    }
    // The last step of a phase can overshoot its time (0.11 s of 0.1 s gives a ratio of 1.1), so
    // the resting place is set outright. This also covers a duration of zero, where the loops do
    // not run.
    SetBlockPos(normalPos.x, normalPos.y);
    isMoving = false;
}

void Quelm_NextViewer::OnTouch() { PickUp(); }

bool Quelm_NextViewer::PickUp() {
    // A dimmed piece is in state Hide and so cannot be taken. True is returned when the plane view
    // has been given the piece or already held it.
    if (state != State::Show || Quelm_MainState::state != Quelm_MainState::State::Ingame) return false;
    if (listBlock.empty()) return false;
    Quelm_PlaneView* plane = Quelm_MainObjControl::Instant()->planeViewCrt;
    if (plane->HoldsPiece() && plane->selected == index && plane->hold() != Quelm_PlaneView::Hold::Pointer) {
        plane->Regrab();  // this piece is held already (lifted by a tap, or on the keys)
        return true;
    }
    // Parked cells (the piece is still shrinking back from a drag) all share one point: hand over the
    // piece as the slot lays it out, or the copy would be built with every cell on the same spot.
    if (listBlock[0]->transform()->position().y <= Quelm_PattemCreater::ParkY * 0.5f) ShowAllBlock();
    Vector3 at = transform()->position();
    plane->SetPattem(listBlock, at.x, at.y, listBlock[0]->myData, index, scale);
    GameSounds::Play(GameSounds::TypeAudio::SellectPattem);
    // Parking has to wait until the plane view has been given the piece, because its copy is built
    // from where these cells stand.
    HideAllBlock();
    if (Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial) PlayEvents::Current().TutorialPieceTaken();
    return true;
}

// A fade starts only when the answer changes, so this can be called after every board change
// without restarting it. A piece that fits again, for instance after a line was cleared, goes from
// Hide back to Show and can be taken.
void Quelm_NextViewer::CheckImpossible() {
    if (state == State::Null) return;
    bool fitsNowhere = Quelm_MainObjControl::Instant()->grid->InvalidPlacePattem(shape());
    if (fitsNowhere) {
        if (state == State::Show) {
            StartRoutine(StartSetLight(Quelm_GameConst::pattemLightAlpha, Quelm_GameConst::pattemDarkAlpha));
            state = State::Hide;
        }
    } else if (state == State::Hide) {
        StartRoutine(StartSetLight(Quelm_GameConst::pattemDarkAlpha, Quelm_GameConst::pattemLightAlpha));
        state = State::Show;
    }
}

// Fades without changing state, unlike CheckImpossible.
void Quelm_NextViewer::GreyWhenGameOver() {
    if (state != State::Null && Quelm_MainObjControl::Instant()->grid->InvalidPlacePattem(shape()))
        StartRoutine(StartSetLight(Quelm_GameConst::pattemLightAlpha, Quelm_GameConst::pattemDarkAlpha));
}

Routine Quelm_NextViewer::StartSetLight(float fromAlpha, float toAlpha) {
    float t = 0;
    while (t < durationLight) {
        t += Time::deltaTime();
        SetLight(Mathf::Lerp(fromAlpha, toAlpha, t / durationLight));
        co_await NextFrame();
    }
    // Ends on the exact alpha whatever the last frame's step was; with durationLight at zero this
    // is the whole change.
    SetLight(toAlpha);
}

void Quelm_NextViewer::SetLight(float alpha) {
    for (Quelm_BrickCubeUnit* cell : listBlock) cell->SetAlpha(alpha);
}

bool Quelm_NextViewer::ValidMoreThanOne() const {
    return Quelm_MainObjControl::Instant()->grid->ValidPlaceMoreThanOne(shape());
}

Vector2 Quelm_NextViewer::PosValid() const { return Quelm_MainObjControl::Instant()->grid->PosValidPattem(shape()); }

void Quelm_NextViewer::HideAllBlock() {
    // A running slide would lift the cells out of their parking place again on its next step.
    if (ScaleUpAnim && isMoving) StopRoutine(ScaleUpAnim);
    for (Quelm_BrickCubeUnit* cell : listBlock) cell->transform()->SetPosition({0, Quelm_PattemCreater::ParkY, 0});
}

void Quelm_NextViewer::ShowAllBlock() {
    for (size_t i = 0; i < listBlock.size() && i < listBlockLocalPos.size(); ++i)
        listBlock[i]->transform()->SetPosition(normalPos + listBlockLocalPos[i]);
}

// The cells belong to the factory again after this, so the slot must drop its pointers. shape_ is
// emptied with them because shape() asserts that both have the same size. The state is left to the
// caller.
void Quelm_NextViewer::SetAllBlock() {
    Quelm_PattemCreater* factory = Quelm_MainObjControl::Instant()->pattemCreater;
    for (Quelm_BrickCubeUnit* cell : listBlock) factory->SetCube(cell);
    listBlock.clear();
    shape_ = {};
}

const BoardRules::PreparedShape& Quelm_NextViewer::shape() const {
    NUBRA_ASSERT(shape_.size() == listBlock.size() && "a tray piece's cells were changed outside SetPattem");
    return shape_;
}

void Quelm_NextViewer::Fit(float scale, Vector2 touchArea, Vector2 at) {
    // The offsets are rescaled first, so MoveTo already places the cells with the new spacing.
    SetScale(scale);
    touchSize = touchArea;
    MoveTo(at);
}

void Quelm_NextViewer::MoveTo(Vector2 at) {
    Vector2 d = at - normalPos;
    if (d.x == 0 && d.y == 0) return;
    transform()->SetPosition({at.x, at.y, transform()->position().z});
    normalPos = at;
    // The waypoints move by the same distance as the slot, which keeps the path of the slide: a
    // slot going from x = -3 to -2.5 takes a waypoint at 6 to 6.5.
    startPos1 = startPos1 + d;
    startPos2 = startPos2 + d;
    // A running slide-in goes on from the moved waypoints in this frame's step; parked cells (the piece
    // is being dragged) stay parked until the drag hands them back.
    bool parked = !listBlock.empty() && listBlock[0]->transform()->position().y == Quelm_PattemCreater::ParkY;
    if (!parked) ShowAllBlock();
}

void Quelm_NextViewer::SetScale(float newScale) {
    if (newScale <= 0 || newScale == scale) return;
    const float k = newScale / scale;
    scale = newScale;
    // The offsets grow or shrink with the cells, so neighbours keep touching: going from 0.5 to
    // 0.4 gives k = 0.8, and an offset of 1.0 becomes 0.8. Parked cells get the new size here too;
    // only their position waits.
    for (Vector2& at : listBlockLocalPos) at = at * k;
    bool parked = !listBlock.empty() && listBlock[0]->transform()->position().y == Quelm_PattemCreater::ParkY;
    for (Quelm_BrickCubeUnit* cell : listBlock) {
        cell->scale = newScale;
        cell->transform()->localScale = {newScale, newScale, newScale};
    }
    if (!parked && !isMoving) ShowAllBlock();
}
