/*
 * Builds a table of level items and shows each as open or locked against the player's highest
 * level. Preload must run first, since it creates the items and takes over their list; ReSet then
 * refreshes their states and hides the screen.
 */
#include "presentation/SelectLevelScript.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "presentation/ItemUnit.h"
#include "presentation/PlayerChoices.h"

void AddSelectItem::CreateTable() {
    const int32_t n = row > 0 && col > 0 ? row * col : 0;
    // Slots start null because AddItem may leave some unfilled.
    listUnit.assign((size_t)n, nullptr);
    for (int32_t i = 0; i < n; ++i) AddItem();
}

void AddSelectItem::AddItem() {
    GameObject* go = gameObject->scene->Instantiate(item, transform());
    if (!go) return;
    go->transform.localScale = {1, 1, 1};
    ItemUnit* unit = go->GetComponent<ItemUnit>();
    if (!unit || (size_t)count >= listUnit.size()) {
        Log::Error("AddSelectItem: the level item has no ItemUnit");
        return;
    }
    listUnit[(size_t)count] = unit;
    unit->index = count + 1;
    // Advances only after a unit is stored, so a failed item leaves no gap in the numbering.
    ++count;
}

void SelectLevelScript::Preload() {
    if (!addScript) return;
    addScript->CreateTable();
    listUnit = addScript->listUnit;
}

void SelectLevelScript::ResetContentTable() {
    const int m = PlayerChoices::Current().MaxLevel();
    for (size_t i = 0; i < listUnit.size(); ++i) {
        ItemUnit* u = listUnit[i];
        if (!u) continue;
        // With a maximum of 3, slots 0 to 2 (levels 1 to 3) open and the rest lock.
        if ((int)i >= m) {
            u->SetLock();
            u->SetEnabled(false);
        } else {
            u->SetOpen(m);
            u->SetEnabled(true);
        }
    }
}

void SelectLevelScript::ReSet() {
    isSelected = false;
    ResetContentTable();
    gameObject->SetActive(false);
}
