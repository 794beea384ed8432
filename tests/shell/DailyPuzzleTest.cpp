// The daily puzzle: dates as the command line and the stored keys read them, the same deals for a date
// whatever the seed or the remote tuning, one scored try a day, the streak, the ordinary game kept
// across a puzzle, the panel and sharing.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellTestUtil.h"
#include "core/DailyDeals.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "platform/Application.h"
#include "platform/CalendarDate.h"
#include "platform/CommandLine.h"
#include "platform/Prefs.h"
#include "services/Quelm_FBController.h"
#include "shell/DailyPanel.h"
#include "shell/DailyPuzzle.h"
#include "shell/PlayStats.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_Settings.h"
#include "support/ChildProcess.h"

namespace {
// Days counted from 1970-01-01 as 0. The result of Parse is dereferenced unchecked, so pass only
// valid dates.
int64_t Day(const char* text) { return *CalendarDate::Parse(text); }

DailyPanel* Panel() { return Quelm_MainCanvasUI::Main()->dailyPanel; }

// A whole game played by the test's own player: the dealt types of every deal, the final board and score.
struct Played {
    // One entry for each deal: its three type names with a space between them.
    std::vector<std::string> deals;
    std::string board;
    int score = 0;
    // Compares deals, board and score together, so two games are equal only if all three match.
    bool operator==(const Played&) const = default;
};

std::string DealOf(TestGame& game) {
    const Quelm_NextViewerControl* t = game.tray();
    return std::string(Quelm_PattemTableObj::TypeName(t->type0)) + " " + Quelm_PattemTableObj::TypeName(t->type1) + " " +
           Quelm_PattemTableObj::TypeName(t->type2);
}

// The tray must already be dealt, since the first deal is recorded before any move. The player
// makes no random choice of its own: equal deals lead to equal moves, which lets whole games be
// compared.
Played PlayWhole(TestGame& game) {
    Played p;
    p.deals.push_back(DealOf(game));
    // Ends when the game leaves Ingame, when no slot has a piece to show, or at 500 moves, so a
    // game that never ends cannot hang the test.
    for (int moves = 0; State() == St::Ingame && moves < 500;) {
        bool moved = false;
        // Takes the first slot from the left that still shows a piece and makes one move per turn
        // of the outer loop, so a new deal is noticed before the next move.
        for (int k = 0; k < 3 && !moved; ++k) {
            Quelm_NextViewer* v = game.slot(k);
            if (v->state != Quelm_NextViewer::State::Show) continue;
            // The place comes from the grid's own search, given the piece's blocks.
            Vec2 at = game.grid()->GetPlacePattem(v->listBlock);
            game.DragSlotTo(k, at.R, at.C);
            moved = true;
            ++moves;
        }
        if (!moved) break;
        game.StepSeconds(0.4f);
        // A count above the number recorded means the tray was dealt again: with one deal recorded
        // and a count of 2, the tray now holds the second. The wait above gives the game time to
        // deal before this is read.
        if (DailyDeals::DealsSoFar() > (int32_t)p.deals.size()) p.deals.push_back(DealOf(game));
    }
    p.board = game.Board();
    p.score = game.hud()->scoreInt;
    return p;
}

Played PlayDaily(int64_t day, uint32_t seed, bool retuned) {
    TestGame::Options o;
    o.seed = seed;
    o.daily = day;
    o.start = false;
    TestGame game(o);
    game.Start();
    if (retuned) {  // as a fetch would leave them
        // Set after Start() and before the first move, so later deals and all scoring happen with
        // these values in place. A puzzle that read them would end differently from the run that
        // was not retuned.
        Quelm_FBController::score_level_1_value = 5;
        Quelm_FBController::score_level_2_value = 10;
        Quelm_FBController::score_line_1_value = 77;
        Quelm_FBController::is_get_pattern_exception_value = true;
    }
    Played p = PlayWhole(game);
    // These values are static and outlive the TestGame, so without the reset they would carry over
    // into the next game played.
    Quelm_FBController::ResetStatics();
    return p;
}
}  // namespace

TEST(CalendarDate, ReadsOnlyRealDatesInTheOneForm) {
    // The valid rows include the leap days of 2028 and of 2000, which divides by 400. 1900 divides
    // by 100 but not by 400, so it has none. The rest break the form: missing zeros, other
    // separators, extra characters. "+027-01-02" has the right length, so counting characters is
    // not enough to refuse it.
    const std::pair<const char*, bool> cases[] = {
        {"2027-01-02", true},  {"1970-01-01", true}, {"2028-02-29", true},  {"2000-02-29", true}, {"9999-12-31", true},
        {"2027-02-29", false}, {"1900-02-29", false}, {"2027-04-31", false}, {"2027-13-01", false}, {"2027-00-10", false},
        {"0000-01-01", false}, {"2027-1-02", false},  {"2027-01-02x", false}, {" 2027-01-02", false}, {"2027/01/02", false},
        {"2027-01-0a", false}, {"", false},           {"+027-01-02", false},
    };
    for (auto [text, valid] : cases) {
        std::optional<int64_t> day = CalendarDate::Parse(text);
        EXPECT_EQ(day.has_value(), valid) << text;
        if (day) {
            // Formatting the day has to give back the exact text, which catches a date that parses
            // to the wrong day.
            EXPECT_EQ(CalendarDate::Format(*day), text);
        }
    }
    EXPECT_EQ(Day("1970-01-01"), 0);
    // Crosses the end of a year: 31 December to 2 January is two days.
    EXPECT_EQ(Day("2027-01-02") - Day("2026-12-31"), 2);
    // 2028 is a leap year, so 29 February lies between these dates and the difference is 2, not 1.
    EXPECT_EQ(Day("2028-03-01") - Day("2028-02-28"), 2);
}

TEST(DailyDeals, ADateDealsTheSameGameWhateverTheSeedOrTheRemoteTuning) {
    const Played a = PlayDaily(Day("2027-01-02"), 1, false);
    // Changes the seed and the tuning at once; equality with the first game then rules out an
    // influence of either.
    const Played b = PlayDaily(Day("2027-01-02"), 4242, true);
    const Played other = PlayDaily(Day("2027-01-03"), 1, false);
    // More than three deals means the comparison reaches well past the opening deal, which was
    // made before the tuning changed.
    EXPECT_GT(a.deals.size(), 3u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.deals, other.deals);
}

// The command line: --daily plays the same lines on every seed, another date others, a malformed date
// is refused with exit 2 before anything runs.
TEST(DailyCommandLine, SameLinesForADateAndMalformedDatesRefused) {
    const std::string dir = FreshDir("dailycli");
    // Each call reuses the same two output files, so the text is read and returned before the next
    // run starts.
    auto run = [&](const std::string& date, const std::string& seed) {
        ChildProcess c({"--headless", "--autoplay", "--games", "1", "--daily", date, "--seed", seed}, dir + "/out.txt",
                       dir + "/err.txt");
        EXPECT_EQ(c.Wait(), 0) << ReadAll(dir + "/err.txt");
        return ReadAll(dir + "/out.txt");
    };
    const std::string a = run("2027-01-02", "1");
    EXPECT_NE(a.find("game 1: score"), std::string::npos) << a;
    // Compares the whole output, the summary with its frame count included, not just the score.
    EXPECT_EQ(run("2027-01-02", "77"), a);
    EXPECT_NE(run("2027-01-03", "1"), a);
    // The first has the right form but names no real day; the others have a short year, a word,
    // and text after a valid date.
    for (const char* bad : {"2027-02-30", "27-01-02", "today", "2027-01-02T00"}) {
        ChildProcess c({"--headless", "--daily", bad}, dir + "/out.txt", dir + "/err.txt");
        EXPECT_EQ(c.Wait(), 2) << bad;
        EXPECT_NE(ReadAll(dir + "/err.txt").find("--daily"), std::string::npos) << bad;
    }
    CommandLine::Options opt;
    // Parse returns an error text, empty on success. This covers the form joined by "=", while the
    // runs above pass the date as a separate argument.
    EXPECT_EQ(CommandLine::Parse({"--daily=2027-01-02"}, opt), "");
    EXPECT_EQ(opt.daily, Day("2027-01-02"));
    std::filesystem::remove_all(dir);
}

TEST(DailyPuzzle, StarsAndTheSharedText) {
    // 149 and 150 fix the first star at 150. The second arrives between 400 and 412, the third
    // above 412 and by 800. The largest int still gives three stars, never more.
    const std::pair<int, const char*> cases[] = {{0, "\u2606\u2606\u2606"},    {149, "\u2606\u2606\u2606"},
                                                 {150, "\u2605\u2606\u2606"},  {399, "\u2605\u2606\u2606"},
                                                 {412, "\u2605\u2605\u2606"},  {800, "\u2605\u2605\u2605"},
                                                 {INT32_MAX, "\u2605\u2605\u2605"}};
    for (auto [score, stars] : cases) EXPECT_EQ(DailyPuzzle::StarText(score), stars) << score;
    EXPECT_EQ(DailyPuzzle::ShareText(Day("2027-01-02"), 412), "Nubra daily 2027-01-02: 412 \u2605\u2605\u2606");
    // The key holds the date as eight digits without hyphens.
    EXPECT_EQ(DailyPuzzle::KeyOf(Day("2027-01-02")), "daily_20270102");
}

// Today's first try counts, as it scores; a replay and another date's puzzle are practice; the streak
// runs up to today, or yesterday while today's is open.
TEST(DailyPuzzle, OneScoredTryADayAndTheStreak) {
    // Today is set by hand, so the result does not depend on the day the test is run.
    const int64_t today = Day("2027-01-20");
    TestGame::Options o;
    o.today = today;
    TestGame game(o);
    // Leaves a gap at today - 3. The streak counts back from yesterday and stops there, giving 2;
    // the try at today - 4 lies beyond the gap and does not count.
    Prefs::SetInt(DailyPuzzle::KeyOf(today - 1), 300);
    Prefs::SetInt(DailyPuzzle::KeyOf(today - 2), 90);
    Prefs::SetInt(DailyPuzzle::KeyOf(today - 4), 500);
    EXPECT_EQ(DailyPuzzle::Streak(today), 2) << "today's still open: counted to yesterday";

    // Request() names the date and BeginGame() takes it up for one game, so each puzzle below
    // needs the pair in this order.
    DailyPuzzle::Request(today);
    ASSERT_TRUE(DailyPuzzle::BeginGame());
    EXPECT_TRUE(DailyPuzzle::Scored());
    // A stored 0 differs from no value: it marks the day as tried, so leaving at once and starting
    // over does not give a second scored try.
    EXPECT_EQ(DailyPuzzle::ScoreOf(today), 0) << "the try is taken as it starts";
    DailyPuzzle::OnScore(120);
    EXPECT_EQ(DailyPuzzle::ScoreOf(today), 120) << "a try left half-way keeps what it reached";
    DailyPuzzle::OnGameOver(412);
    EXPECT_EQ(DailyPuzzle::ScoreOf(today), 412);
    // Today now joins the two days before it: 1 + 2 = 3.
    EXPECT_EQ(DailyPuzzle::Streak(today), 3);

    DailyPuzzle::Request(today);
    ASSERT_TRUE(DailyPuzzle::BeginGame());
    EXPECT_FALSE(DailyPuzzle::Scored());
    // Both scores are higher than 412, so keeping the better score instead of the first would be
    // caught here.
    DailyPuzzle::OnScore(900);
    DailyPuzzle::OnGameOver(950);
    EXPECT_EQ(DailyPuzzle::ScoreOf(today), 412) << "a replay never replaces the first try";
    // Practice still leaves a result to show, marked as not scored.
    ASSERT_TRUE(DailyPuzzle::lastResult());
    EXPECT_FALSE(DailyPuzzle::lastResult()->scored);

    // This date is the gap in the streak. Were its score stored, the run would join up with today
    // - 4 and the streak would become 5.
    DailyPuzzle::Request(today - 3);
    ASSERT_TRUE(DailyPuzzle::BeginGame());
    EXPECT_FALSE(DailyPuzzle::Scored()) << "another date's puzzle is practice";
    DailyPuzzle::OnGameOver(700);
    EXPECT_FALSE(DailyPuzzle::ScoreOf(today - 3));
    EXPECT_FALSE(DailyPuzzle::BeginGame()) << "nothing asked: the next game is an ordinary one";

    const PlayStats::Figures f = PlayStats::Read();
    EXPECT_EQ(f.dailyStreak, 3);
    // Counts the stored days: today and the ones 1, 2 and 4 days before. The replay and the
    // practice game add nothing.
    EXPECT_EQ(f.dailyPlayed, 4);
}

// From home the panel starts today's puzzle; the ordinary game behind home is kept and comes back at
// try-again; the puzzle is never the game to continue.
TEST(DailyPanel, PlaysTodaysPuzzleAndTheOrdinaryGameComesBackAfterIt) {
    const int64_t today = Day("2027-01-20");
    TestGame::Options o;
    o.today = today;
    TestGame game(o);
    game.SetTray(Types::O1, Types::O0, Types::O0);
    // Places a piece so that the ordinary game has a board of its own, which can be told from the
    // puzzle's empty one.
    game.DragSlotTo(0, 4, 4);
    game.StepSeconds(0.5f);
    // Taken after the move has settled; the board and score are compared with these once the
    // puzzle is over.
    const std::string ordinary = game.Board();
    const int ordinaryScore = game.hud()->scoreInt;

    Tap(game, "PauseButton");
    game.StepSeconds(1);
    Tap(game, "ToHome");
    game.StepSeconds(1);
    ASSERT_EQ(State(), St::Home);
    Tap(game, "Daily");
    game.StepSeconds(0.5f);
    ASSERT_TRUE(Panel()->IsShown());
    EXPECT_EQ(Panel()->playLabel->text, "PLAY");
    EXPECT_FALSE(Shown(game, "ShareDaily")) << "nothing to share before today's try";
    game.backend().Back();
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(State(), St::Home) << "the back key closes the panel first";

    Tap(game, "Daily");
    game.StepSeconds(0.5f);
    Tap(game, "PlayDaily");
    // Waits for the tray as well as the state, since Ingame alone does not show that the puzzle's
    // pieces have been dealt.
    ASSERT_TRUE(game.StepUntil([&] { return State() == St::Ingame && !game.tray()->IsEmptyAll(); }, 5));
    game.StepSeconds(1);
    EXPECT_TRUE(DailyPuzzle::Active());
    EXPECT_TRUE(DailyPuzzle::Scored());
    EXPECT_EQ(game.CellCount(), 0) << "the puzzle starts on an empty board";
    EXPECT_TRUE(Shown(game, "DailyTag"));
    // Going to the background is a moment at which the game saves. Had the puzzle been written
    // there, the comparison with the ordinary board after try-again would fail.
    game.Background();  // the puzzle is not saved over the ordinary game
    game.Foreground();
    game.PlayToGameOver();
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 15));
    EXPECT_EQ(DailyPuzzle::ScoreOf(today), game.lost()->lastScore());
    EXPECT_TRUE(Shown(game, "DailyLine"));
    EXPECT_TRUE(Shown(game, "Share"));

    // Empties the list of shared texts, so the single entry expected below comes from this tap.
    Application::ResetStatics();
    Tap(game, "Share");
    ASSERT_EQ(Application::SharedTexts().size(), 1u);
    EXPECT_EQ(Application::SharedTexts()[0], DailyPuzzle::ShareText(today, game.lost()->lastScore()));

    Tap(game, "TryAgain");
    ASSERT_TRUE(game.StepUntil([] { return State() == St::Ingame; }, 5));
    game.StepSeconds(1.5f);
    // Try-again after a puzzle leads back to the ordinary game instead of starting the puzzle once
    // more.
    EXPECT_FALSE(DailyPuzzle::Active());
    EXPECT_EQ(game.Board(), ordinary);
    EXPECT_EQ(game.hud()->scoreInt, ordinaryScore);

    // Back on the panel, today's try is done: it offers a replay and sharing.
    Tap(game, "PauseButton");
    game.StepSeconds(1);
    Tap(game, "ToHome");
    game.StepSeconds(1);
    Tap(game, "Daily");
    game.StepSeconds(0.5f);
    // The same button read PLAY before the try and sharing was hidden; both changes come from
    // today's score now being stored.
    EXPECT_EQ(Panel()->playLabel->text, "REPLAY");
    EXPECT_TRUE(Shown(game, "ShareDaily"));
}
