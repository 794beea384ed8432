/*
 * Finds the game's data folder once, caches it, and builds or checks paths against it. Path, Url
 * and Owns all go through Dir, so the first call of any of them may trigger the search. SetDir
 * replaces the cached answer.
 */
#include "platform/GameFiles.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return exe.parent_path().string();
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
}  // namespace

const std::string& GameFiles::Dir() {
    if (s_found) return s_dir;
    // Set before searching, so a failure is cached too and the warning is not repeated.
    s_found = true;
    std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        for (const fs::path& p : {fs::path(exeDir) / ".." / "share" / "nubra", fs::path(exeDir) / "data"}) {
            std::error_code ec;
            // Resolves links and "..", which Owns relies on when it compares this folder with a
            // resolved path as text.
            fs::path c = fs::canonical(p, ec);
            if (!ec && IsDir(c)) {
                s_dir = c.string();
                return s_dir;
            }
        }
    }
    Log::Warn("the game's own files were not found next to " + (exeDir.empty() ? std::string("the executable") : exeDir) +
              " (share/nubra or data); built-in settings are used");
    return s_dir;
}

std::string GameFiles::Path(const std::string& name) {
    const std::string& d = Dir();
    return d.empty() ? "" : d + "/" + name;
}

std::string GameFiles::Url(const std::string& name) {
    std::string p = Path(name);
    std::error_code ec;
    if (p.empty() || !fs::is_regular_file(p, ec)) return "";
    return "file://" + p;
}

bool GameFiles::Owns(const std::string& fileUrl) {
    const std::string scheme = "file://";
    if (fileUrl.rfind(scheme, 0) != 0) return false;
    std::string path = fileUrl.substr(scheme.size());
    // Only plain absolute paths: no host part, no query, no escapes to decode.
    if (path.empty() || path[0] != '/' || path.find_first_of("%?#") != std::string::npos) return false;
    const std::string& d = Dir();
    if (d.empty()) return false;
    std::error_code ec;
    // Resolved before comparing, so a link inside the folder that points elsewhere is judged by
    // its target.
    fs::path real = fs::canonical(path, ec);
    if (ec || !fs::is_regular_file(real, ec)) return false;
    std::string r = real.string();
    // The slash check keeps out siblings: with folder /opt/nubra, /opt/nubra2/a matches the prefix
    // but has '2' where '/' must be.
    return r.size() > d.size() + 1 && r.compare(0, d.size(), d) == 0 && r[d.size()] == '/';
}

void GameFiles::SetDir(const std::string& dir) {
    if (dir.empty()) {
        s_found = false;
        s_dir.clear();
        return;
    }
    std::error_code ec;
    fs::path c = fs::canonical(dir, ec);
    s_found = true;
    // A folder that cannot be resolved is kept as given.
    s_dir = ec ? dir : c.string();
}
