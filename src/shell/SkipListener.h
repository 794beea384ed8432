#pragma once
// The tutorial's skip button: its first click skips the lesson and starts a fresh normal game; it never
// acts again in this run.
#include "platform/Object.h"
#include "platform/UI.h"

class SkipListener : public Component, public PointerHandler {
public:
    void OnPointerClick(const PointerEventData&) override;

private:
    bool onClick = false;  // set on the first accepted click, never cleared
};
