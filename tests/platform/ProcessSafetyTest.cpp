// The `nubra` executable as the player's system treats it: signals end it through the close path, a
// second copy on the same data folder stays out, a headless run keeps away from the player's folder,
// and hard kills during auto-play never damage the file or lower the best score.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "EngineTestUtil.h"
#include "platform/DataDirLock.h"
#include "platform/Prefs.h"
#include "state/Quelm_Settings.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {
// Polls until pred holds; the bound is only there so a broken build fails instead of hanging.
bool Eventually(const std::function<bool()>& pred, double seconds = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// Read with the game's rules (set once per test: Parse only reads them, so threads may share them).
Prefs::Parsed ReadPrefs(const std::string& dir) { return Prefs::Parse(ReadAll(dir + "/prefs.json")); }
struct GameRules {
    GameRules() { Prefs::SetRules(Quelm_Settings::StoredRules()); }
    ~GameRules() { Prefs::SetRules({}); }
};
int IntOf(const Prefs::Parsed& p, const std::string& key, int def = -1) {
    auto it = p.values.find(key);
    return it != p.values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
}
std::string TextOf(const Prefs::Parsed& p, const std::string& key) {
    auto it = p.values.find(key);
    return it != p.values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : "";
}

// A saved game: one cell of colour 2 at row 0, column 1, score 15, pieces L0 and O2 in slots 0 and 2.
std::string SavedGameText() {
    std::string cells = "0-3-";
    for (int i = 0; i < 79; ++i) cells += "0-";
    return cells + "+15+L0++O2";
}

// A data folder in which a normal game with that saved game waits.
std::string FolderWithASavedGame(const std::string& tag) {
    std::string dir = FreshDir(tag);
    std::ofstream(dir + "/prefs.json") << "{\"continue\": 1, \"continuedata\": \"" << SavedGameText()
                                       << "\", \"timeplay\": 5, \"is_first_startup_app\": 1, \"best\": 4321}";
    return dir;
}

// The child has started the main scene and restored the game: the stored copy is used up.
bool SavedGameConsumed(const std::string& dir) {
    Prefs::Parsed p = ReadPrefs(dir);
    return !p.damaged && IntOf(p, "continue") == 0;
}
}  // namespace

// SIGTERM, SIGINT and SIGHUP take the close path in both backends: the restored game is saved again.
// The six runs start together, each on a folder of its own, and are signalled in turn.
TEST(ProcessSafety, QuitSignalsSaveTheRunningGameInBothBackends) {
    GameRules rules;
    struct Run {
        std::string name, dir;
        int sig;
        std::unique_ptr<ChildProcess> child;
    };
    std::vector<Run> runs;
    for (const char* backend : {"headless", "window"})
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            Run r{std::string(backend) + " " + strsignal(sig), FolderWithASavedGame("signal"), sig, nullptr};
            std::vector<std::string> args = {"--headless"}, env;
            if (std::string(backend) == "window") {
                args = {"--screenshot", r.dir + "/shot.png", "--frames", "100000000"};
                env = {"SDL_VIDEODRIVER=offscreen"};
            }
            args.insert(args.end(), {"--data-dir", r.dir, "--seed", "3"});
            r.child = std::make_unique<ChildProcess>(args, "/dev/null", r.dir + "/stderr.txt", env);
            runs.push_back(std::move(r));
        }
    for (Run& r : runs) {
        SCOPED_TRACE(r.name);
        ASSERT_GT(r.child->pid, 0);
        ASSERT_TRUE(Eventually([&] { return SavedGameConsumed(r.dir); })) << r.child->Stderr();
        kill(r.child->pid, r.sig);
        EXPECT_EQ(r.child->Wait(), 0) << r.child->Stderr();
        Prefs::Parsed p = ReadPrefs(r.dir);
        EXPECT_EQ(IntOf(p, "continue"), 1);
        EXPECT_EQ(TextOf(p, "continuedata"), SavedGameText());
        EXPECT_EQ(IntOf(p, "best"), 4321);
    }
}

// A second copy on the same folder says so and leaves every file as it is; the first one is unharmed.
TEST(ProcessSafety, ASecondCopyOnTheSameDataFolderStaysOut) {
    GameRules rules;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    const Case seconds[] = {
        {"headless", {"--headless", "--frames", "300"}, {}},
        {"window", {"--frames", "300"}, {"SDL_VIDEODRIVER=offscreen"}},  // no message box here: stderr
    };
    std::string dir = FolderWithASavedGame("two");
    ChildProcess first({"--headless", "--data-dir", dir}, "/dev/null", dir + "/first.txt");
    // Settled: the saved game taken, the first (failed) remote-configuration fetch mirrored and the
    // launch hour recorded by the reminders (10 s in).
    ASSERT_TRUE(Eventually([&] {
        const std::string prefs = ReadAll(dir + "/prefs.json");
        return SavedGameConsumed(dir) && prefs.find("\"score_line_1\"") != std::string::npos &&
               prefs.find("\"startup_ago_session_0\"") != std::string::npos;
    })) << first.Stderr();
    const std::string before = ReadAll(dir + "/prefs.json");
    struct stat st {};
    ::stat((dir + "/prefs.json").c_str(), &st);
    for (const Case& c : seconds) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", dir});
        std::string errFile = FreshDir("two-err") + "/second.txt";
        ChildProcess second(args, "/dev/null", errFile, c.env);
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_NE(second.Stderr().find("Nubra is already running with this data folder"), std::string::npos)
            << second.Stderr();
        struct stat now {};
        ::stat((dir + "/prefs.json").c_str(), &now);
        EXPECT_EQ(now.st_ino, st.st_ino);
        EXPECT_EQ(ReadAll(dir + "/prefs.json"), before);
    }
    kill(first.pid, SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(TextOf(ReadPrefs(dir), "continuedata"), SavedGameText());
    // Once the first has ended, the folder is free again.
    std::string why;
    EXPECT_EQ(DataDirLock::Acquire(dir, why), DataDirLock::Result::Held);
    DataDirLock::Release();
}

// A headless run without --data-dir keeps away from the player's own folder, and the temporary one it
// plays in instead is gone when it ends, also when it ends before playing.
TEST(ProcessSafety, AHeadlessRunWithoutADataFolderLeavesThePlayersFolderAlone) {
    std::string home = FreshDir("home");
    std::string player = home + "/data/nubra/nubra";
    fs::create_directories(player);
    std::ofstream(player + "/prefs.json") << "{\"continue\": 1, \"continuedata\": \"" << SavedGameText()
                                          << "\", \"timeplay\": 5}";
    const std::string before = ReadAll(player + "/prefs.json");
    const std::string tmp = home + "/tmp";
    fs::create_directories(tmp);
    const struct {
        std::vector<std::string> args;
        int code;
    } runs[] = {{{"--headless", "--frames", "600"}, 0},
                {{"--headless", "--print-config"}, 1}};  // 1: no remote configuration to fetch
    for (const auto& r : runs) {
        SCOPED_TRACE(r.args.back());
        ChildProcess run(r.args, "/dev/null", home + "/stderr.txt",
                         {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "TMPDIR=" + tmp});
        EXPECT_EQ(run.Wait(), r.code) << run.Stderr();
        EXPECT_EQ(ReadAll(player + "/prefs.json"), before);
        EXPECT_FALSE(fs::exists(player + "/nubra.lock"));
        EXPECT_TRUE(fs::is_empty(tmp));
    }
}

// Hard kills at random moments of auto-played runs (several folders at once): after every one the file
// reads clean, nothing is moved aside, and the best score never goes down. The suite runs 200 of them;
// NUBRA_KILLS sets another count (the test command runs a thousand as a step of its own).
TEST(ProcessSafety, HardKillsDuringAutoPlayNeverDamageTheFileOrLowerTheBest) {
    GameRules rules;
    const char* env = std::getenv("NUBRA_KILLS");
    const int kills = env ? std::max(1, std::atoi(env)) : 200;
    // Sixteen folders at once even on two cores: a run spends most of its time waiting for its synced
    // writes and the test for kill moments, so twice the folders take half the time.
    constexpr int workers = 16;
    // Kill moments spread over twice the time one run takes to its first finished game, measured here
    // (a sanitizer build starts several times slower).
    double firstGame = 0;
    for (int i = 0; i < 2; ++i) {
        std::string dir = FreshDir("calibrate");
        auto start = std::chrono::steady_clock::now();
        ChildProcess run({"--headless", "--autoplay", "--games", "1", "--time-scale", "8", "--data-dir", dir, "--seed", "1"},
                         "/dev/null", dir + "/stderr.txt");
        ASSERT_EQ(run.Wait(), 0) << run.Stderr();
        firstGame += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 2;
    }
    const int spreadMicros = std::max(1000, (int)(2e6 * firstGame));
    std::vector<std::string> failures[workers];
    int finishedGames[workers] = {};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            std::string dir = FreshDir("kills");
            const std::string errFile = FreshDir("kills-stderr") + "/stderr.txt";  // outside the folder it checks
            std::mt19937 rng(1000 + w);
            int best = 0;
            auto fail = [&](const std::string& what) {
                if (failures[w].size() < 5) failures[w].push_back(what);
            };
            for (int i = w; i < kills; i += workers) {
                ChildProcess child({"--headless", "--autoplay", "--time-scale", "8", "--data-dir", dir, "--seed",
                                    std::to_string(i)},
                                   "/dev/null", errFile);
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % (unsigned)spreadMicros));
                kill(child.pid, SIGKILL);
                child.Wait();
                if (!fs::exists(dir + "/prefs.json")) continue;  // killed before its first save
                Prefs::Parsed p = ReadPrefs(dir);
                if (p.damaged || !p.badKeys.empty()) fail("kill " + std::to_string(i) + ": damaged file: " + p.damage);
                if (fs::exists(dir + "/prefs.json.bak")) {
                    Prefs::Parsed bak = Prefs::Parse(ReadAll(dir + "/prefs.json.bak"));
                    if (bak.damaged) fail("kill " + std::to_string(i) + ": damaged last good copy: " + bak.damage);
                }
                int now = IntOf(p, "best", 0);
                if (now < best) fail("kill " + std::to_string(i) + ": best fell from " + std::to_string(best) + " to " +
                                     std::to_string(now));
                best = std::max(best, now);
                int temps = 0;
                std::string names;
                for (auto& e : fs::directory_iterator(dir)) {
                    std::string name = e.path().filename().string();
                    if (name.find(".corrupt-") != std::string::npos) fail("kill " + std::to_string(i) + ": " + name);
                    if (name.find(".tmp") != std::string::npos) {
                        ++temps;
                        names += " " + name;
                    }
                }
                // One write may have been in flight; the next start removes it.
                if (temps > 1) fail("kill " + std::to_string(i) + ": " + std::to_string(temps) + " temporary files:" + names);
            }
            finishedGames[w] = IntOf(ReadPrefs(dir), "POST_SCORE_NUMBER_KEY", 0);
        });
    for (auto& t : threads) t.join();
    int games = 0;
    for (int w = 0; w < workers; ++w) {
        for (const std::string& f : failures[w]) ADD_FAILURE() << f;
        games += finishedGames[w];
    }
    EXPECT_GT(games, 0);  // the kills fell during real play, games were finished and counted
}
