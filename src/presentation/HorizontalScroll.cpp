/*
 * Scrolls a strip sideways by drag with a glide, by wheel, and to keep the focused item in view.
 * Update starts from the content's current offset and lets a press, the wheel's easing or the
 * glide move it, the first that applies. A new wheel step or the focus may then set another
 * target, and the result is clamped before it is written. target_ counts only while wheeling_ is
 * set. Distances are in canvas units, so pointer pixels are divided by the canvas scale, and each
 * move ends in Fade.
 */
#include "presentation/HorizontalScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/Motion.h"

namespace {
float Scale(const RectTransform* r) {
    Canvas* c = r->canvas();
    float s = c ? c->scaleFactor() : 1.f;
    return s > 0 ? s : 1.f;
}
}  // namespace

void HorizontalScroll::Awake() {
    if (!content) return;
    // Anchored and pivoted at its left edge, the content has that edge's distance from the view's
    // left side as its anchoredPosition.x.
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
}

bool HorizontalScroll::Fits() const {
    return content->sizeDelta.x + 2 * padding <= gameObject->rect()->size().x;
}

float HorizontalScroll::MinPosition() const {
    if (!content || Fits()) return 0;
    // The lowest scroll position: a view of 500, content of 800 and padding of 20 give -340.
    return gameObject->rect()->size().x - content->sizeDelta.x - 2 * padding;
}

float HorizontalScroll::position() const {
    if (!content || Fits()) return 0;
    return content->anchoredPosition.x - padding;
}

void HorizontalScroll::SetPosition(float x) {
    if (!content) return;
    float viewW = gameObject->rect()->size().x, contentW = content->sizeDelta.x;
    // Content that fits is centred and stays put.
    content->anchoredPosition.x = Fits() ? (viewW - contentW) / 2 : std::clamp(x, MinPosition(), 0.f) + padding;
    // Any easing or glide under way is dropped, or the next Update would carry the content off
    // again.
    target_ = content->anchoredPosition.x;
    velocity_ = 0;
    wheeling_ = false;
    Fade();
}

bool HorizontalScroll::WasDragged() const {
    // dragged_ stays set after the release until the next press on the strip, so a click handled
    // later can still tell a drag from a tap.
    if (dragged_) return true;
    if (!pressing_) return false;
    // Measured afresh, since Update may not have seen this frame's movement yet.
    return std::fabs(Input::mousePosition().x - pressX_) / Scale(gameObject->rect()) > dragThreshold;
}

bool HorizontalScroll::PointerOnStrip() const {
    // The strip, or something on it, must be what the pointer hits: a card above takes the touch.
    Vector3 p = Input::mousePosition();
    GameObject* top = gameObject->scene->events().RaycastTop({p.x, p.y});
    for (GameObject* g = top; g; g = g->transform.parent() ? g->transform.parent()->gameObject : nullptr)
        if (g == gameObject) return true;
    return false;
}

void HorizontalScroll::Update() {
    if (!content) return;
    RectTransform* r = gameObject->rect();
    const float scale = Scale(r);
    const float dt = Time::unscaledDeltaTime();
    const float px = Input::mousePosition().x;
    float pos = content->anchoredPosition.x;
    const float viewW = r->size().x, contentW = content->sizeDelta.x;
    const bool fits = Fits();
    // In the example of MinPosition, lo is -320 and hi is 20, which leaves the padding free at
    // either end.
    const float lo = MinPosition() + padding, hi = padding;  // bounds of the content's own offset

    if (Input::GetMouseButtonDown() && PointerOnStrip()) {
        pressing_ = true;
        dragged_ = false;
        pressX_ = lastX_ = px;
        velocity_ = 0;
        wheeling_ = false;
    }
    if (pressing_) {
        float dx = (px - lastX_) / scale;
        lastX_ = px;
        // Until the threshold is passed the content stays still, so a slightly shaky tap does not
        // scroll.
        if (!dragged_ && std::fabs(px - pressX_) / scale > dragThreshold) dragged_ = true;
        if (dragged_ && !fits) {
            pos += dx;
            // A running average, so the glide follows the last few frames and not a single jerky
            // one.
            if (dt > 0) velocity_ = velocity_ * 0.6f + 0.4f * dx / dt;
        }
        if (!Input::GetMouseButton()) {
            pressing_ = false;  // released: the glide takes over
            if (Motion::Reduced()) velocity_ = 0;
        }
    } else if (wheeling_) {
        // The wheel eases towards its target instead of jumping a whole icon at once.
        float k = 1 - std::exp(-14 * dt);
        // The exponential makes the easing take the same time at any frame rate.
        pos += (target_ - pos) * k;
        if (std::fabs(target_ - pos) < 0.5f) {
            pos = target_;
            wheeling_ = false;
        }
    } else if (velocity_ != 0) {
        pos += velocity_ * dt;
        velocity_ *= std::exp(-4 * dt);
        if (std::fabs(velocity_) < 20) velocity_ = 0;
    }
    float wheel = Input::mouseWheel();
    if (wheel != 0 && !pressing_ && !fits && PointerOnStrip()) {
        // Wheel up goes back towards the start of the row.
        target_ = std::clamp((wheeling_ ? target_ : pos) + wheel * wheelStep, lo, hi);
        wheeling_ = !Motion::Reduced();  // reduced motion: the step is taken at once
        if (!wheeling_) pos = target_;
        velocity_ = 0;
    }
    // Only a direct child of content is followed, and not during a press, which would pull against
    // the finger.
    if (GameObject* f = focused && !pressing_ ? focused() : nullptr; f && f->transform.parent() == content->transform() && !fits) {
        RectTransform* item = f->rect();
        float w = item ? item->sizeDelta.x * std::fabs(f->transform.localScale.x) : 0;
        float left = pos + (item ? item->anchoredPosition.x : 0) - w / 2, right = left + w;
        float margin = w * 0.8f;  // enough of the neighbour shows for it to take the ring
        float want = pos;
        // In a view of 500 with pos 20, an item 100 wide centred at 480 ends at 550; with the
        // margin of 80 the strip moves by 130 to -110.
        if (right + margin > viewW) want = pos - (right + margin - viewW);
        else if (left - margin < 0) want = pos + (margin - left);
        want = std::clamp(want, lo, hi);
        // Compared with the target when one is being approached, so the same easing is not started
        // again each frame.
        if (std::fabs(want - (wheeling_ ? target_ : pos)) > 0.5f) {
            target_ = want;
            wheeling_ = !Motion::Reduced();
            if (!wheeling_) pos = want;
            velocity_ = 0;
        }
    }
    if (fits) {
        pos = (viewW - contentW) / 2;
        velocity_ = 0;
        wheeling_ = false;
    } else {
        float clamped = std::clamp(pos, lo, hi);
        // Running into an end stops the glide there.
        if (clamped != pos) velocity_ = 0;
        pos = clamped;
    }
    content->anchoredPosition.x = pos;
    Fade();
}

void HorizontalScroll::Fade() {
    const float viewW = gameObject->rect()->size().x;
    const float offset = content->anchoredPosition.x;
    for (Transform* ch : content->transform()->children()) {
        RectTransform* item = ch->gameObject->rect();
        if (!item || ch->gameObject->destroyed()) continue;
        float w = item->sizeDelta.x * std::fabs(ch->localScale.x);
        if (w <= 0) continue;
        float left = offset + item->anchoredPosition.x - w / 2;
        // The share of the item's width within the view, from 0 to 1.
        float inside = std::clamp(std::min(left + w, viewW) - std::max(left, 0.f), 0.f, w) / w;
        auto* group = ch->gameObject->GetComponent<CanvasGroup>();
        if (!group) group = ch->gameObject->AddComponent<CanvasGroup>();
        // A smooth step: an item three quarters inside gets an alpha of about 0.84, one half
        // inside 0.5.
        group->alpha = inside * inside * (3 - 2 * inside);
        // An item mostly cut off by the edge no longer takes touches.
        group->blocksRaycasts = inside > 0.6f;
    }
}
