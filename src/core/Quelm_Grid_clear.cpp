// Clearing: every full column, row and 3 x 3 square is judged on the board as it stood right after the
// placement, emptied at once, and vanishes in a ripple that starts at the placed piece.
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_GameConst.h"
#include "core/Quelm_Grid.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_MainObjControl.h"
#include "shell/Quelm_ScoreCtr.h"

namespace {
Vector2 WorldOf(const Quelm_BrickCubeUnit* cell) { return cell->transform()->position().xy(); }
}  // namespace

bool Quelm_Grid::isColFull(int32_t col, const Piece& placed) const {
    for (int32_t row = 0; row < numberRow; ++row)
        if (!Cell(row, col) && !IsInList(row, col, placed)) return false;
    return true;
}

bool Quelm_Grid::isRowFull(int32_t row, const Piece& placed, const std::vector<int32_t>& clearedCols) const {
    for (int32_t col = 0; col < numberCol; ++col)
        if (!Cell(row, col) && !IsInList(row, col, placed) && !IsInListInt(col, clearedCols)) return false;
    return true;
}

bool Quelm_Grid::IsFullSquare(int32_t r, int32_t c, const Piece& placed, const std::vector<int32_t>& clearedRows,
                              const std::vector<int32_t>& clearedCols) const {
    for (int32_t col = c; col < c + 3; ++col)
        for (int32_t row = r; row < r + 3; ++row)
            if (!Cell(row, col) && !IsInList(row, col, placed) && !IsInListInt(row, clearedRows) &&
                !IsInListInt(col, clearedCols))
                return false;
    return true;
}

void Quelm_Grid::CheckGrid(const Piece& placed, bool& isCollect) {
    int32_t lines = 0;
    std::vector<Vector2> points;
    std::vector<int32_t> clearedCols, clearedRows;

    for (int32_t col = 0; col < numberCol; ++col) {
        if (!isColFull(col, placed)) continue;
        for (const Quelm_BrickCubeUnit* cell : placed)
            if (cell->col == col) points.push_back(WorldOf(cell));
        lines += 1;
        deleteCol(col, placed);
        clearedCols.push_back(col);
    }
    for (int32_t row = 0; row < numberRow; ++row) {
        if (!isRowFull(row, placed, clearedCols)) continue;
        for (const Quelm_BrickCubeUnit* cell : placed)
            if (cell->row == row) points.push_back(WorldOf(cell));
        deleteRow(row, placed);
        clearedRows.push_back(row);
        lines += 1;
    }
    // Squares step by 3 whatever numberInSquare says.
    for (int32_t r = 0; r < numberRow; r += 3) {
        for (int32_t c = 0; c < numberCol; c += 3) {
            if (!IsFullSquare(r, c, placed, clearedRows, clearedCols)) continue;
            Log::Info("IsFullSquare: True");
            for (const Quelm_BrickCubeUnit* cell : placed)
                if (cell->row >= r && cell->row < r + 3 && cell->col >= c && cell->col < c + 3)
                    points.push_back(WorldOf(cell));
            lines += 1;
            DeleteSquare(r, c, placed);
        }
    }

    int32_t score = Quelm_GameConst::GetScore(lines);
    if (score > 0) {
        isCollect = true;
        ClearListFill();
        Quelm_MainObjControl::Instant()->scoreCtr->ShowText(CenterOfList(points), score, lines);
    }
    Quelm_MainCanvasUI::Main()->inGameScript->UpScoreTxt(score + (int32_t)placed.size());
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

void Quelm_Grid::deleteCol(int32_t index, const Piece& placed) {
    int32_t start = GetOneInCol(index, placed)->row;
    DeleteOneCol(index, start, placed, true);
    DeleteOneCol(index, start, placed, false);
}

void Quelm_Grid::deleteRow(int32_t index, const Piece& placed) {
    int32_t start = GetOneInRow(index, placed)->col;
    DeleteOneRow(index, start, placed, true);
    DeleteOneRow(index, start, placed, false);
}

void Quelm_Grid::DeleteOneCol(int32_t col, int32_t start, const Piece& placed, bool isUp) {
    std::vector<unitWait> list;
    auto take = [&](int32_t row) {
        if (Quelm_BrickCubeUnit*& cell = Cell(row, col)) {
            list.push_back({cell, !IsInList(row, col, placed)});
            cell = nullptr;
        }
    };
    if (isUp)
        for (int32_t row = start; row < numberRow; ++row) take(row);
    else
        for (int32_t row = start - 1; row >= 0; --row) take(row);
    StartRoutine(DeleteList(std::move(list)));
}

void Quelm_Grid::DeleteOneRow(int32_t row, int32_t start, const Piece& placed, bool isUp) {
    std::vector<unitWait> list;
    auto take = [&](int32_t col) {
        if (Quelm_BrickCubeUnit*& cell = Cell(row, col)) {
            list.push_back({cell, !IsInList(row, col, placed)});
            cell = nullptr;
        }
    };
    if (isUp)
        for (int32_t col = start; col < numberCol; ++col) take(col);
    else
        for (int32_t col = start - 1; col >= 0; --col) take(col);
    StartRoutine(DeleteList(std::move(list)));
}

void Quelm_Grid::DeleteSquare(int32_t r, int32_t c, const Piece& placed) {
    std::vector<unitWait> list;
    for (int32_t row = r; row < r + 3; ++row)
        for (int32_t col = c; col < c + 3; ++col)
            if (Quelm_BrickCubeUnit*& cell = Cell(row, col)) {
                list.push_back({cell, !IsInList(row, col, placed)});
                cell = nullptr;
            }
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
        Cell(place.R, place.C) = nullptr;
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
