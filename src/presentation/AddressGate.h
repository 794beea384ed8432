#pragma once
// Shows a control only while the address it opens is set, so nothing on screen leads to an address that
// is not there. Items of one row are centred again over the ones shown, so a hidden control leaves no gap.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class AddressGate : public Component {
public:
    struct Item {
        std::vector<GameObject*> parts;        // the control and what belongs to it (its caption)
        std::function<std::string()> address;  // empty: always shown; else shown while it gives an address
    };
    std::vector<Item> row;  // left to right, centred on rowCentreX with rowSpacing between centres
    float rowCentreX = 0, rowSpacing = 0;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();

private:
    std::vector<float> offsetX_;  // each part's x relative to its item's first part, taken once
};
