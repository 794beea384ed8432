// Stored preferences: reopen, damaged files moved aside, and atomic writes under a hard kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "EngineTestUtil.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
int CountAside(const std::string& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.json.corrupt-") == 0) ++n;
    return n;
}
}  // namespace

TEST(Prefs, ValuesSurviveAReopenWithTheirTypes) {
    Log::SetEcho(false);
    std::string dir = FreshDir("prefs");
    Prefs::Open(dir);
    Prefs::SetInt("best", 1234);
    Prefs::SetInt("neg", -7);
    Prefs::SetString("continuedata", "O0:1,2;\"quoted\"\n");
    Prefs::SetString("SCORE_TOTAL_KEY", "9000000000");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("best"), 1234);
    EXPECT_EQ(Prefs::GetInt("neg"), -7);
    EXPECT_EQ(Prefs::GetString("continuedata"), "O0:1,2;\"quoted\"\n");
    EXPECT_EQ(Prefs::GetString("SCORE_TOTAL_KEY"), "9000000000");
    EXPECT_EQ(Prefs::GetInt("continuedata", 5), 5);  // a text read as an integer gives the default
    EXPECT_EQ(Prefs::GetString("best", "x"), "x");
    EXPECT_FALSE(Prefs::HasKey("missing"));
    Prefs::DeleteKey("best");
    Prefs::Save();
    Prefs::Open(dir);
    EXPECT_FALSE(Prefs::HasKey("best"));
    EXPECT_TRUE(Prefs::HasKey("neg"));
    Prefs::Open("");
}

TEST(Prefs, DamagedFilesAreMovedAsideWithOneLogLineAndDefaultsApply) {
    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        {"truncated", "{\"best\": 12, \"sound\": "},
        {"not json", "this is not json"},
        {"not an object", "[1, 2, 3]"},
        {"float value", "{\"best\": 1.5}"},
        {"bool value", "{\"sound\": true}"},
        {"out of 32-bit range", "{\"best\": 9999999999}"},
        {"nested object", "{\"best\": {\"x\": 1}}"},
        {"binary garbage", "\x01\x02\xff\xfe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = FreshDir("damaged");
        WriteFile(dir + "/prefs.json", c.text);
        Log::ClearRecent();
        Prefs::Open(dir);
        EXPECT_EQ(Prefs::Count(), 0u);
        EXPECT_EQ(Prefs::GetInt("best", 0), 0);
        EXPECT_EQ(CountAside(dir), 1);  // kept, not deleted
        EXPECT_FALSE(fs::exists(dir + "/prefs.json"));
        EXPECT_EQ(Log::Recent().size(), 1u);
        EXPECT_TRUE(Log::Contains("damaged"));
        // The game goes on and writes a good file; the damaged one stays aside.
        Prefs::SetInt("best", 3);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Open(dir);
        EXPECT_EQ(Prefs::GetInt("best"), 3);
        EXPECT_EQ(CountAside(dir), 1);
    }
    Prefs::Open("");
}

TEST(Prefs, AKillDuringWritesNeverLeavesAHalfWrittenFile) {
    Log::SetEcho(false);
    std::string dir = FreshDir("kill");
    std::mt19937 rng(7);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Prefs::Open(dir);
            int v = Prefs::GetInt("counter", 0);
            std::string pad(4000, 'x');  // a file large enough that a write takes a while
            for (;;) {
                ++v;
                Prefs::SetInt("counter", v);
                Prefs::SetString("pad", pad + std::to_string(v));
                Prefs::Save();
            }
        }
        usleep(2000 + rng() % 20000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        Prefs::Open(dir);
        ASSERT_EQ(CountAside(dir), 0) << "round " << round;
        int v = Prefs::GetInt("counter", -1);
        // an old or a new value, and the two keys of one save always agree
        if (v >= 0) {
            EXPECT_EQ(Prefs::GetString("pad").substr(4000), std::to_string(v));
        }
        EXPECT_GE(v, lastSeen);
        lastSeen = v;
    }
    EXPECT_GT(lastSeen, 0);
    Prefs::Open("");
}
