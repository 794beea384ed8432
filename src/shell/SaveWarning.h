#pragma once
// Tells the player once when progress cannot be saved ("Progress can't be saved: <why>"): a small card
// that fades in, stays a few seconds and fades out. It goes at once when a save works again, and a new
// failure after that is told again. The component sits on an object that stays active; card is its child.
#include <string>

#include "platform/Object.h"

class CanvasGroup;
class Text;

class SaveWarning : public Component {
public:
    CanvasGroup* card = nullptr;  // scene: the card, hidden until told
    Text* text = nullptr;         // scene: its text
    float showFor = 6;            // seconds on screen (real time: a full-screen ad's pause does not hold it)
    float fade = 0.3f;

    void Awake() override;
    void Update() override;
    bool told() const { return told_; }
    // "Progress can't be saved: " + why, broken into lines of at most width characters.
    static std::string Message(const std::string& why, size_t width = 28);

private:
    bool told_ = false;
    float shown_ = -1;  // seconds since the card appeared; -1 while hidden
};
