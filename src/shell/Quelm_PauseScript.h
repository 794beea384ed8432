#pragma once
// The pause panel: resume, home, new game, sound, analytics and reminders switches, privacy policy, quit.
#include "shell/MenuPanel.h"

class SwitchLook;

class Quelm_PauseScript : public MenuPanel {
public:
    SwitchLook* analyticsLook = nullptr;  // scene: the analytics switch
    SwitchLook* remindersLook = nullptr;  // scene: the reminders switch

    void OnEnable() override {
        CheckSound();
        CheckAnalytics();
        CheckReminders();
    }

    void PauseGame();  // refused in the tutorial, while Waiting or MoreApp, and while fading
    void UnPause();
    void ShowHome();   // pause panel out and home panel in, together
    void AnalyticsClick();  // the player's analytics switch (stored)
    void CheckAnalytics();
    void RemindersClick();  // the player's reminders switch (stored); off cancels every reminder
    void CheckReminders();
};
