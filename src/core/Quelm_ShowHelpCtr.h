#pragma once
// Hint cells that mark the one place where the last playable piece fits (and the tutorial's targets).
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"

class Quelm_BrickCubeUnit;

class Quelm_ShowHelpCtr : public Component {
public:
    Prefab groundPrefab;                      // scene: one hint cell
    std::vector<GameObject*> listBlockDisable;  // idle, inactive, last in first out
    std::vector<GameObject*> listBlockActive;   // on show

    // Marks the places of piece with its anchor at column x, row y.
    void ShowHelp(const std::vector<Quelm_BrickCubeUnit*>& piece, float x, float y);
    void HideAllBlock();
    GameObject* GetBlock();
    void SetBlock(GameObject* h);
};
