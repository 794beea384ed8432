#pragma once
// Local notifications: reminders the system shows at a set moment, also while the game is closed.
//   The game cancels everything it scheduled and then schedules afresh; what it scheduled stays listed
//   (List) until the next CancelAll. Texts are cleaned where they enter: control characters go, and
//   titles and messages are cut to kMaxTitleBytes / kMaxTextBytes (on a character boundary).
#include <cstdint>
#include <string>
#include <vector>

struct Notification {
    enum class Icon { Bell, Star, Crown };  // the small icon beside the application icon
    int64_t id = 0;             // given by Schedule; unique across runs
    int64_t fireTime = 0;       // seconds since 1970-01-01 UTC
    std::string title, text;
    int64_t repeatSeconds = 0;  // 0: shown once
    Icon icon = Icon::Bell;

    static const char* IconName(Icon icon);  // "bell", "star", "crown"
};

class Notifications {
public:
    static constexpr size_t kMaxTitleBytes = 160;
    static constexpr size_t kMaxTextBytes = 480;

    virtual ~Notifications() = default;
    // Schedules n (its id is ignored); returns the id given, 0 when it was refused (logged).
    virtual int64_t Schedule(const Notification& n) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<Notification> List() const = 0;  // in the order scheduled
    // Frame duties (through Services): hand-over to the system moves on; what changed is written.
    virtual void FrameBegin() {}
    virtual void FrameEnd() {}
    virtual bool Busy() const { return false; }  // a hand-over waits for frames to go on

    // UTF-8 text as it may be shown: control characters (C0, DEL, C1) dropped, line breaks and tabs
    // become spaces, bytes that are not UTF-8 dropped, then cut to at most maxBytes.
    static std::string Clean(const std::string& text, size_t maxBytes);
};
