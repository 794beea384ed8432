// Clearing and scoring, played by touches: which lines go, what a move adds, what it sounds like, and
// the ripple in which a cleared row vanishes.
#include <gtest/gtest.h>

#include <map>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_ScoreCtr.h"
#include "state/Quelm_Settings.h"

namespace {
struct ClearCase {
    const char* name;
    std::vector<std::string> board;  // top row first
    Types type;
    int row, col;          // anchor place of the drop
    int added;             // score added by the move
    const char* popup;     // "+N" text shown, or "" for none
    const char* praise;    // "good", "exellent", "perfect" or "" for none
    int cellsAfter;
};

std::vector<std::string> Rows(std::initializer_list<const char*> rows) { return {rows.begin(), rows.end()}; }

// The last sound started, by the audio source it played on.
MainAudio::TypeAudio LastSound() {
    const auto& plays = Audio::recorder().plays;
    if (plays.empty()) return MainAudio::TypeAudio::SoundBG;
    for (int i = 0; i < MainAudio::TypeAudioCount; ++i) {
        auto t = (MainAudio::TypeAudio)i;
        if (auto* src = MainAudio::Main()->SourceOf(t); src && src->channel() == plays.back().channel) return t;
    }
    return MainAudio::TypeAudio::SoundBG;
}

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class Clearing : public ::testing::TestWithParam<ClearCase> {};
}  // namespace

TEST_P(Clearing, MoveClearsAndScores) {
    const ClearCase& tc = GetParam();
    TestGame game;
    game.SetTray(tc.type, Types::O2, Types::O2);
    game.SetBoard(tc.board);
    game.DragSlotTo(0, tc.row, tc.col);
    EXPECT_EQ(game.hud()->scoreInt, tc.added);
    EXPECT_EQ(LastSound(), *tc.popup ? MainAudio::TypeAudio::SoundCollect : MainAudio::TypeAudio::SoundStop);
    GameObject* popup = game.scene().Find("ScoreText");
    if (*tc.popup) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetComponent<TextMesh>()->text, tc.popup);
    } else {
        EXPECT_EQ(popup, nullptr);
    }
    game.StepSeconds(0.1f);
    Quelm_ScoreCtr* pops = Quelm_MainCanvasUI::Main()->scoreCtr;
    GameObject* praise = game.scene().Find("Praise");
    std::map<std::string, Sprite*> sprites{{"good", pops->good}, {"exellent", pops->exellent}, {"perfect", pops->perfect}};
    if (*tc.praise) {
        ASSERT_NE(praise, nullptr);
        EXPECT_EQ(praise->GetComponent<SpriteRenderer>()->sprite, sprites[tc.praise]);
    } else {
        EXPECT_EQ(praise, nullptr);
    }
    game.StepSeconds(1.5f);
    EXPECT_EQ(game.CellCount(), tc.cellsAfter) << game.Board();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clearing,
    ::testing::Values(
        ClearCase{"NothingCompletedAddsTheCellsOnly", Rows({}), Types::O1, 3, 3, 4, "", "", 4},
        ClearCase{"OneRow", Rows({".........", ".........", ".........", ".........", ".........", ".........",
                                  ".........", ".........", "###...###"}),
                  Types::I1, 0, 3, 13, "+10", "", 0},
        ClearCase{"RowAndColumnThroughThePlacedCell",
                  Rows({"....#....", "....#....", "....#....", "....#....", "....#....", "....#....", "....#....",
                        "....#....", "###...###"}),
                  Types::I1, 0, 3, 33, "+30", "", 0},
        // The crossing cell lies in all three lines and vanishes once; the square leaves nothing behind.
        ClearCase{"RowColumnAndTheirSquare",
                  Rows({"....#....", "....#....", "....#....", "....#....", "....#....", "....#....",
                        "...###...", "####.####", "...###..."}),
                  Types::O0, 1, 4, 61, "+60", "good", 0},
        ClearCase{"EightLinesOrMoreScoreAThousand",
                  Rows({"#####....", "#####....", "#####....", "#####....", "#####....", "#####....", "#####....",
                        "#####....", ".....####"}),
                  Types::I3, 0, 0, 1005, "+1000", "perfect", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClearingRipple, ARowVanishesOutwardFromThePlacedCells) {
    TestGame game;
    game.SetTray(Types::I0, Types::O2, Types::O2);
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", "#####..##",
                   ".........", "........."});
    Quelm_Grid* grid = game.grid();
    std::map<int, Quelm_BrickCubeUnit*> old;
    for (int c : {0, 1, 2, 3, 4, 7, 8}) old[c] = grid->Cell(2, c);
    game.DragSlotTo(0, 2, 5);
    EXPECT_EQ(game.CellCount(), 0) << "a cleared row is emptied at once";
    std::map<int, int> started;
    for (int f = 0; f < 90 && started.size() < old.size(); ++f) {
        for (auto& [c, cell] : old)
            if (!started.count(c) && cell->transform()->localScale.x < 0.999f) started[c] = f;
        game.Step();
    }
    ASSERT_EQ(started.size(), old.size());
    EXPECT_EQ(started[4], started[7]);
    EXPECT_EQ(started[3], started[8]);
    EXPECT_LT(started[4], started[3]);
    EXPECT_LT(started[3], started[2]);
    EXPECT_LT(started[2], started[1]);
    EXPECT_LT(started[1], started[0]);
}

// The board works at any size: a 10 x 10 board plays, previews, clears only whole 3 x 3 squares inside
// it, saves and greys without touching a place off the board (the accessor's check and the address
// sanitizer both catch one).
TEST(AnyBoardSize, ATenByTenBoardPlaysClearsSavesAndGreys) {
    TestGame game;
    game.SetTray(Types::O0, Types::O0, Types::O1);
    Quelm_Grid* grid = game.grid();
    grid->numberRow = grid->numberCol = 10;
    grid->Preload();
    // Row 0 and column 9 miss only their shared corner; the square of rows 6..8 and columns 6..8 misses
    // (6, 6). Row 9 and column 9 hold no whole square, whatever is filled there.
    game.SetBoard({"###......#", "......####", "......####", ".......###", ".........#", ".........#",
                   ".........#", ".........#", ".........#", "#########."});
    const int before = game.CellCount();
    game.DragSlotTo(0, 0, 9);
    EXPECT_EQ(game.hud()->scoreInt, 30 + 1) << "a row and a column of ten";
    game.StepSeconds(1.5f);
    EXPECT_EQ(game.CellCount(), before + 1 - 19) << game.Board();

    game.DragSlotTo(1, 6, 6);
    EXPECT_EQ(game.hud()->scoreInt, 31 + 10 + 1) << "the whole square inside the board";
    game.StepSeconds(1.5f);
    EXPECT_EQ(game.Board(),
              "###.......\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n")
        << "nothing but the lines and the square cleared";

    game.SetBoard(std::vector<std::string>(10, "#########."));
    game.Background();
    const std::string saved = Quelm_Settings::GetContinueData();
    EXPECT_EQ(saved.substr(0, saved.find('+')).size(), 100u * 2) << "one entry per place";
    game.Foreground();
    grid->GrayScaleMap(true);
    game.StepSeconds(5);
    grid->DeleteSomeBlock();
    game.StepSeconds(3);
    EXPECT_EQ(game.CellCount(), 90 - (int)(0.7 * 90));
}
