#pragma once
// The drag controller: a full-size copy of the touched tray piece follows the finger, shows its shadow
// and the clear preview where it fits, and on release is placed (clear, score, refill) or shrinks back.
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

private:
    // Counts pick-ups; a delayed hand-back of one drag must not touch the cells of a later one.
    uint64_t dragId_ = 0;
    // With a mouse the piece is held where it was taken (grabOffset_, full-size units from the drag
    // point); a finger would hide it, so with touch it is held distanceTouch above instead.
    bool mouseGrab_ = false;
    Vector2 grabOffset_;
};
