// The statistics: counters that agree with what was played, play time kept without writes of its own,
// damaged counters reset alone, the panel from every screen that offers it, and --print-stats beside a
// running game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ShellTestUtil.h"
#include "platform/DataDirLock.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "shell/PlayStats.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/StatsPanel.h"
#include "state/Quelm_Settings.h"
#include "support/ChildProcess.h"

namespace {
using K = Quelm_Settings;
StatsPanel* Panel() { return Quelm_MainCanvasUI::Main()->statsPanel; }

// The value shown beside a label of the panel.
std::string Shown(const std::string& label) {
    const auto rows = PlayStats::Rows({});
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first == label) return Panel()->values[i]->text;
    return "?";
}
}  // namespace

TEST(PlayStats, CountersAgreeWithTheMovesAndGamesPlayed) {
    TestGame game;
    // A row and a column through the dropped cell, then a row, a column and their square at once.
    game.SetTray(Types::I1, Types::O0, Types::O2);
    game.SetBoard({"....#....", "....#....", "....#....", "....#....", "....#....", "....#....", "....#....",
                   "....#....", "###...###"});
    game.DragSlotTo(0, 0, 3);
    game.StepSeconds(1.5f);
    game.SetBoard({"....#....", "....#....", "....#....", "....#....", "....#....", "....#....", "...###...",
                   "####.####", "...###..."});
    game.DragSlotTo(1, 1, 4);
    game.StepSeconds(1.5f);
    PlayStats::Figures f = PlayStats::Read();
    EXPECT_EQ(f.lines, 4);
    EXPECT_EQ(f.squares, 1);
    EXPECT_EQ(f.largestClear, 3);

    // A move that clears less leaves the largest clear alone.
    game.SetTray(Types::I1, Types::O2, Types::O2);
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", "###...###"});
    game.DragSlotTo(0, 0, 3);
    game.StepSeconds(1.5f);
    f = PlayStats::Read();
    EXPECT_EQ(f.lines, 5);
    EXPECT_EQ(f.largestClear, 3);

    // Two whole games: played, best and average come from what they scored.
    std::vector<int> scores;
    for (int g = 0; g < 2; ++g) {
        int moves = game.PlayToGameOver();
        ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 15))
            << "game " << g << " state " << (int)State() << " moves " << moves << "\n" << game.Board();
        scores.push_back(game.lost()->lastScore());
        if (g == 0) {
            Tap(game, "TryAgain");
            ASSERT_TRUE(game.StepUntil([] { return State() == St::Ingame; }, 5));
            game.StepSeconds(1.5f);  // the deal lands
        }
    }
    f = PlayStats::Read();
    EXPECT_EQ(f.gamesPlayed, 2);
    EXPECT_EQ(f.best, std::max(scores[0], scores[1]));
    EXPECT_EQ(f.average, (scores[0] + scores[1]) / 2);
    EXPECT_GE(f.lines, 5);
}

TEST(PlayStats, PlayTimeCountsRunningGamesOnlyAndIsKeptAcrossARestart) {
    TestGame game;
    const int64_t start = PlayStats::Read().playSeconds;
    game.StepSeconds(10);
    EXPECT_NEAR((double)(PlayStats::Read().playSeconds - start), 10, 1);
    // Paused, nothing counts.
    Tap(game, "PauseButton");
    game.StepSeconds(20);
    EXPECT_NEAR((double)(PlayStats::Read().playSeconds - start), 10, 1);
    // Stored on the way to the background, so a new process finds it.
    game.Background();
    game.Restart();
    EXPECT_NEAR((double)PlayStats::Read().playSeconds, (double)start + 10, 1);
    EXPECT_GE(Prefs::GetInt(K::STATS_PLAY_SECONDS_KEY, 0), 9);
}

TEST(PlayStats, TheTutorialCountsNeitherTimeNorClears) {
    TestGame::Options o;
    o.timePlay = 0;
    TestGame game(o);
    ASSERT_TRUE(InTutorial());
    game.StepSeconds(8);
    const PlayStats::Figures f = PlayStats::Read();
    EXPECT_EQ(f.playSeconds, 0);
    EXPECT_EQ(f.lines + f.squares, 0);
}

// A counter out of its range or of the wrong kind resets alone; its neighbours and the game's own
// records are kept.
TEST(PlayStats, ADamagedCounterResetsAloneWhenTheFileIsRead) {
    const std::string dir = FreshDir("stats");
    {
        std::ofstream(dir + "/prefs.json") << R"({"best": 420, "POST_SCORE_NUMBER_KEY": 3, "SCORE_TOTAL_KEY": "900",
            "stats_lines": -4, "stats_squares": "many", "stats_largest_clear": 6, "stats_play_seconds": 75})";
    }
    TestGame::Options o;
    o.dataDir = dir;
    TestGame game(o);
    const PlayStats::Figures f = PlayStats::Read();
    EXPECT_EQ(f.lines, 0);
    EXPECT_EQ(f.squares, 0);
    EXPECT_EQ(f.largestClear, 6);
    EXPECT_GE(f.playSeconds, 75);
    EXPECT_EQ(f.best, 420);
    EXPECT_EQ(f.gamesPlayed, 3);
    EXPECT_EQ(f.average, 300);
    std::filesystem::remove_all(dir);
}

TEST(PlayStats, CountersStopAtTheirTop) {
    TestGame game;
    Prefs::SetInt(K::STATS_LINES_KEY, INT32_MAX - 1);
    game.SetTray(Types::I1, Types::O2, Types::O2);
    game.SetBoard({"....#....", "....#....", "....#....", "....#....", "....#....", "....#....", "....#....",
                   "....#....", "###...###"});
    game.DragSlotTo(0, 0, 3);
    EXPECT_EQ(Prefs::GetInt(K::STATS_LINES_KEY, 0), INT32_MAX);
}

TEST(PlayStats, DurationsReadAsHoursMinutesAndSeconds) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {3600 + 62, "1:01:02"}, {(int64_t)INT32_MAX, "596523:14:07"}, {-5, "0:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(PlayStats::Duration(seconds), text) << seconds;
}

// Reached by a tap from home, pause and game over; it shows the stored figures and the back key (or
// DONE) leaves the screen below as it was.
TEST(StatsPanel, OpensFromHomePauseAndGameOverAndShowsTheRecord) {
    TestGame game;
    Prefs::SetInt(K::STATS_LINES_KEY, 12);
    Prefs::SetInt(K::STATS_LARGEST_KEY, 4);
    Prefs::SetInt(K::BEST_KEY, 531);

    Tap(game, "PauseButton");
    ASSERT_EQ(State(), St::Pause);
    Tap(game, "Stats");
    game.StepSeconds(0.5f);
    ASSERT_TRUE(Panel()->IsShown());
    EXPECT_EQ(Shown("lines cleared"), "12");
    EXPECT_EQ(Shown("largest clear"), "4");
    EXPECT_EQ(Shown("best score"), "531");
    game.backend().Back();
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(State(), St::Pause) << "the back key closes the panel first";

    Tap(game, "ToHome");
    game.StepSeconds(1);
    ASSERT_EQ(State(), St::Home);
    Tap(game, "Stats");
    game.StepSeconds(0.5f);
    ASSERT_TRUE(Panel()->IsShown());
    Tap(game, "StatsDone");
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(State(), St::Home);

    Tap(game, "Play");
    game.StepSeconds(1);
    game.PlayToGameOver();
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 15));
    Tap(game, "Stats");
    game.StepSeconds(0.5f);
    ASSERT_TRUE(Panel()->IsShown());
    EXPECT_EQ(Shown("games played"), "1");
}

TEST(PrintStats, PrintsTheRecordOneLineEachBesideARunningGame) {
    const std::string dir = FreshDir("printstats");
    {
        std::ofstream(dir + "/prefs.json") << R"({"best": 531, "POST_SCORE_NUMBER_KEY": 5, "SCORE_TOTAL_KEY": "1435",
            "stats_lines": 40, "stats_squares": 7, "stats_largest_clear": 5, "stats_play_seconds": 3725,
            "stats_squares_typo": 1, "stats_lines_extra": "x"})";
    }
    std::string why;
    ASSERT_EQ(DataDirLock::Acquire(dir, why), DataDirLock::Result::Held) << why;  // as a playing game holds it
    ChildProcess c({"--print-stats", "--data-dir", dir}, dir + "/out.txt", dir + "/err.txt");
    EXPECT_EQ(c.Wait(), 0) << ReadAll(dir + "/err.txt");
    DataDirLock::Release();
    EXPECT_EQ(ReadAll(dir + "/out.txt"),
              "games played: 5\nbest score: 531\naverage score: 287\nplay time: 1:02:05\nlines cleared: 40\n"
              "squares cleared: 7\nlargest clear: 5\ndaily streak: 0\ndaily puzzles: 0\n");
    std::filesystem::remove_all(dir);
}
