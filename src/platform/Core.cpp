// Small engine services: clocks, random numbers, log, main-thread queue, application.
#include <cstdio>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/Application.h"
#include "platform/GameFiles.h"
#include "platform/Log.h"
#include "platform/PrintableText.h"
#include "platform/Random.h"
#include "platform/Time.h"

// ---- Time
float Time::realtimeSinceStartup() {
    // The subtraction is done in double and narrowed afterwards, which keeps small steps visible
    // even if the clock's own figures are large. Without a real clock the answer follows the
    // frames passed to Advance and Pass.
    if (s_realClock) return (float)(s_realClock() - s_realStart);
    return (float)s_unscaledTime;
}
// Steps one frame. With timeScale 2 and dt 1/60, s_time moves by 1/30 and s_unscaledTime by 1/60.
void Time::Advance(double dt) {
    s_unscaledDelta = dt;
    s_delta = dt * timeScale;
    s_time += s_delta;
    s_unscaledTime += dt;
    ++s_frame;
}
// Moves both clocks without counting a frame; the deltas keep the values of the last Advance.
void Time::Pass(double seconds) {
    s_time += seconds * timeScale;
    s_unscaledTime += seconds;
}
void Time::Reset() {
    s_delta = s_unscaledDelta = s_time = s_unscaledTime = 0;
    s_frame = 0;
    timeScale = 1;
    // The clock function survives a reset; only its starting point moves to now.
    if (s_realClock) s_realStart = s_realClock();
}
void Time::SetRealClock(double (*clock)()) {
    s_realClock = clock;
    s_realStart = clock ? clock() : 0;
}

// ---- Random: own mapping of the raw stream so sequences are the same on every standard library.
int Random::Range(int a, int b) {
    // b itself is never returned. An empty or reversed range gives a without drawing from the
    // generator, so the later sequence is not shifted.
    if (b <= a) return a;
    // Widened before subtracting, because the distance between two ints can exceed an int.
    uint64_t span = (uint64_t)((int64_t)b - a);
    // Scales a 32-bit draw to the span by its high half: for Range(0, 6), a draw of 2147483648
    // gives 3 and the largest draw gives 5.
    uint64_t r = ((uint64_t)s_gen() * span) >> 32;
    return (int)(a + (int64_t)r);
}
float Random::Range(float a, float b) {
    double u = (double)s_gen() / 4294967295.0;  // [0, 1], both ends possible
    return (float)(a + (b - a) * u);
}

// ---- Log
void Log::Write(Level level, const std::string& line) {
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warn ? "warning: " : "";
    std::string full = prefix + line;
    // Lines carry outside text (addresses, reasons quoting a document): the terminal gets no controls.
    if (s_echo && level >= s_echoLevel) std::fprintf(stderr, "%s\n", PrintableText(full).c_str());
    // Drops the older half in one go at 2000 lines, so the costly shift happens once per 1000
    // lines. Contains can no longer find what was dropped.
    if (s_recent.size() >= 2000) s_recent.erase(s_recent.begin(), s_recent.begin() + 1000);
    // Lines are kept whether or not they were echoed, with their prefix and before PrintableText
    // is applied.
    s_recent.push_back(std::move(full));
}
void Log::Info(const std::string& line) { Write(Level::Info, line); }
void Log::Warn(const std::string& line) { Write(Level::Warn, line); }
void Log::Error(const std::string& line) { Write(Level::Error, line); }
bool Log::Contains(const std::string& part) {
    for (auto& l : s_recent)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// ---- MainThread
void MainThread::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_queue.push_back(std::move(fn));
}
bool MainThread::Pending() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return !s_queue.empty();
}

// The queue is swapped out under the lock and run after its release. A task may therefore call
// Post without deadlock, and what it posts waits for the next Drain.
void MainThread::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        work.swap(s_queue);
    }
    for (auto& fn : work)
        if (fn) fn();
}

// ---- Application
bool Application::IsOpenableUrl(const std::string& url) {
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return false;  // spaces, controls, and every non-ASCII byte (bidi marks)
        // strchr would also match a NUL, but the line above has already refused that byte.
        if (std::strchr("$`;|&<>()\\\"'{}!^*", c)) return false;
    }
    if (GameFiles::Owns(url)) return true;  // file:// only for what ships with the game
    constexpr std::string_view https = "https://";
    if (url.compare(0, https.size(), https) != 0) return false;
    // The authority ends at the first '/', '?' or '#', so an '@' or ':' later in the address plays
    // no part in the checks below.
    const size_t end = url.find_first_of("/?#", https.size());
    std::string_view authority = std::string_view(url).substr(https.size(), end == std::string::npos ? std::string_view::npos : end - https.size());
    if (authority.find('@') != std::string_view::npos) return false;  // user-info
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {  // an IPv6 literal
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        // The brackets stay in host, which is why a size of 2 or less below means an empty
        // literal.
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            port = authority.substr(close + 2);
            if (port.empty()) return false;
        }
        if (host.size() <= 2 || host.find_first_not_of("[]0123456789abcdefABCDEF:.") != std::string_view::npos) return false;
    } else {
        if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-' ||
            host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") != std::string_view::npos)
            return false;
    }
    // An empty port here means that none was given, since a colon with nothing after it was
    // refused above.
    return port.size() <= 5 && port.find_first_not_of("0123456789") == std::string_view::npos;
}
bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn("OpenURL refused (not a plain https address with a host, nor a file of the game): " +
                  PrintableText(url.substr(0, 200)));
        return false;
    }
    // Recorded before the opener runs, so an address it fails to open is listed too. With no
    // opener set, recording counts as success.
    s_opened.push_back(url);
    Log::Info("OpenURL " + url);
    if (s_opener) return s_opener(url);
    return true;
}
