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
// An Xvfb of its own on a free display number; stopped with the fixture. The number is ours (from the
// process id), not Xvfb's own pick: two servers starting at once (a parallel test, xvfb-run -a) can
// choose the same free number, and the loser exits while the winner's socket answers. So a number counts
// only once its socket answers and our server is still running; otherwise the next is tried.
struct VirtualX {
    pid_t pid = -1;
    std::string display;
    VirtualX() {
        const int base = 300 + (int)(getpid() % 3000);
        for (int attempt = 0; attempt < 12 && display.empty(); ++attempt) {
            const std::string number = std::to_string(base + attempt * 7);
            if (access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0) continue;
            if (Start(number)) display = ":" + number;
        }
    }
    bool Start(const std::string& number) {
        pid = fork();
        if (pid == 0) {
            const std::string name = ":" + number;
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   (char*)nullptr);
            _exit(127);
        }
        if (pid < 0) return false;
        for (int i = 0; i < 250; ++i) {  // 5 s
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            if (Listening(number)) {
                usleep(100000);
                if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
                break;
            }
            usleep(20000);
        }
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        return false;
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
// SDL on that display through X11 while it lives; the earlier DISPLAY comes back after.
struct XDisplayForSdl {
    std::string keep;
    bool had = false;
    explicit XDisplayForSdl(const std::string& display) {
        if (const char* d = std::getenv("DISPLAY")) {
            had = true;
            keep = d;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~XDisplayForSdl() {
        unsetenv("SDL_VIDEODRIVER");
        if (had) setenv("DISPLAY", keep.c_str(), 1);
        else unsetenv("DISPLAY");
    }
};
}  // namespace

TEST(SdlFullscreen, WithoutAWindowManagerF11CoversTheScreenAndASecondOneRestoresTheWindow) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualX x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    XDisplayForSdl use(x.display);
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
}

// Sharing on the desktop puts the text on the clipboard of the window's display.
TEST(SdlClipboard, SharedTextIsOnTheClipboard) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualX x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    XDisplayForSdl use(x.display);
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
}
