#pragma once
// The shadow of a dragged piece on the board place where it would land.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "presentation/Quelm_ColorData.h"

class SpriteRenderer;
class Quelm_BrickCubeUnit;

class Quelm_GroundView : public Component {
public:
    Prefab groundPrefab;                     // scene: one shadow cell with a sprite renderer
    std::vector<SpriteRenderer*> listBlockRender;  // grows on demand
    Vector3 vecDown{0, -100, 0};             // parking point of the shadow cells
    int32_t ID = -1;                         // colour ID last applied

    void Start() override;
    void SetPattem(const std::vector<Quelm_BrickCubeUnit*>& piece, int32_t row, int32_t col, const Quelm_ColorData& colour);
    void HideAllBlock();
    SpriteRenderer* GetCube();
};
