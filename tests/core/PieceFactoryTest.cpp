// Piece construction, the cell pool and the catalogue content.
#include <gtest/gtest.h>

#include <set>

#include "TestGame.h"
#include "content/PattemCatalogue.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_PattemCreater.h"
#include "platform/Graphics.h"

// Entry j of a type's five-wide grid stands for column j % 5 and row j / 5, so entries 1, 5 and 6
// become (1,0), (0,1) and (1,1). Create multiplies these offsets by the scale and adds the origin:
// the last cell lands at (10, 2) + 0.5 * (1, 1) = (10.5, 2.5).
TEST(PieceFactory, GridEntriesBecomeOffsetsAndWorldPositions) {
    TestGame game;
    Quelm_PattemCreater* f = game.factory();
    // O1's grid has entries 0, 1, 5 and 6.
    const auto& offsets = f->dataInfor.at(Types::O1);
    ASSERT_EQ(offsets.size(), 4u);
    EXPECT_EQ(offsets[1], Vec2(1, 0));
    EXPECT_EQ(offsets[2], Vec2(0, 1));
    auto piece = f->Create(Types::O1, 10, 2, 0.5f);
    const Vector2 expect[4] = {{10, 2}, {10.5f, 2}, {10, 2.5f}, {10.5f, 2.5f}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(piece[(size_t)i]->transform()->position().xy(), expect[i]);
    EXPECT_EQ(piece[0]->indexRow, 0);
    EXPECT_EQ(piece[0]->indexCol, 0);
    EXPECT_EQ(piece[3]->transform()->localScale.x, 0.5f);
    // One colour for the whole piece.
    for (auto* c : piece) EXPECT_EQ(c->myData.ID, piece[0]->myData.ID);
}

TEST(PieceFactory, PoolIsLastInFirstOutAndResetsAlphaAndRotation) {
    TestGame game;
    Quelm_PattemCreater* f = game.factory();
    auto piece = f->Create(Types::I1, 0, 0, 1);
    for (auto* c : piece) {
        // Alpha and rotation are changed before the cells go back, so that the checks below can
        // tell a reset cell from one handed out as it was returned.
        c->SetAlpha(0.38f);
        c->transform()->localEulerAngles.z = 45;
        f->SetCube(c);
    }
    Quelm_BrickCubeUnit* a = f->GetCube();
    Quelm_BrickCubeUnit* b = f->GetCube();
    // The cells went in as 0, 1, 2, so they come out as 2 and then 1.
    EXPECT_EQ(a, piece[2]);
    EXPECT_EQ(b, piece[1]);
    EXPECT_EQ(a->render->color.a, 1.f);
    EXPECT_EQ(a->transform()->localEulerAngles.z, 0.f);
}

TEST(PieceFactory, TypeNamesAreMatchedExactly) {
    TestGame game;
    const Quelm_PattemCreater* f = game.factory();
    EXPECT_EQ(f->GetTypeFromString("I3"), Types::I3);
    EXPECT_EQ(f->GetTypeFromString("New12"), Types::New12);
    // An unknown name yields O0, which is also a real type, so the result alone does not tell a
    // caller that the name was bad.
    for (const char* bad : {"i3", "", "New17", "I3 "}) EXPECT_EQ(f->GetTypeFromString(bad), Types::O0) << bad;
}

TEST(PieceCatalogue, EveryTypeOnceConnectedAndWithinFiveByFive) {
    Quelm_PattemTableObj table = MakePattemTable();
    ASSERT_EQ(table.listPattemsInfor.size(), (size_t)Quelm_PattemTableObj::TypeCount);
    std::set<int> seen;
    for (const auto& e : table.listPattemsInfor) {
        // With the size check above, refusing duplicates proves that the table holds each type
        // exactly once.
        EXPECT_TRUE(seen.insert((int)e.type).second) << Quelm_PattemTableObj::TypeName(e.type);
        ASSERT_EQ(e.grid.size(), 25u);
        // Flood fill from the first covered cell reaches every covered cell.
        std::vector<int> cells;
        for (int j = 0; j < 25; ++j)
            if (e.grid[(size_t)j]) cells.push_back(j);
        ASSERT_FALSE(cells.empty());
        std::set<int> reached{cells[0]};
        std::vector<int> todo{cells[0]};
        while (!todo.empty()) {
            int j = todo.back();
            todo.pop_back();
            int r = j / 5, c = j % 5;
            // Only cells sharing an edge count as neighbours; two cells touching at a corner are
            // not connected.
            const int nb[4][2] = {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}};
            for (auto& n : nb) {
                // The column must be checked before the index is formed. Row 0, column 5 would
                // otherwise become index 5, which is the first cell of row 1.
                if (n[0] < 0 || n[0] > 4 || n[1] < 0 || n[1] > 4) continue;
                int k = n[0] * 5 + n[1];
                // The insert also serves as the visited mark: a cell is queued only the first time
                // it is reached, so the loop ends.
                if (e.grid[(size_t)k] && reached.insert(k).second) todo.push_back(k);
            }
        }
        EXPECT_EQ(reached.size(), cells.size()) << Quelm_PattemTableObj::TypeName(e.type) << " is not connected";
        // Shifted to the grid's corner: some cell in row 0 and some in column 0.
        bool row0 = false, col0 = false;
        // The two flags may be set by different cells. L0 covers (1,0), (0,1) and (1,1) and passes
        // although the corner (0,0) is empty.
        for (int j : cells) row0 |= j / 5 == 0, col0 |= j % 5 == 0;
        EXPECT_TRUE(row0 && col0) << Quelm_PattemTableObj::TypeName(e.type);
    }
}

TEST(PieceCatalogue, BasicShapesFollowTheirOffsetLists) {
    TestGame game;
    const auto& d = game.factory()->dataInfor;
    auto count = [&](Types t) { return d.at(t).size(); };
    EXPECT_EQ(count(Types::O0), 1u);
    EXPECT_EQ(count(Types::O2), 9u);
    EXPECT_EQ(count(Types::L1), 5u);
    EXPECT_EQ(count(Types::T1), 5u);
    EXPECT_EQ(count(Types::I3), 5u);
    // L0 (1,0),(1,1),(0,1): its anchor is the lowest row's leftmost cell, column 1.
    EXPECT_EQ(d.at(Types::L0)[0], Vec2(1, 0));
    // T0 (0,1),(0,0),(0,-1),(-1,0) shifted: a column of three at x 1 with a nub at (0, 1).
    std::vector<Vec2> t0 = {Vec2(1, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 2)};
    // The comparison includes the order, which is that of the grid entries 1, 5, 6 and 11: row by
    // row, left to right. The first of them is the anchor.
    EXPECT_EQ(d.at(Types::T0), t0);
}
