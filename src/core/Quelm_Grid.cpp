#include "core/Quelm_Grid.h"

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_PattemCreater.h"
#include "shell/Quelm_MainObjControl.h"

Vector2 Quelm_Grid::PlacePosition(int32_t r, int32_t c) const {
    return {(float)c + lineBorder * (float)(c / numberInSquare), (float)r + lineBorder * (float)(r / numberInSquare)};
}

void Quelm_Grid::Preload() {
    grid.assign((size_t)(numberRow * numberCol), nullptr);
    listFill.clear();
    pattemCreater = Quelm_MainObjControl::Instant()->pattemCreater;
    colorCtr = Quelm_MainObjControl::Instant()->colorControl;
}

void Quelm_Grid::SetAllBlock() {
    StopGrayScale();
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (Quelm_BrickCubeUnit*& cell = Cell(r, c)) {
                pattemCreater->SetCube(cell);
                cell = nullptr;
            }
}

bool Quelm_Grid::InvalidPoint(const Piece& piece, int32_t row, int32_t col) const {
    const int32_t r0 = piece[0]->indexRow, c0 = piece[0]->indexCol;
    for (const Quelm_BrickCubeUnit* cell : piece) {
        int32_t r = row + cell->indexRow - r0;
        int32_t c = col + cell->indexCol - c0;
        if (r < 0 || c < 0 || r >= numberRow || c >= numberCol) return true;
        if (Cell(r, c)) return true;
    }
    return false;
}

bool Quelm_Grid::InvalidPlacePattem(const Piece& piece) const {
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (!InvalidPoint(piece, r, c)) return false;
    return true;
}

bool Quelm_Grid::ValidPlaceMoreThanOne(const Piece& piece) const {
    int n = 0;
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (!InvalidPoint(piece, r, c) && ++n >= 2) return true;
    return false;
}

Vector2 Quelm_Grid::PosValidPattem(const Piece& piece) const {
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (!InvalidPoint(piece, r, c)) return {(float)c, (float)r};
    return {0, 0};
}

Vec2 Quelm_Grid::GetPlacePattem(const Piece& piece) const {
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (!InvalidPoint(piece, r, c)) return Vec2(r, c);
    return Vec2(0, 0);
}

bool Quelm_Grid::IsInList(int32_t r, int32_t c, const Piece& cells) const {
    for (const Quelm_BrickCubeUnit* cell : cells)
        if (cell->row == r && cell->col == c) return true;
    return false;
}

bool Quelm_Grid::IsInListInt(int32_t value, const std::vector<int32_t>& numbers) {
    for (int32_t n : numbers)
        if (n == value) return true;
    return false;
}

Vector2 Quelm_Grid::CenterOfList(const std::vector<Vector2>& points) {
    Vector2 sum;
    for (Vector2 p : points) sum = sum + p;
    return sum / (float)points.size();
}
