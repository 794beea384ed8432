/*
 * Tests the pointer against the sprite each frame and turns changes in the result into enter and
 * exit calls, which start the growing and shrinking routines. A release while onPos is set calls
 * ClickedButton and plays the full pulse. While running is true, enter and exit still update onPos
 * but leave the pulse alone.
 */
#include "presentation/OnClickButton.h"

#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Time.h"

void OnClickButton::Start() {
    fromScale = transform()->localScale;
    toScale = fromScale * scaleZoom;
    distanceScale = toScale.x - fromScale.x;
}

bool OnClickButton::PointerOnObject() const {
    Camera* cam = Camera::main();
    auto* sr = GetComponent<SpriteRenderer>();
    if (!cam || !sr || !sr->sprite) return false;
    // The pointer is taken into the object's own space, so the sprite's unscaled size fits at any
    // scale, also in mid-zoom.
    Vector3 w = cam->ScreenToWorldPoint(Input::mousePosition());
    Vector3 local = transform()->InverseTransformPoint(w);
    Vector2 size = sr->sprite->worldSize();
    float l = -sr->sprite->pivot.x * size.x, b = -sr->sprite->pivot.y * size.y;
    return local.x >= l && local.x <= l + size.x && local.y >= b && local.y <= b + size.y;
}

void OnClickButton::OnMouseEnter() {
    onPos = true;
    if (running) return;
    StopAllRoutines();
    StartRoutine(ButtonClickZoomOut());
}

void OnClickButton::OnMouseDown() { onPos = true; }

void OnClickButton::OnMouseExit() {
    onPos = false;
    if (running) return;
    StopAllRoutines();
    StartRoutine(ButtonClickZoomIn());
}

void OnClickButton::Update() {
    // A mouse hovers; a finger is on the object only while it touches.
    bool touching = Input::pointerIsMouse() || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    // The frame of the release still counts as touching, so a finger lifted on the object does not
    // trigger an exit that would clear onPos before the click check.
    bool in = touching && PointerOnObject();
    // A click clears onPos while the pointer may stay inside, where no new enter comes; the next
    // press sets it again.
    if (in && Input::GetMouseButtonDown(0)) OnMouseDown();
    if (in && !inside_) OnMouseEnter();
    if (!in && inside_) OnMouseExit();
    inside_ = in;
    if (Input::GetMouseButtonUp(0) && onPos && !running) {
        onPos = false;
        ClickedButton();
        StopAllRoutines();
        StartRoutine(ButtonClickEnd());
    }
}

Routine OnClickButton::ButtonClickZoomOut() {
    // Resume from the current scale: a half-grown button continues half-way.
    float timer = distanceScale != 0 ? timeZoomOut * (transform()->localScale.x - fromScale.x) / distanceScale : 0;
    while (timer < timeZoomOut) {
        transform()->localScale = Mathf::Lerp(fromScale, toScale, timer / timeZoomOut);
        timer += Time::deltaTime();
        co_await NextFrame();
    }
}

Routine OnClickButton::ButtonClickZoomIn() {
    float timer = distanceScale != 0 ? timeZoomIn * (toScale.x - transform()->localScale.x) / distanceScale : 0;
    while (timer < timeZoomIn) {
        transform()->localScale = Mathf::Lerp(toScale, fromScale, timer / timeZoomIn);
        timer += Time::deltaTime();
        co_await NextFrame();
    }
}

// Setting running first keeps enter and exit from stopping this routine, which would leave the
// flag set and block later clicks.
Routine OnClickButton::ButtonClickEnd() {
    running = true;
    co_await ButtonClickZoomOut();
    float timer = 0;
    while (timer < timeZoomIn) {
        transform()->localScale = Mathf::Lerp(toScale, fromScale, timer / timeZoomIn);
        timer += Time::deltaTime();
        co_await NextFrame();
    }
    running = false;
}
