// Placement rules of the board: the fit queries, the first fitting place and the geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "TestGame.h"
#include "core/BoardRules.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PattemCreater.h"

namespace {
// Nine strings of nine characters, top row first: '#' is a filled place and '.' a free one, so the
// first string is row 8 and the last is row 0.
const std::vector<std::string> kEmpty(9, ".........");
const std::vector<std::string> kFull(9, "#########");

// firstPlace alone cannot say whether the piece fits: a full board and a free lower-left corner
// both give {0, 0}. That is why fitsNowhere is checked beside it.
struct FitCase {
    const char* name;
    std::vector<std::string> board;
    Types type;
    int turns;  // quarter turns applied to the piece before the queries
    bool fitsNowhere;
    bool moreThanOne;
    Vector2 firstPlace;  // x = column, y = row
};

// GoogleTest finds this through the namespace of FitCase, so it has to stay in the same one; a
// failure then prints the case name instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitQueries : public ::testing::TestWithParam<FitCase> {};
}  // namespace

// Asks the same questions of one shape reached by two routes: a loose piece turned cell by cell,
// then a piece dealt into a slot with a turn count. Both must give the answers of the case.
TEST_P(FitQueries, FitQueriesAgreeOnTheFirstPlace) {
    const FitCase& tc = GetParam();
    TestGame game;
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    game.SetBoard(tc.board);
    auto piece = game.factory()->Create(tc.type, 20, 20, 1);
    // One pass over the cells is one quarter turn, taking (column, row) to (row, -column). L0 has
    // the offsets (0,0), (-1,1), (0,1); two passes make them (0,0), (1,-1), (0,-1), so the lowest
    // anchor row that fits is 1.
    for (int k = 0; k < tc.turns; ++k)
        for (auto* cell : piece) cell->RotateUnit();
    Quelm_Grid* grid = game.grid();
    EXPECT_EQ(grid->InvalidPlacePattem(piece), tc.fitsNowhere);
    EXPECT_EQ(grid->ValidPlaceMoreThanOne(piece), tc.moreThanOne);
    EXPECT_EQ(grid->PosValidPattem(piece), tc.firstPlace);
    // The same place in another form: Vec2 holds integers named by row and column, while Vector2
    // has the column in x and the row in y, hence the crossed comparison.
    Vec2 place = grid->GetPlacePattem(piece);
    EXPECT_EQ(place.R, (int)tc.firstPlace.y);
    EXPECT_EQ(place.C, (int)tc.firstPlace.x);
    // These cells were never given to the board or a slot, so the test hands them back to the
    // factory itself.
    for (auto* cell : piece) game.factory()->SetCube(cell);

    // The same piece dealt into a tray slot, which turns it there and keeps its shape for the queries.
    Quelm_NextViewer* slot = game.slot(0);
    // Some types ignore the turn count in a slot (I3, O0 and O1 do), so a case with turns needs a
    // type that turns, such as L0; otherwise the two halves could ask about different shapes.
    slot->SetPattem(game.factory()->Create(tc.type, 20, 20, 1), tc.type, tc.turns);
    slot->state = Quelm_NextViewer::State::Show;
    EXPECT_EQ(grid->InvalidPlacePattem(slot->shape()), tc.fitsNowhere);
    EXPECT_EQ(grid->ValidPlaceMoreThanOne(slot->shape()), tc.moreThanOne);
    EXPECT_EQ(slot->PosValid(), tc.firstPlace);
    place = grid->GetPlacePattem(slot->shape());
    EXPECT_EQ(place.R, (int)tc.firstPlace.y);
    EXPECT_EQ(place.C, (int)tc.firstPlace.x);
    slot->SetAllBlock();
    EXPECT_TRUE(slot->shape().empty()) << "an emptied slot keeps no shape";
}

// Worked case, SquareWithOneHole: the strings at index 4 and 5 are rows 4 and 3, and both are free
// at columns 6 and 7. The 2 x 2 piece fits only there, with its anchor at the lowest-left cell, x
// = 6 and y = 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitQueries,
    ::testing::Values(
        FitCase{"LineOfFiveOnEmptyBoard", kEmpty, Types::I3, 0, false, true, {0, 0}},
        FitCase{"OnlyTheTopRightCornerIsFree",
                {"########.", "#########", "#########", "#########", "#########", "#########", "#########",
                 "#########", "#########"},
                Types::O0, 0, false, false, {8, 8}},
        FitCase{"FullBoardLooksLikeTheCornerButFitsNowhere", kFull, Types::O0, 0, true, false, {0, 0}},
        // Turned twice the corner's anchor is its top-left cell: on row 0 its other cells would lie at -1.
        FitCase{"TurnedCornerCannotHangOffTheBottom", kEmpty, Types::L0, 2, false, true, {0, 1}},
        FitCase{"SquareWithOneHole",
                {"#########", "#########", "#########", "#########", "######..#", "######..#", "#########",
                 "#########", "#########"},
                Types::O1, 0, false, false, {6, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every third place adds a gap of 0.1: column 7 has two gaps before it and lies at 7 + 0.2, row 4
// has one and lies at 4 + 0.1. The arguments are row, then column, while the result has the column
// in x.
TEST(BoardGeometry, PlaceCentresIncludeTheSquareGaps) {
    TestGame game;
    Quelm_Grid* grid = game.grid();
    EXPECT_NEAR(grid->PlacePosition(4, 7).x, 7.2f, 1e-5);
    EXPECT_NEAR(grid->PlacePosition(4, 7).y, 4.1f, 1e-5);
    const float xs[9] = {0, 1, 2, 3.1f, 4.1f, 5.1f, 6.2f, 7.2f, 8.2f};
    for (int c = 0; c < 9; ++c) EXPECT_NEAR(grid->PlacePosition(0, c).x, xs[c], 1e-5);
}

TEST(BoardGeometry, SetAllBlockEmptiesTheBoardIntoThePool) {
    TestGame game;
    game.SetBoard({"#.#.#.#.#"});
    // Measured after the board is laid, so the difference counts just what SetAllBlock gives back:
    // the five '#' of the single row.
    size_t pooled = game.factory()->listCube.size();
    game.grid()->SetAllBlock();
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.factory()->listCube.size(), pooled + 5);
    EXPECT_EQ(game.factory()->listCube.back()->transform()->position().y, Quelm_PattemCreater::ParkY);
}

// Each EXPECT_DEATH runs its statement in a child process and matches the text against its error
// output, so this process survives both. The places tried are one row past the top and one column
// before the left edge.
TEST(BoardGeometryDeathTest, APlaceOffTheBoardIsCaughtByTheAccessor) {
    TestGame game;
    const Quelm_Grid* grid = game.grid();
    EXPECT_DEATH((void)grid->Cell(9, 0), "off the board");
    EXPECT_DEATH((void)grid->Cell(0, -1), "off the board");
}

// ---- The rules on their own, without a scene
namespace {
using BoardRules::Offset;

// A random piece: k cells of a 5 x 5 window, the anchor any one of them (not always its lowest-left).
std::vector<Offset> RandomPiece(std::mt19937& g) {
    std::vector<std::pair<int, int>> cells;
    const int k = std::uniform_int_distribution<int>(1, 9)(g);
    // Repeated draws are dropped until k different cells are found; this ends because k is at most
    // 9 and the window has 25 places.
    while ((int)cells.size() < k) {
        std::pair<int, int> p{(int)(g() % 5), (int)(g() % 5)};
        if (std::find(cells.begin(), cells.end(), p) == cells.end()) cells.push_back(p);
    }
    // The cell brought to the front becomes the anchor, and the offsets are taken from it, so
    // piece[0] is {0, 0} and the others may be negative: anchor (2, 3) and cell (4, 1) give {2,
    // -2}.
    std::swap(cells[0], cells[g() % cells.size()]);
    std::vector<Offset> piece;
    for (auto [r, c] : cells) piece.push_back({r - cells[0].first, c - cells[0].second});
    return piece;
}

// The fit query written the plain way, on a board of characters.
BoardRules::Fits PlainFits(const std::vector<std::string>& rows, const std::vector<Offset>& piece, int limit) {
    // If nothing fits, row and col keep the defaults of Fits. The test compares them even then, so
    // the fast queries must report the same values.
    BoardRules::Fits out;
    // The width is read from the first row only if there is one, which lets the 0 x 0 board
    // through.
    const int h = (int)rows.size(), w = h ? (int)rows[0].size() : 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            bool fits = true;
            for (const Offset& o : piece) {
                int pr = r + o.row, pc = c + o.col;
                // The bounds tests stand before the lookup because || stops at the first true one;
                // a negative index cast to size_t would otherwise read far outside the rows.
                if (pr < 0 || pc < 0 || pr >= h || pc >= w || rows[(size_t)pr][(size_t)pc] == '#') fits = false;
            }
            if (!fits) continue;
            // Rows are scanned from 0 upwards and columns from the left, so the first fit is the
            // lowest row, then the leftmost column in it.
            if (out.count == 0) out.row = r, out.col = c;
            if (++out.count >= limit) return out;
        }
    return out;
}

struct SizeCase {
    int rows, cols;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.rows << "x" << c.cols; }
class FastFitQuery : public ::testing::TestWithParam<SizeCase> {};
}  // namespace

TEST_P(FastFitQuery, AgreesWithThePlainScanOnRandomBoardsAtEveryFill) {
    const SizeCase sz = GetParam();
    // The seed depends on the size alone (9 x 9 gives 1234 + 909 = 2143), so a failing round can
    // be repeated.
    std::mt19937 g(1234u + (uint32_t)(sz.rows * 100 + sz.cols));
    for (int round = 0; round < 400; ++round) {
        const float fill = (float)(round % 21) / 20.f;  // 0 %, 5 % ... 100 %
        // Here string r is row r, without the top-first flip of the drawn boards, so PlainFits can
        // index both alike.
        std::vector<std::string> rows((size_t)sz.rows, std::string((size_t)sz.cols, '.'));
        BoardRules::Board board(sz.rows, sz.cols);
        for (int r = 0; r < sz.rows; ++r)
            for (int c = 0; c < sz.cols; ++c)
                if (std::uniform_real_distribution<float>(0, 1)(g) < fill) {
                    rows[(size_t)r][(size_t)c] = '#';
                    board.Set(r, c, true);
                }
        const std::vector<Offset> piece = RandomPiece(g);
        // The count stops at the limit: 1 asks whether the piece fits at all, 2 whether it has a
        // choice, and 1000 exceeds the 210 places of the largest board, so every fit is counted.
        for (int limit : {1, 2, 1000}) {
            const BoardRules::Fits want = PlainFits(rows, piece, limit);
            for (const BoardRules::Fits& got :
                 {BoardRules::FindFits(board, piece, limit), BoardRules::FindFitsByPlace(board, piece, limit)}) {
                ASSERT_EQ(got.count, want.count) << "round " << round << " limit " << limit;
                ASSERT_EQ(got.row, want.row) << "round " << round;
                ASSERT_EQ(got.col, want.col) << "round " << round;
            }
            // Anchors run from -2 to two past the last index, -2 to 10 for nine rows, so FitsAt is
            // also asked about places off each edge. Adding 4 also keeps the modulus above zero on
            // the 0 x 0 board.
            const int r = (int)(g() % (unsigned)(sz.rows + 4)) - 2, c = (int)(g() % (unsigned)(sz.cols + 4)) - 2;
            bool plain = true;
            for (const Offset& o : piece) {
                const int pr = r + o.row, pc = c + o.col;
                if (pr < 0 || pc < 0 || pr >= sz.rows || pc >= sz.cols || rows[(size_t)pr][(size_t)pc] == '#')
                    plain = false;
            }
            ASSERT_EQ(BoardRules::FitsAt(board, piece, r, c), plain) << "round " << round << " at " << r << "," << c;
        }
    }
}

// 9 x 9 is the game; 64 columns fill a whole word; 65 and more take the place-by-place path.
INSTANTIATE_TEST_SUITE_P(Sizes, FastFitQuery,
                         ::testing::Values(SizeCase{9, 9}, SizeCase{10, 10}, SizeCase{4, 12}, SizeCase{1, 1},
                                           SizeCase{3, 64}, SizeCase{3, 70}, SizeCase{0, 0}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ.
                             return std::to_string(info.param.rows) + "x" + std::to_string(info.param.cols);
                         });

TEST(FullLines, OnlyWholeSquaresInsideTheBoardAndEveryFullLine) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // top row first
        std::vector<int> cols, rowsFull;
        // {row, column} of the square's lowest-left cell, both multiples of three. In
        // TenByTenEdges rows 6 to 8 are filled over columns 0 to 8, which gives three squares and
        // not one at {6, 1}.
        std::vector<std::array<int32_t, 2>> squares;
    } cases[] = {
        {"Empty", {"...", "...", "..."}, {}, {}, {}},
        {"FullThreeByThree", {"###", "###", "###"}, {0, 1, 2}, {0, 1, 2}, {{0, 0}}},
        {"ColumnAndRowCrossing", {"#...", "#...", "####"}, {0}, {0}, {}},
        // Rows 9 and column 9 of a 10 x 10 board are full, yet hold no whole square.
        {"TenByTenEdges",
         {"##########", "#########.", "#########.", "#########.", "........#.", "........#.", "........#.",
          "........##", "........##", "........##"},
         {8},
         {9},
         {{6, 0}, {6, 3}, {6, 6}}},
    };
    for (const Case& tc : cases) {
        const int h = (int)tc.rows.size(), w = (int)tc.rows[0].size();
        BoardRules::Board board(h, w);
        for (int i = 0; i < h; ++i)
            for (int c = 0; c < w; ++c)
                if (tc.rows[(size_t)i][(size_t)c] == '#') board.Set(h - 1 - i, c, true);
        BoardRules::Lines lines = BoardRules::FullLines(board);
        EXPECT_EQ(lines.cols, tc.cols) << tc.name;
        EXPECT_EQ(lines.rows, tc.rowsFull) << tc.name;
        EXPECT_EQ(lines.squares, tc.squares) << tc.name;
        EXPECT_EQ(lines.Count(), (int)(tc.cols.size() + tc.rowsFull.size() + tc.squares.size())) << tc.name;
    }
}

TEST(ScoreForLines, TableUpToSevenThenAThousand) {
    // Entry n - 1 holds the points for n lines, so three lines give 60. No lines give 0, and from
    // eight on the result is 1000 whatever the table says; 27 is every row, column and square of a
    // 9 x 9 board.
    const std::array<int32_t, 7> perLine{10, 30, 60, 100, 150, 250, 500};
    struct { int lines, points; } cases[] = {{0, 0}, {1, 10}, {2, 30}, {7, 500}, {8, 1000}, {27, 1000}};
    for (auto c : cases) EXPECT_EQ(BoardRules::ScoreForLines(c.lines, perLine), c.points) << c.lines << " lines";
}
