#pragma once
// Starts the social SDK when its object is created; the app-activation report is its only use.
#include "platform/Object.h"

class Quelm_FacebookHandler : public Component {
public:
    void Awake() override;

private:
    void InitCallback();
    void OnHideUnity(bool isGameShown) {}  // the SDK's own UI never hides the game
};
