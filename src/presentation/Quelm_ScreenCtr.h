#pragma once
// Screen fitting around the board: the camera size from the column count and the screen's aspect, and
// the one-frame busy window (gridMoving) at the start of a new game.
//   Also present, started by nothing in the game: the board-frame intro, background cells and the
//   tray/top-bar shift for screens taller than 16:9.
//   A desktop window can change its size while the game runs, so the camera is fitted again whenever
//   the screen size changes (a phone's never does).
//   A window much wider than tall gets the tray and score beside the board, on its right (wide), when
//   that shows the board larger than above-and-below does: the board then takes nearly the whole height.
//   Beside the board the tray's pieces grow with the room the window leaves (up to wideSlotScaleMax),
//   giving up at most a few hundredths of the board's size for it; board and column are centred as one.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Camera;
class GameObject;
class PlayColumn;
class RectTransform;
class Scene;
class SpriteRenderer;

class Quelm_ScreenCtr : public Component {
public:
    std::function<GameObject*(Scene&)> BgUnit;   // scene: one background cell (CreateBG)
    RectTransform* topRec = nullptr;             // scene: top bar moved by FixPattemPos
    Transform* bottomTrans = nullptr;            // not read
    std::vector<Transform*> listPattemTrans;     // scene: tray slots moved by FixPattemPos
    float defaultPattemY = -2.6f;                // tray slot y on a 16:9 screen
    float defaultPattemUIY = 0;                  // top bar anchored y on a 16:9 screen
    float orthographicSizeMin = 5;               // scene: lower limit of the camera size
    Camera* cam = nullptr;                       // scene
    float distanceEdge = 1;                      // scene: horizontal margin in cells
    float durationFadeIn = 0.3f;                 // StartFade
    float distanceMoveFade = 0;                  // not read
    float startAlpha = 0;                        // StartFade
    float F = 0;                                 // tray shift per unit of aspect excess
    float FUI = 0;                               // top bar shift per unit of aspect excess
    GameObject* BG = nullptr;                    // scene: background sprite for ScaleToFitBg
    float targetAlpha = 1;                       // not read
    Transform* partTop = nullptr;                // scene: the four pieces of the board frame (intro)
    Transform* partDown = nullptr;
    Transform* partLeft = nullptr;
    Transform* partRight = nullptr;
    std::vector<GameObject*> grid;               // background cells of CreateBG, column-major
    bool gridMoving = false;                     // true during the frame after StartAnim
    float waitStep = 0;                          // not read
    float durationScaleUp = 0.3f;                // ScaleUpUnit
    AnimationCurve acScale;                      // ScaleUpUnit's scale over its fraction, not clamped
    Transform* parentCell = nullptr;             // parent of the background cells

    // The side-by-side arrangement (all set in the scene; wideFrame width 0 turns it off).
    std::vector<Transform*> listHudTrans;        // score texts, moved with the tray when wide
    std::vector<PlayColumn*> columns;            // control columns, told where the side column is
    Vector2 wideTrayShift, wideHudShift;         // world moves of tray slots and score texts when wide
    Rect wideFrame;                              // world rectangle the camera shows when wide
    Rect wideColumn;                             // world rectangle of the side column (tray, score, controls)
    bool wide = false;                           // the tray and score stand beside the board
    // wideFrame and wideColumn are laid out for tray pieces at slotScale, slots slotSpacing apart; a
    // larger piece spaces its slots wider (slotGap between its five cells and the next) and widens both.
    float slotScale = 0.5f;                      // scene: the tray's piece size above and below the board
    float slotSpacing = 3.1f;                    // scene: distance between slot centres at slotScale
    float wideSlotScaleMax = 0;                  // largest piece size beside the board (0: slotScale)
    float slotGap = 0.3f;
    float wideBoardKeep = 0.95f;                 // share of its size the board keeps for a larger tray
    std::function<void(float)> onSlotScale;      // scene: the tray's piece size changed (the drag's own)
    float traySlotScale() const { return slotScaleNow_; }

    // Camera size and tray piece size of the side-by-side arrangement on a screen of this aspect
    // (width / height); pure, for the fitting and its tests.
    struct WidePlan {
        float cameraSize = 0, slotScale = 0, spacing = 0, frameWidth = 0;
    };
    WidePlan PlanWide(float aspect, float tallSize) const;

    void Update() override;  // fits the camera again after a change of screen size

    void Fix(int32_t row, int32_t col);
    void FixMultiScreen();  // the registry copies the board's rows and columns into myR, myC first
    void StartAnim();       // new normal game: the StartGame sound and the busy frame
    void StartNoAnim() {}

    Routine StartGridAnim();
    Routine MovePart(Transform* part, Vector2 target, float duration);
    static float easeOutQuad(float start, float end, float value);
    Routine ScaleUpUnit(int index);
    Routine StartFade(GameObject* obj, Vector2 startPos, Vector2 targetPos, bool enableGrid);
    void CreateBG(int row, int col);
    void ScaleToFitBg();
    void FixPattemPos();
    void SetAlphaPart1(float alpha);
    void SetAlphaAll(float alpha);

    int32_t myR = 9, myC = 9;  // board rows and columns (set by the registry before FixMultiScreen)

private:
    Routine Step();
    std::vector<std::vector<SpriteRenderer*>> listSprites;  // nothing fills it
    float defaultScreen = 1.7777778f;
    float currentScren = 1.7777778f;
    int fittedW_ = 0, fittedH_ = 0;  // screen size (above the banner) of the last fit
    void Arrange(bool wideNow, const WidePlan& plan);
    float slotScaleNow_ = 0;
    bool arranged_ = false;
    Vector3 tallCamera_;                                // the camera's place in the scene
    std::vector<Vector2> tallTray_, tallHud_;           // scene places of tray slots and score texts
};
