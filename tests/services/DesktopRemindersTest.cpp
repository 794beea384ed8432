// Reminders handed to the desktop's user timers, seen through the command lines they would run (a fake
// runner answers for the service manager and the bus), the search for a session and its tools, and the
// real runner on harmless programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "ServicesTestUtil.h"
#include "platform/Log.h"
#include "platform/sdk/CommandRunner.h"
#include "platform/sdk/DesktopReminders.h"
#include "platform/sdk/NotificationService.h"

namespace {
using Argv = std::vector<std::string>;

// Most tests here run a NotificationService over a DesktopReminders whose CommandRunner is
// replaced by a fake, so each command line is recorded instead of run. Reminders and cancels are
// queued through the service, frames are stepped to start and poll the commands, and the recorded
// lists are then compared in order. The session search gets its environment from a map, and the
// real runner is tried on small system programs. The last test joins it all: a whole game runs
// against shell scripts placed first on PATH, and the log they write is checked once the game has
// ended.
const DesktopReminders::Tools kTools{"/usr/bin/systemd-run", "/usr/bin/systemctl", "/usr/bin/busctl", "/usr/bin/notify-send"};

// Answers like a desktop with a user session: the manager runs and a notification service can be started.
struct FakeRunner : CommandRunner {
    // Points at a list owned by the creator of the runner, which must outlive it: commands may
    // still be started while the service is being destroyed.
    std::vector<Argv>* seen;
    // For example, {"/usr/bin/systemctl", "--user", "stop", ...} looks up "stop". A command
    // without an entry, such as that one or a systemd-run call, ends with status 0 and no output.
    std::map<std::string, Result> answers;  // by the argument after "--user"
    bool startFails = false;
    // Only Poll obeys this; Wait ends the command all the same.
    bool hold = false;  // a started command does not end until hold is cleared
    bool running = false;
    Result pending;

    explicit FakeRunner(std::vector<Argv>* s) : seen(s) {
        answers["is-system-running"] = {0, "running\n"};
        answers["list"] = {0, "org.freedesktop.DBus 1 systemd root :1.0 - - -\n"
                              "org.freedesktop.Notifications - - - (activatable) - - -\n"};
    }
    bool Start(const Argv& argv) override {
        // Checks in every test that uses the fake that a command has ended, through Poll or Wait,
        // before the next one starts.
        EXPECT_FALSE(running) << "a command started while another ran";
        // Recorded before the failure switch is looked at, so an attempt that cannot start still
        // counts as one command.
        seen->push_back(argv);
        if (startFails) return false;
        auto it = argv.size() > 2 ? answers.find(argv[2]) : answers.end();
        // The answer is fixed when the command starts; changing answers afterwards has no effect
        // on the command already running.
        pending = it != answers.end() ? it->second : Result{0, ""};
        running = true;
        return true;
    }
    bool Poll(Result& r) override {
        // Leaves r untouched when nothing has ended, so the caller may read it only after true.
        if (!running || hold) return false;
        running = false;
        r = pending;
        return true;
    }
    // Ignores both the time limit and hold, so a test can tell waiting from polling without
    // spending real time.
    Result Wait(double) override {
        running = false;
        return pending;
    }
    bool Running() const override { return running; }
};

struct Desk {
    // Declared before service and therefore destroyed after it, so commands started in the
    // service's destructor are still written to a live list.
    std::vector<Argv> seen;
    // The service owns the runner through its DesktopReminders; this pointer must not be used once
    // service has been reset.
    FakeRunner* runner = nullptr;
    std::unique_ptr<NotificationService> service;
    explicit Desk(const std::string& dir = "") {
        auto r = std::make_unique<FakeRunner>(&seen);
        runner = r.get();
        service = std::make_unique<NotificationService>(dir, std::make_unique<DesktopReminders>(kTools, std::move(r)));
    }
    // The cast holds because the constructor above hands the service a DesktopReminders and
    // nothing else.
    DesktopReminders* desk() const { return static_cast<DesktopReminders*>(service->handOver()); }
    // The fake ends a command at the first Poll unless hold is set, so ten frames are ample for
    // the four commands the tests expect at most.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            service->FrameBegin();
            service->FrameEnd();
        }
    }
};

Argv Check1() { return {"/usr/bin/systemctl", "--user", "is-system-running"}; }
Argv Check2() { return {"/usr/bin/busctl", "--user", "list", "--no-legend", "--no-pager"}; }
// systemctl matches the pattern itself, as no shell is involved. One command therefore stops the
// timer of every id, since each unit is named nubra-reminder- and the id.
Argv Cancel() { return {"/usr/bin/systemctl", "--user", "stop", "nubra-reminder-*.timer"}; }

size_t Warnings() {
    size_t n = 0;
    // rfind with position 0 can match only at the start of the line, so a line that merely
    // mentions the word is not counted.
    for (const auto& l : Log::Recent()) n += l.rfind("warning: ", 0) == 0 ? 1 : 0;
    return n;
}
}  // namespace

TEST(DesktopReminders, TheCheckRunsFirstThenTheCancelThenOneTimerPerReminder) {
    Desk d;
    d.service->CancelAll();
    Notification n;
    n.fireTime = 2000000000;  // 2033-05-18 03:33:20 UTC
    n.title = "-$HOME";      // would be an option, and a variable of the service manager
    n.text = "Win & <b>${PATH}</b> $$ %h%u %n";  // and specifiers
    d.service->Schedule(n);
    d.Frames(10);
    EXPECT_EQ(d.desk()->state(), DesktopReminders::State::Ready);
    // The first "--" ends the options of systemd-run and the second those of notify-send, which is
    // why a title starting with a dash is still read as a title. The text is escaped for markup,
    // and $ and % are doubled for the service manager: "$$" becomes "$$$$" and "%h" becomes "%%h",
    // each arriving as it was written. The calendar time names UTC, so the player's time zone does
    // not shift it.
    const Argv timer = {"/usr/bin/systemd-run", "--user", "--quiet", "--collect", "--unit=nubra-reminder-1",
                        "--description=Nubra reminder", "--on-calendar=2033-05-18 03:33:20 UTC",
                        "--timer-property=AccuracySec=1s", "--timer-property=RemainAfterElapse=no", "--",
                        "/usr/bin/notify-send", "--app-name=Nubra", "--icon=example.nubra.Nubra", "--", "-$$HOME",
                        "Win &amp; &lt;b&gt;$${PATH}&lt;/b&gt; $$$$ %%h%%u %%n"};
    // An ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(d.seen.size(), 4u);
    EXPECT_EQ(d.seen[0], Check1());
    EXPECT_EQ(d.seen[1], Check2());
    EXPECT_EQ(d.seen[2], Cancel());
    EXPECT_EQ(d.seen[3], timer);
    // A repeating one says how often; the file keeps the text as the player reads it.
    n.repeatSeconds = 86400;
    d.service->Schedule(n);
    d.Frames(2);
    // One more command and not three: once the state is Ready, neither check is run again.
    ASSERT_EQ(d.seen.size(), 5u);
    EXPECT_NE(std::find(d.seen[4].begin(), d.seen[4].end(), "--on-unit-active=86400s"), d.seen[4].end());
    // Escaping belongs to the command line alone; if it reached the stored list, the text would
    // change for every other reader.
    EXPECT_EQ(d.service->List()[0].text, "Win & <b>${PATH}</b> $$ %h%u %n");
    EXPECT_EQ(Warnings(), 0u);
}

TEST(DesktopReminders, CommandsRunOneAtATimeAndACancelDropsTimersNotYetMade) {
    Desk d;
    // The first check starts and never ends, so everything asked for after it has to wait in the
    // queue.
    d.runner->hold = true;
    Notification n;
    n.fireTime = 2000000000;
    d.service->Schedule(n);
    d.service->Schedule(n);
    d.Frames(5);
    EXPECT_EQ(d.seen.size(), 1u);  // the first check is still running
    EXPECT_TRUE(d.service->Busy());  // so the host keeps the frames coming
    d.service->CancelAll();        // the two timers would only be stopped again
    d.service->Schedule(n);
    d.runner->hold = false;
    d.Frames(10);
    // Both checks, the cancel and one timer. The two reminders scheduled before the cancel leave
    // no command behind.
    ASSERT_EQ(d.seen.size(), 4u);
    EXPECT_EQ(d.seen[2], Cancel());
    // Index 4 is the unit name, after the program, --user, --quiet and --collect. Ids 1 and 2 went
    // to the dropped reminders and are not given out again, hence 3.
    EXPECT_EQ(d.seen[3][4], "--unit=nubra-reminder-3");
    EXPECT_FALSE(d.service->Busy());
}

TEST(DesktopReminders, WithoutAServiceManagerOrANotificationServiceTheFileAloneIsKeptQuietly) {
    struct Case {
        const char* name;
        // What the two checks answer. The manager's word counts and not only its status:
        // "degraded" and "offline" both come with status 1, yet only the first leads to Ready. The
        // bus list must hold the exact service name, so NotificationsX does not pass for it.
        CommandRunner::Result manager, bus;
        bool startFails;
        DesktopReminders::State state;
        // Four is both checks, the cancel and the timer; two means the bus check failed, one that
        // the manager check failed or could not start.
        size_t commands;  // run in all: nothing after a failed check
    } cases[] = {
        {"running", {0, "running\n"}, {0, "org.freedesktop.Notifications :1.9 dunst 1000 :1.9 - - -\n"}, false,
         DesktopReminders::State::Ready, 4},
        {"degraded still works", {1, "degraded\n"}, {0, "org.freedesktop.Notifications - - -\n"}, false,
         DesktopReminders::State::Ready, 4},
        {"manager offline", {1, "offline\n"}, {0, "org.freedesktop.Notifications - - -\n"}, false,
         DesktopReminders::State::Unavailable, 1},
        {"manager silent", {1, ""}, {0, ""}, false, DesktopReminders::State::Unavailable, 1},
        {"no notification service", {0, "running\n"}, {0, "org.freedesktop.DBus 1 systemd\norg.freedesktop.NotificationsX -\n"},
         false, DesktopReminders::State::Unavailable, 2},
        {"bus not reachable", {0, "running\n"}, {1, ""}, false, DesktopReminders::State::Unavailable, 2},
        {"tools cannot start", {0, "running\n"}, {0, ""}, true, DesktopReminders::State::Unavailable, 1},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        std::string dir = ServicesTest::FreshDir("desk");
        // The recent lines are shared by the whole process, so without this a warning from an
        // earlier case would be counted again.
        Log::ClearRecent();
        Desk d(dir);
        // Set before the first frame, because the fake picks its answer when a command starts.
        d.runner->answers["is-system-running"] = c.manager;
        d.runner->answers["list"] = c.bus;
        d.runner->startFails = c.startFails;
        Notification n;
        n.fireTime = 2000000000;
        n.title = "t";
        d.service->CancelAll();
        d.service->Schedule(n);
        d.Frames(10);
        EXPECT_EQ(d.desk()->state(), c.state) << c.name;
        EXPECT_EQ(d.seen.size(), c.commands) << c.name;
        // After a failed check the waiting cancel and timer are dropped, not kept for a later try.
        EXPECT_EQ(d.desk()->Queued(), 0u) << c.name;
        EXPECT_EQ(Warnings(), 0u) << c.name;
        // The reminder is in the file in every case, whether or not the desktop took it.
        EXPECT_EQ(NotificationService::Parse(ServicesTest::ReadAll(d.service->FilePath())).list.size(), 1u) << c.name;
        std::filesystem::remove_all(dir);
    }
}

// No frame is ever stepped here, so both checks, the cancel and the two timers all have to run
// while the service is destroyed.
TEST(DesktopReminders, WhatIsStillQueuedAtTheEndOfTheRunIsHandedOverThen) {
    std::vector<Argv> seen;
    {
        Desk d;
        Notification n;
        n.fireTime = 2000000000;
        d.service->CancelAll();
        d.service->Schedule(n);
        d.service->Schedule(n);
        d.runner->hold = true;  // Finish waits, bounded, whatever Poll says
        d.service.reset();
        // The runner is gone by now, but the list it wrote to belongs to d and is copied out
        // before d ends.
        seen = d.seen;
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2], Cancel());
}

TEST(DesktopReminders, ASessionWithItsToolsIsFoundAndAnythingMissingFindsNone) {
    namespace fs = std::filesystem;
    const std::string root = ServicesTest::FreshDir("session");
    const std::string bin = root + "/bin", runtime = root + "/run";
    // Binding creates the socket's name in the file system. It fails if the name already exists,
    // so the folder has to be emptied before a socket is made there again.
    auto socketAt = [](const std::string& path) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(fd, (sockaddr*)&a, sizeof a), 0) << path;
        ::close(fd);  // the name stays, which is all the search looks at
    };
    std::map<std::string, std::string> env;
    // Replaces env as a whole, so a variable added by one case, such as the bus address, does not
    // reach the next. The first PATH folder does not exist, which makes the search go on to the
    // second.
    auto session = [&] {  // a whole session, afresh
        fs::remove_all(root);
        fs::create_directories(bin);
        fs::create_directories(runtime + "/systemd");
        for (const char* tool : {"systemd-run", "systemctl", "busctl", "notify-send"}) {
            std::ofstream(bin + "/" + tool) << "#!/bin/false\n";
            fs::permissions(bin + "/" + tool, fs::perms::owner_all);
        }
        socketAt(runtime + "/systemd/private");
        socketAt(runtime + "/bus");
        env = {{"XDG_RUNTIME_DIR", runtime}, {"PATH", "/nonexistent:" + bin}};
    };
    auto find = [&] {
        // Behaves like getenv: null for a missing name, otherwise a pointer into env that is good
        // only until that entry changes.
        return DesktopReminders::Find([&](const char* k) -> const char* {
            auto it = env.find(k);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    };
    session();
    auto found = find();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->systemdRun, bin + "/systemd-run");
    EXPECT_EQ(found->notifySend, bin + "/notify-send");

    // The working folder is shared by the whole process, so it is kept here and put back before
    // root is removed.
    const std::string cwd = fs::current_path().string();
    ASSERT_EQ(::chdir(root.c_str()), 0);  // so that a relative folder would find the tools
    // Each change is made to a complete session, so the result comes down to that one difference.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool found;
    } cases[] = {
        {"no runtime folder", [&] { env.erase("XDG_RUNTIME_DIR"); }, false},
        {"a relative runtime folder", [&] { env["XDG_RUNTIME_DIR"] = "run"; }, false},
        {"no service manager socket", [&] { fs::remove(runtime + "/systemd/private"); }, false},
        {"a plain file for the socket", [&] {
             // A file of the right name is not enough; it has to be a socket.
             fs::remove(runtime + "/systemd/private");
             std::ofstream(runtime + "/systemd/private") << "x";
         }, false},
        {"no bus", [&] { fs::remove(runtime + "/bus"); }, false},
        {"the bus named instead", [&] {
             fs::remove(runtime + "/bus");
             // A bus address in the environment stands in for the missing socket file, the one
             // change here that still finds a session.
             env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/elsewhere";
         }, true},
        {"no notification tool", [&] { fs::remove(bin + "/notify-send"); }, false},
        {"a tool that cannot run", [&] { fs::permissions(bin + "/busctl", fs::perms::owner_read); }, false},
        {"tools only in a relative folder", [&] { env["PATH"] = "bin"; }, false},
    };
    for (const Case& c : cases) {
        session();
        c.change();
        EXPECT_EQ(find().has_value(), c.found) << c.name;
    }
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    fs::remove_all(root);
}

// One runner is used for all the programs in turn, which also shows that it can start again after
// a normal end, a refused start and a command that was cut off.
TEST(ProcessRunner, ArgumentsReachTheProgramAsTheyAreAndNothingRunsLonger) {
    std::string echo = FindProgram("echo", "/usr/bin:/bin");
    ASSERT_FALSE(echo.empty());
    ProcessRunner r;
    ASSERT_TRUE(r.Start({echo, "two words", "$HOME", "`id`", ";", "*"}));
    CommandRunner::Result out = r.Wait(10);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "two words $HOME `id` ; *\n");  // no shell read any of it

    std::string falseProgram = FindProgram("false", "/usr/bin:/bin");
    ASSERT_TRUE(r.Start({falseProgram}));
    // The status is the program's own exit code; -1 below marks a command that did not end in
    // time.
    EXPECT_EQ(r.Wait(10).status, 1);

    EXPECT_FALSE(r.Start({"echo", "not a path"}));  // only absolute programs
    EXPECT_FALSE(r.Running());

    std::string sleepProgram = FindProgram("sleep", "/usr/bin:/bin");
    ASSERT_TRUE(r.Start({sleepProgram, "30"}));
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(r.Wait(0.2).status, -1);
    // The limit lies well under the 30 seconds of the sleep but leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));  // ended, not waited out
    EXPECT_FALSE(r.Running());
}

// The game on a desktop whose service manager, bus and tools are stand-ins that write down how they were
// called: ten seconds in (stepped, not waited for) the reminders it sets up go to the desktop's timers,
// and what is queued is handed over when the game ends.
TEST(DesktopReminders, TheGameHandsItsRemindersToTheDesktopsTimers) {
    namespace fs = std::filesystem;
    const std::string root = ServicesTest::FreshDir("desktop");
    const std::string bin = root + "/bin", runtime = root + "/run", log = root + "/calls.txt";
    fs::create_directories(bin);
    fs::create_directories(runtime + "/systemd");
    for (const std::string& sock : {runtime + "/systemd/private", runtime + "/bus"}) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", sock.c_str());
        ASSERT_EQ(::bind(fd, (sockaddr*)&a, sizeof a), 0);
        ::close(fd);
    }
    // Each stand-in writes one line: its name and every argument in brackets, so their bounds show.
    const std::map<std::string, std::string> answers = {
        {"systemctl", "[ \"$2\" = is-system-running ] && echo running"},
        {"busctl", "echo 'org.freedesktop.Notifications - - - (activatable) - - -'"},
        {"systemd-run", "true"},
        {"notify-send", "true"}};
    for (const auto& [tool, answer] : answers) {
        // For example, systemctl called with --user and is-system-running appends "systemctl
        // [--user] [is-system-running]". The closing exit 0 matters for the stop command: the test
        // in its answer is false there and would otherwise make the script fail.
        std::ofstream(bin + "/" + tool) << "#!/bin/sh\n{ printf '%s' " << tool << "; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> "
                                        << log << "\n" << answer << "\nexit 0\n";
        fs::permissions(bin + "/" + tool, fs::perms::owner_all);
    }
    // The session is found through the environment, as the game finds the player's.
    struct Env {
        // Each name with its former value, or nullopt if it was not set, so that the destructor
        // can tell restoring from removing.
        std::vector<std::pair<std::string, std::optional<std::string>>> old;
        void Set(const std::string& k, const std::string& v) {
            const char* was = std::getenv(k.c_str());
            // The value is copied before setenv, which may invalidate the pointer getenv returned.
            old.emplace_back(k, was ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(k.c_str(), v.c_str(), 1);
        }
        void Unset(const std::string& k) {
            // Goes through Set only to record the old value; the variable is then removed
            // altogether.
            Set(k, "");
            ::unsetenv(k.c_str());
        }
        ~Env() {
            // Newest first, so a name set twice ends with its oldest value: changed from p to x to
            // y, it goes back to x and then to p.
            for (auto it = old.rbegin(); it != old.rend(); ++it)
                it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
        }
    } env;
    // The scripts come first and so win over real tools of the same names. env is declared outside
    // the game's block, so these values still hold while the game shuts down.
    env.Set("PATH", bin + ":/usr/bin:/bin");
    env.Set("XDG_RUNTIME_DIR", runtime);
    // With no address given, the bus has to be found through the socket made above.
    env.Unset("DBUS_SESSION_BUS_ADDRESS");

    auto timers = [&] {
        size_t n = 0;
        std::istringstream lines(ServicesTest::ReadAll(log));
        for (std::string l; std::getline(lines, l);) n += l.rfind("systemd-run ", 0) == 0 ? 1 : 0;
        return n;
    };
    std::vector<Notification> list;
    {
        TestGame::Options o;
        o.dataDir = root + "/data";
        o.desktopReminders = true;
        TestGame game(o);
        const std::string schedule = o.dataDir + "/" + NotificationService::FILE_NAME;
        // Nine seconds and then two more straddle the ten-second mark at which the reminders are
        // set up.
        game.StepSeconds(9);
        EXPECT_EQ(timers(), 0u) << "no timer before the reminders are set up";
        game.StepSeconds(2);
        // The game's own file tells how many timers to expect and with which ids, so the test does
        // not depend on a fixed set of reminders.
        list = NotificationService::Parse(ServicesTest::ReadAll(schedule)).list;
        ASSERT_FALSE(list.empty());
        // The stand-ins are real programs: a little real time for them, frames running.
        EXPECT_TRUE(ServicesTest::StepUntilReal(game, [&] { return timers() >= 1; }, 20));
    }  // the rest, if any, is handed over as the game ends
    std::vector<std::string> calls;
    {
        std::istringstream lines(ServicesTest::ReadAll(log));
        for (std::string l; std::getline(lines, l);) calls.push_back(l);
    }
    // Two checks and one cancel come before the timers: with two reminders in the file, five
    // lines.
    ASSERT_EQ(calls.size(), 3 + list.size()) << ServicesTest::ReadAll(log);
    EXPECT_EQ(calls[0], "systemctl [--user] [is-system-running]");
    EXPECT_EQ(calls[1], "busctl [--user] [list] [--no-legend] [--no-pager]");
    EXPECT_EQ(calls[2], "systemctl [--user] [stop] [nubra-reminder-*.timer]");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& c = calls[3 + i];
        // The closing bracket is part of the search, so id 1 is not found in the line for id 10.
        EXPECT_NE(c.find("[--unit=nubra-reminder-" + std::to_string(list[i].id) + "]"), std::string::npos) << c;
        // The title is compared as stored, which works only while it holds nothing that gets
        // escaped: a $ would arrive doubled.
        EXPECT_NE(c.find("[--] [" + bin + "/notify-send] [--app-name=Nubra] [--icon=example.nubra.Nubra] [--] [" +
                         list[i].title + "]"),
                  std::string::npos)
            << c;
    }
}
