#pragma once
// The drag controller: a full-size copy of the touched tray piece follows the finger, shows its shadow
// and the clear preview where it fits, and on release is placed (clear, score, refill) or shrinks back.
// The same held piece can instead be steered without dragging: a tap lifts it in the tray and a tap on
// the board puts it there, or the keys move it over the board one place at a time. Every way ends in the
// same shadow, preview and placement.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Vec2.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "presentation/Quelm_ColorData.h"

class Camera;
class Quelm_BrickCubeUnit;
class Quelm_GroundView;
class Quelm_Grid;
class Quelm_NextViewerControl;
class Quelm_PattemCreater;

class Quelm_PlaneView : public Component {
public:
    enum class State : int32_t { Free = 0, Drag = 1 };
    // What steers the held piece: the pointer (a drag), a tap (lifted in the tray, waiting for a tap on
    // the board) or the keys (on the board, one place per key).
    enum class Hold : int32_t { Pointer = 0, Tap = 1, Keys = 2 };

    Camera* camera = nullptr;   // scene
    float scale = 1;            // scene: dragged cell size (full size)
    float scaleSmall = 0.5f;    // scene: size when leaving or returning to the tray
    float distanceTouch = 2;    // scene: the piece is held this far above the touch point
    float duration = 0.12f;     // scene: the grow; the shrink takes half
    Vec2 cellTutAcepted{0, 0};  // tutorial: the only accepted anchor place
    std::vector<Quelm_BrickCubeUnit*> listBlock;  // the dragged piece
    std::vector<Vector2> listBlockLocalPos;       // offsets from the drag point at full size
    int32_t selected = 0;       // source slot
    Quelm_GroundView* groundView = nullptr;
    Quelm_Grid* grid = nullptr;
    Quelm_NextViewerControl* nextViewerCtr = nullptr;
    Quelm_PattemCreater* pattemCreater = nullptr;
    Quelm_ColorData thisData;
    RoutineRef ScaleUpAnim;
    bool isScaling = false;
    bool groundAcepted = false;
    Vec2 cellAcepted{0, 0};
    std::optional<Vec2> lastResetFillCel;
    Vector2 faceMousePos;       // auto-play's touch point
    bool isAuto = false;
    State state = State::Free;
    float speedMoveDrop = 30;   // scene: world units per second
    float timeDelaySetAllBlock = 0;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void SetPattem(const std::vector<Quelm_BrickCubeUnit*>& piece, float x, float y, const Quelm_ColorData& colour,
                   int32_t select, float viewScale);
    void Drag();
    void CheckPlace();
    Vector2 GetFixedMousePos() const;
    void SetBlockPos(float x, float y, float z, float newScale);
    void ScaleBlock(float newScale);
    void CheckGround();
    bool IsInvalidGrid();  // true when the place under the piece is acceptable
    void PlacePattemGround();
    void CheckSelectedBlock();
    void SetAllBlock();
    Routine ScaleUpBlock();
    Routine ScaleDownBlock();

    float tapSlop = 0.3f;     // world units a press may travel and still count as a tap
    float liftScale = 0.6f;   // cell size of a piece lifted by a tap
    float liftHeight = 0.35f; // how far above its slot a lifted piece waits

    Hold hold() const { return hold_; }
    bool HoldsPiece() const { return state == State::Drag && !listBlock.empty(); }
    // Steering without a drag; each does nothing unless a piece is held that way.
    void SteerByKeys();                    // the piece just picked up follows the keys from now on
    void MoveByKeys(int32_t dRow, int32_t dCol);  // one place; the piece never leaves the board
    void PlaceByKeys();                    // placed where it fits, otherwise it shakes and stays held
    void PutBack();                        // a held piece goes back into its slot at once
    void Regrab();                         // the slot of the held piece was touched: a drag may begin
    Vec2 keyPlace() const { return keyAnchor_; }  // the anchor place the keys aim at
    // The grab cell's place relative to the anchor's (R rows, C columns): a tap on the board puts the
    // grab cell on the tapped place.
    Vec2 GrabOffset() const;
    std::optional<Vec2> pendingPlace() const { return pendingPlace_; }  // touch: shown by the first tap

private:
    Vector2 PointerWorld() const;
    void ComputeGrab(Vector2 centre, float cellScale);
    void ShowGround(bool acceptable);
    void ShowGroundAt(std::optional<Vec2> anchor);
    bool AcceptableAt(Vec2 anchor);
    std::optional<Vec2> BoardPlaceUnderPointer() const;
    void LiftForTap();
    void TapUpdate();
    void Shake() { shakeLeft_ = kShakeTime; }
    Vector2 ShakeOffset() const;
    void ShowShake();
    void ClampKeyAnchor();

    static constexpr float kShakeTime = 0.3f;
    Hold hold_ = Hold::Pointer;
    Vector2 pressWorld_;         // where the press that picked the piece began
    bool pressMoved_ = false;    // it travelled more than tapSlop: a drag, not a tap
    bool regrab_ = false;        // the press took a piece that was already held
    size_t grabCell_ = 0;        // the cell under the press
    Vector2 liftPoint_;          // centre of a lifted piece
    Vec2 keyAnchor_{4, 4};
    std::optional<Vec2> pendingPlace_;
    float shakeLeft_ = 0;
    bool shakeDimmed_ = false;

    // Counts pick-ups; a delayed hand-back of one drag must not touch the cells of a later one.
    uint64_t dragId_ = 0;
    // With a mouse the piece is held where it was taken (grabOffset_, full-size units from the drag
    // point); a finger would hide it, so with touch it is held distanceTouch above instead.
    bool mouseGrab_ = false;
    Vector2 grabOffset_;
};
