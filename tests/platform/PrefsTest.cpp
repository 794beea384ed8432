// Stored preferences: reopen, per-key checks, damaged files recovered from the last good copy, files
// that cannot be read, planted links, failed writes with back-off, and atomic writes under a hard kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "EngineTestUtil.h"
#include "platform/Prefs.h"
#include "state/Quelm_Settings.h"

namespace fs = std::filesystem;

namespace {
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
int CountNamed(const std::string& dir, const std::string& prefix) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}
int CountAside(const std::string& dir) { return CountNamed(dir, "prefs.json.corrupt-"); }
int CountTemps(const std::string& dir) { return CountNamed(dir, "prefs.json.tmp") + CountNamed(dir, "prefs.json.bak.tmp"); }

// Game rules in force, a store with a few values saved and loaded once (so the last good copy holds them).
std::string StoreWithBest4321() {
    Log::SetEcho(false);
    Prefs::SetRules(Quelm_Settings::StoredRules());
    std::string dir = FreshDir("prefs");
    Prefs::Open(dir);
    Prefs::SetInt("best", 4321);
    Prefs::SetInt("sound", 0);
    Prefs::SetInt("timeplay", 12);
    Prefs::SetString("continuedata", "0-3-+15+L0++O2");
    Prefs::SetString("SCORE_TOTAL_KEY", "9000000000");
    EXPECT_TRUE(Prefs::Save());
    Prefs::Open(dir);  // a clean load: the last good copy is written
    Prefs::Close();
    return dir;
}

struct Cleanup {
    ~Cleanup() {
        Prefs::Open("");
        Prefs::SetRules({});
    }
};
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

TEST(Prefs, EveryCleanLoadKeepsALastGoodCopy) {
    Cleanup cleanup;
    std::string dir = StoreWithBest4321();
    Prefs::Parsed bak = Prefs::Parse(ReadAll(dir + "/prefs.json.bak"));
    EXPECT_FALSE(bak.damaged);
    EXPECT_EQ(std::get<int>(bak.values.at("best")), 4321);
    EXPECT_EQ(std::get<std::string>(bak.values.at("continuedata")), "0-3-+15+L0++O2");
    EXPECT_EQ(CountTemps(dir), 0);

    // A load of the same values leaves the copy as it is (no write, so no wait for the disk); a load of
    // changed values, or with the copy damaged, writes it afresh.
    auto inode = [&] { struct stat st{}; return ::stat((dir + "/prefs.json.bak").c_str(), &st) == 0 ? st.st_ino : 0; };
    const auto kept = inode();
    Prefs::Open(dir);
    Prefs::Close();
    EXPECT_EQ(inode(), kept) << "an unchanged copy was written again";
    Prefs::Open(dir);
    Prefs::SetInt("best", 5000);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Open(dir);
    Prefs::Close();
    EXPECT_EQ(std::get<int>(Prefs::Parse(ReadAll(dir + "/prefs.json.bak")).values.at("best")), 5000);
    std::ofstream(dir + "/prefs.json.bak") << "{ damaged";
    Prefs::Open(dir);
    Prefs::Close();
    EXPECT_EQ(std::get<int>(Prefs::Parse(ReadAll(dir + "/prefs.json.bak")).values.at("best")), 5000);
}

// One value that is not what its key holds resets that key alone, with one log line; the file is not
// moved aside, and the key takes its value from the last good copy where that has one.
TEST(Prefs, ABadValueResetsOnlyItsKey) {
    Cleanup cleanup;
    struct Case {
        const char* name;
        const char* member;  // replaces the "best" member of a good file
        int best;            // what best reads afterwards
    };
    const Case cases[] = {
        {"beyond 32 bits", "\"best\": 2147483648", 4321},
        {"too large for a double", "\"best\": 1e400", 4321},
        {"below zero", "\"best\": -5", 4321},
        {"a fraction", "\"best\": 1.5", 4321},
        {"true/false", "\"best\": true", 4321},
        {"null", "\"best\": null", 4321},
        {"a text", "\"best\": \"5000\"", 4321},
        {"an object", "\"best\": {\"x\": 1}", 4321},
        {"a list", "\"best\": [1, 2]", 4321},
        {"good", "\"best\": 5000", 5000},
    };
    std::string dir = StoreWithBest4321();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir + "/prefs.json", std::string("{\"SCORE_TOTAL_KEY\": \"77\", ") + c.member +
                                           ", \"sound\": 1, \"timeplay\": 13, \"zz\": \"after\"}");
        Log::ClearRecent();
        Prefs::Open(dir);
        EXPECT_EQ(Prefs::GetInt("best", -1), c.best);
        // The keys before and after the bad one are read from the file.
        EXPECT_EQ(Prefs::GetString("SCORE_TOTAL_KEY"), "77");
        EXPECT_EQ(Prefs::GetInt("sound"), 1);
        EXPECT_EQ(Prefs::GetInt("timeplay"), 13);
        EXPECT_EQ(Prefs::GetString("zz"), "after");
        EXPECT_EQ(CountAside(dir), 0);
        bool bad = c.best != 5000;
        int warnings = 0;
        for (const std::string& line : Log::Recent()) warnings += line.find("\"best\"") != std::string::npos;
        EXPECT_EQ(warnings, bad ? 1 : 0);
        Prefs::Close();  // the repaired store is written; the good copy is not touched by a repair
        Prefs::Open(dir);
        EXPECT_EQ(Prefs::GetInt("best", -1), c.best);
        Prefs::SetInt("best", 4321);
        Prefs::Close();
    }
}

TEST(Prefs, KnownKeysAreCheckedAgainstTheirRules) {
    Cleanup cleanup;
    Prefs::SetRules(Quelm_Settings::StoredRules());
    struct Case { const char* json; const char* key; bool kept; };
    const Case cases[] = {
        {"{\"sound\": 7}", "sound", false},
        {"{\"sound\": 0}", "sound", true},
        {"{\"continue\": 2}", "continue", false},
        {"{\"continuedata\": 5}", "continuedata", false},
        {"{\"SCORE_TOTAL_KEY\": \"-1\"}", "SCORE_TOTAL_KEY", false},
        {"{\"SCORE_TOTAL_KEY\": \"12x\"}", "SCORE_TOTAL_KEY", false},
        {"{\"SCORE_TOTAL_KEY\": \"99999999999999999999\"}", "SCORE_TOTAL_KEY", false},
        {"{\"SCORE_TOTAL_KEY\": \"9223372036854775807\"}", "SCORE_TOTAL_KEY", true},
        {"{\"POST_SCORE_NUMBER_KEY\": 2147483647}", "POST_SCORE_NUMBER_KEY", true},
        {"{\"timeplay\": -1}", "timeplay", false},
        {"{\"unknown\": -1}", "unknown", true},
        {"{\"unknown\": \"text\"}", "unknown", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Prefs::Parsed p = Prefs::Parse(c.json);
        EXPECT_FALSE(p.damaged);
        EXPECT_EQ(p.values.count(c.key) == 1, c.kept);
        EXPECT_EQ(p.problems.size(), c.kept ? 0u : 1u);
    }
}

// A file that is not one JSON object is moved aside, and what it lost comes from the last good copy:
// at most the last save is lost, never the best score.
TEST(Prefs, ADamagedFileIsMovedAsideAndRecoveredFromTheLastGoodCopy) {
    Cleanup cleanup;
    struct Case {
        const char* name;
        const char* text;
        int best;      // what best reads after the recovery
        int timeplay;  // likewise
    };
    const Case cases[] = {
        // Keys are written in order, so a cut keeps those before it (newer than the copy).
        {"truncated after best", "{\n \"SCORE_TOTAL_KEY\": \"9000000500\",\n \"best\": 5000,\n \"contin", 5000, 12},
        {"truncated inside best", "{\n \"SCORE_TOTAL_KEY\": \"9000000500\",\n \"best\": 50", 4321, 12},
        {"empty", "", 4321, 12},
        {"not json", "this is not json", 4321, 12},
        {"not an object", "[1, 2, 3]", 4321, 12},
        {"binary garbage", "\x01\x02\xff\xfe", 4321, 12},
        {"invalid UTF-8 in a text", "{\"best\": 5000, \"continuedata\": \"\xff\xfe\", \"timeplay\": 20}", 5000, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = StoreWithBest4321();
        WriteFile(dir + "/prefs.json", c.text);
        Log::ClearRecent();
        Prefs::Open(dir);
        EXPECT_EQ(Prefs::GetInt("best"), c.best);
        EXPECT_EQ(Prefs::GetInt("timeplay"), c.timeplay);
        EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
        EXPECT_EQ(CountAside(dir), 1);
        EXPECT_TRUE(Log::Contains("damaged"));
        EXPECT_EQ(Log::Recent().size(), 1u);
        // The damaged text is kept as it was.
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
                EXPECT_EQ(ReadAll(e.path()), c.text);
            }
        }
        Prefs::Close();
        Prefs::Open(dir);  // the recovered store was written as a good file
        EXPECT_EQ(Prefs::GetInt("best"), c.best);
        EXPECT_EQ(CountAside(dir), 1);
    }
}

TEST(Prefs, TwoDamagedFilesInOneSecondAreBothKept) {
    Cleanup cleanup;
    std::string dir = StoreWithBest4321();
    WriteFile(dir + "/prefs.json", "first damage");
    Prefs::Open(dir);
    Prefs::Close();
    WriteFile(dir + "/prefs.json", "second damage");
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("best"), 4321);
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) kept.push_back(ReadAll(e.path()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

// A file that exists but cannot be read is never overwritten: the run goes on with defaults, saves
// nothing, says so in one log line and offers the reason to the player.
TEST(Prefs, AFileThatCannotBeReadIsNeverOverwritten) {
    Cleanup cleanup;
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    std::vector<Case> cases = {
        {"a folder under its name", [](const std::string& p) { fs::create_directory(p); }},
        {"a link that loops", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }},
    };
    // Permission bits do not stop root (as in CI), so this case only runs for other users.
    if (::geteuid() != 0)
        cases.push_back({"no read permission", [](const std::string& p) {
                             WriteFile(p, "{\"best\": 4321}");
                             ::chmod(p.c_str(), 0);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetEcho(false);
        std::string dir = FreshDir("unreadable");
        std::string path = dir + "/prefs.json";
        c.make(path);
        struct stat before {};
        ::lstat(path.c_str(), &before);
        Log::ClearRecent();
        Prefs::Open(dir);
        EXPECT_TRUE(Prefs::readOnly());
        EXPECT_NE(Prefs::SaveProblem().find("cannot be read"), std::string::npos);
        EXPECT_EQ(Prefs::GetInt("best", 0), 0);
        Prefs::SetInt("best", 207);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::SaveIfDirty(100.0));
        Prefs::Close();
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(CountTemps(dir), 0);
        EXPECT_EQ(CountAside(dir), 0);
        EXPECT_EQ(Log::Recent().size(), 1u);
        EXPECT_TRUE(Log::Contains("cannot be read"));
        ::chmod(path.c_str(), 0600);
    }
}

TEST(Prefs, APlantedLinkUnderATemporaryNameIsNeverFollowed) {
    Cleanup cleanup;
    Log::SetEcho(false);
    std::string dir = FreshDir("planted");
    std::string victim = FreshDir("victim") + "/victim.txt";
    WriteFile(victim, "precious");
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-1", "prefs.json.bak.tmp", "notifications.json.tmp-1-2-ab"})
        fs::create_symlink(victim, dir + "/" + name);
    WriteFile(dir + "/prefs.json", "{\"best\": 9}");
    Prefs::Open(dir);
    Prefs::SetInt("best", 10);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/prefs.json")));
    EXPECT_EQ(CountTemps(dir), 0);  // the planted names were removed as leftovers, their target kept
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/notifications.json.tmp-1-2-ab")));  // another file's, too
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("best"), 10);
}

// The data folder turns into a file while the game runs: one log line, retries 1 s, 2 s, 4 s ... up to
// 60 s apart, the reason offered to the player, and all of it cleared by the first save that works.
TEST(Prefs, AFailedSaveIsRetriedWithBackOffAndClearedWhenASaveWorks) {
    Cleanup cleanup;
    Log::SetEcho(false);
    std::string parent = FreshDir("failing");
    std::string dir = parent + "/data";
    Prefs::Open(dir);
    Prefs::SetInt("best", 1);
    ASSERT_TRUE(Prefs::Save());
    fs::rename(dir, parent + "/moved");
    WriteFile(dir, "a file where the folder was");
    Log::ClearRecent();
    Prefs::SetInt("best", 2);
    // 40 minutes of frames at 10 per second; count the write attempts by the delays they set.
    std::vector<double> tries;
    double lastDelay = 0;
    for (int frame = 0; frame < 24000; ++frame) {
        double now = frame / 10.0;
        Prefs::SaveIfDirty(now);
        if (Prefs::retryDelay() != lastDelay || (tries.size() && lastDelay == 60 && now >= tries.back() + 60)) {
            tries.push_back(now);
            lastDelay = Prefs::retryDelay();
        }
    }
    EXPECT_EQ(Log::Recent().size(), 1u);
    EXPECT_TRUE(Log::Contains("could not write preferences"));
    EXPECT_EQ(Prefs::SaveProblem(), std::strerror(ENOTDIR));
    EXPECT_EQ(Prefs::retryDelay(), 60.0);
    ASSERT_GE(tries.size(), 8u);
    const double expected[] = {0, 1, 3, 7, 15, 31, 63, 123};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(tries[i], expected[i], 0.11) << "try " << i;
    EXPECT_LE(tries.size(), 45u);
    // The folder is back: the next due retry writes and clears the problem.
    fs::remove(dir);
    fs::rename(parent + "/moved", dir);
    for (int frame = 24000; frame < 24700 && Prefs::dirty(); ++frame) Prefs::SaveIfDirty(frame / 10.0);
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(Prefs::SaveProblem(), "");
    EXPECT_TRUE(Log::Contains("saved again"));
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("best"), 2);
}

// Folders no save can go into: each failure is logged once and its reason offered to the player, and
// nothing is left behind.
TEST(Prefs, ASaveThatCannotBeWrittenSaysWhyOnce) {
    Cleanup cleanup;
    Log::SetEcho(false);
    struct Case {
        const char* name;
        std::string (*make)(const std::string& base);  // returns the data folder
        int error;
    };
    std::vector<Case> cases = {
        {"the folder is a file", [](const std::string& b) { WriteFile(b + "/data", "x"); return b + "/data"; }, ENOTDIR},
        {"a file where its parent should be",
         [](const std::string& b) { WriteFile(b + "/parent", "x"); return b + "/parent/data"; }, ENOTDIR},
    };
    // Permission bits do not stop root (as in CI), so this case only runs for other users.
    if (::geteuid() != 0)
        cases.push_back({"a read-only folder", [](const std::string& b) {
                             fs::create_directory(b + "/data");
                             ::chmod((b + "/data").c_str(), 0555);
                             return b + "/data";
                         }, EACCES});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string base = FreshDir("unwritable");
        std::string dir = c.make(base);
        Log::ClearRecent();
        Prefs::Open(dir);
        EXPECT_FALSE(Prefs::readOnly());  // nothing to protect: there is no file
        Prefs::SetInt("best", 5);
        for (int frame = 0; frame < 600; ++frame) Prefs::SaveIfDirty(frame / 60.0);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Prefs::SaveProblem(), std::strerror(c.error));
        int lines = 0;
        for (const std::string& line : Log::Recent()) lines += line.find("could not write") != std::string::npos;
        EXPECT_EQ(lines, 1);
        Prefs::Open("");
        ::chmod((base + "/data").c_str(), 0755);
        if (fs::is_directory(dir)) {
            EXPECT_EQ(CountTemps(dir), 0);
        }
    }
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
        EXPECT_EQ(CountTemps(dir), 0);  // what a killed writer left behind is gone after a start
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
