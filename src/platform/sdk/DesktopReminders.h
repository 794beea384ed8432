#pragma once
// Reminders handed to the desktop: each one becomes a transient timer of the user's service manager
// that runs the notification tool once at its moment, so it shows while the game is closed.
//   Check    first, in the background: the user's service manager is up ("running" or "degraded") and
//            a notification service is on the user's bus. Until then hand-overs queue; if the check
//            fails the queue is dropped and the schedule file alone is kept (one diagnostic line).
//   Names    one timer per reminder, <prefix><id>.timer; ids never repeat, and cancelling stops every
//            timer of the prefix, also those a lost schedule file no longer lists.
//   Texts    every text is one argument of its own; "$" is doubled (the service manager would expand
//            "$NAME"), "&", "<" and ">" in the message are written as entities (the message is markup),
//            and the tool is told where its options end, so no text can become an option.
//   Queue    one command at a time, moved on once per frame; at the end of the run what is left runs
//            at once, each command bounded in time.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/CommandRunner.h"
#include "platform/sdk/NotificationService.h"

class DesktopReminders : public ReminderHandOver {
public:
    struct Tools {
        std::string systemdRun, systemctl, busctl, notifySend;  // absolute paths
    };
    // The cheap part of the check, without running anything: a user session's runtime folder with the
    // service manager's socket and a bus, and the four tools on PATH. getenv is the environment to read.
    static std::optional<Tools> Find(const std::function<const char*(const char*)>& getenv);

    static constexpr const char* kUnitPrefix = "nubra-reminder-";
    static constexpr const char* kAppName = "Nubra";
    static constexpr const char* kIcon = "example.nubra.Nubra";  // the installed icon's name
    static constexpr double kCommandSeconds = 5;                 // bound of one command at the end of a run

    DesktopReminders(Tools tools, std::unique_ptr<CommandRunner> runner);
    ~DesktopReminders() override;

    void Schedule(const Notification& n) override;
    void CancelAll() override;
    void Poll() override;
    void Finish() override;
    bool Busy() const override { return running_.has_value() || (!queue_.empty() && state_ != State::Unavailable); }

    enum class State { Checking, Ready, Unavailable };
    State state() const { return state_; }
    size_t Queued() const { return queue_.size(); }

    // The command lines, for a look and for tests.
    std::vector<std::string> ScheduleCommand(const Notification& n) const;
    std::vector<std::string> CancelCommand() const;
    static std::string UnitText(const std::string& s);  // "$" and "%" doubled
    static std::string Markup(const std::string& s);    // & < > as entities
    static std::string CalendarUtc(int64_t t);          // "2026-12-27 20:15:00 UTC"

private:
    enum class Kind { CheckManager, CheckBus, Command };
    struct Job {
        Kind kind;
        std::vector<std::string> argv;
    };
    void StartNext();
    void Ended(const Job& job, const CommandRunner::Result& r);
    Tools tools_;
    std::unique_ptr<CommandRunner> runner_;
    std::deque<Job> queue_;
    std::optional<Job> running_;
    State state_ = State::Checking;
    bool warned_ = false;
};
