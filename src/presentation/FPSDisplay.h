#pragma once
// The frame-time overlay: a smoothed frame time and its rate, in a line at the top-left corner (the
// foot of the window holds the lesson's hint, the skip button and the banner).
#include <string>

#include "platform/GUI.h"
#include "platform/Object.h"

class FPSDisplay : public Component, public GUIClient {
public:
    static inline bool showAtStart = false;  // --show-fps
    void Update() override;
    void OnEnable() override { GUI::Add(this, this); }
    void OnDisable() override { GUI::Remove(this); }
    void OnDestroy() override { GUI::Remove(this); }
    void OnGUI() override;
    float smoothed() const { return deltaTime; }
    std::string Label() const;  // "16.7 ms (60 fps)"
    // Where the line is drawn on a w x h screen, in GUI pixels (origin top-left); room for its longest label.
    static Rect Area(int w, int h);

private:
    float deltaTime = 0;
};

// Shows and hides the overlay with F3.
class FPSToggle : public Component {
public:
    FPSDisplay* display = nullptr;  // scene
    void Update() override;
};
