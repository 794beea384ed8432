// F11 and the clipboard in a real window on a virtual X server with no window manager: nobody carries out SDL's
// full-screen request there, so the game covers the screen itself, lays out for the size the window
// really has, and a second F11 brings the window back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Application.h"
#include "platform/Log.h"
#include <SDL2/SDL.h>

#include "platform/sdl/SdlBackend.h"

namespace {
// An Xvfb of its own on a free display number; stopped with the fixture.
struct VirtualX {
    pid_t pid = -1;
    std::string display;
    // Another X server starting at the same moment (xvfb-run -a in a parallel test) can take the number
    // Xvfb chose before it listens there; Xvfb then gives up, so try again a few times.
    VirtualX() {
        for (int attempt = 0; attempt < 5 && display.empty(); ++attempt) {
            if (attempt > 0) usleep(200000);
            Start();
        }
    }
    void Start() {
        int fd[2];
        if (pipe(fd) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fd[0]);
            std::string out = std::to_string(fd[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", out.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   (char*)nullptr);
            _exit(127);
        }
        close(fd[1]);
        char buf[16] = {};
        ssize_t n = pid > 0 ? read(fd[0], buf, sizeof buf - 1) : 0;
        close(fd[0]);
        std::string number = n > 0 ? std::string(buf, (size_t)n - (buf[n - 1] == '\n' ? 1 : 0)) : "";
        if (!number.empty() && Listening(number)) {
            display = ":" + number;
        } else if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    // The server answers on its socket (it may have named a number and then lost it to another one).
    static bool Listening(const std::string& number) {
        std::string path = "/tmp/.X11-unix/X" + number;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.size() >= sizeof addr.sun_path) return false;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        if (s < 0) return false;
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(s);
        return ok;
    }
    ~VirtualX() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};
}  // namespace

TEST(SdlFullscreen, WithoutAWindowManagerF11CoversTheScreenAndASecondOneRestoresTheWindow) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualX x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string keep = oldDisplay ? oldDisplay : "";
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Log::SetEcho(false);
    {
        SdlBackend::Config cfg;
        cfg.width = 518;
        cfg.height = 922;
        cfg.audio = false;
        SdlBackend sdl(cfg);
        ASSERT_TRUE(sdl.ok());
        EXPECT_EQ(Screen::width(), 518);
        EXPECT_EQ(Screen::height(), 922);
        sdl.ToggleFullscreen();
        EXPECT_TRUE(sdl.fullscreen());
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 1024);
        sdl.ToggleFullscreen();
        EXPECT_FALSE(sdl.fullscreen());
        EXPECT_EQ(Screen::width(), 518);
        EXPECT_EQ(Screen::height(), 922);
    }
    unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay) setenv("DISPLAY", keep.c_str(), 1);
    else unsetenv("DISPLAY");
}

// Sharing on the desktop puts the text on the clipboard of the window's display.
TEST(SdlClipboard, SharedTextIsOnTheClipboard) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualX x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string keep = oldDisplay ? oldDisplay : "";
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        SdlBackend::Config cfg;
        cfg.audio = false;
        SdlBackend sdl(cfg);
        ASSERT_TRUE(sdl.ok());
        const std::string text = "Nubra daily 2027-01-02: 412 \u2605\u2605\u2606";
        EXPECT_TRUE(sdl.ShareText(text));
        char* got = SDL_GetClipboardText();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(std::string(got), text);
        SDL_free(got);
    }
    unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay) setenv("DISPLAY", keep.c_str(), 1);
    else unsetenv("DISPLAY");
}
