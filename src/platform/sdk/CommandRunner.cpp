/*
 * Finds a program by its absolute path or through PATH, and runs one as a child process whose
 * standard output is collected through a pipe. Start spawns the child and keeps its pid and the
 * read end of the pipe; Poll drains the pipe and asks whether the child has ended, and Wait
 * repeats Poll until a deadline, then kills the child. Reap sets pid_ back to -1, which is what
 * Running tests, so a second Start is refused until Poll or Wait has reported the end.
 */
#include "platform/sdk/CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace {
constexpr size_t kMaxOut = 64 * 1024;
}

std::string FindProgram(const std::string& name, const char* path) {
    auto runnable = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
    };
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return name[0] == '/' && runnable(name) ? name : "";
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // A relative folder (or an empty entry, the current one) would make the program depend on where
        // the game was started.
        if (!dir.empty() && dir[0] == '/') {
            std::string p = dir + (dir.back() == '/' ? "" : "/") + name;
            if (runnable(p)) return p;
        }
        start = end + 1;
    }
    return "";
}

ProcessRunner::~ProcessRunner() {
    // Wait(0) collects a child that has already ended and kills one that has not, so no zombie is
    // left behind.
    if (Running()) Wait(0);
}

bool ProcessRunner::Start(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    (void)argv;
    return false;
#else
    if (Running() || argv.empty() || argv[0].empty() || argv[0][0] != '/') return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    pid_ = pid;
    outFd_ = fds[0];
    out_.clear();
    return true;
#endif
}

void ProcessRunner::Drain() {
    if (outFd_ < 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(outFd_, buf, sizeof buf);
        if (n > 0) {
            // Past 64 KiB the bytes are still read but thrown away; otherwise a full pipe would
            // block the child and it might never end.
            if (out_.size() < kMaxOut) out_.append(buf, (size_t)std::min<ssize_t>(n, (ssize_t)(kMaxOut - out_.size())));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {  // the writer closed its end
            ::close(outFd_);
            outFd_ = -1;
        }
        return;
    }
}

bool ProcessRunner::Reap(bool block, Result& result) {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == 0) return false;
    // The child may have written more between the last read and its end, so the pipe is emptied
    // once more before it is closed.
    Drain();
    if (outFd_ >= 0) {
        ::close(outFd_);
        outFd_ = -1;
    }
    result.status = r == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = std::move(out_);
    out_.clear();
    pid_ = -1;
    return true;
}

bool ProcessRunner::Poll(Result& result) {
    Drain();
    return Reap(false, result);
}

CommandRunner::Result ProcessRunner::Wait(double seconds) {
    Result result;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (Poll(result)) return result;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid_, SIGKILL);
            // SIGKILL cannot be caught or ignored, so the blocking wait is for a child that is
            // already being ended.
            Reap(true, result);
            result.status = -1;
            return result;
        }
        // While the pipe is open, poll wakes early on output. Once the child has closed it there
        // is nothing to wait on, so short sleeps take its place until the child ends.
        if (outFd_ >= 0) {
            pollfd p{outFd_, POLLIN, 0};
            ::poll(&p, 1, 5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return result;
}
