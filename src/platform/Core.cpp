// Small engine services: clocks, random numbers, log, main-thread queue, application.
#include <cstdio>
#include <cctype>

#include "platform/Application.h"
#include "platform/GameFiles.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

// ---- Time
float Time::realtimeSinceStartup() {
    // With a real clock installed this is wall time since the last reset or install; otherwise it
    // follows the simulated clock, so a run without one stays repeatable.
    if (s_realClock) return (float)(s_realClock() - s_realStart);
    return (float)s_unscaledTime;
}
// Scaled and unscaled clocks advance together: dt 0.02 at timeScale 3 adds 0.06 to the scaled
// time. At timeScale 0 scaled time stands still while frames keep counting.
void Time::Advance(double dt) {
    s_unscaledDelta = dt;
    s_delta = dt * timeScale;
    s_time += s_delta;
    s_unscaledTime += dt;
    ++s_frame;
}
// Moves the clocks but leaves the deltas and the frame count as they were.
void Time::Pass(double seconds) {
    s_time += seconds * timeScale;
    s_unscaledTime += seconds;
}
void Time::Reset() {
    s_delta = s_unscaledDelta = s_time = s_unscaledTime = 0;
    s_frame = 0;
    timeScale = 1;
    if (s_realClock) s_realStart = s_realClock();
}
void Time::SetRealClock(double (*clock)()) {
    s_realClock = clock;
    s_realStart = clock ? clock() : 0;
}

// ---- Random: own mapping of the raw stream so sequences are the same on every standard library.
int Random::Range(int a, int b) {
    // An empty range returns a without drawing, so it does not shift the sequence for later
    // callers.
    if (b <= a) return a;
    // Widened first because b - a can overflow int. The draw is scaled, not taken modulo: for
    // Range(1, 7) the span is 6, a draw of 2147483648 gives r = 3, and the result is 4. b itself
    // is never returned.
    uint64_t span = (uint64_t)((int64_t)b - a);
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
    if (s_echo && level >= s_echoLevel) std::fprintf(stderr, "%s\n", full.c_str());
    // Dropping the older half at once bounds the memory without shifting the list on every write.
    // Contains therefore sees only recent lines, echoed or not.
    if (s_recent.size() >= 2000) s_recent.erase(s_recent.begin(), s_recent.begin() + 1000);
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

void MainThread::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        // Swapped out under the lock but run after it is released, so a task may call Post. What
        // it posts waits for the next Drain.
        work.swap(s_queue);
    }
    for (auto& fn : work)
        if (fn) fn();
}

// ---- Application
bool Application::IsOpenableUrl(const std::string& url) {
    static const char* schemes[] = {"http://", "https://", "market://", "itms-apps://"};
    bool ok = GameFiles::Owns(url);  // file:// only for what ships with the game
    for (const char* s : schemes)
        if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) ok = true;
    if (!ok) return false;
    // Unsigned, so UTF-8 bytes above 0x7f are not taken for negative values and refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}
bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn("OpenURL refused (not an http, https or store address, nor a file of the game): " + url.substr(0, 200));
        return false;
    }
    s_opened.push_back(url);
    Log::Info("OpenURL " + url);
    if (s_opener) return s_opener(url);
    return true;
}
