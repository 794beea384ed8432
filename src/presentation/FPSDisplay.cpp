/*
 * Smooths the frame time in Update, and OnGUI draws it as text sized to the screen, while a
 * separate component toggles the overlay.
 */
#include "presentation/FPSDisplay.h"

#include <cstdio>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"

// Each frame closes a tenth of the gap, so one slow frame barely shows; starting from 0, the value
// needs some frames to settle.
void FPSDisplay::Update() { deltaTime += (Time::deltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::Label() const {
    char buf[64];
    // Before the first update the time is 0, and the rate reads 0 instead of dividing by it.
    float fps = deltaTime > 0 ? 1.f / deltaTime : 0.f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.f, fps);
    return buf;
}

void FPSDisplay::OnGUI() {
    const int w = Screen::width(), h = Screen::height();
    GUIStyle style;
    style.fontSize = h * 2 / 100;
    style.alignment = TextAlign::UpperLeft;
    style.textColor = {1, 1, 1, 1};
    GUI::Label({0, h * 0.95f, (float)w, (float)style.fontSize}, Label(), style);
}

void FPSToggle::Update() {
    if (display && Input::GetKeyDown(Key::F3)) display->gameObject->SetActive(!display->gameObject->activeSelf());
}
