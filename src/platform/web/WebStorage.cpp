#include "platform/web/WebStorage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <set>

#include "platform/FileRead.h"
#include "platform/Log.h"

extern "C" {
int nubra_storage_restore(const char* dir);
int nubra_storage_put(const char* name, const void* data, int len);
void nubra_storage_remove(const char* name);
void nubra_storage_refused();
}

bool WebStorage::Restore(const std::string& dir) {
    s_dir = dir;
    s_files.clear();
    int n = nubra_storage_restore(dir.c_str());
    if (n < 0) {
        s_refused = true;
        Log::Warn("web: the browser's storage cannot be read; progress is not kept");
        nubra_storage_refused();
        return false;
    }
    // What was restored is what is stored: the first Sync writes only what changes after this.
    Sync();
    return true;
}

void WebStorage::Sync() {
    if (s_dir.empty() || s_stopped) return;
    std::set<std::string> present;
    if (DIR* d = opendir(s_dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string path = s_dir + "/" + name;
            struct stat st;
            if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            present.insert(name);
            Seen& seen = s_files[name];
            long long mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
            if (seen.size == (long long)st.st_size && seen.mtime == mtime) continue;
            seen.size = (long long)st.st_size;
            seen.mtime = mtime;
            std::string bytes;
            if (!ReadWholeFile(path, bytes) || bytes == seen.bytes) continue;
            // On the first pass after Restore, seen.bytes is empty and the file came from storage: writing
            // it back costs one put per file at start, and keeps the mirror exact.
            if (nubra_storage_put(name.c_str(), bytes.data(), (int)bytes.size()) == 0) {
                seen.bytes = std::move(bytes);
            } else {
                seen.bytes.clear();
                // The player's progress is the preferences; other files (analytics) only get a log line.
                bool progress = name.rfind("prefs", 0) == 0;
                if (progress && !s_refused) Log::Warn("web: the browser refused to store " + name + "; progress is not kept");
                if (!progress && !s_refusedOther) Log::Warn("web: the browser refused to store " + name);
                (progress ? s_refused : s_refusedOther) = true;
                if (progress) nubra_storage_refused();
            }
        }
        closedir(d);
    }
    for (auto it = s_files.begin(); it != s_files.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        nubra_storage_remove(it->first.c_str());
        it = s_files.erase(it);
    }
}
