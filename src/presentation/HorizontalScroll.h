#pragma once
// A horizontal strip whose content moves sideways by drag (with a little glide after release) and by
// the mouse wheel (eased; with reduced motion neither glide nor easing). The content is a child
// rectangle anchored at the strip's left edge; narrower content sits centred and does not move. The
// UI draws without clipping, so items fade out as they leave the strip's edges, and an item mostly
// outside takes no touches.
#include <functional>

#include "platform/Object.h"

class RectTransform;

class HorizontalScroll : public Component {
public:
    RectTransform* content = nullptr;  // scene: a direct child; its children are the items
    float wheelStep = 210;             // canvas units per wheel step
    float dragThreshold = 24;          // canvas units a press travels before it is a drag
    float padding = 24;                // canvas units kept free before the first and after the last item
    // scene: the item the keyboard's ring is on (null: none); the strip keeps it and its neighbours in
    // view, so the ring can walk on to items that were outside.
    std::function<GameObject*()> focused;

    void Awake() override;
    void Update() override;

    // Content offset from the start (0) towards the end (negative, down to MinPosition()).
    float position() const;
    void SetPosition(float x);
    float MinPosition() const;
    void ResetPosition() { SetPosition(0); }
    // The press in progress, or the last one, moved the content: its release is not a tap on an item.
    bool WasDragged() const;

private:
    bool Fits() const;
    bool PointerOnStrip() const;
    void Fade();
    bool pressing_ = false;
    bool dragged_ = false;
    float pressX_ = 0, lastX_ = 0;  // screen pixels
    float velocity_ = 0;            // canvas units per second, after a release
    float target_ = 0;              // where the wheel is taking the content
    bool wheeling_ = false;
};
