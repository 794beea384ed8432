#pragma once
// Stored preferences: a persistent map of text keys to 32-bit integers or texts, kept in one JSON file
// (prefs.json in the data directory).
//   Writing   atomic: a temporary file of a unique name in the same folder (never following a link),
//             flushed, renamed over the old one, the folder flushed. A failed write is retried with a
//             growing pause (1 s doubling to 60 s) and logged once; SaveProblem() tells the player.
//   Reading   a value of the wrong type or out of its range resets that key alone (one log line). A
//             damaged file is moved aside under a name that no earlier one holds and what it lost is
//             taken from the last good copy, prefs.json.bak, written after every clean load. A file
//             that exists but cannot be read is never overwritten: the run goes on with defaults and
//             saves nothing.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

class Prefs {
public:
    using Value = std::variant<int, std::string>;
    using Map = std::map<std::string, Value>;

    // How a known key's value must look. Keys without a rule may hold any 32-bit integer or text.
    struct Rule {
        enum class Kind { Int, Text, DecimalText };  // DecimalText: a 64-bit integer stored as text
        std::string key;
        Kind kind = Kind::Int;
        int64_t min = INT64_MIN, max = INT64_MAX;  // Int and DecimalText
        bool prefix = false;                       // the rule covers every key that starts with key
    };
    // The rules Open and Parse check values against; kept across Open and Close.
    static void SetRules(std::vector<Rule> rules) { s_rules = std::move(rules); }

    // What the text of a preferences file holds.
    struct Parsed {
        Map values;                         // every value that passed its check
        std::vector<std::string> badKeys;   // keys whose value was dropped
        std::vector<std::string> problems;  // what was wrong with each, same order
        bool damaged = false;               // not one whole JSON object: values holds what came before
        std::string damage;                 // what is wrong with the file when damaged
    };
    // Pure: no file, no log. The fuzz target and Open share it.
    static Parsed Parse(const std::string& text);
    static std::string Serialize(const Map& values);

    // Opens the store in dir (created if missing) and reads it; an empty dir keeps the store in memory.
    static void Open(const std::string& dir);
    static void Close();                                    // saves if dirty, then forgets the file
    static int GetInt(const std::string& key, int def = 0);  // a text under key reads as def
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static std::vector<std::string> KeysWithPrefix(const std::string& prefix);  // in key order
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();                     // atomic write now; false on failure (logged once per run of failures)
    static bool SaveIfDirty(double now);    // end of frame: writes if dirty, after a failure only when its retry is due
    static bool SaveIfDirty() { return s_dirty ? Save() : true; }
    static bool dirty() { return s_dirty; }
    static const std::string& FilePath() { return s_path; }
    static std::string BackupPath() { return s_path.empty() ? "" : s_path + ".bak"; }
    static size_t Count() { return s_values.size(); }
    // Why progress cannot be kept right now, in words for the player; empty while saving works.
    static const std::string& SaveProblem() { return s_problem; }
    static bool readOnly() { return s_unreadable; }  // the file could not be read: nothing is written this run
    static double retryDelay() { return s_retryDelay; }  // seconds before the next try after a failure
    // The store's atomic write, for the other files of the data folder. On failure err says why and
    // no temporary file is left.
    static bool WriteFileAtomic(const std::string& path, const std::string& text, std::string& err);

private:
    static bool Load();
    static void Fail(const std::string& why);
    static inline Map s_values;
    static inline std::string s_path;
    static inline bool s_dirty = false;
    static inline bool s_unreadable = false;
    static inline bool s_failing = false;
    static inline double s_retryDelay = 0, s_nextTry = 0;
    static inline std::string s_problem;
    static inline std::vector<Rule> s_rules;
};
