// Clearing: every full column, row and 3 x 3 square is judged on the board as it stood right after the
// placement, emptied at once, and vanishes in a ripple that starts at the placed piece.
#include "core/PlayEvents.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_GameConst.h"
#include "core/Quelm_Grid.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {
Vector2 WorldOf(const Quelm_BrickCubeUnit* cell) { return cell->transform()->position().xy(); }
}  // namespace

void Quelm_Grid::CheckGrid(const Piece& placed, bool& isCollect) {
    NUBRA_ASSERT(BoardMatchesCells() && "a board cell was written past SetCell");
    // Judged all at once on the board as it stands right after the placement, so a row crossing a
    // cleared column still counts the column's places as filled.
    BoardRules::Board after = board_;
    for (const Quelm_BrickCubeUnit* cell : placed)
        if (after.Inside(cell->row, cell->col)) after.Set(cell->row, cell->col, true);
    const BoardRules::Lines full = BoardRules::FullLines(after);

    std::vector<Vector2> points;
    for (int32_t col : full.cols) {
        for (const Quelm_BrickCubeUnit* cell : placed)
            if (cell->col == col) points.push_back(WorldOf(cell));
        deleteCol(col, placed);
    }
    for (int32_t row : full.rows) {
        for (const Quelm_BrickCubeUnit* cell : placed)
            if (cell->row == row) points.push_back(WorldOf(cell));
        deleteRow(row, placed);
    }
    for (auto [r, c] : full.squares) {
        Log::Info("IsFullSquare: True");
        for (const Quelm_BrickCubeUnit* cell : placed)
            if (cell->row >= r && cell->row < r + BoardRules::kSquare && cell->col >= c &&
                cell->col < c + BoardRules::kSquare)
                points.push_back(WorldOf(cell));
        DeleteSquare(r, c, placed);
    }

    const int32_t lines = full.Count();
    PlayEvents::Current().Cleared((int32_t)(full.cols.size() + full.rows.size()), (int32_t)full.squares.size());
    int32_t score = Quelm_GameConst::GetScore(lines);
    if (score > 0) {
        isCollect = true;
        ClearListFill();
        PlayEvents::Current().LinesCleared(CenterOfList(points), score, lines);
    }
    PlayEvents::Current().ScoreAdded(score + (int32_t)placed.size());
}

Quelm_BrickCubeUnit* Quelm_Grid::GetOneInCol(int32_t index, const Piece& placed) const {
    for (Quelm_BrickCubeUnit* cell : placed)
        if (cell->col == index) return cell;
    return placed[0];
}

Quelm_BrickCubeUnit* Quelm_Grid::GetOneInRow(int32_t index, const Piece& placed) const {
    for (Quelm_BrickCubeUnit* cell : placed)
        if (cell->row == index) return cell;
    return placed[0];
}

// A cleared column or row vanishes as two lists that start together at the placed piece and spread
// away from it, one up (or right) from the piece's place, one down (or left) from the place below it.
void Quelm_Grid::deleteCol(int32_t index, const Piece& placed) {
    const int32_t start = GetOneInCol(index, placed)->row;
    DeleteOneLine(start, index, 1, 0, placed);
    DeleteOneLine(start - 1, index, -1, 0, placed);
}

void Quelm_Grid::deleteRow(int32_t index, const Piece& placed) {
    const int32_t start = GetOneInRow(index, placed)->col;
    DeleteOneLine(index, start, 0, 1, placed);
    DeleteOneLine(index, start - 1, 0, -1, placed);
}

void Quelm_Grid::TakeForDeletion(int32_t r, int32_t c, const Piece& placed, std::vector<unitWait>& list) {
    if (Quelm_BrickCubeUnit* cell = Cell(r, c)) {
        list.push_back({cell, !IsInList(r, c, placed)});
        SetCell(r, c, nullptr);
    }
}

void Quelm_Grid::DeleteOneLine(int32_t r, int32_t c, int32_t dr, int32_t dc, const Piece& placed) {
    std::vector<unitWait> list;
    for (; r >= 0 && c >= 0 && r < numberRow && c < numberCol; r += dr, c += dc) TakeForDeletion(r, c, placed, list);
    StartRoutine(DeleteList(std::move(list)));
}

void Quelm_Grid::DeleteSquare(int32_t r, int32_t c, const Piece& placed) {
    std::vector<unitWait> list;
    for (int32_t row = r; row < r + BoardRules::kSquare; ++row)
        for (int32_t col = c; col < c + BoardRules::kSquare; ++col) TakeForDeletion(row, col, placed, list);
    StartRoutine(DeleteList(std::move(list)));
}

Routine Quelm_Grid::DeleteList(std::vector<unitWait> entries) {
    co_await WaitSeconds(waitDelete);
    for (const unitWait& e : entries) {
        if (e.isWait) co_await WaitSeconds(waitPerUnit);
        e.unit->Effect();
    }
}

void Quelm_Grid::DeleteSomeBlock() {
    std::vector<Vec2> collected;
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (Cell(r, c)) collected.emplace_back(r, c);
    int n = (int)(0.7 * (double)collected.size());
    std::vector<Quelm_BrickCubeUnit*> removal;
    for (int i = 0; i < n; ++i) {
        int k = Random::Range(0, (int)collected.size());
        Vec2 place = collected[(size_t)k];
        removal.push_back(Cell(place.R, place.C));
        SetCell(place.R, place.C, nullptr);
        collected.erase(collected.begin() + k);
    }
    StartRoutine(DeleteListEffect(std::move(removal)));
}

Routine Quelm_Grid::DeleteListEffect(std::vector<Quelm_BrickCubeUnit*> cells) {
    for (Quelm_BrickCubeUnit* cell : cells) {
        cell->Effect();
        co_await WaitSeconds(0.03f);
    }
}
