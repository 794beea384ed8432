#pragma once
// The two looks of an on/off button, so its state reads at a glance and not only from its icon: on, a
// bright face and "... on"; off, a dark, quiet face, a dimmed icon and "... off".
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

class Image;
class RectTransform;
class Text;
struct Sprite;

class SwitchLook : public Component {
public:
    Image* face = nullptr;       // the button's background
    Image* highlight = nullptr;  // its lighter inner disc
    Image* icon = nullptr;
    Text* caption = nullptr;
    Color onFace, onHighlight, offFace, offHighlight;
    Color onIcon{1, 1, 1, 1}, offIcon{1, 1, 1, 0.55f};
    std::string onCaption, offCaption;
    Sprite* onSprite = nullptr;   // optional: the icon's picture in each state, for a switch whose
    Sprite* offSprite = nullptr;  // caption stays the same
    // A slide switch's knob (optional): at knobOn or knobOff, so the state also reads by its side.
    RectTransform* knob = nullptr;
    Vector2 knobOn, knobOff;
    bool isOn = true;
    // Larger text: a caption of two words or more breaks before its last word (a row of switches keeps
    // its captions apart); followed when the text size changes on screen.
    bool wrapWhenLarger = true;
    void Set(bool on);
    void Update() override;

private:
    float textScale_ = 0;
};
