#pragma once
// One copy of the game per data directory: an advisory lock (flock) on "nubra.lock" in it, held until
// the process ends. The lock file is never removed (removing it would let two copies lock two files).
#include <string>

class DataDirLock {
public:
    enum class Result { Held, Busy, Unavailable };  // Unavailable: no lock file could be made (err says why)
    static Result Acquire(const std::string& dir, std::string& err);
    static void Release();
    static constexpr const char* kBusyMessage = "Nubra is already running with this data folder";

private:
    static inline int s_fd = -1;
};
