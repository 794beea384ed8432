#pragma once
// The tap-to-start screen: a tap anywhere but on a control, while the state is Home, starts play.
//   Nothing in the game flow shows it; Reset hides it.
#include <string>

#include "platform/Object.h"

class CanvasGroup;

class StartGameScript : public Component {
public:
    CanvasGroup* group = nullptr;  // scene: this screen's group
    // The maker's page in the application store; a setting of ours.
    static inline std::string developerPageUrl = "https://nubra.example/store/developer?id=Nubra";

    void Update() override;
    void StartPlayGame();
    void Middle();
    void MoreClick();
    void FbClick() {}
    void RateClick() {}
    void Reset() { SetActive(false); }
    void SetActive(bool active);
};
