/*
 * Shows where a piece would go on the grid, and recycles the marker objects between an idle list
 * and an active one instead of destroying them.
 */
#include "core/Quelm_ShowHelpCtr.h"

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_MainObjControl.h"

void Quelm_ShowHelpCtr::ShowHelp(const std::vector<Quelm_BrickCubeUnit*>& piece, float x, float y) {
    const Quelm_Grid* grid = Quelm_MainObjControl::Instant()->grid;
    // The first cell is the anchor, so piece must not be empty. With x 4, c0 1 and a cell in
    // column 3, col is 6.
    const int32_t r0 = piece[0]->indexRow, c0 = piece[0]->indexCol;
    for (const Quelm_BrickCubeUnit* cell : piece) {
        GameObject* h = GetBlock();
        int32_t col = (int32_t)x + cell->indexCol - c0;
        int32_t row = (int32_t)y + cell->indexRow - r0;
        h->transform.SetPosition(grid->PlacePosition(row, col));
        listBlockActive.push_back(h);
    }
}

GameObject* Quelm_ShowHelpCtr::GetBlock() {
    if (listBlockDisable.empty()) return gameObject->scene->Instantiate(groundPrefab);
    GameObject* h = listBlockDisable.back();
    h->SetActive(true);
    listBlockDisable.pop_back();
    return h;
}

void Quelm_ShowHelpCtr::SetBlock(GameObject* h) {
    h->SetActive(false);
    listBlockDisable.push_back(h);
}

void Quelm_ShowHelpCtr::HideAllBlock() {
    if (listBlockActive.empty()) return;
    // SetBlock leaves listBlockActive alone, so the list is cleared after the loop.
    for (GameObject* h : listBlockActive) SetBlock(h);
    listBlockActive.clear();
}
