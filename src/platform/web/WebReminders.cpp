/*
 * Passes reminders on to the page's timers, turning the fire time and the repeat interval from
 * seconds into milliseconds on the way.
 */
#include "platform/web/WebReminders.h"

extern "C" {
void nubra_reminder_add(double id, double fireMs, const char* title, const char* text, double repeatMs);
void nubra_reminders_clear();
}

void WebReminders::Schedule(const Notification& n) {
    nubra_reminder_add((double)n.id, (double)n.fireTime * 1000.0, n.title.c_str(), n.text.c_str(),
                       (double)n.repeatSeconds * 1000.0);
}

void WebReminders::CancelAll() { nubra_reminders_clear(); }
