#pragma once
#include <string>
#include <vector>
// Diagnostic log: plain lines to stderr, the recent ones kept for tests.
class Log {
public:
    static void Info(const std::string& line);
    static void Warn(const std::string& line);
    static void Error(const std::string& line);
    static void SetEcho(bool echo) { s_echo = echo; }
    static const std::vector<std::string>& Recent() { return s_recent; }  // newest last, at most 2000
    static void ClearRecent() { s_recent.clear(); }
    static bool Contains(const std::string& part);                    // any recent line contains part

private:
    static void Write(const char* level, const std::string& line);
    static inline bool s_echo = true;
    static inline std::vector<std::string> s_recent;
};
