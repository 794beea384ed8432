// Pictures of the statistics panel, the daily puzzle's screens and every colour theme, at 9:16 and 3:4,
// normal and larger text. Slow, so they render only when NUBRA_SHOTS names an output folder.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "platform/CalendarDate.h"
#include "content/Backdrop.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Prefs.h"
#include "presentation/ColourTheme.h"
#include "shell/DailyPuzzle.h"
#include "state/Quelm_Settings.h"
#include "support/Shots.h"

namespace {
// Each test walks a TestGame through a series of screens by tapping objects by name, and calls
// Shot at each stop. Nothing is asserted, so the result is the set of pictures, to be judged by
// eye. Settings and stored values are written first and Restart follows, so that the game starts
// up with them; Resize then sets the window. The StepSeconds between a tap and its picture gives
// panels time to fade. The tag built with SizeName keeps the picture names of one test apart.
const std::pair<int, int> kShotSizes[] = {{540, 960}, {720, 960}};
std::string SizeName(std::pair<int, int> s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }
}  // namespace

// Four pictures for each pairing of text size and window, 16 in all. Each tap relies on the screen
// the one before it left: Stats opens from Pause, StatsDone leads back there, and only then can
// ToHome be tapped.
TEST(HabitShots, StatisticsFromHomePauseAndGameOver) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (bool larger : {false, true}) {
        for (auto size : kShotSizes) {
            TestGame game;
            Quelm_Settings::SetLargerText(larger);
            // 123456 seconds are 34 h 17 min 36 s, so the panel is drawn with long values, not
            // with the zeros of a fresh game.
            Prefs::SetInt(Quelm_Settings::STATS_PLAY_SECONDS_KEY, 123456);
            Prefs::SetInt(Quelm_Settings::STATS_LINES_KEY, 1234);
            game.Restart();
            game.backend().Resize(size.first, size.second);
            const std::string tag = (larger ? "larger-" : "") + SizeName(size);
            game.StepSeconds(0.5f);
            Tap(game, "PauseButton");
            game.StepSeconds(1.f);
            Shot(game, "stats-pause-" + tag);
            Tap(game, "Stats");
            game.StepSeconds(1.f);
            Shot(game, "stats-" + tag);
            Tap(game, "StatsDone");
            game.StepSeconds(1.f);
            Tap(game, "ToHome");
            game.StepSeconds(1.f);
            Shot(game, "stats-home-" + tag);
            // Play returns to the game that was paused, and PlayToGameOver ends that same game.
            // The wait after it stops at GameOver or after 15 s, whichever comes first.
            Tap(game, "Play");
            game.StepSeconds(1.f);
            game.PlayToGameOver();
            game.StepUntil([] { return State() == St::GameOver; }, 15);
            game.StepSeconds(1.f);
            Shot(game, "stats-gameover-" + tag);
        }
    }
}

TEST(HabitShots, DailyPanelGameAndGameOver) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    // The day is fixed so that the pictures do not depend on when the test is run.
    const int64_t today = *CalendarDate::Parse("2027-01-20");
    for (bool larger : {false, true}) {
        for (auto size : kShotSizes) {
            TestGame::Options o;
            o.today = today;
            TestGame game(o);
            Quelm_Settings::SetLargerText(larger);
            const std::pair<int, int> played[] = {{3, 120}, {4, 412}, {5, 905}, {17, 388}, {18, 160}, {19, 1210}};
            // Today is the 20th, so today - 20 + d is day d of the same month: 3 gives the 3rd and
            // 19 gives yesterday. The scores form two runs of three days with a gap between them,
            // and today has no score yet.
            for (auto [d, score] : played) Prefs::SetInt(DailyPuzzle::KeyOf(today - 20 + d), score);
            game.Restart();
            game.backend().Resize(size.first, size.second);
            const std::string tag = (larger ? "larger-" : "") + SizeName(size);
            game.StepSeconds(0.5f);
            Tap(game, "PauseButton");
            game.StepSeconds(1.f);
            Tap(game, "ToHome");
            game.StepSeconds(1.f);
            Shot(game, "daily-home-" + tag);
            Tap(game, "Daily");
            game.StepSeconds(1.f);
            Shot(game, "daily-panel-" + tag);
            Tap(game, "PlayDaily");
            game.StepSeconds(2.f);
            Shot(game, "daily-game-" + tag);
            game.PlayToGameOver();
            game.StepUntil([] { return State() == St::GameOver; }, 15);
            game.StepSeconds(1.f);
            Shot(game, "daily-gameover-" + tag);
            Tap(game, "Share");
            // Two frames are enough to handle the tap, so the picture shows what Share brings up
            // at once.
            game.Step(2);
            Shot(game, "daily-shared-" + tag);
        }
    }
}

// Every colour theme on the board in play (with a drag shadow and a clear preview showing), the home
// screen, the pause panel and the settings panel.
TEST(HabitShots, EveryColourTheme) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    // Count and Get are used below before the first TestGame exists, so the themes have to be
    // registered here.
    RegisterColorThemes();
    for (int theme = 0; theme < ColourTheme::Count(); ++theme) {
        for (auto size : kShotSizes) {
            TestGame game;
            Quelm_Settings::SetColourTheme(ColourTheme::Get(theme).name);
            game.Restart();
            game.backend().Resize(size.first, size.second);
            const std::string tag = std::string(ColourTheme::Get(theme).name) + "-" + SizeName(size);
            game.SetTray(Types::I1, Types::O1, Types::L0);
            game.SetBoard({".........", ".........", ".........", ".#.......", "##..#....", "#.#.##...", "##.#.#.#.",
                           "#.##.#.##", "###...###"});
            game.StepSeconds(0.5f);
            // Hold the first piece where it completes the bottom row: shadow and preview both show.
            game.PressAt(game.slot(0)->transform()->position().xy());
            game.StepSeconds(0.3f);
            // Rows count from the bottom, so row 0 is the last string, "###...###", and column 3
            // is the left end of its gap.
            game.MoveTo(game.FingerFor(0, 3));
            game.StepSeconds(0.3f);
            Shot(game, "theme-play-" + tag);
            // The drop fills columns 3 to 5 and clears the row; the second that follows lets the
            // clear finish before the pause.
            game.Release();
            game.StepSeconds(1.f);
            Tap(game, "PauseButton");
            game.StepSeconds(1.f);
            Shot(game, "theme-pause-" + tag);
            Tap(game, "Settings");
            game.StepSeconds(1.f);
            Shot(game, "theme-settings-" + tag);
            Tap(game, "Done");
            game.StepSeconds(1.f);
            Tap(game, "ToHome");
            game.StepSeconds(1.f);
            Shot(game, "theme-home-" + tag);
        }
    }
}
