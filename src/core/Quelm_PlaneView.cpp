#include "core/Quelm_PlaneView.h"

#include <algorithm>

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_GameConst.h"
#include "core/Quelm_GroundView.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_ShowHelpCtr.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_MainObjControl.h"
#include "shell/Quelm_MainState.h"
#include "shell/Quelm_Tutorial.h"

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
    Drag();
    if (!isAuto) CheckPlace();
}

void Quelm_PlaneView::OnApplicationPause(bool paused) {
    if (!paused && groundView) groundView->HideAllBlock();
}

void Quelm_PlaneView::SetPattem(const std::vector<Quelm_BrickCubeUnit*>& piece, float x, float y,
                                const Quelm_ColorData& colour, int32_t select, float viewScale) {
    selected = select;
    state = State::Drag;
    thisData = colour;
    groundAcepted = false;
    SetAllBlock();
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
        listBlockLocalPos[i] = (p - Vector2{x, y}) / viewScale;
        cell->SetShadowDropBlock(true);
    }
    mouseGrab_ = !isAuto && Input::pointerIsMouse();
    if (mouseGrab_) {
        // The tray shows the piece at viewScale: a point g from the slot centre is g / viewScale at full
        // size. A press beside the piece holds it by its nearest edge.
        Vector2 g = (camera->ScreenToWorldPoint(Input::mousePosition()).xy() - Vector2{x, y}) / viewScale;
        Vector2 lo = listBlockLocalPos.empty() ? Vector2{} : listBlockLocalPos[0], hi = lo;
        for (const Vector2& q : listBlockLocalPos) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        grabOffset_ = {std::clamp(g.x, lo.x - 0.5f, hi.x + 0.5f), std::clamp(g.y, lo.y - 0.5f, hi.y + 0.5f)};
    }
    if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
    ScaleUpAnim = StartRoutine(ScaleUpBlock());
    Quelm_MainObjControl::Instant()->helpCtr->HideAllBlock();
}

Vector2 Quelm_PlaneView::GetFixedMousePos() const {
    if (isAuto) return faceMousePos;
    Vector2 p = camera->ScreenToWorldPoint(Input::mousePosition()).xy();
    if (mouseGrab_) return p - grabOffset_;
    return p + Vector2{0, distanceTouch};
}

void Quelm_PlaneView::SetBlockPos(float x, float y, float z, float newScale) {
    float k = std::min(newScale, scale) / scale;
    for (size_t i = 0; i < listBlock.size() && i < listBlockLocalPos.size(); ++i)
        listBlock[i]->transform()->SetPosition(Vector2{x, y} + listBlockLocalPos[i] * k);
}

void Quelm_PlaneView::ScaleBlock(float newScale) {
    for (Quelm_BrickCubeUnit* cell : listBlock) cell->transform()->localScale = {newScale, newScale, newScale};
}

Routine Quelm_PlaneView::ScaleUpBlock() {
    isScaling = true;
    float t = 0;
    const Vector2 from = nextViewerCtr->listView[(size_t)selected]->transform()->position().xy();
    while (t < duration && !listBlock.empty()) {
        t += Time::deltaTime();
        float s = Mathf::Lerp(scaleSmall, scale, t / duration);
        ScaleBlock(s);
        Vector2 p = Mathf::Lerp(from, GetFixedMousePos(), t / duration);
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
    const float T = duration * 0.5f;
    while (t < T && !listBlock.empty()) {
        t += Time::deltaTime();
        float s = Mathf::Lerp(scale, scaleSmall, t / T);
        ScaleBlock(s);
        Vector2 p = Mathf::Lerp(GetFixedMousePos(), to, t / T);
        SetBlockPos(p.x, p.y, 0, s);
        co_await NextFrame();
    }
    SetBlockPos(to.x, to.y, 0, scaleSmall);
    isScaling = false;
}

void Quelm_PlaneView::Drag() {
    if (state != State::Drag || listBlock.empty() || isScaling) return;
    Vector2 p = GetFixedMousePos();
    SetBlockPos(p.x, p.y, 0, scale);
    CheckGround();
}

void Quelm_PlaneView::CheckPlace() {
    if (!Input::GetMouseButtonUp() || listBlock.empty()) return;
    PlacePattemGround();
    if (GameObject* blur = Quelm_MainCanvasUI::Main()->blur; blur && blur->activeSelf()) blur->SetActive(false);
}

bool Quelm_PlaneView::IsInvalidGrid() {
    Vector3 p = listBlock[0]->transform()->position();
    cellAcepted.C = Mathf::RoundToInt(p.x);
    cellAcepted.R = Mathf::RoundToInt(p.y);
    if (InTutorial()) return cellAcepted.C == cellTutAcepted.C && cellAcepted.R == cellTutAcepted.R;
    return !grid->InvalidPoint(listBlock, cellAcepted.R, cellAcepted.C);
}

void Quelm_PlaneView::CheckGround() {
    if (IsInvalidGrid()) {
        groundAcepted = true;
        groundView->SetPattem(listBlock, cellAcepted.R, cellAcepted.C, listBlock[0]->myData);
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
    if (!groundAcepted || isScaling) {
        timeDelaySetAllBlock = duration * 0.5f;
        if (ScaleUpAnim && isScaling) StopRoutine(ScaleUpAnim);
        ScaleUpAnim = StartRoutine(ScaleDownBlock());
        const uint64_t id = dragId_;
        Tween::DelayedCall(timeDelaySetAllBlock, [this, source, id] {
            if (id == dragId_) source->ShowAllBlock();
        });
        if (InTutorial()) {
            Quelm_MainObjControl::Instant()->tutorial->StartFinger();
            grid->TurnOffAllFillLine();
        }
        return;
    }

    timeDelaySetAllBlock = 0;
    const Vector2 anchor = listBlock[0]->transform()->position().xy();
    const float d = Vector2::Distance(anchor, Vector2{(float)cellAcepted.C, (float)cellAcepted.R});
    const int32_t r0 = listBlock[0]->indexRow, c0 = listBlock[0]->indexCol;
    std::vector<Quelm_BrickCubeUnit*> placed;
    placed.reserve(listBlock.size());
    for (Quelm_BrickCubeUnit* dragged : listBlock) {
        int32_t r = cellAcepted.R + dragged->indexRow - r0;
        int32_t c = cellAcepted.C + dragged->indexCol - c0;
        Vector2 target = grid->PlacePosition(r, c);
        Vector2 p = dragged->transform()->position().xy();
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
    grid->CheckGrid(placed, isCollect);
    source->SetAllBlock();
    source->state = Quelm_NextViewer::State::Null;
    if (InTutorial()) {
        Quelm_MainObjControl::Instant()->tutorial->Next();
    } else {
        nextViewerCtr->UpdatePattems();
        nextViewerCtr->CheckImpossiblePattem();
    }
    MainAudio::Main()->PlaySound(isCollect ? MainAudio::TypeAudio::SoundCollect : MainAudio::TypeAudio::SoundStop);
}

void Quelm_PlaneView::SetAllBlock() {
    for (Quelm_BrickCubeUnit* cell : listBlock) {
        cell->SetLayer(Quelm_GameConst::freeLayer);
        pattemCreater->SetCube(cell);
    }
    listBlock.clear();
}
