/*
 * Works out on every pass which items are shown and spreads those around the row's centre, moving
 * all parts of an item together by offsets measured once, before anything is moved.
 */
#include "presentation/AddressGate.h"

#include "platform/UI.h"

void AddressGate::Apply() {
    if (offsetX_.empty()) {
        for (const Item& it : row)
            for (GameObject* p : it.parts)
                offsetX_.push_back(p->rect()->anchoredPosition.x - it.parts.front()->rect()->anchoredPosition.x);
    }
    std::vector<bool> shown;
    int count = 0;
    for (const Item& it : row) {
        bool on = !it.address || !it.address().empty();
        shown.push_back(on);
        count += on ? 1 : 0;
    }
    // With rowSpacing 100, three shown items stand at -100, 0 and 100 from the centre, two at -50
    // and 50.
    float x = rowCentreX - rowSpacing * (count - 1) * 0.5f;
    size_t k = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        for (GameObject* p : row[i].parts) {
            if (p->activeSelf() != shown[i]) p->SetActive(shown[i]);
            if (shown[i]) p->rect()->anchoredPosition.x = x + offsetX_[k];
            // Hidden parts are counted too, to keep k in step with offsetX_.
            ++k;
        }
        if (shown[i]) x += rowSpacing;
    }
}
