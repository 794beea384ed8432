/*
 * Hands reminders to the user's systemd as timers that run notify-send, using a queue of commands
 * run one at a time. The constructor queues two checks ahead of everything else, Schedule and
 * CancelAll add to the queue, and Poll collects the finished command and starts the next. Ended
 * judges the results: a failed check makes the state Unavailable, which empties the queue and
 * turns later calls into no-ops. Finish works the queue off on destruction.
 */
#include "platform/sdk/DesktopReminders.h"

#include <sys/stat.h>

#include <ctime>
#include <sstream>

#include "platform/Log.h"

// Cheap tests that start no program; one missing piece gives nullopt. The environment comes in as
// a function, so a caller can supply its own.
std::optional<DesktopReminders::Tools> DesktopReminders::Find(const std::function<const char*(const char*)>& getenv) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return std::nullopt;
    auto isSocket = [](const std::string& p) {
        struct stat st {};
        // stat follows links, and a path that cannot be examined counts as no socket.
        return ::stat(p.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    };
    const std::string dir = runtime;
    if (!isSocket(dir + "/systemd/private")) return std::nullopt;
    const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    // A non-empty bus address is taken as it is; without one, the socket at the usual place in the
    // runtime folder must exist.
    if (!(bus && *bus) && !isSocket(dir + "/bus")) return std::nullopt;
    const char* path = getenv("PATH");
    Tools t{FindProgram("systemd-run", path), FindProgram("systemctl", path), FindProgram("busctl", path),
            FindProgram("notify-send", path)};
    if (t.systemdRun.empty() || t.systemctl.empty() || t.busctl.empty() || t.notifySend.empty()) return std::nullopt;
    return t;
}

DesktopReminders::DesktopReminders(Tools tools, std::unique_ptr<CommandRunner> runner)
    : tools_(std::move(tools)), runner_(std::move(runner)) {
    // Built from tools_, since the parameter has been moved from. Being first in the queue, the
    // checks run before any reminder.
    queue_.push_back({Kind::CheckManager, {tools_.systemctl, "--user", "is-system-running"}});
    queue_.push_back({Kind::CheckBus, {tools_.busctl, "--user", "list", "--no-legend", "--no-pager"}});
}

DesktopReminders::~DesktopReminders() { Finish(); }

// Doubles the characters in question: "$5" becomes "$$5".
std::string DesktopReminders::UnitText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '$' || c == '%') out += c;  // neither a variable nor a specifier of the service manager
        out += c;
    }
    return out;
}

// Works in one pass, so the ampersand of an inserted entity is not escaped again.
std::string DesktopReminders::Markup(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// The zone is written out, so the timer does not depend on the local time zone: 0 gives
// "1970-01-01 00:00:00 UTC".
std::string DesktopReminders::CalendarUtc(int64_t t) {
    time_t secs = (time_t)t;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return buf;
}

std::vector<std::string> DesktopReminders::ScheduleCommand(const Notification& n) const {
    std::vector<std::string> argv = {
        tools_.systemdRun,
        "--user",
        "--quiet",
        "--collect",  // a run that failed is not kept either
        "--unit=" + std::string(kUnitPrefix) + std::to_string(n.id),
        "--description=Nubra reminder",
        "--on-calendar=" + CalendarUtc(n.fireTime),
        "--timer-property=AccuracySec=1s",
        "--timer-property=RemainAfterElapse=no",  // gone once it has fired
    };
    // Counts from the last activation, so the calendar time sets the first firing and this the
    // later ones; 3600 gives "3600s".
    if (n.repeatSeconds > 0) argv.push_back("--on-unit-active=" + std::to_string(n.repeatSeconds) + "s");
    argv.push_back("--");  // systemd-run's own options end here; the rest is the command it runs
    // The inner "--" ends notify-send's options, so a title starting with a dash stays text. Only
    // the text gets Markup: notification bodies may hold markup, titles are plain.
    for (const std::string& a : {tools_.notifySend, std::string("--app-name=") + kAppName, std::string("--icon=") + kIcon,
                                 std::string("--"), n.title, Markup(n.text)})
        argv.push_back(UnitText(a));
    return argv;
}

std::vector<std::string> DesktopReminders::CancelCommand() const {
    // No shell expands the pattern; systemctl matches it against its loaded units, which also
    // reaches timers set by an earlier run.
    return {tools_.systemctl, "--user", "stop", std::string(kUnitPrefix) + "*.timer"};
}

void DesktopReminders::Schedule(const Notification& n) {
    // Before the checks have ended the state is not yet Unavailable, so early reminders are queued
    // and wait for the verdict.
    if (state_ == State::Unavailable) return;
    queue_.push_back({Kind::Command, ScheduleCommand(n)});
}

void DesktopReminders::CancelAll() {
    if (state_ == State::Unavailable) return;
    // What is still waiting would only be stopped again.
    for (auto it = queue_.begin(); it != queue_.end();)
        it = it->kind == Kind::Command ? queue_.erase(it) : it + 1;
    queue_.push_back({Kind::Command, CancelCommand()});
}

void DesktopReminders::Ended(const Job& job, const CommandRunner::Result& r) {
    switch (job.kind) {
        case Kind::CheckManager: {
            // Cuts at the first space or line end, so "running\n" gives "running"; without either,
            // the whole output is the word.
            std::string word = r.out.substr(0, r.out.find_first_of(" \n"));
            // Judged by the word, not the exit status: is-system-running exits non-zero for
            // "degraded", where timers still work. Success leaves the state to the bus check.
            if (word != "running" && word != "degraded") {
                state_ = State::Unavailable;
                Log::Info("reminders: no user service manager (" + (word.empty() ? std::string("no answer") : word) +
                          "); the schedule file alone is kept");
            }
            return;
        }
        case Kind::CheckBus: {
            std::istringstream lines(r.out);
            std::string line;
            bool found = false;
            while (std::getline(lines, line))
                if (line.rfind("org.freedesktop.Notifications ", 0) == 0 || line == "org.freedesktop.Notifications")
                    found = true;
            if (r.status != 0 || !found) {
                state_ = State::Unavailable;
                Log::Info("reminders: no notification service on the user bus; the schedule file alone is kept");
            } else {
                state_ = State::Ready;
                Log::Info("reminders: handed to the user's service manager");
            }
            return;
        }
        case Kind::Command:
            // One warning per object, however many commands fail, and a failure here does not stop
            // later ones. Both kinds of command have at least three elements, so the indexes hold.
            if (r.status != 0 && !warned_) {
                warned_ = true;
                Log::Warn("reminders: '" + job.argv[0] + " " + job.argv[1] + " " + job.argv[2] + "' ended with status " +
                          std::to_string(r.status) + "; the reminder stays in the schedule file only");
            }
            return;
    }
}

void DesktopReminders::StartNext() {
    while (!running_ && !queue_.empty() && state_ != State::Unavailable) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        if (!runner_->Start(job.argv)) {
            // A command that could not start ends with status -1 and no output, so a check fails
            // this way too, and the loop goes on to the next job.
            Ended(job, CommandRunner::Result{});
            continue;
        }
        running_ = std::move(job);
    }
    // Reminders queued before the verdict can no longer run.
    if (state_ == State::Unavailable) queue_.clear();
}

void DesktopReminders::Poll() {
    if (running_) {
        CommandRunner::Result r;
        if (!runner_->Poll(r)) return;
        // Taken out and reset before Ended, so that StartNext finds nothing running and can start
        // the next job in the same frame.
        Job job = std::move(*running_);
        running_.reset();
        Ended(job, r);
    }
    StartNext();
}

// Blocks for at most kCommandSeconds per command, so the total grows with the queue.
void DesktopReminders::Finish() {
    for (;;) {
        if (running_) {
            CommandRunner::Result r = runner_->Wait(kCommandSeconds);
            Job job = std::move(*running_);
            running_.reset();
            Ended(job, r);
        }
        StartNext();
        // Nothing running after StartNext means the queue is empty.
        if (!running_) return;
    }
}
