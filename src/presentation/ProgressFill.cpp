/*
 * Converts the light's anchored x into a fill from 0 to 1; a zero span leaves the bar unchanged.
 */
#include "presentation/ProgressFill.h"

#include "platform/UI.h"
#include "presentation/MoveLerp.h"

void ProgressFill::Update() {
    RectTransform* r = light->gameObject->rect();
    float span = light->endPos.x - light->startPos.x;
    if (!r || span == 0) return;
    bar->fillAmount = Mathf::Clamp01((r->anchoredPosition.x - light->startPos.x) / span);
}
