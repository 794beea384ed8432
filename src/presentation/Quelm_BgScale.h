#pragma once
// Scales its sprite when it starts to the main camera's view: (2·size·aspect, w·2·size / h, 1).
#include "platform/Object.h"

class Quelm_BgScale : public Component {
public:
    void Start() override;
};
