#include "support/TestFiles.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Folders made by this process, removed at its exit. A forked child inherits the list but not the
// folders: only the process that made them removes them.
struct Made {
    std::mutex mutex;
    std::vector<std::string> dirs;
    pid_t owner = ::getpid();
};
Made& made() {
    static Made* m = new Made;  // never destroyed: the exit handler below still reads it
    return *m;
}
void RemoveMade() {
    Made& m = made();
    if (::getpid() != m.owner) return;
    std::lock_guard<std::mutex> lock(m.mutex);
    for (const std::string& d : m.dirs) RemoveTree(d);
    m.dirs.clear();
}
}  // namespace

std::string FreshDir(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("nubra-" + tag + "-XXXXXX")).string();
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (!::mkdtemp(path.data())) {
        // Every test after this would fail for a reason far from here.
        std::perror(("mkdtemp " + pattern).c_str());
        std::abort();
    }
    static const bool registered = std::atexit(RemoveMade) == 0;
    (void)registered;
    Made& m = made();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.dirs.push_back(path.data());
    return path.data();
}

bool RemoveTree(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    // A test may have taken the write bit off a folder (or the read bit off a file inside it); the
    // owner may always give it back. Links are not followed.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    ec.clear();
    fs::remove_all(path, ec);
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
