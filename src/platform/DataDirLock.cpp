/*
 * Takes a non-blocking exclusive flock and keeps its descriptor in s_fd; the lock lasts as long as
 * that descriptor stays open.
 */
#include "platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

DataDirLock::Result DataDirLock::Acquire(const std::string& dir, std::string& err) {
    // flock conflicts between separate opens even within one process, so a lock still held here
    // would report Busy against itself.
    Release();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (std::filesystem::path(dir) / "nubra.lock").string();
    // CLOEXEC: a browser or helper started by the game must not keep the folder locked after it ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        err = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::Busy;
        err = path + ": " + std::strerror(e);
        return Result::Unavailable;
    }
    s_fd = fd;
    return Result::Held;
}

void DataDirLock::Release() {
    if (s_fd < 0) return;
    ::close(s_fd);
    s_fd = -1;
}
