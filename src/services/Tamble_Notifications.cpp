// Reminders: message list, launch-hour history, the templates' moments, and the hand-over to the
// platform's notifications.
#include "services/Tamble_Notifications.h"

#include <chrono>
#include <ctime>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"

#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "services/Quelm_FBController.h"

using Json = nlohmann::json;
using NT = NotificationItem::NotificationType;
using NTT = NotificationItem::NotificationTimeType;

namespace {
std::tm LocalTm(int64_t t) {
    time_t secs = (time_t)t;
    std::tm local{};
    localtime_r(&secs, &local);
    return local;
}

// The local day of `day` (its date only) + days, at hour:minute:second; hours of 24 or more run into
// the next day, as the wall clock would.
int64_t LocalAt(const std::tm& day, int days, int hour, int minute, int second) {
    // The time of day in `day` is left out on purpose. mktime normalises days past the month's
    // end, so 30 March plus 2 days becomes 1 April, and hour 24 becomes midnight of the next day.
    std::tm t{};
    t.tm_year = day.tm_year;
    t.tm_mon = day.tm_mon;
    t.tm_mday = day.tm_mday + days;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A value of -1 makes mktime work out whether summer time applies on the target date, so 20:30
    // stays 20:30 on the wall clock across a clock change.
    t.tm_isdst = -1;
    return (int64_t)std::mktime(&t);
}

Notifications* Platform() { return Services::notifications(); }

// Uniform over [a, b).
int Draw(int a, int b) { return std::uniform_int_distribution<int>(a, b - 1)(Tamble_Notifications::random); }
}  // namespace

Tamble_Notifications::Tamble_Notifications() {
    almostHours = LocalTm(Now()).tm_hour;
    startup_recently.fill(-1);
}

Tamble_Notifications::~Tamble_Notifications() {
    // A duplicate that destroys itself in Awake also passes through here and must leave the
    // surviving instance registered.
    if (s_instance == this) s_instance = nullptr;
}

int64_t Tamble_Notifications::Now() {
    if (nowClock) return nowClock();
    return (int64_t)std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}

void Tamble_Notifications::Awake() {
    if (s_instance && s_instance != this) {
        gameObject->scene->Destroy(gameObject);
        // Leaving before StartRoutine keeps a duplicate from running Init, which would record the
        // same launch twice.
        return;
    }
    s_instance = this;
    gameObject->scene->DontDestroyOnLoad(gameObject);
    StartRoutine(DelayedInit());
}

Routine Tamble_Notifications::DelayedInit() {
    co_await WaitSeconds(10);
    // The remote switch is read after the wait, so a value that arrives during those 10 seconds
    // counts.
    Init(Quelm_FBController::enable_notify_value);
}

// ---- Init
void Tamble_Notifications::Init(bool enable) {
    // Set before the switches are tested: even when Init stops early because reminders are off,
    // SetRemindersOn(true) can later schedule the set.
    initRan_ = true;
    GetNotificationData();
    std::tm local = LocalTm(Now());
    // Rounds to the nearer hour: 18:30 gives 18, 18:31 gives 19 and 23:45 gives 24.
    int32_t h = local.tm_hour + (local.tm_min > 30 ? 1 : 0);
    // The launch is recorded before any switch is looked at, so the history grows even while
    // reminders are off. GetAlmostRecently then counts the array this call has reloaded, today's
    // launch included.
    SetStartupRecently(h);
    almostHours = GetAlmostRecently();
    // Reminders the player turned off are cancelled like those the remote switch turns off.
    if (!enable || !RemindersOn()) {
        CancelAllNotification();
        return;
    }
    if (_enableNotify) {
        Log::Info("enable notification");
        // Reminders scheduled by earlier runs may still be pending. Without this cancel each
        // launch would add another full set on top of them.
        CancelAllNotification();
        SetupNewNotification();
        Log::Info("Created notification crossplatform android");
        initDone_ = true;
    }
}

void Tamble_Notifications::GetNotificationData() {
    // An empty remote text leaves the scene's built-in list in place as the source.
    if (!Quelm_FBController::notifications_value.empty()) notifications_data = Quelm_FBController::notifications_value;
    ParseJsonData(notifyItemInfoList, notifications_data);
}

void Tamble_Notifications::ParseJsonData(std::vector<NotifyItemInfo>& list, const std::string& json) {
    if (json.empty()) return;
    Json doc;
    std::string why;
    if (!BoundedJson::Parse(json, Quelm_FBController::kMessagesLimits, doc, why)) {
        Log::Warn("notification messages are not readable JSON (" + why + "); kept the previous messages");
        return;
    }
    // The contains test has to come first, because operator[] on this non-const document would
    // insert a null member for a missing key.
    if (!doc.is_object() || !doc.contains(notifications_key)) return;
    const Json& arr = doc[notifications_key];
    if (!arr.is_array()) {
        Log::Warn("notification messages: \"notifications\" is not a list; kept the previous messages");
        return;
    }
    // Cleared only once the text has proved to hold an array, so the failures above keep the old
    // messages. An empty array does empty the list, and repeats that draw a message then schedule
    // nothing.
    list.clear();
    list.reserve(arr.size());
    for (size_t i = 0; i < arr.size(); ++i) {
        const Json& e = arr[i];
        NotifyItemInfo info;
        std::optional<std::string> title, content;
        if (e.is_object()) {
            // A missing title or content counts as empty text and the element is kept. An element
            // that is not an object leaves both optionals unset and ends the list below.
            title = e.contains(title_key) ? BoundedJson::TextOf(e[title_key]) : std::string();
            content = e.contains(content_key) ? BoundedJson::TextOf(e[content_key]) : std::string();
        }
        if (!title || !content) {
            Log::Warn("notification messages: element " + std::to_string(i) +
                      " is not an object of texts; later ones dropped");
            return;
        }
        info.title = std::move(*title);
        info.content = std::move(*content);
        list.push_back(std::move(info));
    }
}

// ---- Launch hours
void Tamble_Notifications::LoadStartupRecently() {
    for (int i = 0; i < kStartups; ++i)
        startup_recently[i] = Prefs::GetInt(STARTUP_AGO_SESSION + std::to_string(i), -1);
}

void Tamble_Notifications::SetStartupRecently(int32_t lastRecently) {
    if (lastRecently >= 25) lastRecently = 1;
    // Memory must hold the old history before slot 0 is overwritten, since the shift below copies
    // from it. Stored 8, 20, 9 with a new 19 becomes 19, 8, 20, 9, and the oldest of the 20 drops
    // out.
    LoadStartupRecently();
    Prefs::SetInt(STARTUP_AGO_SESSION + std::to_string(0), lastRecently);
    for (int i = 1; i < kStartups; ++i) Prefs::SetInt(STARTUP_AGO_SESSION + std::to_string(i), startup_recently[i - 1]);
    LoadStartupRecently();
}

int32_t Tamble_Notifications::GetAlmostRecently() const {
    // 20 is the answer when no stored launch lies between 1 and 24. The unused slots hold -1 and
    // match no candidate.
    int32_t best = 20, bestCount = 0;
    for (int32_t v = 1; v <= 24; ++v) {
        int32_t count = 0;
        for (int32_t h : startup_recently) count += h == v ? 1 : 0;
        if (count > bestCount) {  // strictly more: a tie keeps the smaller hour
            best = v;
            bestCount = count;
        }
    }
    return best;
}

// ---- Templates
void Tamble_Notifications::SetupNewNotification() {
    // By index: a template is never added while this runs, but nothing here holds a reference across a call.
    for (size_t i = 0; i < notifyItems.size(); ++i) SetupNotify(notifyItems[i]);
}

void Tamble_Notifications::SetupNotify(const NotificationItem& item) {
    switch (item.notificationType) {
        case NT::Once: SetupNotificationPlayOnce(item); break;
        case NT::Repeat: SetupNotificationPlayMultipleTime(item); break;
    }
}

void Tamble_Notifications::SetupNotificationPlayOnce(const NotificationItem& item) {
    using FB = Quelm_FBController;
    const int64_t now = Now();
    const std::tm today = LocalTm(now);
    int64_t delay = 0;
    switch (item.notificationTimeType) {
        case NTT::DelayTime: delay = item.delayTime; break;
        case NTT::DelayDate: {
            // The number of days comes from remote configuration, not from the template's
            // delayDate. With 2 days and a learned hour of 19, the target is the day after
            // tomorrow at 19 plus the template's minute and second.
            int64_t target = LocalAt(today, (int)FB::number_day_to_notify_value, almostHours, item.exactMinute, item.exactSecond);
            delay = target - now;
            Log::Info("notification delay " + std::to_string(delay) + " s");
            break;
        }
        case NTT::DelayDateInWeek: {
            // Days until the wanted weekday: from Wednesday (3) to Monday (1) is -2, plus 7 gives
            // 5. On the day itself it is 0, and if the hour has already passed the delay is
            // negative and SendNotification drops it.
            int d = item.dateInWeek - today.tm_wday;
            if (d < 0) d += 7;
            delay = LocalAt(today, d, almostHours, item.exactMinute, item.exactSecond) - now;
            break;
        }
        case NTT::SpecificDate: {
            int64_t midnight = 0;
            if (!ParseExactDate(item.exactDate, midnight)) {
                // One bad template must not cost the player the others.
                Log::Warn("notification date '" + item.exactDate.substr(0, 40) +
                          "' is not a date (dd/MM/yyyy); that reminder is skipped");
                return;
            }
            const std::tm day = LocalTm(midnight);
            delay = LocalAt(day, 0, almostHours, item.exactMinute, item.exactSecond) - now;
            break;
        }
    }
    // Title and text come from remote configuration for every one-off reminder, whichever way its
    // moment was found.
    SendNotification(item.id, FB::notify_day_title_value, FB::notify_day_content_value, item.small_icon, item.big_icon,
                     delay, item.hasSound, item.hasVibrate);
}

void Tamble_Notifications::SetupNotificationPlayMultipleTime(const NotificationItem& item) {
    using FB = Quelm_FBController;
    for (int32_t i = 1; i <= item.repeatTimes; ++i) {
        const int64_t now = Now();
        const std::tm today = LocalTm(now);
        switch (item.notificationTimeType) {
            case NTT::DelayTime: {
                // Draw needs at least one element: with an empty list its range would be 0 to -1,
                // which the distribution does not allow.
                if (notifyItemInfoList.empty()) return;
                const NotifyItemInfo& m = notifyItemInfoList[(size_t)Draw(0, (int)notifyItemInfoList.size())];
                // Repeats are spaced evenly: a delayTime of 86400 gives 1, 2 and 3 days. Widening
                // before the multiplication keeps a large product from overflowing 32 bits.
                SendNotification(item.id, m.title, m.content, item.small_icon, item.big_icon, (int64_t)item.delayTime * i,
                                 item.hasSound, item.hasVibrate);
                break;
            }
            case NTT::DelayDate: {
                if (notifyItemInfoList.empty()) return;
                int days = item.delayDate * i;
                // The weekday must be that of the target date, after month ends are normalised,
                // hence the round trip through LocalAt.
                std::tm day = LocalTm(LocalAt(today, days, 12, 0, 0));  // noon: clear of any clock change
                int64_t target = 0;
                // Weekend reminders fire at 16:00, weekday ones at 8:30 or 20:30 with equal odds.
                // The learned hour plays no part here.
                if (day.tm_wday == 6 || day.tm_wday == 0) target = LocalAt(today, days, 16, 0, 0);
                else target = LocalAt(today, days, Draw(0, 2) == 0 ? 8 : 20, 30, 0);
                const NotifyItemInfo& m = notifyItemInfoList[(size_t)Draw(0, (int)notifyItemInfoList.size())];
                SendNotification(item.id, m.title, m.content, item.small_icon, item.big_icon, target - now, item.hasSound,
                                 item.hasVibrate);
                break;
            }
            case NTT::DelayDateInWeek: {
                int d = item.dateInWeek - today.tm_wday;
                if (d < 0) d += 7;
                // Each pass adds a week: if the first is 5 days away, the next are 12 and 19. When
                // today's moment has passed, the first is dropped by SendNotification and the
                // later ones still go out.
                int64_t target = LocalAt(today, d + 7 * (i - 1), almostHours, item.exactMinute, item.exactSecond);
                SendNotification(item.id, FB::notify_week_title_value, FB::notify_week_content_value, item.small_icon,
                                 item.big_icon, target - now, item.hasSound, item.hasVibrate);
                break;
            }
            case NTT::SpecificDate: return;
        }
    }
}

// ---- Sending
void Tamble_Notifications::SendNotification(int32_t id, const std::string& title, const std::string& content,
                                            const std::string& small_icon, const std::string& big_icon, int64_t delay,
                                            bool hasSound, bool hasVibrate) {
    if (!_enableNotify) return;
    // The common filter for moments already past, so the template code above can pass on negative
    // delays unchecked.
    if (delay <= 0) {
        Log::Info("can't start a notification with time <=0");
        return;
    }
    // Title, text and delay are all that goes further; the id, icons, sound and vibration settings
    // stop here.
    ScheduleLocalNotification(title, content, (double)delay);
}

void Tamble_Notifications::ScheduleLocalNotification(const std::string& title, const std::string& content, double delay) {
    int r = Draw(0, 3);
    Notification n;
    n.icon = r == 0 ? Notification::Icon::Bell : r == 1 ? Notification::Icon::Star : Notification::Icon::Crown;
    // The platform gets an absolute moment in seconds since 1970, taken from the same clock as the
    // delays.
    n.fireTime = Now() + (int64_t)delay;
    n.title = title;
    n.text = content;
    if (Notifications* p = Platform()) p->Schedule(n);
}

void Tamble_Notifications::CancelAllNotification() {
    if (Notifications* p = Platform()) p->CancelAll();
}

void Tamble_Notifications::TestNotify() { ScheduleLocalNotification("Title", "Content", 15); }

// ---- The player's switch
bool Tamble_Notifications::RemindersOn() { return Prefs::GetInt(REMINDERS_ON_KEY, 1) != 0; }

void Tamble_Notifications::SetRemindersOn(bool on) {
    // Stored first and without needing an instance, so a later Init finds the player's choice.
    Prefs::SetInt(REMINDERS_ON_KEY, on ? 1 : 0);
    Tamble_Notifications* self = s_instance;
    if (!on) {
        if (Notifications* p = Platform()) p->CancelAll();
        // The schedule is now empty, so the set counts as not done and switching back on builds it
        // again.
        if (self) self->initDone_ = false;
        return;
    }
    // Back on after this run's Init: the set is scheduled now, as Init would have.
    if (self && !self->initDone_ && self->initRan_ && Quelm_FBController::enable_notify_value && self->_enableNotify) {
        // Reached only while the set is not scheduled, so switching on twice does not redraw
        // messages and times.
        self->CancelAllNotification();
        self->SetupNewNotification();
        self->initDone_ = true;
    }
}

// ---- Dates
bool Tamble_Notifications::ParseExactDate(const std::string& text, int64_t& midnight) {
    // The exact length makes every index below valid. Days and months need their leading zero:
    // "1/2/2025" is refused.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    int day = (text[0] - '0') * 10 + (text[1] - '0');
    int month = (text[3] - '0') * 10 + (text[4] - '0');
    // Cannot throw, as all four characters were checked to be digits.
    int year = std::stoi(text.substr(6, 4));
    // The month must be in range before it indexes kDays.
    if (month < 1 || month > 12 || day < 1 || year < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int inMonth = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    // mktime would quietly turn 31/02 into a day in March, so impossible days are refused here.
    // `midnight` is left untouched on every refusal.
    if (day > inMonth) return false;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = -1;
    midnight = (int64_t)std::mktime(&t);
    return true;
}
