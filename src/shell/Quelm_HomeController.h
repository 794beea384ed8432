#pragma once
// The home panel: play (back to the running game), sound switch, rating, privacy policy, quit.
#include "shell/MenuPanel.h"

class Quelm_HomeController : public MenuPanel {
public:
    void OnEnable() override { CheckSound(); }

    void ShowHome();  // refused in the tutorial, while Waiting and while fading
    void HideHome();
    void Rate();
};
