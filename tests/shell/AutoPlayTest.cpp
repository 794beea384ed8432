// Auto-play: it finishes games by itself and presses try-again; and one seeded run of the executable
// whose games are fixed, so any unintended change of behaviour shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ShellTestUtil.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "shell/AutoPlay.h"
#include "shell/Quelm_InGameScript.h"
#include "state/Quelm_Settings.h"

namespace {
AutoPlay* AddAutoPlay(TestGame& game, int timeScale) {
    AutoPlay* a = nullptr;
    game.scene().Build([&](Scene& s) {
        a = s.CreateObject("AutoPlay")->AddComponent<AutoPlay>();
        a->timeScale = timeScale;
    });
    return a;
}

// Runs the executable with args and returns what it printed on stdout, and its exit status.
// prefix: a command the executable runs under ("timeout 60 ").
std::pair<std::string, int> RunNubra(const std::string& args, const std::string& prefix = "") {
    std::string cmd = prefix + std::string(NUBRA_EXE) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 256> buf{};
    while (p && fgets(buf.data(), (int)buf.size(), p)) out += buf.data();
    int status = p ? pclose(p) : -1;
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
}  // namespace

TEST(AutoPlay, PlaysGamesToTheirEndAndStartsTheNextByItself) {
    TestGame game;
    AutoPlay* autoPlay = AddAutoPlay(game, 4);
    EXPECT_EQ(Time::timeScale, 4.f);
    const int plays = Quelm_Settings::GetTimePlay();
    ASSERT_TRUE(game.StepUntil([&] { return autoPlay->finished.size() >= 2; }, 600));
    for (const auto& g : autoPlay->finished) {
        EXPECT_GT(g.moves, 0);
        EXPECT_GE(g.score, g.moves);  // every placement scores at least its cells
    }
    EXPECT_TRUE(Log::Contains("Wait game over"));
    // Pressed try-again after the first game, and the second started afresh.
    EXPECT_GE(Quelm_Settings::GetTimePlay(), plays + 1);
    EXPECT_TRUE(game.StepUntil([&] { return State() == St::Ingame && !game.tray()->IsEmptyAll(); }, 20));
}

TEST(AutoPlay, GetsThroughTheFirstLaunchLesson) {
    TestGame::Options o;
    o.timePlay = std::nullopt;
    TestGame game(o);
    AutoPlay* autoPlay = AddAutoPlay(game, 4);
    ASSERT_TRUE(InTutorial());
    EXPECT_TRUE(game.StepUntil([] { return !InTutorial(); }, 60));
    EXPECT_GE(autoPlay->moves, 6);
}

TEST(AutoPlay, ASeededHeadlessRunPrintsTheSameFixedGames) {
    auto [out, code] = RunNubra("--headless --autoplay --games 2 --seed 1");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out,
              "game 1: score 114, moves 29\n"
              "game 2: score 372, moves 59\n"
              "2 games, average score 243, best score 372, 88 moves, 23334 frames\n");
    // Four times faster, the same games in a quarter of the frames or so.
    auto [fast, fastCode] = RunNubra("--headless --autoplay --games 2 --seed 1 --time-scale 4");
    EXPECT_EQ(fastCode, 0);
    EXPECT_EQ(fast.substr(0, fast.find("2 games")), out.substr(0, out.find("2 games")));
}

TEST(AutoPlay, EveryTimeScalePlaysTheSameGamesForASeed) {
    auto games = [](const std::string& out) {  // the game lines and the summary without the frame count
        std::string s = out.substr(0, out.rfind(", "));
        return s;
    };
    // The four runs at once, each in a temporary folder of its own.
    const std::vector<std::string> scales = {"1", "7", "100", "1000"};
    std::vector<std::future<std::pair<std::string, int>>> runs;
    for (const std::string& k : scales)
        runs.push_back(std::async(std::launch::async, RunNubra,
                                  "--headless --autoplay --games 2 --seed 3 --time-scale " + k, std::string()));
    auto [base, code] = runs[0].get();
    ASSERT_EQ(code, 0);
    ASSERT_NE(base.find("2 games"), std::string::npos) << base;
    for (size_t i = 1; i < runs.size(); ++i) {
        auto [fast, fastCode] = runs[i].get();
        EXPECT_EQ(fastCode, 0);
        EXPECT_EQ(games(fast), games(base)) << "--time-scale " << scales[i];
    }
}

// A stored game in which nothing fits: the auto-played run sees it end and stops, rather than waiting
// on a board where no move is possible.
TEST(AutoPlay, ARestoredGameWithNoMoveLeftEndsTheRun) {
    std::string dir = FreshDir("autoplay-stuck");
    Prefs::Open(dir);
    Quelm_Settings::SetTimePlay(3);
    std::string cells;
    for (int i = 0; i < 81; ++i) cells += "1-";
    Quelm_Settings::SetContinue(1);
    Quelm_Settings::SetContinueData(cells + "+77+O1+I2+L0");
    Prefs::Close();
    auto [out, code] = RunNubra("--headless --autoplay --games 1 --time-scale 8 --data-dir " + dir, "timeout 60 ");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("game 1: score 77, moves 0"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}
