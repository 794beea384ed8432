#pragma once
// The level list: a grid of row x col level items numbered from 1, the first ones open up to the
// highest open level, the rest locked.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Object.h"

class ItemUnit;
class GridLayoutGroup;
class RectTransform;
class Scene;
using Prefab = std::function<GameObject*(Scene&)>;

class AddSelectItem : public Component {
public:
    Prefab item;  // scene: one level item (carries an ItemUnit)
    int32_t row = 3, col = 4;
    float height = 0;               // not read
    GridLayoutGroup* grid = nullptr;  // not read
    RectTransform* rec = nullptr;     // not read
    std::vector<ItemUnit*> listUnit;
    int32_t count = 0;

    void CreateTable();

private:
    void AddItem();
};

class SelectLevelScript : public Component {
public:
    AddSelectItem* addScript = nullptr;  // scene
    std::vector<ItemUnit*> listUnit;
    bool isSelected = false;

    void Preload();
    void ReSet();
    void ResetContentTable();
    void SetActive(bool isActive) { gameObject->SetActive(isActive); }
};
