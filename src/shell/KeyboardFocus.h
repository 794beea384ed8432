#pragma once
// Play and menus by keyboard. In play: 1, 2, 3 pick a tray piece, Tab and Shift+Tab step through the
// playable pieces and then the board's own controls, the arrows move the held piece one place, Enter or
// Space place it. Elsewhere the keys walk the controls of whatever panel is on top (the controls a tap
// would reach, so a new panel needs nothing here): Tab and the arrows move a focus ring, Enter or Space
// press. Escape is the back key (ListenBackButton). The ring shows from the first key and hides at the
// next touch or click; a piece held without a drag (by the keys or lifted by a tap) always has it.
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;
class Image;
class Quelm_PlaneView;
struct Sprite;

class KeyboardFocus : public Component {
public:
    Image* ring = nullptr;   // scene: the ring, on a canvas above every other
    // scene: the ring's picture for a size and corner radius in canvas units
    std::function<Sprite*(Vector2 size, float radius)> ringSprite;
    float ringPadding = 14;  // canvas units between a control and its ring

    void Update() override;

    GameObject* focused() const { return focus_; }  // the focused control, or null
    bool ringShown() const;

private:
    bool InPlay(const Quelm_PlaneView* plane) const;
    void Pick(Quelm_PlaneView* plane, int slot);
    void Step(Quelm_PlaneView* plane, bool play, const std::vector<GameObject*>& controls, int dir);
    void MoveSpatially(const std::vector<GameObject*>& controls, Vector2 dir);
    void DrawRing(const Quelm_PlaneView* plane, bool play);

    GameObject* focus_ = nullptr;  // compared against the current controls only, never followed stale
    bool visible_ = false;
};
