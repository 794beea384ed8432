// Stored preferences in one JSON file, written atomically.
#include "platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace fs = std::filesystem;

void Prefs::Open(const std::string& dir) {
    s_values.clear();
    s_dirty = false;
    s_path.clear();
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    s_path = (fs::path(dir) / "prefs.json").string();
    Load();
}

void Prefs::Close() {
    SaveIfDirty();
    s_values.clear();
    s_path.clear();
    s_dirty = false;
}

bool Prefs::Load() {
    std::ifstream in(s_path, std::ios::binary);
    if (!in) return true;  // no file yet: a fresh install
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::string problem;
    std::map<std::string, Value> values;
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) problem = "not a JSON object";
        else
            for (auto it = j.begin(); it != j.end() && problem.empty(); ++it) {
                const auto& v = it.value();
                if (v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX)
                    values[it.key()] = (int)v.get<long long>();
                else if (v.is_string())
                    values[it.key()] = v.get<std::string>();
                else
                    problem = "value of key \"" + it.key() + "\" is neither a 32-bit integer nor a text";
            }
    } catch (const std::exception& e) {
        problem = std::string("unreadable JSON (") + e.what() + ")";
    }
    if (problem.empty()) {
        s_values = std::move(values);
        return true;
    }
    // Keep the damaged file for inspection; start from defaults.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = s_path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(s_path, aside, ec);
    Log::Error("preferences file " + s_path + " is damaged: " + problem + "; moved to " + aside +
               (ec ? " (move failed: " + ec.message() + ")" : "") + "; starting from defaults");
    return false;
}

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
void Prefs::DeleteKey(const std::string& key) {
    if (s_values.erase(key)) s_dirty = true;
}
void Prefs::DeleteAll() {
    if (!s_values.empty()) s_dirty = true;
    s_values.clear();
}

bool Prefs::Save() {
    if (s_path.empty()) {
        s_dirty = false;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : s_values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else j[k] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a stored text must not make the file unwritable.
    std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string tmp = s_path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    size_t off = 0;
    while (ok && off < text.size()) {
        ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else off += (size_t)n;
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), s_path.c_str()) != 0) ok = false;
    if (!ok) {
        Log::Error("could not write preferences to " + s_path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    s_dirty = false;
    return true;
}
bool Prefs::SaveIfDirty() { return s_dirty ? Save() : true; }
