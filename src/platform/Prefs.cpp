// Stored preferences in one JSON file.
//   Parse      a streaming read that keeps every good top-level value, checked against the rules
//   Files      whole-file read, atomic write, moving a damaged file aside
//   Open/Load  recovery from the last good copy
//   Save       retries with back-off
#include "platform/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Log.h"
#include "platform/ParseNumber.h"

namespace fs = std::filesystem;

// ---- Parse
namespace {
const Prefs::Rule* RuleFor(const std::vector<Prefs::Rule>& rules, const std::string& key) {
    for (const Prefs::Rule& r : rules)
        if (r.prefix ? key.compare(0, r.key.size(), r.key) == 0 : key == r.key) return &r;
    return nullptr;
}

bool ParseDecimal(const std::string& s, int64_t& out) {
    std::optional<int64_t> v = ParseNumber<int64_t>(s);
    if (v) out = *v;
    return v.has_value();
}

std::string Shorten(std::string s) {
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    return s;
}

// Top-level members of one JSON object. A member becomes final only when the next one or the end of
// the object follows it, so the last number of a truncated file (maybe cut short) is never taken.
struct TopLevel : nlohmann::json::json_sax_t {
    const std::vector<Prefs::Rule>& rules;
    Prefs::Parsed& out;
    int depth = 0;
    bool topIsObject = false;
    std::string current;  // key of the member being read
    bool pending = false;
    std::string pendingKey;
    Prefs::Value pendingValue;
    std::string pendingBad;  // non-empty: the pending member is dropped for this reason
    bool pendingIsNumber = false;
    size_t errorPos = 0;
    std::string errorToken, errorWhat;
    bool overflow = false;

    TopLevel(const std::vector<Prefs::Rule>& r, Prefs::Parsed& o) : rules(r), out(o) {}

    void Commit() {
        if (!pending) return;
        pending = false;
        out.values.erase(pendingKey);
        if (pendingBad.empty()) {
            out.values[pendingKey] = pendingValue;
            for (size_t i = 0; i < out.badKeys.size(); ++i)
                if (out.badKeys[i] == pendingKey) {
                    out.badKeys.erase(out.badKeys.begin() + (long)i);
                    out.problems.erase(out.problems.begin() + (long)i);
                    break;
                }
        } else {
            // Only the last problem of a key repeated in the file counts.
            for (size_t i = 0; i < out.badKeys.size(); ++i)
                if (out.badKeys[i] == pendingKey) {
                    out.badKeys.erase(out.badKeys.begin() + (long)i);
                    out.problems.erase(out.problems.begin() + (long)i);
                    break;
                }
            out.badKeys.push_back(pendingKey);
            out.problems.push_back("key \"" + pendingKey + "\" " + pendingBad);
        }
    }
    void Member(Prefs::Value v, std::string bad) {
        pending = true;
        pendingIsNumber = false;
        pendingKey = current;
        pendingValue = std::move(v);
        pendingBad = std::move(bad);
    }
    // A value at the top of the object, checked against the key's rule: a number (integer), a text
    // (text) or something else (what says what it is).
    bool Scalar(std::optional<int64_t> integer, const std::string* text, const char* what) {
        if (depth != 1) return true;
        using K = Prefs::Rule::Kind;
        const Prefs::Rule* rule = RuleFor(rules, current);
        std::string bad;
        Prefs::Value value = 0;
        if (integer) {
            int64_t v = *integer;
            if (v < INT_MIN || v > INT_MAX) bad = "holds " + std::to_string(v) + ", not a 32-bit integer";
            else if (rule && rule->kind != K::Int) bad = "holds a number where a text belongs";
            else if (rule && (v < rule->min || v > rule->max))
                bad = "holds " + std::to_string(v) + ", out of range [" + std::to_string(rule->min) + ", " +
                      std::to_string(rule->max) + "]";
            else value = (int)v;
        } else if (text) {
            int64_t v = 0;
            if (rule && rule->kind == K::Int) bad = "holds a text where a number belongs";
            else if (rule && rule->kind == K::DecimalText && !ParseDecimal(*text, v))
                bad = "holds \"" + Shorten(*text) + "\", not a decimal number";
            else if (rule && rule->kind == K::DecimalText && (v < rule->min || v > rule->max))
                bad = "holds " + *text + ", out of range";
            else value = *text;
        } else {
            bad = std::string("holds ") + what + ", neither a 32-bit integer nor a text";
        }
        Member(std::move(value), std::move(bad));
        pendingIsNumber = integer.has_value();
        return true;
    }

    bool null() override { return Scalar(std::nullopt, nullptr, "null"); }
    bool boolean(bool) override { return Scalar(std::nullopt, nullptr, "a true/false value"); }
    bool number_integer(number_integer_t v) override { return Scalar((int64_t)v, nullptr, ""); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > (number_unsigned_t)INT64_MAX) return Scalar(std::nullopt, nullptr, "a number beyond 64 bits");
        return Scalar((int64_t)v, nullptr, "");
    }
    bool number_float(number_float_t, const string_t&) override { return Scalar(std::nullopt, nullptr, "a fraction"); }
    bool string(string_t& s) override { return Scalar(std::nullopt, &s, ""); }
    bool binary(binary_t&) override { return Scalar(std::nullopt, nullptr, "binary data"); }
    bool start_object(std::size_t) override {
        if (depth == 0) topIsObject = true;
        else if (depth == 1) Member(0, "holds an object");
        ++depth;
        return true;
    }
    bool end_object() override {
        --depth;
        if (depth == 0) Commit();
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth == 1) Member(0, "holds a list");
        ++depth;
        return true;
    }
    bool end_array() override {
        --depth;
        return true;
    }
    bool key(string_t& k) override {
        if (depth == 1) {
            Commit();
            current = k;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::json::exception& ex) override {
        errorPos = position;
        errorToken = last_token;
        errorWhat = ex.what();
        overflow = ex.id == 406;  // a number too large for a double: valid JSON, one bad value
        return false;
    }
};
}  // namespace

Prefs::Parsed Prefs::Parse(const std::string& input) {
    Parsed out;
    std::string text = input;
    // A number too large for any type stops the reader. It is one bad value, so it is replaced by a
    // null (which fails its key's check) and the text is read again; each round removes one.
    for (int round = 0;; ++round) {
        out = Parsed{};
        TopLevel sax(s_rules, out);
        bool ok = nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true);
        if (ok) {
            if (!sax.topIsObject) {
                out = Parsed{};
                out.damaged = true;
                out.damage = "not a JSON object";
            }
            return out;
        }
        // Where the token the reader stopped at begins (the reported position counts the end of input).
        size_t len = sax.errorToken.size();
        size_t pos = std::min(sax.errorPos, text.size());
        size_t start = len > 0 && len <= pos ? text.rfind(sax.errorToken, pos - len) : std::string::npos;
        bool located = start != std::string::npos;
        if (sax.overflow && round < 64 && located) {
            text.replace(start, len, "null");
            continue;
        }
        // The member read last is kept when it is certainly whole: a text or literal always is, a
        // number only when a comma follows it (a file cut inside "5000" reads "50").
        if (sax.pending && sax.depth == 1) {
            bool whole = !sax.pendingIsNumber;
            if (!whole && located) {
                size_t end = start;
                while (end > 0 && std::isspace((unsigned char)text[end - 1])) --end;
                whole = end > 0 && text[end - 1] == ',';
            }
            if (whole) sax.Commit();
        }
        if (!sax.topIsObject) out = Parsed{};
        out.damaged = true;
        out.damage = "unreadable JSON (" + sax.errorWhat + ")";
        return out;
    }
}

std::string Prefs::Serialize(const Map& values) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else j[k] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a stored text must not make the file unwritable.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- Files
namespace {
enum class ReadResult { Ok, Missing, Unreadable };

ReadResult ReadWhole(const std::string& path, std::string& text, std::string& err) {
    // Non-blocking so that a pipe planted under the name cannot hold the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // No file, or no folder to hold one: nothing stored yet that could be lost.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        err = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    text.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        text.append(buf, (size_t)n);
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::string TempName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned long salt =
        (unsigned long)std::chrono::steady_clock::now().time_since_epoch().count() ^ ((unsigned long)::getpid() << 16);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u-%lx", (int)::getpid(), counter.fetch_add(1),
                  (salt * 2654435761ul + counter.load()) & 0xffffffu);
    return path + suffix;
}

// Writes text to path atomically. On failure err holds the reason and no temporary file is left.
bool WriteAtomic(const std::string& path, const std::string& text, std::string& err) {
    std::string tmp;
    int fd = -1;
    for (int tries = 0; tries < 16 && fd < 0; ++tries) {
        tmp = TempName(path);
        // O_EXCL | O_NOFOLLOW: a name planted by someone else (a link to another file) is never written.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        err = std::strerror(errno);
        return false;
    }
    bool ok = true;
    size_t off = 0;
    while (ok && off < text.size()) {
        ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else off += (size_t)n;
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) err = std::strerror(errno ? errno : EIO);
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = std::strerror(errno);
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is only durable once the folder is.
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Moves path to a name no other file holds: "<path>.corrupt-<seconds>", then "-2", "-3", ...
// Returns the new name, or "" (err set) when it could not be moved.
std::string MoveAside(const std::string& path, std::string& err) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string base = path + ".corrupt-" + std::to_string(stamp);
    for (int i = 1; i < 1000; ++i) {
        std::string aside = i == 1 ? base : base + "-" + std::to_string(i);
        // link() fails on an existing name, so an earlier copy is never replaced.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
            // A file system without hard links (the browser build's in-memory one says EMLINK): rename,
            // after checking the name is free.
            struct stat st {};
            if (::lstat(aside.c_str(), &st) == 0) continue;
            if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        err = std::strerror(errno);
        return "";
    }
    err = "no free name";
    return "";
}

// Temporary files left by a run that was killed while writing (they were never renamed): the store's
// own, and those of the other JSON files of the folder written through WriteFileAtomic.
void RemoveLeftovers(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("prefs.json.tmp", 0) == 0 || name.rfind("prefs.json.bak.tmp", 0) == 0 ||
            name.find(".json.tmp-") != std::string::npos)
            ::unlink(it->path().c_str());  // a link is removed itself, never its target
    }
}
}  // namespace

// ---- Open and Load
void Prefs::Open(const std::string& dir) {
    s_values.clear();
    s_dirty = false;
    s_path.clear();
    s_unreadable = s_failing = false;
    s_retryDelay = s_nextTry = 0;
    s_problem.clear();
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    s_path = (fs::path(dir) / "prefs.json").string();
    RemoveLeftovers(dir);
    Load();
}

void Prefs::Close() {
    SaveIfDirty();
    s_values.clear();
    s_path.clear();
    s_dirty = false;
    s_unreadable = s_failing = false;
    s_problem.clear();
}

bool Prefs::Load() {
    std::string text, err;
    ReadResult r = ReadWhole(s_path, text, err);
    if (r == ReadResult::Missing) return true;  // a fresh install
    if (r == ReadResult::Unreadable) {
        s_unreadable = true;
        s_problem = "the preferences file cannot be read (" + err + ")";
        Log::Error("preferences file " + s_path + " exists but cannot be read (" + err +
                   "); it is left as it is, the game runs on defaults and saves nothing this run");
        return false;
    }
    Parsed p = Parse(text);
    if (!p.damaged && p.badKeys.empty()) {
        s_values = std::move(p.values);
        // A copy that already holds these values stays: rewriting it (and waiting for the disk twice)
        // would hold up every start for nothing.
        const std::string copy = Serialize(s_values);
        std::string held, berr;
        if (ReadWhole(BackupPath(), held, berr) == ReadResult::Ok && held == copy) return true;
        berr.clear();
        if (!WriteAtomic(BackupPath(), copy, berr))
            Log::Warn("could not keep a copy of the preferences in " + BackupPath() + ": " + berr);
        return true;
    }
    // Something was lost: take it from the last good copy.
    Parsed backup;
    std::string btext, berr;
    bool haveBackup = ReadWhole(BackupPath(), btext, berr) == ReadResult::Ok;
    if (haveBackup) backup = Parse(btext);
    int recovered = 0;
    auto take = [&](const std::string& k) {
        auto it = backup.values.find(k);
        if (it == backup.values.end() || p.values.count(k)) return false;
        p.values[k] = it->second;
        ++recovered;
        return true;
    };
    // One line per bad value, saying where its key's value now comes from.
    for (size_t i = 0; i < p.badKeys.size(); ++i)
        Log::Warn("preferences file " + s_path + ": " + p.problems[i] +
                  (take(p.badKeys[i]) ? "; taken from the last good copy" : "; reset to its default"));
    const size_t fromFile = p.values.size() - (size_t)recovered;
    if (p.damaged)
        for (auto& [k, v] : backup.values) take(k);
    s_values = std::move(p.values);
    s_dirty = true;
    if (!p.damaged) return true;
    std::string from = recovered ? "; " + std::to_string(recovered) + " value(s) recovered from " + BackupPath() : "";
    std::string merr;
    std::string aside = MoveAside(s_path, merr);
    if (aside.empty()) {
        // The damaged file could not be kept: it must not be overwritten either.
        s_unreadable = true;
        s_dirty = false;
        s_problem = "the damaged preferences file could not be moved aside (" + merr + ")";
        Log::Error("preferences file " + s_path + " is damaged (" + p.damage + ") and could not be moved aside (" +
                   merr + "); the game saves nothing this run" + from);
        return false;
    }
    Log::Error("preferences file " + s_path + " is damaged: " + p.damage + "; moved to " + aside + "; kept " +
               std::to_string(fromFile) + " value(s) from it" + from);
    return false;
}

// ---- Values
int Prefs::GetInt(const std::string& key, int def) {
    auto it = s_values.find(key);
    if (it == s_values.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}
void Prefs::SetInt(const std::string& key, int value) {
    auto it = s_values.find(key);
    if (it != s_values.end() && std::holds_alternative<int>(it->second) && std::get<int>(it->second) == value) return;
    s_values[key] = value;
    s_dirty = true;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto it = s_values.find(key);
    if (it == s_values.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    auto it = s_values.find(key);
    if (it != s_values.end() && std::holds_alternative<std::string>(it->second) &&
        std::get<std::string>(it->second) == value)
        return;
    s_values[key] = value;
    s_dirty = true;
}
bool Prefs::HasKey(const std::string& key) { return s_values.count(key) != 0; }
std::vector<std::string> Prefs::KeysWithPrefix(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto it = s_values.lower_bound(prefix); it != s_values.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        out.push_back(it->first);
    return out;
}
void Prefs::DeleteKey(const std::string& key) {
    if (s_values.erase(key)) s_dirty = true;
}
void Prefs::DeleteAll() {
    if (!s_values.empty()) s_dirty = true;
    s_values.clear();
}

// ---- Save
void Prefs::Fail(const std::string& why) {
    s_retryDelay = s_failing ? std::min(60.0, s_retryDelay * 2) : 1.0;
    if (!s_failing) Log::Error("could not write preferences to " + s_path + ": " + why + "; retrying");
    s_failing = true;
    s_problem = why;
}

bool Prefs::WriteFileAtomic(const std::string& path, const std::string& text, std::string& err) {
    return WriteAtomic(path, text, err);
}

bool Prefs::Save() {
    if (s_path.empty()) {
        s_dirty = false;
        return true;
    }
    if (s_unreadable) return false;
    std::string err;
    if (!WriteAtomic(s_path, Serialize(s_values), err)) {
        Fail(err);
        return false;
    }
    if (s_failing) Log::Info("preferences saved again to " + s_path);
    s_failing = false;
    s_retryDelay = 0;
    s_problem.clear();
    s_dirty = false;
    return true;
}

bool Prefs::SaveIfDirty(double now) {
    if (!s_dirty) return true;
    if (s_unreadable) return false;
    if (s_failing && now < s_nextTry) return false;
    bool ok = Save();
    if (!ok) s_nextTry = now + s_retryDelay;
    return ok;
}
