#pragma once
// Room for the player's larger text where a box cannot simply grow: while the text is larger, a text
// of two words or more breaks before its last word (names set at run time included), and a rectangle
// can take another place. Followed every frame, so a size changed on screen and a new text both apply.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

class Text;
class RectTransform;

class LargerTextFit : public Component {
public:
    Text* text = nullptr;          // optional: broken in two while the text is larger
    RectTransform* rect = nullptr;  // optional: at atNormal, or at atLarger while the text is larger
    Vector2 atNormal, atLarger;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
    std::string source_, shown_;  // the text as its owner set it, and as this shows it
    float scale_ = 0;
};
