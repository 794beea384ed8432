#pragma once
// One tray slot: shows one piece at reduced size centred on the slot, turns it when dealt, slides it in,
// dims it when it fits nowhere, and hands it to the drag controller when touched.
#include <cstdint>
#include <vector>

#include "core/BoardRules.h"
#include "core/Quelm_PattemTableObj.h"
#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "presentation/FittedSlot.h"

class Quelm_BrickCubeUnit;

class Quelm_NextViewer : public Component, public FittedSlot {
public:
    enum class State : int32_t { Null = 0, Show = 1, Hide = 2 };

    int32_t index = 0;            // scene: 0..2, left to right
    float scale = 0.5f;           // scene: cell size relative to a board cell
    float durationLight = 0.2f;   // scene: a dim or light fade
    float duration = 0.2f;        // scene: second phase of the slide-in
    float durationIn = 0.1f;      // scene: first phase of the slide-in
    Types myType = Types::O0;
    int32_t rotateTime = 0;
    std::vector<Quelm_BrickCubeUnit*> listBlock;  // cell 0 is the anchor; set through SetPattem
    std::vector<Vector2> listBlockLocalPos;       // offsets from normalPos
    RoutineRef ScaleUpAnim;
    State state = State::Null;
    Vector2 normalPos;            // the slot's world position at creation
    Vector2 startPos1, startPos2; // scene: waypoints of the slide-in
    AnimationCurve ac1, ac2;      // scene: easing of its two phases
    bool isMoving = false;
    Vector2 touchSize{3, 3};      // scene: world size of the touch area around the slot

    void Awake() override;
    void Update() override;

    void SetPattem(std::vector<Quelm_BrickCubeUnit*> piece, Types type, int32_t numberRotate);
    void RotatePattem(int32_t numberRotate);
    void FixCenterPos();
    void SetBlockPos(float x, float y);
    Routine MoveBlocks();
    void OnTouch();  // a touch began on the touch area
    bool PickUp();   // hands the piece to the drag controller when it may be taken (touch, keys)
    void CheckImpossible();
    void GreyWhenGameOver();
    bool ValidMoreThanOne() const;
    Vector2 PosValid() const;
    void HideAllBlock();
    void ShowAllBlock();
    void SetAllBlock();
    Routine StartSetLight(float fromAlpha, float toAlpha);
    void SetLight(float alpha);
    // The slot moves to another resting point (a new arrangement of the screen): its slide-in waypoints
    // and a piece shown in it go along; a piece being dragged comes back to the new point.
    void MoveTo(Vector2 at);
    void Fit(float scale, Vector2 touchArea, Vector2 at) override;  // SetScale, touchSize, MoveTo
    // The slot shows its pieces at another size (the tray got more or less room); the shown piece is
    // laid out again around the slot, a parked one when it comes back.
    void SetScale(float newScale);
    // The piece's shape for fit queries, made when it was dealt (its cells turned); empty while the slot
    // holds no piece.
    const BoardRules::PreparedShape& shape() const;

private:
    BoardRules::PreparedShape shape_;
};
