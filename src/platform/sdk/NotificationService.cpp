/*
 * Keeps the list of reminders in memory, mirrors it to one JSON file and passes new reminders and
 * cancels on to an optional hand-over. The constructor loads the file through Parse; Schedule and
 * CancelAll change the list and raise dirty_, and FrameEnd or the destructor writes it through
 * Serialize, so several changes within one frame cost a single write. FrameBegin has to be called
 * regularly for the hand-over to move on.
 */
#include "platform/sdk/NotificationService.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/FileRead.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// A schedule holds a few dozen reminders of at most ~1 KiB each, at depth 3; the caps are far above
// that and far below what could stall a start.
constexpr BoundedJson::Limits kFileLimits{1u << 20, 6, 65536};
// Compares against IconName, which Serialize also writes with, so both directions agree. An icon
// missing from this list would be saved but its entry dropped at the next load.
std::optional<Notification::Icon> IconFromName(const std::string& name) {
    for (auto i : {Notification::Icon::Bell, Notification::Icon::Star, Notification::Icon::Crown})
        if (name == Notification::IconName(i)) return i;
    return std::nullopt;
}

std::string LocalTime(int64_t t) {
    time_t secs = (time_t)t;
    std::tm local{};
    // A fire time read from a file can be any 64-bit number; one whose year does not fit a tm is
    // shown as raw seconds.
    if (!localtime_r(&secs, &local)) return std::to_string(t);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %a", &local);
    return buf;
}
}  // namespace

NotificationService::NotificationService(std::string dir, std::unique_ptr<ReminderHandOver> handOver)
    : dir_(std::move(dir)), handOver_(std::move(handOver)) {
    Load();
}

// The list goes to disk before the hand-over works off what it still has queued, so a slow Finish
// does not delay the file.
NotificationService::~NotificationService() {
    if (dirty_) Save();
    if (handOver_) handOver_->Finish();
}

std::string NotificationService::FilePath() const { return dir_.empty() ? "" : (fs::path(dir_) / FILE_NAME).string(); }

NotificationService::Parsed NotificationService::Parse(const std::string& text) {
    Parsed p;
    Json doc;
    std::string why;
    if (!BoundedJson::Parse(text, kFileLimits, doc, why) || !doc.is_object()) {
        // An empty reason gets the general text too, because Load takes an empty problem to mean
        // success.
        p.problem = why == "not JSON" || why.empty() ? "not a JSON object" : why;
        return p;
    }
    auto arr = doc.find("notifications");
    if (arr == doc.end() || !arr->is_array()) {
        p.problem = "no \"notifications\" list";
        return p;
    }
    int64_t maxId = 0;
    for (const Json& e : *arr) {
        auto num = [&](const char* k) -> std::optional<int64_t> {
            // An entry that is not an object yields nothing for any key, so it fails the test on
            // id below and is counted as dropped.
            auto it = e.is_object() ? e.find(k) : e.end();
            if (!e.is_object() || it == e.end() || !it->is_number_integer()) return std::nullopt;
            return it->get<int64_t>();
        };
        auto str = [&](const char* k) -> std::optional<std::string> {
            auto it = e.is_object() ? e.find(k) : e.end();
            if (!e.is_object() || it == e.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        auto id = num("id"), fire = num("fire_time"), repeat = num("repeat");
        auto title = str("title"), body = str("text"), icon = str("icon");
        std::optional<Notification::Icon> ic = icon ? IconFromName(*icon) : std::nullopt;
        // A wrong type reads as missing, which is harmless for the two optional members: "repeat":
        // "daily" becomes 0 and a numeric icon becomes Bell. A value of the right type but out of
        // range, such as repeat -5 or an unknown icon name, drops the entry.
        if (!id || *id <= 0 || !fire || !title || !body || (repeat && *repeat < 0) || (icon && !ic)) {
            ++p.droppedEntries;
            continue;
        }
        Notification n;
        n.id = *id;
        n.fireTime = *fire;
        // Cleaned again although Schedule already did so, since the file may have been edited by
        // hand.
        n.title = Notifications::Clean(*title, kMaxTitleBytes);
        n.text = Notifications::Clean(*body, kMaxTextBytes);
        n.repeatSeconds = repeat ? *repeat : 0;
        n.icon = ic ? *ic : Notification::Icon::Bell;
        maxId = std::max(maxId, n.id);
        p.list.push_back(std::move(n));
    }
    auto next = doc.find("next_id");
    p.nextId = next != doc.end() && next->is_number_integer() ? next->get<int64_t>() : 1;
    // The counter must stay above the ids of the kept entries: ids 3 and 7 with next_id 5 give 8,
    // while next_id 12 stays 12.
    if (p.nextId <= maxId) p.nextId = maxId + 1;
    return p;
}

std::string NotificationService::Serialize(const std::vector<Notification>& list, int64_t nextId) {
    Json arr = Json::array();
    for (const Notification& n : list)
        arr.push_back({{"id", n.id},
                       {"fire_time", n.fireTime},
                       {"title", n.title},
                       {"text", n.text},
                       {"repeat", n.repeatSeconds},
                       {"icon", Notification::IconName(n.icon)}});
    Json doc = {{"next_id", nextId}, {"notifications", arr}};
    // The replace handler writes a substitute character for invalid UTF-8, where the default would
    // throw, and Save also runs from the destructor.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string NotificationService::Describe(const std::vector<Notification>& list, int64_t now) {
    if (list.empty()) return "no notifications scheduled\n";
    // By time, as a player reads a schedule; the file keeps the order they were made in.
    std::vector<const Notification*> byTime;
    for (const Notification& n : list) byTime.push_back(&n);
    // Stable, so reminders with the same fire time stay in the order they were made. Sorting
    // pointers leaves the caller's list as it is.
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const Notification* a, const Notification* b) { return a->fireTime < b->fireTime; });
    std::string out;
    for (const Notification* entry : byTime) {
        const Notification& n = *entry;
        out += "#" + std::to_string(n.id) + "  " + LocalTime(n.fireTime);
        if (n.fireTime <= now) out += " (past)";
        if (n.repeatSeconds > 0) out += "  every " + std::to_string(n.repeatSeconds) + " s";
        out += "  " + n.title + " | " + n.text + "\n";
    }
    return out;
}

void NotificationService::Load() {
    std::string path = FilePath();
    if (path.empty()) return;
    std::error_code ec;
    // Temporary files of a write that a killed run never finished.
    const std::string tmpPrefix = std::string(FILE_NAME) + ".tmp";
    // A missing folder sets ec and ends the loop without an exception. The test is "starts with",
    // so notifications.json.tmp with any ending goes, while the schedule itself and its .damaged
    // copy stay.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(tmpPrefix, 0) == 0) ::unlink(it->path().c_str());
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    std::string text;
    // A read that fails and leaves text empty ends in the branch for damaged files, as an empty
    // text is no JSON object.
    ReadWholeFile(path, text, kFileLimits.maxBytes);
    Parsed p = Parse(text);
    if (!p.problem.empty()) {
        // A damaged schedule is kept for a look, and the next schedule starts from nothing.
        std::string aside = path + ".damaged";
        fs::rename(path, aside, ec);
        Log::Warn("notification schedule " + path + " is not readable (" + p.problem + "); moved to " + aside +
                  ", starting with an empty schedule");
        return;
    }
    // dirty_ stays false here, so the dropped entries remain in the file until the next change
    // rewrites it.
    if (p.droppedEntries > 0)
        Log::Warn("notification schedule: " + std::to_string(p.droppedEntries) + " unreadable entries dropped");
    list_ = std::move(p.list);
    nextId_ = p.nextId;
}

// The caller's id is ignored and the counter's returned. File and hand-over get the same cleaned
// copy. A negative repeat becomes 0 because Parse would otherwise drop the entry on the next
// start.
int64_t NotificationService::Schedule(const Notification& in) {
    Notification n = in;
    n.id = nextId_++;
    n.title = Clean(in.title, kMaxTitleBytes);
    n.text = Clean(in.text, kMaxTextBytes);
    if (n.repeatSeconds < 0) n.repeatSeconds = 0;
    list_.push_back(n);
    dirty_ = true;
    if (handOver_) handOver_->Schedule(n);
    return n.id;
}

void NotificationService::CancelAll() {
    // The hand-over is told even when the file lists nothing: a lost file may have left timers behind.
    if (handOver_) handOver_->CancelAll();
    if (list_.empty() && !dirty_) {
        // The ids must still go on counting, so only an empty list with nothing to write is skipped.
        return;
    }
    // nextId_ is left alone: after ids 1 to 4 are cancelled, the next reminder gets 5, and the
    // file written for the empty list carries that number on.
    list_.clear();
    dirty_ = true;
}

void NotificationService::FrameBegin() {
    if (handOver_) handOver_->Poll();
}

void NotificationService::FrameEnd() {
    if (dirty_) Save();
}

bool NotificationService::Save() {
    std::string path = FilePath();
    // Cleared before the path is looked at, so a schedule kept in memory counts as written and is
    // not taken up again at each frame's end.
    dirty_ = false;
    if (path.empty()) return true;
    std::string err;
    if (Prefs::WriteFileAtomic(path, Serialize(list_, nextId_), err)) {
        failedOnce_ = false;
        return true;
    }
    dirty_ = true;  // tried again at the end of the next frame
    // With a retry per frame, a full disk would flood the log; one line is written per run of
    // failures, and a success arms it again.
    if (!failedOnce_) Log::Warn("notification schedule " + path + " could not be written (" + err + ")");
    failedOnce_ = true;
    return false;
}
