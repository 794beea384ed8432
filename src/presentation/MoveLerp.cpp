/*
 * Places the object on the line from startPos to endPos. A UI object takes the point as
 * anchoredPosition in both methods; others get z 0.
 */
#include "presentation/MoveLerp.h"

#include "platform/UI.h"

void MoveLerp::Move(float t) {
    Vector2 p = Mathf::Lerp(startPos, endPos, t);
    if (RectTransform* r = gameObject->rect()) {
        r->anchoredPosition = p;
        return;
    }
    transform()->SetPosition({p.x, p.y, 0});
}

void MoveLerp::MoveLocal(float t) {
    Vector2 p = Mathf::Lerp(startPos, endPos, t);
    if (RectTransform* r = gameObject->rect()) {
        r->anchoredPosition = p;
        return;
    }
    transform()->localPosition = {p.x, p.y, 0};
}
