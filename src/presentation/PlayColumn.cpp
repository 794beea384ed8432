#include "presentation/PlayColumn.h"

#include <algorithm>

#include "platform/UI.h"

void PlayColumn::Apply() {
    RectTransform* r = gameObject->rect();
    Transform* p = transform()->parent();
    if (!r || !p || !p->gameObject->rect()) return;
    float parentW = p->gameObject->rect()->rect().width;
    r->anchorMin = {0.5f, 0};
    r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {std::min(parentW, width), 0};
}
