#pragma once
#include <map>
#include <string>
#include <variant>
// Stored preferences: a persistent map of text keys to 32-bit integers or texts, kept in one JSON file
// (prefs.json in the data directory). Writes are atomic (temporary file, flush, rename). A file that
// cannot be read is moved aside with one log line and the store starts empty.
class Prefs {
public:
    // Opens the store in dir (created if missing) and reads it; an empty dir keeps the store in memory.
    static void Open(const std::string& dir);
    static void Close();                                    // saves if dirty, then forgets the file
    static int GetInt(const std::string& key, int def = 0);  // a text under key reads as def
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();                                     // atomic write now; false (and a log line) on failure
    static bool SaveIfDirty();
    static bool dirty() { return s_dirty; }
    static const std::string& FilePath() { return s_path; }
    static size_t Count() { return s_values.size(); }

private:
    using Value = std::variant<int, std::string>;
    static bool Load();
    static inline std::map<std::string, Value> s_values;
    static inline std::string s_path;
    static inline bool s_dirty = false;
};
