#pragma once
// Press feedback for world objects: grows while the pointer is on it, shrinks when it leaves, and a
// release on it grows then shrinks once and calls ClickedButton. The object's sprite is its touch area.
#include <cstdint>

#include "platform/Object.h"

class OnClickButton : public Component {
public:
    int32_t number = 0;  // not read
    float scaleZoom = 1.2f;
    float distanceScale = 0;
    float timeZoomOut = 0.1f, timeZoomIn = 0.2f;
    Vector3 fromScale, toScale;
    bool onPos = false;
    bool running = false;

    void Start() override;
    void Update() override;
    virtual void ClickedButton() = 0;
    // Pointer events on the object (from Update's hit test; tests may call them directly).
    void OnMouseEnter();
    void OnMouseDown();
    void OnMouseExit();

protected:
    Routine ButtonClickZoomOut();
    Routine ButtonClickZoomIn();
    Routine ButtonClickEnd();

private:
    bool PointerOnObject() const;
    bool inside_ = false;
};

// A world button whose click does nothing but its feedback.
class MyButton : public OnClickButton {
public:
    void ClickedButton() override {}
};
