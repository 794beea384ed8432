#pragma once
// One block cell: a sprite with a colour, its board place or its offset inside a piece, a drag-shadow
// child, and its own short animations (the drop onto the board, the vanishing of a cleared line).
#include <cstdint>

#include "core/Quelm_PattemTableObj.h"
#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "presentation/Quelm_ColorData.h"

class SpriteRenderer;
struct Sprite;

class Quelm_BrickCubeUnit : public Component {
public:
    Types thisType = Types::O0;
    SpriteRenderer* render = nullptr;  // template
    int32_t row = 0, col = 0;          // board place while on the board
    int32_t indexRow = 0, indexCol = 0;  // offset inside the piece, rows up, columns right
    float scale = 1;                   // cell size the piece was laid out with
    Quelm_ColorData myData;
    float targetGray = 0;              // grey amount drawn for this cell at game over
    AnimationCurve ac;                 // template: shrink curve of the vanishing
    float durationScaleEffect = 0.1f;
    float speedRotate = 0;             // template: degrees per second while vanishing
    GameObject* shadowDropBlock = nullptr;  // template

    void SetSprite(const Quelm_ColorData& colour);
    void SetSprite(Sprite* sprite);  // shows sprite, keeps myData
    int32_t GetSpriteID() const { return myData.ID; }
    void SetLayer(int32_t layer);
    void SetAlpha(float alpha);
    void RotateUnit();
    void MoveCenterPos(float x, float y, float cx, float cy);
    void DropDown(float startX, float startY, float targetX, float targetY, float durationMove);
    Routine StartDrop(float startX, float startY, float targetX, float targetY, float durationMove);
    void Effect();
    Routine EffectHideBlock();
    void SetShadowDropBlock(bool enable);
};
