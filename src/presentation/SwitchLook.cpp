/*
 * Paints one of two looks on whichever parts are set. Set does all the painting, and Update calls
 * it again when the text scale changes, so the caption's line break follows.
 */
#include "presentation/SwitchLook.h"

#include "platform/UI.h"

namespace {
// Turns the last space into a line break: "Sound effects on" puts "on" on its own line, and a
// single word stays whole.
std::string Broken(std::string caption) {
    const size_t space = caption.rfind(' ');
    if (space != std::string::npos) caption[space] = '\n';
    return caption;
}
}  // namespace

void SwitchLook::Update() {
    if (UI::TextScale() != textScale_) Set(isOn);
}

void SwitchLook::Set(bool on) {
    isOn = on;
    textScale_ = UI::TextScale();
    if (face) face->color = on ? onFace : offFace;
    if (highlight) highlight->color = on ? onHighlight : offHighlight;
    if (icon) icon->color = on ? onIcon : offIcon;
    if (icon && onSprite && offSprite) icon->sprite = on ? onSprite : offSprite;
    if (caption) {
        const std::string& text = on ? onCaption : offCaption;
        caption->text = wrapWhenLarger && textScale_ > 1 ? Broken(text) : text;
    }
    if (knob) knob->anchoredPosition = on ? knobOn : knobOff;
}
