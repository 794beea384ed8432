/*
 * Smooths the frame time in Update and formats it on each OnGUI pass, while a separate toggle
 * component switches the overlay's object on and off.
 */
#include "presentation/FPSDisplay.h"

#include <cstdio>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"

// Moves a tenth of the way each frame: from 0, steady 20 ms frames read 2 ms, then 3.8 ms.
void FPSDisplay::Update() { deltaTime += (Time::deltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::Label() const {
    char buf[64];
    float fps = deltaTime > 0 ? 1.f / deltaTime : 0.f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.f, fps);
    return buf;
}

Rect FPSDisplay::Area(int w, int h) {
    (void)w;
    // Integer division, matching the font size in OnGUI: h 1920 gives 38, with a pad of 19.
    const float size = (float)(h * 2 / 100), pad = size / 2;
    return {pad, pad, size * 11, size};  // "999.9 ms (0 fps)" at about 0.6 of the size a character
}

void FPSDisplay::OnGUI() {
    const int w = Screen::width(), h = Screen::height();
    GUIStyle style;
    style.fontSize = h * 2 / 100;
    style.alignment = TextAlign::UpperLeft;
    style.textColor = {1, 1, 1, 1};
    GUI::Label(Area(w, h), Label(), style);
}

void FPSToggle::Update() {
    if (display && Input::GetKeyDown(Key::F3)) display->gameObject->SetActive(!display->gameObject->activeSelf());
}
