// The saved game: written when the application goes to the background, restored by the next start,
// and read defensively.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/SavedGameCodec.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "shell/Quelm_InGameScript.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

using SlotState = Quelm_NextViewer::State;

namespace {
// Pads a short list of cell entries to a whole 9 x 9 board. An entry ends at its dash, so the
// dashes are what is counted: "0-3-" has two and gets 79 more "0-". A leading dash counts as an
// entry of its own, so "-3-1-" has three and gets 78.
std::string Cells(const std::string& firstEntries) {
    // firstEntries as "0-3-" etc.; the rest of the 81 entries empty.
    int given = 0;
    for (char ch : firstEntries) given += ch == '-';
    std::string s = firstEntries;
    for (int i = given; i < 81; ++i) s += "0-";
    return s;
}
}  // namespace

TEST(SaveGame, TextFormatOfABoardScoreAndTray) {
    TestGame game;
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", ".#......."});
    // SetBoard takes its rows from the top, so the last string is row 0 and its '#' is the cell at
    // (0, 1). The text stores ID + 1, because 0 stands for an empty place: ID 2 is written as 3.
    game.grid()->Cell(0, 1)->myData.ID = 2;
    game.hud()->SetScoreContinue(15);
    // The empty middle slot must still leave a field, seen as two plus signs in a row; without it
    // O2 would be read as the piece of slot 1.
    game.SetTray(Types::L0, std::nullopt, Types::O2);
    game.Background();
    EXPECT_EQ(Quelm_Settings::GetContinue(), 1);
    EXPECT_EQ(Quelm_Settings::GetContinueData(), Cells("0-3-") + "+15+L0++O2");
}

TEST(SaveGame, PausedGameIsRestoredByTheNextStart) {
    TestGame game;
    game.SetTray(Types::O1, Types::I2, Types::New12);
    game.DragSlotTo(0, 2, 3);
    game.StepSeconds(1);
    std::string board = game.Board();
    int score = game.hud()->scoreInt;
    game.Background();
    game.Restart(99);
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(game.hud()->scoreInt, score);
    // Slot 0's piece was placed before the save. It comes back empty, as a restored tray is not
    // topped up while it still holds pieces.
    EXPECT_EQ(game.slot(0)->state, SlotState::Null);
    EXPECT_EQ(game.slot(1)->myType, Types::I2);
    EXPECT_EQ(game.slot(2)->myType, Types::New12);
    // Consumed: a third start deals a fresh game.
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
    EXPECT_EQ(Quelm_Settings::GetContinueData(), "");
    game.Restart();
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.hud()->scoreInt, 0);
}

TEST(SaveGame, NothingIsStoredBeforeTheFirstDealOrOutsideAGame) {
    TestGame::Options o;
    o.waitForDeal = false;
    TestGame game(o);
    game.StepSeconds(0.1f);  // Ingame, the deal 0.3 s away
    ASSERT_EQ(Quelm_MainState::state, Quelm_MainState::State::Ingame);
    // Cleared first, so that the line looked for below can only come from this trip to the
    // background.
    Log::ClearRecent();
    game.Background();
    EXPECT_TRUE(Log::Contains("dont save"));
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
    game.Foreground();
    game.StepSeconds(1);
    // The deal is done by now, so it is the state that has to keep this game from being stored.
    Quelm_MainState::state = Quelm_MainState::State::GameOver;
    game.Background();
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
}

TEST(SaveGame, GoingToTheBackgroundBeforeTheFirstFrameKeepsTheStoredGame) {
    TestGame game;
    game.SetTray(Types::O1, Types::I2, Types::New12);
    game.DragSlotTo(0, 2, 3);
    game.StepSeconds(1);
    const std::string board = game.Board();
    game.Background();
    // The next start is sent to the background before its first frame: the board is not prepared
    // yet, so there is nothing of this run to save, and the stored game waits for the return.
    game.options().waitForDeal = false;
    game.Restart();
    game.Background();
    // Still 1, where a start that reaches play resets it to 0: the stored game is consumed only
    // once the board is prepared, and a trip to the background before that must neither clear nor
    // overwrite it.
    EXPECT_EQ(Quelm_Settings::GetContinue(), 1);
    game.Foreground();
    game.StepSeconds(1);
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(game.slot(1)->myType, Types::I2);
}

namespace {
// One unreadable or half-readable text and what a start must make of it. Where the text names no
// piece the tray is dealt anew, so such cases expect 3 pieces.
struct BadText {
    const char* name;
    std::string text;
    int cells;       // cells restored
    int score;
    int pieces;      // slots restored
};
// GoogleTest finds this by its name and signature and uses it to print the parameter; without it
// the struct would show as raw bytes. The text is cut at 60 characters because a full board alone
// takes at least 162.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name << " \"" << c.text.substr(0, 60) << '"'; }

class MalformedSave : public ::testing::TestWithParam<BadText> {};
}  // namespace

TEST_P(MalformedSave, WhatParsesIsRestoredWithOneLogLineAndTheTextIsGone) {
    const BadText& tc = GetParam();
    TestGame::Options o;
    o.start = false;
    TestGame game(o);
    // The text has to be in the store before the game starts, hence start = false above. The store
    // is opened on the game's own folder and closed again, so Start finds the text as if an
    // earlier run had left it.
    Prefs::Open(game.dataDir());
    Quelm_Settings::SetContinue(1);
    Quelm_Settings::SetContinueData(tc.text);
    Prefs::Close();
    Log::ClearRecent();
    game.Start();
    EXPECT_EQ(game.CellCount(), tc.cells) << game.Board();
    EXPECT_EQ(game.hud()->scoreInt, tc.score);
    int lines = 0;
    // One line per start, not one per fault: NegativeEntryAndBadScore has both an empty first
    // entry and the score "12a", and still logs once.
    for (const auto& l : Log::Recent()) lines += l.find("LoadDataSave") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Never read twice, and the game can go on: something is in the tray.
    EXPECT_EQ(Quelm_Settings::GetContinue(), 0);
    EXPECT_EQ(Quelm_Settings::GetContinueData(), "");
    EXPECT_FALSE(game.tray()->IsEmptyAll());
    if (tc.pieces >= 0) {
        int held = 0;
        for (int k = 0; k < 3; ++k) held += game.slot(k)->state != SlotState::Null;
        EXPECT_EQ(held, tc.pieces);
    }
}

// Each fault costs only its own entry. In "1-2-x-4" the x is dropped and 1, 2 and 4 stay, giving 3
// cells; 99 is no valid colour, so "1-99-2-" gives 2. The names become part of the test names, so
// they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSave,
    ::testing::Values(
        BadText{"Garbage", "not a saved game", 0, 0, 3},
        BadText{"TruncatedCells", "1-2-x-4", 3, 0, 3},
        BadText{"ColourOutOfRange", Cells("1-99-2-") + "+40+O0++", 2, 40, 1},
        BadText{"NegativeEntryAndBadScore", Cells("-3-1-") + "+12a+I1+I1+I1", 2, 0, 3},
        BadText{"MissingTrayFields", Cells("1-1-") + "+7", 2, 7, 3},
        BadText{"EmptyText", "", 0, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored game with no move left ends as soon as it is in play, as after a placement that leaves none;
// one with a move left goes on.
TEST(SaveGame, ARestoredGameWithNoPieceThatFitsIsOver) {
    // Row r of the board's cells: '#' filled; `filled` rows from the first stored one, the rest empty.
    auto board = [](const std::string& even, const std::string& odd, int filled) {
        std::string s;
        for (int r = 0; r < 9; ++r)
            for (char ch : (r >= filled ? std::string(".........") : r % 2 ? odd : even)) s += ch == '#' ? "1-" : "0-";
        return s;
    };
    const std::string full = board("#########", "#########", 9);
    // Leaves 40 holes, so only a single cell fits.
    const std::string checks = board("#.#.#.#.#", ".#.#.#.#.", 9);  // single holes, none beside another
    struct Case {
        const char* name;
        std::string text;
        bool over;
    } cases[] = {
        {"FullBoard", full + "+120+O1+I2+L0", true},
        {"HolesTooSmallForTheTray", checks + "+40+O1+I2+L0", true},
        {"OneSmallPieceFitsAHole", checks + "+40+O1++O0", false},
        {"RoomLeft", board("#########", "#########", 5) + "+40+O2+I2+L0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame::Options o;
        o.start = false;
        TestGame game(o);
        Prefs::Open(game.dataDir());
        Quelm_Settings::SetContinue(1);
        Quelm_Settings::SetContinueData(c.text);
        Prefs::Close();
        game.Start();
        // Waiting comes before GameOver when a game ends, so either one counts as over. A game
        // that goes on uses up the whole limit and returns false.
        const bool over = game.StepUntil([] {
            using S = Quelm_MainState::State;
            return Quelm_MainState::state == S::Waiting || Quelm_MainState::state == S::GameOver;
        }, 3);
        EXPECT_EQ(over, c.over) << game.Board();
        EXPECT_FALSE(game.tray()->IsEmptyAll()) << "the restored pieces stay";
    }
}

// ---- The codec on its own: text -> record -> text
namespace {
// Builds a record from pairs of place and value; places not named stay 0. Places count from 0
// along row 0, so {1, 3} is value 3 at row 0, column 1. A place must be below rows * cols, as it
// is used as an index unchecked.
SavedGame Record(int rows, int cols, std::vector<std::pair<int, int>> filled, int score,
                 std::array<std::string, 3> tray) {
    SavedGame g;
    g.rows = rows;
    g.cols = cols;
    g.cells.assign((size_t)(rows * cols), 0);
    for (auto [k, v] : filled) g.cells[(size_t)k] = v;
    g.score = score;
    g.tray = tray;
    return g;
}
}  // namespace

TEST(SavedGameCodec, EncodesTheDocumentedTextAndReadsItBack) {
    const SavedGame g = Record(9, 9, {{1, 3}}, 15, {"L0", "", "O2"});
    EXPECT_EQ(SavedGameCodec::Encode(g), Cells("0-3-") + "+15+L0++O2");
    // These sit on the limits: colour 10 is the highest that Decode is told to accept, 2147483647
    // is the largest 32-bit score, and the 10 x 10 and 1 x 1 boards show that the size comes from
    // the arguments, not from the text.
    const SavedGame cases[] = {
        g,
        Record(9, 9, {}, 0, {"I3", "New16", "Plus"}),
        Record(9, 9, {{0, 1}, {40, 10}, {80, 7}}, 2147483647, {"", "", "W"}),
        Record(10, 10, {{99, 2}, {9, 1}}, 40, {"O0", "O0", "O0"}),
        Record(1, 1, {{0, 1}}, 1, {"T1", "", ""}),
    };
    for (const SavedGame& want : cases) {
        const std::string text = SavedGameCodec::Encode(want);
        const SavedGameCodec::Decoded got = SavedGameCodec::Decode(text, want.rows, want.cols, 10);
        EXPECT_FALSE(got.malformed) << text;
        EXPECT_EQ(got.game, want) << text;
        EXPECT_EQ(SavedGameCodec::Encode(got.game), text);
    }
}

// A complete text has five fields joined by four plus signs: cells, score and three pieces. Each
// field is judged by itself, so a bad score becomes 0 while the tray is still read. In
// TooManyFields a fifth plus sign makes a sixth field, which marks the text but costs nothing
// else. A name cut at its dash is accepted without a mark.
TEST(SavedGameCodec, KeepsWhatParsesAndSaysWhenSomethingWasDropped) {
    struct Case {
        const char* name;
        std::string text;
        int cells;  // places restored
        int score;
        std::array<std::string, 3> tray;
        bool malformed;
    } cases[] = {
        {"Empty", "", 0, 0, {}, true},
        {"NotASavedGame", "hello+world", 0, 0, {}, true},
        {"ColourOutOfRange", Cells("1-11-10-") + "+5+O0++", 2, 5, {"O0", "", ""}, true},
        // A leading "-" leaves an empty first entry; the number after it stands on its own.
        {"NegativeEntryAndScore", Cells("-1-2-") + "+-4+L0+L0+L0", 2, 0, {"L0", "L0", "L0"}, true},
        {"ScoreNotANumber", Cells("1-") + "+ 7+I1++", 1, 0, {"I1", "", ""}, true},
        {"ScoreTooBigForThirtyTwoBits", Cells("") + "+2147483648+I1++", 0, 0, {"I1", "", ""}, true},
        {"TruncatedCells", "1-2-3", 3, 0, {}, true},
        {"AnEntryTooManyIsRead", Cells("") + "4-+3+O1++", 0, 3, {"O1", "", ""}, true},
        {"UnknownTypeIsKeptButMarked", Cells("") + "+3+Q9++", 0, 3, {"Q9", "", ""}, true},
        {"NameEndsAtItsFirstDash", Cells("") + "+3+L0-2+New12-x+", 0, 3, {"L0", "New12", ""}, false},
        {"TooManyFields", Cells("") + "+3+O1+++", 0, 3, {"O1", "", ""}, true},
    };
    for (const Case& tc : cases) {
        const SavedGameCodec::Decoded got = SavedGameCodec::Decode(tc.text, 9, 9, 10);
        // However little was readable, the record must have a value for every place of the board;
        // the count below means nothing otherwise.
        ASSERT_EQ(got.game.cells.size(), 81u) << tc.name;
        int cells = 0;
        for (int v : got.game.cells) cells += v > 0;
        EXPECT_EQ(cells, tc.cells) << tc.name;
        EXPECT_EQ(got.game.score, tc.score) << tc.name;
        EXPECT_EQ(got.game.tray, tc.tray) << tc.name;
        EXPECT_EQ(got.malformed, tc.malformed) << tc.name;
    }
}
