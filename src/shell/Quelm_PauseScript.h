#pragma once
// The pause panel: resume, home, new game, sound and analytics switches, privacy policy, quit.
//   Every show or hide is refused while the panel's own fade runs (isFading); OffFading clears it.
#include "platform/Object.h"

class CanvasGroup;
class Image;
struct Sprite;
class SwitchLook;

class Quelm_PauseScript : public Component {
public:
    CanvasGroup* group = nullptr;  // scene: the panel's group
    Image* soundIgame = nullptr;   // scene: the sound button's image
    Sprite* soundOn = nullptr;     // scene
    Sprite* soundOff = nullptr;    // scene
    SwitchLook* analyticsLook = nullptr;  // scene: the analytics switch

    void OnEnable() override {
        CheckSound();
        CheckAnalytics();
    }

    void PauseGame();  // refused in the tutorial, while Waiting or MoreApp, and while fading
    void UnPause();
    void ShowHome();   // pause panel out and home panel in, together
    void Restart();    // refused during the board's intro frame
    void SoundClick();
    void CheckSound();
    void AnalyticsClick();  // the player's analytics switch (stored)
    void CheckAnalytics();
    void PreLoad() { CheckSound(); }
    void Reset() { SetActive(false); }
    void SetActive(bool active);
    void OffFading() { isFading = false; }
    void MidleTryAgain();
    void PrivacyPolicy();
    void Exit();

private:
    bool isFading = false;
};
