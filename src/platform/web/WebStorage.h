#pragma once
// The data folder of the browser build lives in memory; WebStorage mirrors its files into the browser's
// storage (one key per file) and puts them back at the next start. Whatever the stored-preferences code
// does in the folder (atomic writes, a damaged file moved aside, a last good copy) is kept as it is.
#include <map>
#include <string>

class WebStorage {
public:
    // Makes dir and fills it with the stored files. False when the browser's storage cannot be read
    // (blocked or private mode): the game starts from defaults and the player is told once.
    static bool Restore(const std::string& dir);
    // Stores every file of dir that changed since the last call and forgets removed ones. Cheap when
    // nothing changed (a size and time check per file). A refused write of the preferences is told to
    // the player once; any refused file is tried again when it next changes.
    static void Sync();
    static bool refused() { return s_refused; }
    // No more writes for the rest of the page's life: another tab of the game owns the storage now.
    static void Stop() { s_stopped = true; }

private:
    struct Seen {
        long long size = -1;
        long long mtime = -1;
        std::string bytes;  // what was last stored
    };
    static inline std::string s_dir;
    static inline std::map<std::string, Seen> s_files;
    static inline bool s_refused = false;       // a preferences file was refused
    static inline bool s_refusedOther = false;
    static inline bool s_stopped = false;
};
