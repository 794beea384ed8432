#pragma once
// Our local notifications.
//   Schedule file  notifications.json in the data folder: {"next_id":N,"notifications":[{"id","fire_time",
//                  "title","text","repeat","icon"}]}, fire_time in seconds since 1970 (UTC), repeat in
//                  seconds (0 = once). Written atomically at the end of a frame that changed it, and when
//                  the service goes. Ids count up across runs, so a name made from one never repeats.
//   Reading        an unreadable file is moved aside (notifications.json.damaged, one log line) and the
//                  schedule starts empty; an entry that is not whole is dropped alone.
//   Hand-over      with a desktop scheduler (ReminderHandOver), each schedule and cancel is also handed
//                  to it, so reminders appear while the game is closed. Without one the file is all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Notifications.h"

// Where the system's own scheduler takes the reminders (the desktop's user timers, the page's timers).
class ReminderHandOver {
public:
    virtual ~ReminderHandOver() = default;
    virtual void Schedule(const Notification& n) = 0;
    virtual void CancelAll() = 0;
    virtual void Poll() {}    // once per frame
    virtual void Finish() {}  // end of run: what is still queued is handed over now
    virtual bool Busy() const { return false; }  // commands are queued or running
};

class NotificationService : public Notifications {
public:
    static constexpr const char* FILE_NAME = "notifications.json";

    // dir "" keeps the schedule in memory only; handOver may be null.
    NotificationService(std::string dir, std::unique_ptr<ReminderHandOver> handOver = nullptr);
    ~NotificationService() override;

    int64_t Schedule(const Notification& n) override;
    void CancelAll() override;
    std::vector<Notification> List() const override { return list_; }
    void FrameBegin() override;
    void FrameEnd() override;
    bool Busy() const override { return handOver_ && handOver_->Busy(); }

    std::string FilePath() const;
    bool Save();  // writes now; false when it failed (logged)
    ReminderHandOver* handOver() const { return handOver_.get(); }

    // The schedule in a file's text: entries kept, and what was wrong (empty when nothing).
    struct Parsed {
        std::vector<Notification> list;
        int64_t nextId = 1;
        std::string problem;     // the text as a whole is not a schedule
        size_t droppedEntries = 0;
    };
    static Parsed Parse(const std::string& text);
    static std::string Serialize(const std::vector<Notification>& list, int64_t nextId);
    // One line per entry for people: id, local fire time, repeat, title and text.
    static std::string Describe(const std::vector<Notification>& list, int64_t now);

private:
    void Load();
    std::string dir_;
    std::unique_ptr<ReminderHandOver> handOver_;
    std::vector<Notification> list_;
    int64_t nextId_ = 1;
    bool dirty_ = false;
    bool failedOnce_ = false;
};
