#include "presentation/SwitchLook.h"

#include "platform/UI.h"

void SwitchLook::Set(bool on) {
    isOn = on;
    if (face) face->color = on ? onFace : offFace;
    if (highlight) highlight->color = on ? onHighlight : offHighlight;
    if (icon) icon->color = on ? onIcon : offIcon;
    if (icon && onSprite && offSprite) icon->sprite = on ? onSprite : offSprite;
    if (caption) caption->text = on ? onCaption : offCaption;
    if (knob) knob->anchoredPosition = on ? knobOn : knobOff;
}
