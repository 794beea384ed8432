#pragma once
#include <string>
#include <vector>
// Diagnostic log: plain lines to stderr from the echo level up (warnings and errors unless --verbose),
// every line of every level kept among the recent ones for tests.
class Log {
public:
    enum class Level { Info, Warn, Error };
    static void Info(const std::string& line);   // diagnostic lines
    static void Warn(const std::string& line);
    static void Error(const std::string& line);
    static void SetEcho(bool echo) { s_echo = echo; }
    static void SetEchoLevel(Level lowest) { s_echoLevel = lowest; }
    static Level echoLevel() { return s_echoLevel; }
    // Newest last, at most 2000; the next line logged may move the vector's contents.
    static const std::vector<std::string>& Recent() { return s_recent; }
    static void ClearRecent() { s_recent.clear(); }
    static bool Contains(const std::string& part);                    // any recent line contains part

private:
    static void Write(Level level, const std::string& line);
    static inline bool s_echo = true;
    static inline Level s_echoLevel = Level::Warn;
    static inline std::vector<std::string> s_recent;
};
