#include "platform/sdl/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/Application.h"
#include "platform/Log.h"

extern char** environ;

bool OpenUrlWithXdgOpen(const std::string& url) {
    if (!Application::IsOpenableUrl(url)) return false;  // OpenURL checked already; an opener never trusts that
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warn(std::string("cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the child without blocking the frame loop and without touching SIGCHLD for the process.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
