/*
 * Maps a notification's icon to its lower-case name, with the bell as fallback, and cleans texts
 * by way of PrintableText.
 */
#include "platform/Notifications.h"

#include "platform/PrintableText.h"

const char* Notification::IconName(Icon icon) {
    switch (icon) {
        case Icon::Bell: return "bell";
        case Icon::Star: return "star";
        case Icon::Crown: return "crown";
    }
    return "bell";
}

std::string Notifications::Clean(const std::string& text, size_t maxBytes) { return PrintableText(text, maxBytes); }
