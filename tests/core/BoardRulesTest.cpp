// Placement rules of the board: the fit queries, the first fitting place and the geometry.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_PattemCreater.h"

namespace {
const std::vector<std::string> kEmpty(9, ".........");
const std::vector<std::string> kFull(9, "#########");

struct FitCase {
    const char* name;
    std::vector<std::string> board;
    Types type;
    int turns;  // quarter turns applied to the piece before the queries
    bool fitsNowhere;
    bool moreThanOne;
    Vector2 firstPlace;  // x = column, y = row
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class BoardRules : public ::testing::TestWithParam<FitCase> {};
}  // namespace

TEST_P(BoardRules, FitQueriesAgreeOnTheFirstPlace) {
    const FitCase& tc = GetParam();
    TestGame game;
    game.SetTray(std::nullopt, std::nullopt, std::nullopt);
    game.SetBoard(tc.board);
    auto piece = game.factory()->Create(tc.type, 20, 20, 1);
    for (int k = 0; k < tc.turns; ++k)
        for (auto* cell : piece) cell->RotateUnit();
    Quelm_Grid* grid = game.grid();
    EXPECT_EQ(grid->InvalidPlacePattem(piece), tc.fitsNowhere);
    EXPECT_EQ(grid->ValidPlaceMoreThanOne(piece), tc.moreThanOne);
    EXPECT_EQ(grid->PosValidPattem(piece), tc.firstPlace);
    Vec2 place = grid->GetPlacePattem(piece);
    EXPECT_EQ(place.R, (int)tc.firstPlace.y);
    EXPECT_EQ(place.C, (int)tc.firstPlace.x);
    for (auto* cell : piece) game.factory()->SetCube(cell);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardRules,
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
    size_t pooled = game.factory()->listCube.size();
    game.grid()->SetAllBlock();
    EXPECT_EQ(game.CellCount(), 0);
    EXPECT_EQ(game.factory()->listCube.size(), pooled + 5);
    EXPECT_EQ(game.factory()->listCube.back()->transform()->position().y, Quelm_PattemCreater::ParkY);
}

TEST(BoardGeometryDeathTest, APlaceOffTheBoardIsCaughtByTheAccessor) {
    TestGame game;
    const Quelm_Grid* grid = game.grid();
    EXPECT_DEATH((void)grid->Cell(9, 0), "off the board");
    EXPECT_DEATH((void)grid->Cell(0, -1), "off the board");
}
