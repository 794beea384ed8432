#pragma once
// What the home and pause panels share: the panel's group, the sound switch, a new game, the privacy
// policy, quit, and the guard that refuses a show or hide while the panel's own fade runs.
#include "platform/Object.h"

class CanvasGroup;
class Image;
struct Sprite;

class MenuPanel : public Component {
public:
    CanvasGroup* group = nullptr;  // scene: the panel's group
    Image* soundIgame = nullptr;   // scene: the sound button's image
    Sprite* soundOn = nullptr;     // scene
    Sprite* soundOff = nullptr;    // scene

    void Restart();  // refused during the board's intro frame
    void SoundClick();
    void CheckSound();  // icon and mute follow the stored "sound" switch
    void PreLoad() { CheckSound(); }
    void Reset() { SetActive(false); }
    void SetActive(bool active);
    void OffFading() { isFading = false; }
    void MidleTryAgain();
    void PrivacyPolicy();
    void Exit();

protected:
    // The panel's fade in or out; isFading until it ends. Callers check isFading first.
    void BeginFadeIn();
    void BeginFadeOut();
    bool isFading = false;
};
