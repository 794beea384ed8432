#pragma once
// One level of the level list: locked, or open with its number and up to three lit stars.
#include <cstdint>

#include "platform/Object.h"

class Text;

class StarLevelControl : public Component {
public:
    GameObject* starObj = nullptr;  // the lit star
    void SetActiveObj(bool isActive) { gameObject->SetActive(isActive); }
    // Lighting the star also shows the star's own object when it was hidden.
    void SetActive(bool isActive);
};

class ItemUnit : public Component {
public:
    int32_t index = 0;  // the level number
    StarLevelControl* star1 = nullptr;
    StarLevelControl* star2 = nullptr;
    StarLevelControl* star3 = nullptr;
    Text* numberText = nullptr;
    GameObject* lockObj = nullptr;
    GameObject* openObj = nullptr;
    Vector3 scaleZoom{1.5f, 1.5f, 1.5f};

    void OnEnable() override;
    void SetLock();
    // Open, numbered; the newest open level (maxLv) shows no stars, the others their stored count.
    void SetOpen(int maxLv);
    // Open, numbered, with `lit` of its three stars lit (0 to 3), whatever the level list stored.
    void SetOpenWithStars(int lit);
    Routine ButtonClick();

private:
    float timeZoomOut = 0.1f, timeZoomIn = 0.2f;
    bool running = false;
};
