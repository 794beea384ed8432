// An auto-played run stopped by a signal reports what it played, the game it was in included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

TEST(AutoPlayStop, ASignalMidRunPrintsEveryMoveMadeSoFar) {
    const std::string dir = FreshDir("stop");
    ChildProcess run({"--headless", "--autoplay", "--seed", "1", "--data-dir", dir}, dir + "/out.txt", "/dev/null");
    ASSERT_GT(run.pid, 0);

    // Frames run once the first end-of-frame save is there (a slow start, as under the sanitizers, must
    // not meet the signal before the game is up). The first move lands about 130 frames in; half a
    // second is thousands of headless frames.
    const std::string prefs = dir + "/prefs.json";
    for (int i = 0; i < 6000 && access(prefs.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(run.pid, SIGTERM), 0);
    EXPECT_GE(run.Wait(), 0) << "a stop signal takes the close path, it does not kill";
    const std::string text = run.Stdout();
    std::filesystem::remove_all(dir);

    // Every game line, finished or stopped, and the summary whose moves add them all up.
    std::istringstream lines(text);
    std::string line, summary;
    long sum = 0;
    int games = 0, stopped = 0;
    const std::regex game(R"(game \d+( \(stopped before its end\))?: score \d+, moves (\d+))");
    const std::regex total(R"((\d+) games( and 1 stopped)?, average score \d+, best score \d+, (\d+) moves, \d+ frames)");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, game)) {
            sum += std::stol(m[2]);
            (m[1].matched ? stopped : games)++;
        } else {
            summary = line;
        }
    }
    ASSERT_TRUE(std::regex_match(summary, m, total)) << text;
    EXPECT_EQ(std::stoi(m[1]), games);
    EXPECT_EQ(m[2].matched, stopped == 1) << text;
    EXPECT_GT(std::stol(m[3]), 0) << "moves were made before the signal:\n" << text;
    EXPECT_EQ(std::stol(m[3]), sum) << text;
}

TEST(AutoPlayStop, AWindowedRunHoldsItsLastGameOverInViewForTwoSeconds) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = FreshDir("hold");
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy xvfb-run -a ") + NUBRA_EXE +
                      " --autoplay --games 1 --time-scale 1000 --seed 1 --data-dir " + dir + "/data 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    using Clock = std::chrono::steady_clock;
    Clock::time_point ended{}, exited{};
    char line[256];
    std::string text;
    while (fgets(line, sizeof line, p)) {
        text += line;
        if (std::string(line).rfind("game 1:", 0) == 0) ended = Clock::now();
    }
    exited = Clock::now();
    int status = pclose(p);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    ASSERT_NE(ended, Clock::time_point{}) << text;
    // A lower bound only: the window stays at least the two seconds after the game's end is printed.
    EXPECT_GE(std::chrono::duration<double>(exited - ended).count(), 1.9) << text;
}
