// Screen fitting · game start · board intro and placement operations (not started by the game)
#include "presentation/Quelm_ScreenCtr.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/Motion.h"
#include "presentation/PlayColumn.h"
#include "presentation/FittedSlot.h"
#include "presentation/GameSounds.h"

// ---- Screen fitting
Quelm_ScreenCtr::WidePlan Quelm_ScreenCtr::PlanWide(float aspect, float tallSize) const {
    // Works backwards from the widest allowed frame: the width left over is shared by three slots
    // and turned into a piece scale, then spacing, frame width and camera size are derived again
    // from that scale.
    WidePlan p;
    // A slot never gets narrower than slotSpacing. With the default gap of 0.3 and spacing of 3.1,
    // pieces up to scale 0.56 fit the old spacing and leave the frame unwidened.
    auto spacingFor = [&](float s) { return std::max(slotSpacing, 5 * s + slotGap); };
    // Orthographic size is half the visible height, so the frame needs both half its own height
    // and its width divided by twice the aspect; the larger one shows it whole.
    auto sizeFor = [&](float frameWidth) { return std::max(wideFrame.height / 2, frameWidth / (2 * aspect)); };
    const float base = sizeFor(wideFrame.width);
    // The widest frame whose camera keeps wideBoardKeep of the board and stays below the tall one.
    const float limit = std::max(base, std::min(base / wideBoardKeep, tallSize * 0.999f));
    // Not negative, because limit is at least base and base already shows the full frame width.
    const float room = 2 * aspect * limit - wideFrame.width;  // width the three slots may add
    const float most = std::max(slotScale, wideSlotScaleMax);
    // Inverts spacingFor. With the default spacing and gap, a room of 1.5 gives (3.1 + 0.5 - 0.3)
    // / 5 = 0.66, whose spacing of 3.6 widens the frame by exactly 1.5, provided the upper limit
    // allows 0.66.
    p.slotScale = std::clamp((slotSpacing + room / 3 - slotGap) / 5, slotScale, most);
    p.spacing = spacingFor(p.slotScale);
    p.frameWidth = wideFrame.width + 3 * (p.spacing - slotSpacing);
    p.cameraSize = sizeFor(p.frameWidth);
    return p;
}

void Quelm_ScreenCtr::FixMultiScreen() {
    defaultScreen = 1.7777778f;
    // Height over width, the inverse sense of the camera's aspect; FixPattemPos compares it with
    // defaultScreen.
    currentScren = (float)Screen::safeHeight() / (float)Screen::width();
    float aspect = cam->aspect();
    // Chosen so that the visible width holds myC cells plus distanceEdge: 9 columns and an edge of
    // 1 at aspect 0.5 give size 10, which shows 10 units across.
    float tallSize = std::max(orthographicSizeMin, (distanceEdge + (float)myC) / (2 * aspect));
    // Side by side only where it shows the board larger: a smaller camera size is a larger board.
    WidePlan plan = PlanWide(aspect, tallSize);
    bool wideNow = wideFrame.width > 0 && plan.cameraSize < tallSize;
    const float s = wideNow ? plan.slotScale : slotScale;
    // For one arrangement, spacing and frame width follow from the piece scale alone, so an
    // unchanged mode and scale need no new placement; only the camera size is then updated.
    if (!arranged_ || wideNow != wide || s != slotScaleNow_) Arrange(wideNow, plan);
    // Reads wide after Arrange has brought it up to date.
    cam->orthographicSize = wide ? plan.cameraSize : tallSize;
    fittedW_ = Screen::width();
    fittedH_ = Screen::safeHeight();
}

// Moves tray slots, score texts and the camera between the scene's places (above and below the board)
// and the side column; a piece in a slot moves with it.
void Quelm_ScreenCtr::Arrange(bool wideNow, const WidePlan& plan) {
    // Scene places are captured once, before anything moves. Every later placement starts from
    // them, so switching back and forth does not add up shifts. Both lists must be complete by the
    // first fit, since the loops below index the captured places by list position.
    if (!arranged_) {
        tallCamera_ = cam->transform()->position();
        for (Transform* t : listPattemTrans) tallTray_.push_back(t->position().xy());
        for (Transform* t : listHudTrans) tallHud_.push_back(t->position().xy());
        arranged_ = true;
    }
    wide = wideNow;
    const float extra = wide ? plan.frameWidth - wideFrame.width : 0;  // the column's added width
    const float spread = wide ? plan.spacing / slotSpacing : 1;
    slotScaleNow_ = wide ? plan.slotScale : slotScale;
    // The column grows to the right from a fixed left edge, so its centre moves by half the added
    // width.
    Vector2 trayShift = wide ? wideTrayShift + Vector2{extra / 2, 0} : Vector2{};
    Vector2 hudShift = wide ? wideHudShift + Vector2{extra / 2, 0} : Vector2{};
    float trayMid = 0;
    for (const Vector2& at : tallTray_) trayMid += at.x / (float)std::max<size_t>(1, tallTray_.size());
    for (size_t i = 0; i < listPattemTrans.size(); ++i) {
        // Spreads the slots about their mean x: with spacing going from 3.1 to 3.6, a slot 3.1
        // right of the middle ends 3.6 right of it, before the common shift.
        Vector2 at = tallTray_[i] + trayShift + Vector2{(tallTray_[i].x - trayMid) * (spread - 1), 0};
        if (auto* slot = listPattemTrans[i]->gameObject->GetComponent<FittedSlot>()) {
            // The touch area is as wide as the slot spacing, so neighbouring areas meet without
            // overlapping; its height is at least 3.2.
            const float touchW = wide ? plan.spacing : slotSpacing;
            slot->Fit(slotScaleNow_, {touchW, std::max(touchW, 3.2f)}, at);
        } else {
            listPattemTrans[i]->SetPosition({at.x, at.y, listPattemTrans[i]->position().z});
        }
    }
    if (onSlotScale) onSlotScale(slotScaleNow_);
    for (size_t i = 0; i < listHudTrans.size(); ++i) {
        Vector2 at = tallHud_[i] + hudShift;
        listHudTrans[i]->SetPosition({at.x, at.y, listHudTrans[i]->position().z});
    }
    Vector2 c = tallCamera_.xy();
    // The frame keeps its lower left corner and widens to the right, so the centre is taken from
    // the planned width.
    if (wide) c = {wideFrame.x + plan.frameWidth / 2, wideFrame.y + wideFrame.height / 2};
    cam->transform()->SetPosition({c.x, c.y, tallCamera_.z});
    Rect column = wideColumn;
    column.width += extra;
    // An empty rectangle takes back the side column when the tall arrangement returns.
    for (PlayColumn* col : columns) col->beside = wide ? column : Rect{};
}

void Quelm_ScreenCtr::Update() {
    if (Screen::width() != fittedW_ || Screen::safeHeight() != fittedH_) FixMultiScreen();
}

// The size is stored first because the fit reads myC; the row count does not affect the camera.
void Quelm_ScreenCtr::Fix(int32_t row, int32_t col) {
    myR = row;
    myC = col;
    FixMultiScreen();
}

// ---- Game start
void Quelm_ScreenCtr::StartAnim() {
    GameSounds::Play(GameSounds::TypeAudio::StartGame);
    StartRoutine(Step());
}

// The flag spans a single NextFrame wait and is lowered when the routine resumes.
Routine Quelm_ScreenCtr::Step() {
    gridMoving = true;
    co_await NextFrame();
    gridMoving = false;
}

// ---- Board intro and placement operations
Routine Quelm_ScreenCtr::StartGridAnim() {
    // Each part starts off its place and travels to local zero. The four moves are started, not
    // awaited, so this routine ends while they still run.
    partTop->localPosition = {0, 1.93f, 0};
    partDown->localPosition = {0, -1.78f, 0};
    partRight->localPosition = {-1.4f, 0, 0};
    partLeft->localPosition = {2.95f, 0, 0};
    partTop->gameObject->SetActive(true);
    partDown->gameObject->SetActive(true);
    co_await WaitSeconds(0.1f);
    StartRoutine(MovePart(partRight, {0, 0}, 1.3f));
    StartRoutine(MovePart(partLeft, {0, 0}, 1.3f));
    StartRoutine(MovePart(partTop, {0, 0}, 1.65f));
    StartRoutine(MovePart(partDown, {0, 0}, 1.65f));
}

Routine Quelm_ScreenCtr::MovePart(Transform* part, Vector2 target, float duration) {
    Vector2 start{part->localPosition.x, part->localPosition.y};
    float timer = 0;
    while (timer < duration) {
        timer += Time::deltaTime();
        // Halfway through, the fraction is already 1 - 0.5^5 = 0.969. Reduced motion jumps to the
        // target at the first step, yet the routine still lasts the full duration.
        float f = Motion::Reduced() ? 1.f : 1 + std::pow(timer / duration - 1, 5.f);  // quintic ease-out
        Vector2 p = Mathf::Lerp(start, target, f);
        part->localPosition = {p.x, p.y, 0};
        co_await NextFrame();
    }
    // The last step's timer can pass duration, so the exact target is written here; a duration of
    // 0 comes straight to this line.
    part->localPosition = {target.x, target.y, 0};
}

// The curve is quintic: from 0 to 10, a value of 0.5 gives 9.6875. The value is not clamped, so
// callers keep it within 0 to 1.
float Quelm_ScreenCtr::easeOutQuad(float start, float end, float value) {
    return start + (end - start) * (std::pow(value - 1, 5.f) + 1);
}

Routine Quelm_ScreenCtr::ScaleUpUnit(int index) {
    // CreateBG must have filled grid, and index must lie inside it.
    Transform* cell = &grid[(size_t)index]->transform;
    float timer = 0;
    while (timer < durationScaleUp) {
        timer += Time::deltaTime();
        float s = Motion::Reduced() ? 1.f : acScale.Evaluate(timer / durationScaleUp);
        cell->localScale = {s, s, s};
        co_await NextFrame();
    }
    cell->localScale = {1, 1, 1};
}

Routine Quelm_ScreenCtr::StartFade(GameObject* obj, Vector2 startPos, Vector2 targetPos, bool enableGrid) {
    (void)enableGrid;
    obj->SetActive(true);
    auto* sr = obj->GetComponent<SpriteRenderer>();
    float timer = 0;
    while (timer < durationFadeIn) {
        timer += Time::deltaTime();
        float f = timer / durationFadeIn;
        // Reduced motion: a fade in place.
        Vector2 p = Motion::Reduced() ? targetPos : Mathf::Lerp(startPos, targetPos, f);
        obj->transform.SetPosition({p.x, p.y, 0});
        if (sr) sr->color = {1, 1, 1, Mathf::Lerp(startAlpha, 1.f, f)};
        co_await NextFrame();
    }
    // Replaces the last step's values, whose fraction may exceed 1; without a SpriteRenderer only
    // the position is animated.
    if (sr) sr->color = Color::white();
    obj->transform.SetPosition({targetPos.x, targetPos.y, 0});
}

void Quelm_ScreenCtr::CreateBG(int row, int col) {
    grid.assign((size_t)(row * col), nullptr);
    for (int i = 0; i < row; ++i)
        for (int j = 0; j < col; ++j) {
            GameObject* cell = gameObject->scene->Instantiate(BgUnit, parentCell);
            cell->transform.SetPosition({j - 0.5f, i - 0.5f, 0});
            // Column-major: with 9 rows, row 2 of column 3 is stored at 2 + 3 * 9 = 29.
            grid[(size_t)(i + j * row)] = cell;
        }
}

void Quelm_ScreenCtr::ScaleToFitBg() {
    float s = cam->orthographicSize;
    Vector2 size = BG->GetComponent<SpriteRenderer>()->sprite->worldSize();
    float W = (float)Screen::width(), H = (float)Screen::safeHeight();
    // Width and height are scaled separately to fill the camera view, so the picture's proportions
    // may change. It reads the current camera size and therefore belongs after the fit.
    BG->transform.localScale = {(2 * s / H * W) / size.x, 2 * s / size.y, 1};
}

void Quelm_ScreenCtr::FixPattemPos() {
    if (currentScren <= defaultScreen) return;
    float e = currentScren - defaultScreen;
    // Heights are set from the default, not from the current place, so repeated calls do not
    // accumulate. At a ratio of 2.2222 the excess is 0.4444, and the slots drop by that times F.
    for (Transform* t : listPattemTrans) t->SetPosition({t->position().x, defaultPattemY - e * F, 0});
    topRec->anchoredPosition = {0, defaultPattemUIY - e * FUI};
}

void Quelm_ScreenCtr::SetAlphaPart1(float alpha) {
    // Bounded by both the board and the table, so an empty or shorter table is simply passed over.
    for (int r = 0; r < myR && r < (int)listSprites.size(); ++r)
        for (int c = 0; c < myC && c < (int)listSprites[(size_t)r].size(); ++c)
            listSprites[(size_t)r][(size_t)c]->color = {1, 1, 1, alpha};
}

void Quelm_ScreenCtr::SetAlphaAll(float alpha) { SetAlphaPart1(alpha); }
