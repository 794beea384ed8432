/*
 * Colours, places and animates one block cell. The setters write straight to the renderer, while
 * the drop and the vanishing are routines that advance once per frame. The vanishing ends by
 * handing the cell to the pattemCreater, so the board empties the cell's place before it calls
 * Effect.
 */
#include "core/Quelm_BrickCubeUnit.h"

#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_PattemCreater.h"
#include "platform/Graphics.h"
#include "platform/Time.h"
#include "presentation/Motion.h"

void Quelm_BrickCubeUnit::SetSprite(const Quelm_ColorData& colour) {
    myData = colour;
    render->sprite = colour.sprite;
}

void Quelm_BrickCubeUnit::SetSprite(Sprite* sprite) { render->sprite = sprite; }

void Quelm_BrickCubeUnit::SetLayer(int32_t layer) { render->sortingOrder = layer; }

// Also sets the tint back to white.
void Quelm_BrickCubeUnit::SetAlpha(float alpha) { render->color = Color{1, 1, 1, alpha}; }

// A quarter turn clockwise about the anchor. Column 2, row 1 becomes column 1, row -2, so at scale
// 1 the cell moves by (-1, -3); moving by the difference needs no anchor position.
void Quelm_BrickCubeUnit::RotateUnit() {
    int32_t c = indexCol, r = indexRow;
    indexCol = r;
    indexRow = -c;
    Vector3 p = transform()->position();
    p.x += -scale * (float)(c - r);
    p.y += -scale * (float)(r + c);
    transform()->SetPosition(p);
}

void Quelm_BrickCubeUnit::MoveCenterPos(float x, float y, float cx, float cy) {
    Vector3 p = transform()->position();
    // The offset (cx, cy) lands on (x, y): with cx 0.5 and scale 1, column 1 lies half a unit
    // right of x.
    transform()->SetPosition({x + scale * ((float)indexCol - cx), y + scale * ((float)indexRow - cy), p.z});
}

void Quelm_BrickCubeUnit::DropDown(float startX, float startY, float targetX, float targetY, float durationMove) {
    StartRoutine(StartDrop(startX, startY, targetX, targetY, durationMove));
}

Routine Quelm_BrickCubeUnit::StartDrop(float startX, float startY, float targetX, float targetY,
                                       float durationMove) {
    float t = 0;
    const Vector3 start{startX, startY, 0}, target{targetX, targetY, 0};
    const bool still = Motion::Reduced();
    while (t < durationMove) {
        t += Time::deltaTime();
        // Reduced motion jumps to the target on the first step, yet the routine still lasts the
        // full duration.
        const float f = still ? 1.f : t / durationMove;
        transform()->SetPosition(Mathf::Lerp(start, target, f));
        transform()->localScale = Mathf::Lerp(transform()->localScale, Vector3::one(), f);
        co_await NextFrame();
    }
    // The last step can overshoot the duration, and a duration of 0 skips the loop, so the end
    // values are set outright.
    transform()->SetPosition(target);
    transform()->localScale = Vector3::one();
}

void Quelm_BrickCubeUnit::Effect() { StartRoutine(EffectHideBlock()); }

Routine Quelm_BrickCubeUnit::EffectHideBlock() {
    co_await WaitSeconds(0.03f);
    // Reduced motion: the cell fades where it is instead of shrinking and turning.
    const bool still = Motion::Reduced();
    const float alpha = render->color.a;
    float t = 0;
    while (t < durationScaleEffect) {
        t += Time::deltaTime();
        float k = ac.Evaluate(t / durationScaleEffect);
        if (still) {
            // The last step can take t past the duration; the clamp keeps alpha from going below
            // 0.
            render->color.a = alpha * Mathf::Clamp01(1 - t / durationScaleEffect);
        } else {
            transform()->localScale = Vector3::one() * (1 - k);
            transform()->localEulerAngles.z += speedRotate * Time::deltaTime();
        }
        co_await NextFrame();
    }
    // The faded cell is handed over with the alpha it had before.
    if (still) render->color.a = alpha;
    Quelm_MainObjControl::Instant()->pattemCreater->SetCube(this);
}

void Quelm_BrickCubeUnit::SetShadowDropBlock(bool enable) {
    if (shadowDropBlock) shadowDropBlock->SetActive(enable);
}
