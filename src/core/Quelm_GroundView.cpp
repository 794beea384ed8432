/*
 * Moves a pool of shadow cells instead of rebuilding them: SetPattem first parks the whole pool at
 * vecDown, then places one shadow for each cell of the piece, and GetCube adds a shadow when the
 * pool is too small. Surplus shadows stay parked until a larger piece needs them.
 */
#include "core/Quelm_GroundView.h"

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"
#include "platform/Graphics.h"
#include "presentation/Quelm_ColorControl.h"

void Quelm_GroundView::Start() {
    listBlockRender.clear();
    vecDown = {0, -100, 0};
}

void Quelm_GroundView::SetPattem(const std::vector<Quelm_BrickCubeUnit*>& piece, int32_t row, int32_t col,
                                 const Quelm_ColorData& colour) {
    HideAllBlock();
    const Quelm_Grid* grid = Quelm_MainObjControl::Instant()->grid;
    // Cell 0 is the anchor that lands on row, col, so the piece must not be empty. With the anchor
    // at index (1, 1) and a target of (4, 5), a cell at index (0, 2) gets its shadow at (3, 6).
    const int32_t r0 = piece[0]->indexRow, c0 = piece[0]->indexCol;
    for (size_t i = 0; i < piece.size(); ++i) {
        bool made = false;
        if (i >= listBlockRender.size()) {
            GetCube();
            made = true;
        }
        SpriteRenderer* shadow = listBlockRender[i];
        Vector2 p = grid->PlacePosition(row + piece[i]->indexRow - r0, col + piece[i]->indexCol - c0);
        shadow->transform()->SetPosition(p);
        if (ID != colour.ID || made) {
            const Quelm_ColorControl* colours = Quelm_MainObjControl::Instant()->colorControl;
            shadow->sprite = colours ? colours->ShadowSprite(colour) : colour.sprite;
        }
    }
    ID = colour.ID;
}

void Quelm_GroundView::HideAllBlock() {
    for (SpriteRenderer* r : listBlockRender) r->transform()->SetPosition(vecDown);
}

SpriteRenderer* Quelm_GroundView::GetCube() {
    GameObject* go = gameObject->scene->Instantiate(groundPrefab);
    SpriteRenderer* r = go->GetComponentInChildren<SpriteRenderer>();
    listBlockRender.push_back(r);
    return r;
}
