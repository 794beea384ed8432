#pragma once
// One icon of the game-over row of other games: its picture, its store link, its tap.
#include <memory>
#include <string>

#include "platform/Object.h"

class Image;
class Text;

class Quelm_ItemListView : public Component {
public:
    std::string app_name, url_image, url_store, type_app;
    Image* app_icon = nullptr;    // template: shows the picture (the template's own until one arrives)
    Text* nameText = nullptr;     // template: the game's name under the icon (may be null)
    GameObject* placeholder = nullptr;  // template: drawn over the template's picture, hidden once one arrives
    float fadeDuration = 0.6f;    // EffectIcon: one pass of the fade pulse
    ~Quelm_ItemListView() override { *alive_ = false; }

    // Opens the store page; an icon without a link does nothing.
    void IconClick();
    // Starts the picture download; a failure keeps the picture shown and logs why.
    void LoadSprite();
    // A repeating fade pulse of the icon; nothing in the flow starts it.
    void EffectIcon();
    void SetName(const std::string& name);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a download may outlive the icon
};
