#pragma once
// The home panel: play (back to the running game), sound switch, rating, privacy policy, quit.
//   Every show or hide is refused while the panel's own fade runs (isFading); OffFading clears it.
#include "platform/Object.h"

class CanvasGroup;
class Image;
struct Sprite;

class Quelm_HomeController : public Component {
public:
    CanvasGroup* group = nullptr;  // scene: the panel's group
    Image* soundIgame = nullptr;   // scene: the sound button's image
    Sprite* soundOn = nullptr;     // scene
    Sprite* soundOff = nullptr;    // scene

    void OnEnable() override { CheckSound(); }

    void ShowHome();  // refused in the tutorial, while Waiting and while fading
    void HideHome();
    void Restart();   // refused during the board's intro frame
    void SoundClick();
    void CheckSound();  // icon and mute follow the stored "sound" switch
    void PreLoad() { CheckSound(); }
    void Reset() { SetActive(false); }
    void SetActive(bool active);
    void OffFading() { isFading = false; }
    void MidleTryAgain();
    void PrivacyPolicy();
    void Exit();
    void Rate();

private:
    bool isFading = false;
};
