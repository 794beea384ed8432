// Analytics: the local event file, its rotation, and the batched upload.
//   Sections: line writing · the files · upload.
#include "platform/sdk/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/BoundedJson.h"
#include "platform/FileRead.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxPendingBytes = 1u << 20;  // unwritable lines kept for a later frame, at most
constexpr size_t kMaxQueued = 60000;           // about two full files of unsent events
// The state file is two members; an event line is an object of parameters each {type: value}, depth 3.
constexpr BoundedJson::Limits kStateLimits{4096, 2, 16};
constexpr BoundedJson::Limits kLineLimits{64 * 1024, 4, 4096};

// ---- Line writing
// JSON text of s; bytes that are not valid UTF-8 become U+FFFD, so every line stays readable.
void AppendJsonString(std::string& out, const std::string& s) {
    // Pure text building: the quotes are added here and s is appended between them, so callers
    // pass raw names and values. ASCII goes byte by byte; longer sequences are copied whole once
    // they have been checked.
    out += '"';
    const unsigned char* p = (const unsigned char*)s.data();
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            if (c == '"') out += "\\\"";
            else if (c == '\\') out += "\\\\";
            else if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else out += (char)c;
            ++i;
            continue;
        }
        size_t len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // A sequence cut off by the end of the string fails here, before its missing bytes could
        // be read.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xc0) == 0x80;
        if (ok && len == 3) {
            // The last byte's six bits are left out because they cannot carry cp across a bound,
            // each bound being a multiple of 64. E0 80 gives 0, an overlong form, and ED A0 gives
            // 0xD800, a surrogate; both are refused.
            unsigned cp = ((c & 0x0f) << 12) | ((p[i + 1] & 0x3f) << 6);
            ok = cp >= 0x800 && (cp < 0xd800 || cp > 0xdfff);
        }
        if (ok && len == 4) {
            // The same check for four bytes, from the first two: F0 80 gives 0, which is overlong,
            // and F4 90 gives 0x110000, past the last code point.
            unsigned cp = ((c & 0x07) << 18) | ((p[i + 1] & 0x3f) << 12);
            ok = cp >= 0x10000 && cp <= 0x10ffff;
        }
        if (ok) {
            out.append((const char*)p + i, len);
            i += len;
        } else {
            // Just one byte is given up, so the next is judged afresh: C3 41 becomes U+FFFD
            // followed by A, and the A is not lost.
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}

// Writes "name":{"type":value}. The type is the single member of the inner object, and StartUpload
// relies on that when it takes the first member as the value.
void AppendParam(std::string& out, const AnalyticsParam& p) {
    AppendJsonString(out, p.name);
    if (auto* s = std::get_if<std::string>(&p.value)) {
        out += ":{\"string\":";
        AppendJsonString(out, *s);
    } else if (auto* i = std::get_if<int64_t>(&p.value)) {
        out += ":{\"int\":";
        out += std::to_string(*i);
    } else {
        double d = std::get<double>(p.value);
        out += ":{\"double\":";
        if (std::isfinite(d)) {
            char buf[32];
            // Seventeen significant digits bring back exactly the same double when parsed. 3.0
            // prints as 3 and gets its .0 below; 1e+20 has an exponent already and stays as it is.
            std::snprintf(buf, sizeof buf, "%.17g", d);
            out += buf;
            if (!std::strpbrk(buf, ".eE")) out += ".0";  // stays a double when read back
        } else {
            // JSON has no number for NaN or infinity; printing them would make the whole line
            // unparsable.
            out += "null";
        }
    }
    out += '}';
}

// Four 32-bit values of eight hex digits each give 32 characters.
std::string NewInstallId() {
    std::random_device rd;  // the system's entropy, never the game's seeded generator
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
    return buf;
}

// seq of a line written by us ({"seq":N,...}), or -1.
int64_t LineSeq(const std::string& line) {
    // Compares the fixed start of the line instead of parsing JSON, which keeps the scan of two
    // whole files at startup cheap. It depends on Append writing seq first and without spaces.
    // Eighteen digits at most are taken, so v cannot overflow.
    static const char prefix[] = "{\"seq\":";
    if (line.compare(0, sizeof prefix - 1, prefix) != 0) return -1;
    int64_t v = 0;
    size_t i = sizeof prefix - 1, digits = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 18; ++i, ++digits) v = v * 10 + (line[i] - '0');
    return digits ? v : -1;
}

bool ReadFile(const std::string& path, std::string& out) { return ReadWholeFile(path, out); }

// Calls fn(line) for every complete line of text.
template <class F> void ForEachLine(const std::string& text, F fn) {
    // Empty lines are skipped, and each line is passed on without its line break.
    size_t a = 0;
    while (a < text.size()) {
        size_t b = text.find('\n', a);
        if (b == std::string::npos) break;  // a torn last line (a killed run) is not an event
        if (b > a) fn(text.substr(a, b - a));
        a = b + 1;
    }
}

// Reads the time text that Append writes, as UTC whatever the device's time zone; text of another
// shape gives 0. Example: 1970-01-01T00:00:01.250Z gives 1 * 1000000 + 250 * 1000 = 1250000.
int64_t MicrosOf(const std::string& iso) {
    int y, mo, d, h, mi, s, ms;
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &y, &mo, &d, &h, &mi, &s, &ms) != 7) return 0;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return (int64_t)timegm(&tm) * 1000000 + (int64_t)ms * 1000;
}

// Where the endpoint is named in a log line: scheme and host only, so a key in its query never shows.
std::string ShownAddress(const std::string& url) {
    // The search for the end starts behind "://", otherwise the scheme's own slashes would end the
    // text. With no path, query or fragment the end is npos and the whole string is returned.
    size_t scheme = url.find("://");
    size_t end = url.find_first_of("/?#", scheme == std::string::npos ? 0 : scheme + 3);
    return url.substr(0, end);
}
}  // namespace

// No file is touched here: the folder, the state and the log are opened by EnsureReady when they
// are first needed. http may be null; FrameBegin then uploads nothing.
AnalyticsService::AnalyticsService(HttpClient* http, Options options) : http_(http), opt_(std::move(options)) {
    switch_ = Prefs::GetInt(SWITCH_KEY, 1) != 0;
    if (opt_.runDisabled) Log::Info("analytics: off for this run");
}

// The lines of the last frame are still in memory, so they are written before the descriptor is
// closed. An upload still under way finds alive_ expired and leaves the object alone.
AnalyticsService::~AnalyticsService() {
    FrameEnd();
    if (fd_ >= 0) ::close(fd_);
}

std::string AnalyticsService::FilePath() const { return (fs::path(opt_.dir) / "analytics.jsonl").string(); }
std::string AnalyticsService::OlderFilePath() const { return (fs::path(opt_.dir) / "analytics.1.jsonl").string(); }

// The steady clock does not jump when the user or the network sets the time, so the wait between
// upload attempts keeps its length. A clock in the options takes its place.
double AnalyticsService::Now() const {
    if (opt_.clock) return opt_.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AnalyticsService::SetPlayerSwitch(bool on) {
    switch_ = on;
    Prefs::SetInt(SWITCH_KEY, on ? 1 : 0);
    // Lines of this frame that are not yet written are discarded. Events already in the file or in
    // queue_ stay.
    if (!on) {
        pending_.clear();
        pendingUpload_.clear();
    }
    Log::Info(std::string("analytics: turned ") + (on ? "on" : "off") + " by the player");
}

void AnalyticsService::LogEvent(const std::string& name) { Append(name, nullptr, 0); }
void AnalyticsService::LogEvent(const std::string& name, const AnalyticsParam& param) { Append(name, &param, 1); }
void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    Append(name, params.data(), params.size());
}

// Only adds text to pending_; the write to the file comes once per frame in FrameEnd. params may
// be null when count is 0.
void AnalyticsService::Append(const std::string& name, const AnalyticsParam* params, size_t count) {
    if (!Recording() || !EnsureReady()) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The date text changes once a second, so it is formatted once and reused by the other events
    // of that second.
    if ((int64_t)ts.tv_sec != cachedSecond_) {
        cachedSecond_ = ts.tv_sec;
        std::tm tm{};
        time_t t = ts.tv_sec;
        gmtime_r(&t, &tm);
        std::strftime(cachedTime_, sizeof cachedTime_, "%Y-%m-%dT%H:%M:%S", &tm);
    }
    int millis = (int)(ts.tv_nsec / 1000000);
    // Always three digits, so 7 ms gives .007Z. MicrosOf reads the digits as a whole number of
    // milliseconds and would misread a shorter form.
    const char ms[] = {'.', (char)('0' + millis / 100), (char)('0' + millis / 10 % 10), (char)('0' + millis % 10), 'Z', 0};
    // pending_ may already hold earlier lines of this frame; start marks where this one begins,
    // for the copy below.
    size_t start = pending_.size();
    int64_t seq = nextSeq_++;
    pending_ += "{\"seq\":";
    pending_ += std::to_string(seq);
    pending_ += ",\"time\":\"";
    pending_ += cachedTime_;
    pending_ += ms;
    pending_ += "\",\"install_id\":\"";
    pending_ += installId_;
    pending_ += "\",\"name\":";
    AppendJsonString(pending_, name);
    pending_ += ",\"params\":{";
    for (size_t i = 0; i < count; ++i) {
        if (i) pending_ += ',';
        AppendParam(pending_, params[i]);
    }
    pending_ += "}}\n";
    // The copy leaves out the line break. It waits in pendingUpload_ and joins queue_ only when
    // FrameEnd has written the frame's lines, so an event is in the file before it is sent.
    if (!opt_.endpoint.empty()) pendingUpload_.push_back({seq, pending_.substr(start, pending_.size() - start - 1)});
}

// ---- The files
bool AnalyticsService::EnsureReady() {
    // Success and failure are both remembered: the files are scanned once, and a file that cannot
    // be opened is not tried again, or warned about, on each event.
    if (ready_) return true;
    if (broken_) return false;
    std::error_code ec;
    fs::create_directories(opt_.dir, ec);
    // A state write cut short by a kill leaves its temporary file; one copy holds the folder, so any is stale.
    for (auto it = fs::directory_iterator(opt_.dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind("analytics-state.json.tmp-", 0) == 0) fs::remove(it->path(), ec);
    ec.clear();
    std::string state;
    // A missing state file is the normal first run: the id stays empty and a new one is made below
    // without a warning.
    if (ReadWholeFile((fs::path(opt_.dir) / "analytics-state.json").string(), state, kStateLimits.maxBytes)) {
        nlohmann::json j;
        std::string why;
        BoundedJson::Parse(state, kStateLimits, j, why);
        // Both members must be present with the right type, since an id without its sent_seq would
        // not tell which events have gone out.
        if (j.is_object() && j.contains("install_id") && j["install_id"].is_string() && j.contains("sent_seq") &&
            j["sent_seq"].is_number_integer()) {
            installId_ = j["install_id"].get<std::string>();
            sentSeq_ = j["sent_seq"].get<int64_t>();
        } else {
            Log::Warn("analytics: analytics-state.json is damaged; a new install id is made and unsent events are resent");
        }
    }
    bool fresh = installId_.empty() || installId_.size() > 64;
    if (fresh) {
        // With sentSeq_ at 0 every numbered line in the two files counts as unsent again.
        installId_ = NewInstallId();
        sentSeq_ = 0;
    }
    // The next seq follows the last one written by any earlier run.
    int64_t last = sentSeq_;
    bool tornTail = false;  // of the current file, read last
    // The older file comes first so that queue_ is in rising seq order, which Uploaded needs when
    // it removes from the front. tornTail is left describing the current file, the one that will
    // be appended to.
    for (const std::string& path : {OlderFilePath(), FilePath()}) {
        std::string text;
        tornTail = false;
        if (!ReadFile(path, text)) continue;
        tornTail = !text.empty() && text.back() != '\n';
        ForEachLine(text, [&](const std::string& line) {
            int64_t s = LineSeq(line);
            if (s > last) last = s;
            if (s > sentSeq_ && !opt_.endpoint.empty()) queue_.push_back({s, line});
        });
    }
    // Starting from sentSeq_ keeps numbers from being reused when the files are gone. With
    // sentSeq_ 40 and a last line of 57 the next is 58; without files it is 41.
    nextSeq_ = last + 1;
    if (queue_.size() > kMaxQueued) queue_.erase(queue_.begin(), queue_.begin() + (queue_.size() - kMaxQueued));
    // O_APPEND puts each write at the end of the file, and O_NOFOLLOW makes the open fail if the
    // name is a symbolic link.
    fd_ = ::open(FilePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        Log::Warn("analytics: cannot open " + FilePath() + " (" + std::strerror(errno) + "); events are not kept");
        broken_ = true;
        queue_.clear();
        return false;
    }
    struct stat st {};
    fileBytes_ = ::fstat(fd_, &st) == 0 ? (size_t)st.st_size : 0;
    // A torn last line of a killed run is ended, so the next event starts a line of its own.
    if (tornTail && ::write(fd_, "\n", 1) == 1) ++fileBytes_;
    ready_ = true;
    // Saved at once, so that the new id is the same in the next run even if no upload succeeds in
    // this one.
    if (fresh) SaveState();
    if (!queue_.empty())
        Log::Info("analytics: " + std::to_string(queue_.size()) + " events from earlier runs wait for upload");
    return true;
}

void AnalyticsService::Rotate() {
    ::close(fd_);
    // Marks the file closed, so that a failed reopen is seen by FrameEnd and the destructor does
    // not close the descriptor twice.
    fd_ = -1;
    std::error_code ec;
    fs::rename(FilePath(), OlderFilePath(), ec);  // replaces the older file
    if (ec) Log::Warn("analytics: rotation failed (" + ec.message() + ")");
    fd_ = ::open(FilePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Counted from 0 even when the rename failed: the next attempt then comes after another
    // rotateBytes of events, not on every frame.
    fileBytes_ = 0;
    if (fd_ < 0) {
        Log::Warn("analytics: cannot open " + FilePath() + " (" + std::strerror(errno) + "); events are not kept");
        // With ready_ off and broken_ on, EnsureReady answers false from now on, which stops both
        // recording and uploading for this run.
        broken_ = true;
        ready_ = false;
    }
}

void AnalyticsService::FrameEnd() {
    if (pending_.empty()) return;
    if (!Recording() || fd_ < 0) {
        pending_.clear();
        pendingUpload_.clear();
        return;
    }
    // Rotation happens before the write, so a frame's lines stay together. With a limit of 1000,
    // 900 bytes in the file and 150 pending, the file is rotated first. An empty file is not
    // rotated, so a batch larger than the limit is still written.
    if (fileBytes_ > 0 && fileBytes_ + pending_.size() > opt_.rotateBytes) Rotate();
    // Rotate could not reopen the file. The second call takes the branch above that clears both
    // buffers, so it goes no deeper.
    if (fd_ < 0) return FrameEnd();
    size_t done = 0;
    while (done < pending_.size()) {
        // write may take only part of the data or be interrupted by a signal; the loop goes on
        // from the first unwritten byte.
        ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    fileBytes_ += done;
    if (done < pending_.size()) {
        // Keep whole lines that did not make it for the next frame; what was written stays written.
        size_t cut = pending_.rfind('\n', done ? done - 1 : 0);
        // Keeps from the start of the line that was cut. Example: of "aaaa\nbbbb\n" 7 bytes were
        // written; the last line break among them is at 4, so keepFrom is 5, the stray "bb" gets a
        // line break of its own, and "bbbb\n" is written in full next time.
        size_t keepFrom = (done == 0) ? 0 : (cut == std::string::npos ? 0 : cut + 1);
        if (done > keepFrom) {
            // A line was cut in the middle: end it, so the file stays one event per line.
            if (::write(fd_, "\n", 1) == 1) ++fileBytes_;
        }
        Log::Warn(std::string("analytics: writing ") + FilePath() + " failed (" + std::strerror(errno) + ")");
        pending_.erase(0, keepFrom);
        // A disk that stays full would otherwise let the buffer grow for as long as the game runs.
        if (pending_.size() > kMaxPendingBytes) {
            Log::Warn("analytics: events dropped: the file cannot be written");
            pending_.clear();
            pendingUpload_.clear();
        }
        return;
    }
    pending_.clear();
    for (auto& q : pendingUpload_) queue_.push_back(std::move(q));
    pendingUpload_.clear();
    // The oldest go first: 60000 waiting and 3 new ones drop the 3 at the front. This can happen
    // while a batch is being sent, so that batch's events may no longer be at the front when its
    // answer comes.
    if (queue_.size() > kMaxQueued) {
        size_t drop = queue_.size() - kMaxQueued;
        Log::Warn("analytics: " + std::to_string(drop) + " unsent events dropped (the endpoint has not accepted for long)");
        queue_.erase(queue_.begin(), queue_.begin() + drop);
    }
}

// The id and the last settled seq are written together by an atomic replace. If the write fails,
// the older sent_seq stays on disk and a later run may send some events again.
bool AnalyticsService::SaveState() {
    nlohmann::json j = {{"install_id", installId_}, {"sent_seq", sentSeq_}};
    std::string text = j.dump() + "\n";
    std::string path = (fs::path(opt_.dir) / "analytics-state.json").string();
    std::string err;
    bool ok = Prefs::WriteFileAtomic(path, text, err);
    if (!ok) Log::Warn("analytics: cannot write " + path + " (" + err + ")");
    return ok;
}

// ---- Upload
void AnalyticsService::FrameBegin() {
    // One batch at a time: a second would start from the same front of queue_ and send the same
    // events twice.
    if (opt_.endpoint.empty() || !http_ || uploading_ || !Recording()) return;
    // Makes events left by earlier runs go out even if this run has logged nothing yet.
    if (!ready_ && !EnsureReady()) return;
    if (queue_.empty() || Now() < nextAttempt_) return;
    StartUpload();
}

// Sends copies of the first events in queue_. The originals stay there until Uploaded settles the
// batch, so a failed request loses nothing.
void AnalyticsService::StartUpload() {
    using json = nlohmann::json;
    json events = json::array();
    size_t count = std::min(opt_.batchEvents, queue_.size());
    int64_t lastSeq = 0;
    for (size_t i = 0; i < count; ++i) {
        const Queued& q = queue_[i];
        // Taken before the line is checked, so a damaged line still counts as part of the batch
        // and leaves the queue with it instead of being tried forever.
        lastSeq = q.seq;
        json line;
        std::string why;
        BoundedJson::Parse(q.event, kLineLimits, line, why);
        if (!line.is_object() || !line.contains("name") || !line["name"].is_string()) continue;
        json params = json::object();
        // Strips the type wrapper: {"level":{"int":3}} is sent as {"level":3}.
        if (line.contains("params") && line["params"].is_object())
            for (auto it = line["params"].begin(); it != line["params"].end(); ++it)
                if (it.value().is_object() && !it.value().empty()) params[it.key()] = it.value().begin().value();
        // Set after the event's own parameters, so it wins over one of the same name. An event
        // sent again carries the same number.
        params["event_seq"] = q.seq;
        json e = {{"name", line["name"]}, {"params", params}};
        if (line.contains("time") && line["time"].is_string()) e["timestamp_micros"] = MicrosOf(line["time"].get<std::string>());
        events.push_back(std::move(e));
    }
    json body = {{"client_id", installId_}, {"events", std::move(events)}};
    HttpRequest r;
    r.method = "POST";
    r.url = opt_.endpoint;
    // By default dump throws on invalid UTF-8; replace puts U+FFFD there instead, so odd bytes in
    // an old file cannot stop the upload.
    r.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    r.headers = {"Content-Type: application/json"};
    r.maxBodyBytes = 64 * 1024;
    // Set before Start: if the callback ran inside Start, setting it afterwards would leave it on
    // and block later uploads.
    uploading_ = true;
    // The answer may arrive after this object is destroyed. The weak pointer is tested before this
    // is used.
    std::weak_ptr<int> alive = alive_;
    http_->Start(std::move(r), [this, alive, count, lastSeq](const HttpResponse& resp) {
        if (alive.expired()) return;
        // A 4xx answer means that the same batch would be turned down again, so it is given up.
        // 408 (timeout) and 429 (too many requests) pass with time and are retried, as are 5xx
        // answers and connection failures.
        bool refused = resp.error == HttpResponse::Error::Status && resp.status >= 400 && resp.status < 500 &&
                       resp.status != 408 && resp.status != 429;
        Uploaded(count, lastSeq, resp.ok(), refused, resp.reason);
    });
}

void AnalyticsService::Uploaded(size_t count, int64_t lastSeq, bool ok, bool refused, const std::string& reason) {
    uploading_ = false;
    // Refused events are settled like accepted ones, or one bad batch would block those behind it.
    // Removal goes by seq and not by count, because FrameEnd may have dropped events from the
    // front in the meantime.
    if (ok || refused) {
        if (refused)
            Log::Warn("analytics: " + ShownAddress(opt_.endpoint) + " refused " + std::to_string(count) +
                      " events (" + reason + "); they are not sent again");
        while (!queue_.empty() && queue_.front().seq <= lastSeq) queue_.pop_front();
        if (lastSeq > sentSeq_) sentSeq_ = lastSeq;
        SaveState();
        failures_ = 0;
        nextAttempt_ = 0;
        return;
    }
    ++failures_;
    // Doubles with each failure in a row: with a first delay of 5 and a maximum of 60 the waits
    // are 5, 10, 20, 40, 60, 60 seconds. The exponent stops at 20 so the power stays small however
    // long the endpoint is away.
    double delay = opt_.backoffFirstSeconds * std::pow(2.0, std::min(failures_ - 1, 20));
    if (delay > opt_.backoffMaxSeconds) delay = opt_.backoffMaxSeconds;
    // Counted from the failure, not from the start of the request. queue_ is unchanged, so the
    // next try begins with the oldest unsent events again.
    nextAttempt_ = Now() + delay;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", delay);
    Log::Warn("analytics: upload to " + ShownAddress(opt_.endpoint) + " failed (" + reason + "); next try in " + buf + " s");
}
