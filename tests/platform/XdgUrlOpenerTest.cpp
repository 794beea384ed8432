// The desktop address opener: the address reaches the handler as one argument, untouched by any shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "EngineTestUtil.h"
#include "platform/sdl/XdgUrlOpener.h"

TEST(XdgUrlOpener, PassesTheAddressVerbatimAndRefusesWhatIsNotOpenable) {
    Log::SetEcho(false);
    std::string dir = FreshDir("xdg");
    std::string out = dir + "/args.txt";
    // A stand-in xdg-open earlier on PATH that records its arguments, one per line.
    std::string fake = dir + "/xdg-open";
    {
        std::ofstream f(fake);
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".tmp'\nmv '" << out
          << ".tmp' '" << out << "'\n";
    }
    chmod(fake.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir + ":" + saved).c_str(), 1);

    // Would run a command if a shell ever saw it.
    // Shell metacharacters never reach the handler, whatever it does with its argument; their encoded
    // forms are plain text and pass as they are.
    EXPECT_FALSE(OpenUrlWithXdgOpen("https://example.org/a?b=1&c=$(touch%20" + dir + "/pwned);d=`id`"));
    const std::string url = "https://example.org/a?b=1%26c=%24%28touch%20x%29%3Bd=%60id%60#top";
    bool opened = OpenUrlWithXdgOpen(url);
    EXPECT_FALSE(OpenUrlWithXdgOpen("file:///etc/passwd"));
    EXPECT_FALSE(OpenUrlWithXdgOpen("https://a b"));
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(opened);

    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    std::filesystem::remove_all(dir);
}
