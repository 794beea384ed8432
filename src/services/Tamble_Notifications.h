#pragma once
// The reminders that invite the player back: one-off, repeated and weekly, from the templates the scene
// sets up, with texts from remote configuration. Once per run, 10 s after creation, one launch hour is
// recorded, the usual launch hour learned from the last 20, everything scheduled earlier cancelled and
// the whole set scheduled afresh (Init).
//   Time       date-based reminders fire at the learned hour of the local day; `nowClock` lets tests
//              fix "now" (seconds since 1970, UTC).
//   Switches   remote `enable_notify`, the scene's `_enableNotify`, and the player's stored
//              `reminders_on` (on unless turned off). Turning it off cancels everything at once.
//   Bad input  a template whose date does not read is skipped with one log line; the others are
//              still scheduled.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Statics.h"
#include "state/Quelm_Settings.h"

class NotificationItem {
public:
    enum class NotificationType : int32_t { Once = 0, Repeat = 1 };
    enum class NotificationTimeType : int32_t { DelayTime = 0, DelayDate = 1, DelayDateInWeek = 2, SpecificDate = 3 };

    int32_t id = 0;                     // not used
    std::string title;                  // not used
    std::vector<std::string> content;   // not used
    std::string small_icon, big_icon;   // not used
    bool hasSound = true, hasVibrate = true;  // not used
    NotificationType notificationType = NotificationType::Once;
    NotificationTimeType notificationTimeType = NotificationTimeType::DelayTime;
    int32_t delayTime = 0;   // seconds, DelayTime templates
    int32_t delayDate = 0;   // days, repeated DelayDate templates
    int32_t dateInWeek = 0;  // Sunday = 0 ... Saturday = 6
    int32_t exactHour = 0;   // not used: the learned hour stands in
    int32_t exactMinute = 0, exactSecond = 0;
    std::string exactDate;   // "dd/MM/yyyy", once SpecificDate templates
    int32_t repeatTimes = 0;
};

struct NotifyItemInfo {
    std::string title, content;
};

class Tamble_Notifications : public Component {
public:
    static constexpr const char* notifications_key = "notifications";
    static constexpr const char* title_key = "title";
    static constexpr const char* content_key = "content";
    static constexpr const char* STARTUP_AGO_SESSION = Quelm_Settings::STARTUP_AGO_SESSION_PREFIX;  // + 0..19
    static constexpr const char* REMINDERS_ON_KEY = Quelm_Settings::REMINDERS_ON_KEY;              // 1 = on (default)
    static constexpr int kStartups = 20;

    std::string notifications_data;              // the last message JSON used; the scene may give a built-in list
    std::vector<NotifyItemInfo> notifyItemInfoList;
    int32_t almostHours = 0;                     // the learned hour, 1 to 24
    std::array<int32_t, kStartups> startup_recently{};  // launch hours, newest first; -1 for none
    bool _enableNotify = true;                   // scene: master switch of the setup
    int32_t repeatitionID = 0;                   // scene: not used
    std::vector<NotificationItem> notifyItems;   // scene: the templates

    static Tamble_Notifications* _notification() { return s_instance; }
    bool enableNotify() const { return _enableNotify; }

    Tamble_Notifications();
    ~Tamble_Notifications() override;
    void Awake() override;  // single instance; Init 10 s later with the remote enable_notify

    void Init(bool enable);
    void GetNotificationData();
    // Replaces list with the messages of json; empty text or no "notifications" member leaves it as it
    // was. A bad element ends the list there (one log line), keeping the ones before it.
    static void ParseJsonData(std::vector<NotifyItemInfo>& list, const std::string& json);
    void LoadStartupRecently();
    void SetStartupRecently(int32_t lastRecently);
    int32_t GetAlmostRecently() const;
    void SetupNewNotification();
    void SetupNotify(const NotificationItem& item);
    void SetupNotificationPlayOnce(const NotificationItem& item);
    void SetupNotificationPlayMultipleTime(const NotificationItem& item);
    void SendNotification(int32_t id, const std::string& title, const std::string& content,
                          const std::string& small_icon, const std::string& big_icon, int64_t delay, bool hasSound,
                          bool hasVibrate);
    void ScheduleLocalNotification(const std::string& title, const std::string& content, double delay);
    void CancelAllNotification();
    void TestNotify();
    void CancelNotification(int32_t id) {}
    void OnApplicationPause(bool paused) override {}

    // The player's switch. Off cancels every reminder now; on schedules the set again once this run's
    // Init has passed (before that, Init does it).
    static bool RemindersOn();
    static void SetRemindersOn(bool on);

    // "dd/MM/yyyy" as the local midnight of that day; false when the text is not such a date.
    static bool ParseExactDate(const std::string& text, int64_t& midnight);
    static int64_t Now();  // seconds since 1970 (UTC)
    static inline int64_t (*nowClock)() = nullptr;
    // The reminders' own draws (icon, message, morning or evening). Not the shared generator: how many
    // draws a run makes depends on the day and hour, and a seeded game must not.
    static inline std::mt19937 random{0x5eedu};
    static void ResetStatics() {
        s_instance = nullptr;
        nowClock = nullptr;
        random.seed(0x5eedu);
    }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    Routine DelayedInit();
    static inline Tamble_Notifications* s_instance = nullptr;
    bool initRan_ = false;   // this run's Init has passed
    bool initDone_ = false;  // ... and scheduled the set
};
