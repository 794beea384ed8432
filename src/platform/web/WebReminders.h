#pragma once
// Reminders in the browser: kept only while the page can show them. The schedule itself stays in the
// data folder (and so in the browser's storage); this hands each reminder to a page timer that shows it
// through the browser's notifications when the player has allowed them, and not at all otherwise.
#include "platform/sdk/NotificationService.h"

class WebReminders : public ReminderHandOver {
public:
    void Schedule(const Notification& n) override;
    void CancelAll() override;
};
