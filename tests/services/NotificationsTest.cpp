// Reminders: the usual launch hour from the history of launches, the moments of each kind of template,
// cancel before schedule, the switches, bad input (dates, message JSON, the schedule file), and the
// schedule file for real.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ServicesTestUtil.h"
#include "content/Art.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/sdk/NotificationService.h"
#include "presentation/SwitchLook.h"
#include "services/Quelm_FBController.h"
#include "services/Tamble_Notifications.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"
#include "support/ChildProcess.h"
#include "support/Shots.h"

namespace {
using FB = Quelm_FBController;
using Item = NotificationItem;
using NT = Item::NotificationType;
using NTT = Item::NotificationTimeType;

// Seconds since 1970 of a UTC wall-clock moment (the tests run with TZ=UTC).
int64_t At(int y, int mo, int d, int h, int mi, int s = 0) {
    // struct tm counts years from 1900 and months from 0, so At(2026, 12, 24, 18, 0) fills in 126
    // and 11. timegm reads the fields as UTC whatever TZ says, so expected moments do not hang on
    // the zone the tests set up.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return (int64_t)timegm(&t);
}

// What the platform's scheduler was asked, in order.
struct RecordingHandOver : ReminderHandOver {
    // Borrowed from the fixture. The service owns this recorder, so the vector has to outlive the
    // service.
    std::vector<std::string>* calls;
    explicit RecordingHandOver(std::vector<std::string>* c) : calls(c) {}
    void Schedule(const Notification& n) override { calls->push_back("schedule #" + std::to_string(n.id)); }
    void CancelAll() override { calls->push_back("cancel"); }
};

// Sets the two kinds and nothing else. The rest keeps the defaults of Item, and a test fills in
// the fields that its kind of template reads.
Item Template(NT type, NTT time) {
    Item i;
    i.notificationType = type;
    i.notificationTimeType = time;
    return i;
}

// Runs the reminders against a clock the test sets, a recorder in place of the platform's
// scheduler, and preferences that start afresh. Init is called by hand, with no game running.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string because the setenv below may invalidate the pointer from getenv. An
        // unset TZ is kept apart from an empty one, so that TearDown can put back either.
        oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed variable here; localtime_r, for one, need not look at
        // TZ again by itself.
        tzset();
        // The reset comes before the service and the clock are put in, so it cannot undo them.
        Statics::ResetAll();
        Log::SetEcho(false);
        Log::ClearRecent();
        Prefs::SetRules(Quelm_Settings::StoredRules());
        Prefs::Open("");
        auto service = std::make_unique<NotificationService>("", std::make_unique<RecordingHandOver>(&calls));
        Services::InstallNotifications(std::move(service));
        // Reads s_now at each call, so a test may move the clock between two runs of Init. As
        // s_now is static, the lambda needs no capture.
        Tamble_Notifications::nowClock = [] { return s_now; };
        s_now = At(2026, 12, 24, 18, 0);  // a Thursday
    }
    void TearDown() override {
        // Undoes SetUp in reverse order. The service, and with it the recorder pointing at calls,
        // is uninstalled while the fixture's members still exist.
        Services::Uninstall();
        Prefs::Close();
        Statics::ResetAll();
        if (oldTz_) setenv("TZ", oldTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // Stored launch hours, oldest first, as earlier runs would have left them.
    static void History(const std::vector<int>& oldestFirst) {
        // Each call puts its hour in place 0 and moves the others back, so the last hour of the
        // vector ends up as the newest.
        Tamble_Notifications n;
        for (int h : oldestFirst) n.SetStartupRecently(h);
    }
    // A copy taken at the time of the call; after another Init it has to be asked for again.
    static std::vector<Notification> Scheduled() { return Services::notifications()->List(); }
    // Counts lines, not occurrences: a line holding the text twice adds one. SetUp clears the log,
    // so a test starts from zero.
    static size_t LogLines(const std::string& part) {
        size_t k = 0;
        for (const auto& l : Log::Recent()) k += l.find(part) != std::string::npos ? 1 : 0;
        return k;
    }

    static inline int64_t s_now = 0;
    std::vector<std::string> calls;
    std::optional<std::string> oldTz_;
};
}  // namespace

// ---- The usual launch hour
TEST_F(Reminders, LearnedHourIsTheMostFrequentOfTheLastTwentyLaunches) {
    // In the first two rows 9 and 21 both occur twice, and 9 wins whether its launches are the
    // older or the newer ones. In {0, 0, 0, 5} a single 5 beats three midnights, because hour 0 is
    // left out of the count.
    struct Case {
        std::vector<int> oldestFirst;
        int learned;
    } cases[] = {
        {{9, 9, 21, 21, 14}, 9},   // a tie goes to the smaller hour
        {{21, 21, 9, 9, 14}, 9},   // whatever the order
        {{}, 20},                  // nothing known
        {{0, 0, 0}, 20},           // midnight launches count for nothing
        {{0, 0, 0, 5}, 5},
        {{24, 24, 3}, 24},         // 23:31 and later is hour 24
        {{30}, 1},                 // an impossible hour is stored as 1
    };
    for (const Case& c : cases) {
        // Without this the hours of the case before would still be stored and be counted too.
        Prefs::DeleteAll();
        History(c.oldestFirst);
        // A new object, so the learned hour has to come from the stored history and not from
        // anything the object in History remembered.
        Tamble_Notifications n;
        n.LoadStartupRecently();
        EXPECT_EQ(n.GetAlmostRecently(), c.learned) << "history of " << c.oldestFirst.size();
    }
}

TEST_F(Reminders, OnlyTheLastTwentyLaunchesAreKept) {
    // One hour more than is kept, and all different, so that each place shows which launch it
    // holds: place k has hour 21 - k.
    std::vector<int> hours;
    for (int h = 1; h <= 21; ++h) hours.push_back(h);
    History(hours);
    EXPECT_EQ(Prefs::GetInt("startup_ago_session_0", -1), 21);
    EXPECT_EQ(Prefs::GetInt("startup_ago_session_19", -1), 2);  // hour 1, the oldest, dropped out
    EXPECT_FALSE(Prefs::HasKey("startup_ago_session_20"));
}

TEST_F(Reminders, EachRunRecordsItsLaunchHourRoundedToTheNearerHour) {
    // Up to and including minute 30 the hour stays, after that it goes up: 10:30 is recorded as
    // 10, 10:45 as 11, 23:40 as 24. At 0:10 the recorded 0 does not count as a known hour, so the
    // learned one falls back to 20.
    struct Case {
        int hour, minute;
        int recorded, learned;  // on a first launch ever
    } cases[] = {
        {10, 45, 11, 11}, {10, 30, 10, 10}, {23, 40, 24, 24}, {0, 10, 0, 20}, {18, 0, 18, 18},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        s_now = At(2026, 12, 24, c.hour, c.minute);
        Tamble_Notifications n;
        n.Init(true);
        // The default -99 stands for a missing key. That makes the -1 expected in place 1 a value
        // really stored there, the mark of a place with no launch yet.
        EXPECT_EQ(Prefs::GetInt("startup_ago_session_0", -99), c.recorded) << c.hour << ":" << c.minute;
        EXPECT_EQ(Prefs::GetInt("startup_ago_session_1", -99), -1);
        EXPECT_EQ(n.almostHours, c.learned) << c.hour << ":" << c.minute;
    }
}

// ---- Moments of each kind of template
TEST_F(Reminders, ADayReminderFiresAtTheUsualHourSomeDaysAhead) {
    History({20, 20});  // the run at 18:00 adds an 18: 20 still wins
    // The number of days comes from this remote value; the template itself only gives the minute.
    FB::number_day_to_notify_value = 3;
    Item day = Template(NT::Once, NTT::DelayDate);
    day.exactMinute = 15;
    Item soon = Template(NT::Once, NTT::DelayTime);
    soon.delayTime = 90;
    Tamble_Notifications n;
    n.notifyItems = {day, soon};
    n.Init(true);
    // An ASSERT leaves the test when it fails, so the indexing below cannot run past a shorter
    // list.
    ASSERT_EQ(Scheduled().size(), 2u);
    // The 24th plus 3 days is the 27th, hour 20 comes from the history and minute 15 from the
    // template.
    EXPECT_EQ(Scheduled()[0].fireTime, At(2026, 12, 27, 20, 15));
    EXPECT_EQ(Scheduled()[0].title, FB::notify_day_title_value);
    EXPECT_EQ(Scheduled()[0].text, FB::notify_day_content_value);
    EXPECT_EQ(Scheduled()[1].fireTime, s_now + 90);
}

TEST_F(Reminders, RepeatedDateRemindersAvoidWeekendMornings) {
    Item every = Template(NT::Repeat, NTT::DelayDate);
    // Every second day, three times, from Thursday the 24th: Saturday the 26th, Monday the 28th
    // and Wednesday the 30th. The learned hour plays no part in these times.
    every.delayDate = 2;
    every.repeatTimes = 3;
    Tamble_Notifications n;
    n.notifications_data = R"({"notifications": [{"title": "Come back", "content": "Pieces are waiting"}]})";
    n.notifyItems = {every};
    // A copy of the whole generator state. Comparing it after Init would show even one number
    // drawn from the game's generator.
    const std::mt19937 game = Random::Generator();
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // The reminders draw from a generator of their own; seeding it makes each round
        // repeatable.
        Tamble_Notifications::random.seed(seed);
        // The same object is initialised four times, and the count stays at three because each
        // Init cancels the set before it.
        n.Init(true);
        EXPECT_TRUE(Random::Generator() == game) << "the seeded game's draws must not depend on the reminders";
        std::vector<Notification> s = Scheduled();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].fireTime, At(2026, 12, 26, 16, 0));  // Saturday afternoon
        for (int k : {1, 2}) {                                // Monday, Wednesday: morning or evening
            int day = k == 1 ? 28 : 30;
            // Which of the two times comes up depends on the seed, so either is accepted, but
            // nothing in between.
            EXPECT_TRUE(s[k].fireTime == At(2026, 12, day, 8, 30) || s[k].fireTime == At(2026, 12, day, 20, 30))
                << "reminder " << k;
        }
        // With a single message in the list, a random pick can give no other text.
        for (const auto& r : s) EXPECT_EQ(r.title + "|" + r.text, "Come back|Pieces are waiting");
    }
    // Without any message the random-message kinds schedule nothing.
    Tamble_Notifications bare;
    // Both templates here are repeated ones, which take their text from the message list. The Once
    // templates of the other tests are scheduled without such a list.
    Item quick = Template(NT::Repeat, NTT::DelayTime);
    quick.delayTime = 60;
    quick.repeatTimes = 2;
    bare.notifyItems = {every, quick};
    bare.Init(true);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(Reminders, AWeekdayWhoseHourHasPassedIsSkippedNotMovedOn) {
    // Init adds this run's 18 to the history, and the two 9s still outnumber it.
    History({9, 9});
    Item today = Template(NT::Once, NTT::DelayDateInWeek);
    today.dateInWeek = 4;  // Thursday, today; 09:00 has passed at 18:00
    Item weekly = Template(NT::Repeat, NTT::DelayDateInWeek);
    weekly.dateInWeek = 4;
    // The three weeks are the 24th, the 31st and 7 January. The first has passed and is not made
    // up for at the end, so two remain.
    weekly.repeatTimes = 3;
    Tamble_Notifications n;
    n.notifyItems = {today, weekly};
    n.Init(true);
    std::vector<Notification> s = Scheduled();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].fireTime, At(2026, 12, 31, 9, 0));
    EXPECT_EQ(s[1].fireTime, At(2027, 1, 7, 9, 0));
    EXPECT_EQ(s[0].title, FB::notify_week_title_value);
    // One line for the single reminder and one for the first week of the repeated one.
    EXPECT_EQ(LogLines("can't start a notification with time <=0"), 2u);
}

TEST_F(Reminders, AnUnreadableDateSkipsOnlyThatReminder) {
    History({9, 9});
    Item bad = Template(NT::Once, NTT::SpecificDate);
    // February has no 31st. Date functions such as timegm would quietly carry it over into March,
    // so the reader has to refuse it itself.
    bad.exactDate = "31/02/2027";
    Item good = Template(NT::Once, NTT::SpecificDate);
    // Day first: read the other way round this would be the first of May, and the expected moment
    // below would not match.
    good.exactDate = "05/01/2027";  // the fifth of January
    good.exactMinute = 30;
    // Stands after the bad item and is of another kind, to show that the loop goes on to the end.
    Item quick = Template(NT::Once, NTT::DelayTime);
    quick.delayTime = 600;
    Tamble_Notifications n;
    n.notifyItems = {bad, good, quick};
    n.Init(true);
    std::vector<Notification> s = Scheduled();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].fireTime, At(2027, 1, 5, 9, 30));
    EXPECT_EQ(s[1].fireTime, s_now + 600);
    EXPECT_EQ(LogLines("is not a date"), 1u);
}

TEST_F(Reminders, OnlyRealDatesInDayMonthYearFormRead) {
    // The refused rows cover days a month does not have (2027 is no leap year), day 0, month 13,
    // missing leading zeros, a short year, other separators, another order, and a trailing space:
    // the whole text has to fit the form.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"05/11/2024", true}, {"29/02/2028", true}, {"31/12/2026", true},
        {"29/02/2027", false}, {"31/04/2027", false}, {"00/01/2027", false}, {"05/13/2027", false},
        {"5/11/2024", false}, {"05/11/24", false}, {"05-11-2024", false}, {"05/11/2024 ", false},
        {"2024/11/05", false}, {"ab/cd/efgh", false}, {"", false},
    };
    for (const Case& c : cases) {
        // Looked at only after a success; the test promises nothing about its value when the text
        // is refused.
        int64_t midnight = 0;
        EXPECT_EQ(Tamble_Notifications::ParseExactDate(c.text, midnight), c.ok) << c.text;
    }
    int64_t m = 0;
    ASSERT_TRUE(Tamble_Notifications::ParseExactDate("05/11/2024", m));
    // The fifth of November, at the start of the day in local time, which is UTC here.
    EXPECT_EQ(m, At(2024, 11, 5, 0, 0));
}

// ---- Cancel, then schedule; the switches
TEST_F(Reminders, EverythingEarlierIsCancelledBeforeTheSetIsScheduled) {
    Notification old;
    old.fireTime = s_now + 1000;
    old.title = "from the last run";
    int64_t oldId = Services::notifications()->Schedule(old);
    // Drops the record of scheduling the old reminder, so that calls[0] is the first thing Init
    // asks for.
    calls.clear();
    Item quick = Template(NT::Once, NTT::DelayTime);
    quick.delayTime = 60;
    Tamble_Notifications n;
    // The same template twice makes two reminders; equal ones are not merged.
    n.notifyItems = {quick, quick};
    n.Init(true);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "cancel");
    // rfind with position 0 looks at the start of the text only, so this asks whether it begins
    // with "schedule".
    EXPECT_EQ(calls[1].rfind("schedule", 0), 0u);
    std::vector<Notification> s = Scheduled();
    ASSERT_EQ(s.size(), 2u);
    // Cancelling does not set the ids back: the new ones go on above the id of the cancelled
    // reminder.
    for (const auto& r : s) EXPECT_GT(r.id, oldId);
}

TEST_F(Reminders, NothingStaysScheduledWhileEitherSwitchIsOff) {
    Item quick = Template(NT::Once, NTT::DelayTime);
    quick.delayTime = 60;
    // The remote switch is the argument of Init and the player's is a stored preference. Both have
    // to be on for the template to be scheduled.
    struct Case {
        bool remote, player;
        size_t scheduled;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        // Left over from before in each round. With both switches on, a count of 1 and not 2 shows
        // that it was replaced; with one off, a count of 0 shows that it was cancelled all the
        // same.
        Notification old;
        old.fireTime = s_now + 1000;
        Services::notifications()->Schedule(old);
        Prefs::SetInt("reminders_on", c.player ? 1 : 0);
        calls.clear();
        Tamble_Notifications n;
        n.notifyItems = {quick};
        n.Init(c.remote);
        EXPECT_EQ(Scheduled().size(), c.scheduled) << c.remote << c.player;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "cancel");
        n.CancelAllNotification();
    }
}

// ---- The message list
TEST_F(Reminders, MessageListKeepsWhatItHadWhenTheTextIsBad) {
    std::vector<NotifyItemInfo> list;
    Tamble_Notifications::ParseJsonData(list, R"({"notifications": [{"title": "a", "content": "b"}, {"title": "c"}]})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].content, "");  // a missing key stays empty
    // An empty text, broken JSON, no "notifications" key, and a value there that is no list: in
    // each case the two messages read before stay.
    for (const char* keeps : {"", "{not json", R"({"other": []})", R"({"notifications": "x"})"}) {
        Tamble_Notifications::ParseJsonData(list, keeps);
        EXPECT_EQ(list.size(), 2u) << keeps;
    }
    EXPECT_TRUE(Log::Contains("not readable JSON"));
    // The number 3 becomes the text "3", null becomes an empty text and the unknown key x is
    // passed over. The 5 is no object, so reading stops there and "d" is not reached.
    Tamble_Notifications::ParseJsonData(list, R"({"notifications": [{"title": 3, "content": null, "x": 1}, 5, {"title": "d"}]})");
    ASSERT_EQ(list.size(), 1u);  // the bad element ends the list, the one before it stays
    EXPECT_EQ(list[0].title, "3");
    EXPECT_EQ(list[0].content, "");
    // A list or object where a text belongs ends the list too, and is never turned into text.
    Tamble_Notifications::ParseJsonData(list, R"({"notifications": [{"title": "e"}, {"title": [["f"]]}, {"title": "g"}]})");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "e");
    // Here the list is readable JSON, so it does replace the old one, and its first element is
    // already bad: nothing is left, not even "e".
    Tamble_Notifications::ParseJsonData(list, R"({"notifications": [{"title": "h", "content": {"a": 1}}]})");
    EXPECT_TRUE(list.empty());
}

TEST_F(Reminders, RemoteMessagesReplaceTheBuiltInOnes) {
    Tamble_Notifications n;
    n.notifications_data = R"({"notifications": [{"title": "built in", "content": "x"}]})";
    n.GetNotificationData();
    ASSERT_EQ(n.notifyItemInfoList.size(), 1u);
    // Until this is set, GetNotificationData goes by the object's own text; from here on the
    // remote one takes its place.
    FB::notifications_value = R"({"notifications": [{"title": "remote", "content": "y"}, {"title": "two"}]})";
    n.GetNotificationData();
    ASSERT_EQ(n.notifyItemInfoList.size(), 2u);
    EXPECT_EQ(n.notifyItemInfoList[0].title, "remote");
    // The remote text is also written over the object's own field, so the built-in text is gone
    // from this object.
    EXPECT_EQ(n.notifications_data, FB::notifications_value);
}

// ---- In the game, with the schedule file for real
TEST(RemindersInGame, TheSetIsScheduledTenSecondsInAndThePlayersSwitchTakesItAway) {
    TestGame game;
    const std::string file = game.dataDir() + "/" + NotificationService::FILE_NAME;
    Notifications* service = Services::notifications();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->List().empty());
    ASSERT_TRUE(game.StepUntil([&] { return !service->List().empty(); }, 12));
    // StepUntil stops once the list is no longer empty, so the clock shows when the set was
    // scheduled: not before ten seconds.
    EXPECT_GE(Time::time(), 10.f);
    // One more whole frame before the file is read, so that what is in memory has had time to
    // reach the disk.
    game.Step();
    NotificationService::Parsed onDisk = NotificationService::Parse(ServicesTest::ReadAll(file));
    ASSERT_TRUE(onDisk.problem.empty()) << onDisk.problem;
    ASSERT_EQ(onDisk.list.size(), service->List().size());
    const int64_t now = Tamble_Notifications::Now();
    for (const Notification& n : onDisk.list) {
        EXPECT_GT(n.fireTime, now);
        EXPECT_FALSE(n.title.empty());
    }

    // The pause panel's switch: off at once, shown by the struck bell.
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    Tap(game, "Reminders");
    game.Step();
    SwitchLook* look = Quelm_MainCanvasUI::Main()->pauseScript->remindersLook;
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->isOn);
    EXPECT_EQ(look->icon->sprite, Art::GetIcon(Art::Icon::BellOff));
    EXPECT_TRUE(service->List().empty());
    EXPECT_TRUE(NotificationService::Parse(ServicesTest::ReadAll(file)).list.empty());
    // The default -1 tells a stored "off" from a switch that was not saved at all.
    EXPECT_EQ(Prefs::GetInt(Quelm_Settings::REMINDERS_ON_KEY, -1), 0);

    // Off across a restart: the next run's Init schedules nothing.
    game.Restart();
    // Past the ten seconds at which the first run scheduled its set, so an empty list now is the
    // work of the switch and not of stopping too early.
    game.StepSeconds(11);
    // Asked for anew, because the pointer in service was taken before the restart.
    EXPECT_TRUE(Services::notifications()->List().empty());
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    Tap(game, "Reminders");
    EXPECT_TRUE(Tamble_Notifications::RemindersOn());
    EXPECT_EQ(Quelm_MainCanvasUI::Main()->pauseScript->remindersLook->icon->sprite, Art::GetIcon(Art::Icon::Bell));
    // Switching on schedules at once, without waiting for another frame, and gives as many
    // reminders as the first run did.
    EXPECT_EQ(Services::notifications()->List().size(), onDisk.list.size());
}

// Each block stands for one run: a service made on the same folder reads what the one before it
// left there.
TEST(ScheduleFile, EntriesAndIdsSurviveTheNextRun) {
    std::string dir = ServicesTest::FreshDir("notify");
    Notification a;
    a.fireTime = 2000000000;
    // The quotes need escaping in JSON and the heart takes several bytes, so both texts test the
    // writing as well as the reading.
    a.title = "A \"quoted\" title";
    a.text = "\u2764\uFE0F heart";
    a.icon = Notification::Icon::Crown;
    Notification b = a;
    b.repeatSeconds = 3600;
    {
        NotificationService s(dir);
        EXPECT_EQ(s.Schedule(a), 1);
        EXPECT_EQ(s.Schedule(b), 2);
        s.FrameEnd();
    }
    {
        NotificationService s(dir);
        std::vector<Notification> l = s.List();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].title, a.title);
        EXPECT_EQ(l[0].text, a.text);
        EXPECT_EQ(l[0].icon, Notification::Icon::Crown);
        EXPECT_EQ(l[1].repeatSeconds, 3600);
        s.CancelAll();
        s.FrameEnd();
        // After cancelling, the file is still readable and holds an empty list.
        EXPECT_TRUE(NotificationService::Parse(ServicesTest::ReadAll(s.FilePath())).list.empty());
    }
    NotificationService s(dir);
    EXPECT_TRUE(s.List().empty());
    // The list is empty by now, so the 3 can only come from a count that the file keeps apart from
    // its entries.
    EXPECT_EQ(s.Schedule(a), 3);  // ids go on counting, so a name made from one is never reused
    std::filesystem::remove_all(dir);
}

TEST(ScheduleFile, ADamagedFileIsMovedAsideAndABadEntryDroppedAlone) {
    Log::SetEcho(false);
    std::string dir = ServicesTest::FreshDir("notify");
    const std::string path = dir + "/" + NotificationService::FILE_NAME;
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the service opens the file.
    std::ofstream(path) << "{\"notifications\": [";
    {
        NotificationService s(dir);
        EXPECT_TRUE(s.List().empty());
        EXPECT_TRUE(Log::Contains("is not readable"));
        // The unreadable text is kept unchanged under another name, where it can still be looked
        // at.
        EXPECT_EQ(ServicesTest::ReadAll(path + ".damaged"), "{\"notifications\": [");
    }
    // Entry 8 has no fire_time and the 3 is no object, so these two are dropped. Entry 7 stays
    // although its time is long past: age is no reason to drop an entry on reading.
    std::ofstream(path, std::ios::trunc)
        << R"({"next_id": 2, "notifications": [{"id": 7, "fire_time": 5, "title": "t", "text": "x"},
                                              {"id": 8, "title": "no time", "text": "x"}, 3]})";
    NotificationService s(dir);
    ASSERT_EQ(s.List().size(), 1u);
    EXPECT_EQ(s.List()[0].id, 7);
    EXPECT_TRUE(Log::Contains("2 unreadable entries dropped"));
    Notification n;
    n.fireTime = 10;
    // The highest id counts among the kept entries: 7 gives 8, while the 8 of the dropped entry
    // does not push it on to 9.
    EXPECT_EQ(s.Schedule(n), 8);  // after the highest id seen, whatever next_id said
    std::filesystem::remove_all(dir);
}

TEST(ScheduleFile, TheCommandLineListsItOrSaysWhyNot) {
    std::string dir = ServicesTest::FreshDir("listing");
    // Runs the program itself on the folder, checks its exit code and returns both output streams
    // joined, so a caller need not know which one a message went to.
    auto list = [&](int code) {
        ChildProcess c({"--notifications", "--data-dir", dir}, dir + "/out.txt", dir + "/err.txt");
        EXPECT_EQ(c.Wait(), code) << ServicesTest::ReadAll(dir + "/err.txt");
        return ServicesTest::ReadAll(dir + "/out.txt") + ServicesTest::ReadAll(dir + "/err.txt");
    };
    // A missing schedule file is an ordinary state, with exit code 0; the damaged file at the end
    // of the test gives 1.
    EXPECT_NE(list(0).find("no notifications scheduled (no schedule file yet)"), std::string::npos);
    {
        // The block ends the service before the program is started, so the two do not use the file
        // at the same time.
        NotificationService s(dir);
        Notification n;
        n.fireTime = 4102444800;  // 2100-01-01 UTC
        n.title = "Come back";
        n.text = "Pieces are waiting";
        s.Schedule(n);
        n.fireTime = 1000;
        n.title = "Long gone";
        s.Schedule(n);
        n.fireTime = 4102444800 - 86400;  // made last, due a day before the first
        n.title = "Sooner";
        s.Schedule(n);
    }
    std::string out = list(0);
    EXPECT_NE(out.find("#1  "), std::string::npos) << out;
    EXPECT_NE(out.find("Come back | Pieces are waiting"), std::string::npos) << out;
    // A reminder whose time is over is still listed, with a mark.
    EXPECT_NE(out.find("(past)  Long gone"), std::string::npos) << out;
    // Listed by time, not in the order they were made.
    EXPECT_LT(out.find("Long gone"), out.find("Sooner")) << out;
    // By time: 1000, then 4102358400, then 4102444800, although they were made in the order first,
    // past, sooner. A missing title would give npos, the largest value, so "Sooner" has to be
    // there for this to hold.
    EXPECT_LT(out.find("Sooner"), out.find("Come back")) << out;
    std::ofstream(dir + "/" + NotificationService::FILE_NAME, std::ios::trunc) << "[1, 2";
    EXPECT_NE(list(1).find("is not readable"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ScheduleFile, TextsAreCleanedAndCutWhereTheyEnter) {
    // The limit counts bytes, not characters. An e with an acute accent takes two, so a limit of 3
    // has room for one and the half of the next is left out. A line break or tab becomes a space,
    // other control characters vanish, and of an escape sequence the plain rest "[31m" stays. In
    // the row with "byte" the literal is split because a b right after \xC3 would be read as
    // another hex digit.
    struct Case {
        std::string in, out;
        size_t max;
    } cases[] = {
        {"plain", "plain", 100},
        {"two\nlines\tand tab", "two lines and tab", 100},
        {std::string("bell\x07 esc\x1b[31m del\x7f"), "bell esc[31m del", 100},
        {"next\xC2\x85line", "nextline", 100},              // C1 control
        {"bad\xFF\xC3" "byte", "badbyte", 100},             // not UTF-8
        {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9", 3},          // cut on a character boundary
        {"\xF0\x9F\x8F\x86 cup", "\xF0\x9F\x8F\x86 cup", 100},  // emoji stay
    };
    for (const Case& c : cases) EXPECT_EQ(Notifications::Clean(c.in, c.max), c.out) << c.in;

    // Schedule cleans and cuts by itself, so a caller may hand over raw texts.
    NotificationService s("");
    Notification n;
    // Letters of one byte each, so the cut falls exactly on the limit and the sizes can be
    // compared for equality.
    n.title = std::string(400, 'x');
    n.text = std::string(1000, 'y') + "\x01";
    s.Schedule(n);
    EXPECT_EQ(s.List()[0].title.size(), Notifications::kMaxTitleBytes);
    EXPECT_EQ(s.List()[0].text.size(), Notifications::kMaxTextBytes);
}

TEST(LookShots, PausePanelWithTheRemindersSwitch) {
    // GTEST_SKIP returns from the test, so no game is started when no folder is set.
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(540, 960);
    game.Step(2);
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    Shot(game, "pause-reminders-on");
    // The panel stays open between the two pictures, so they can be compared for the look of the
    // switch.
    Tap(game, "Reminders");
    game.Step(2);
    Shot(game, "pause-reminders-off");
}
