// Clear preview: while a piece is held over a place where it fits, the board cells of every line it
// would complete take the piece's colour; listFill remembers their own colours.
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "platform/Log.h"

bool Quelm_Grid::IsInListTest(int32_t r, int32_t c, const Piece& piece, int32_t mainRow, int32_t mainCol) const {
    const int32_t r0 = piece[0]->indexRow, c0 = piece[0]->indexCol;
    for (const Quelm_BrickCubeUnit* cell : piece)
        if (mainRow + cell->indexRow - r0 == r && mainCol + cell->indexCol - c0 == c) return true;
    return false;
}

bool Quelm_Grid::isColFullTest(int32_t col, const Piece& piece, int32_t mainRow, int32_t mainCol) const {
    for (int32_t row = 0; row < numberRow; ++row)
        if (!Cell(row, col) && !IsInListTest(row, col, piece, mainRow, mainCol)) return false;
    return true;
}

bool Quelm_Grid::isRowFullTest(int32_t row, const Piece& piece, int32_t mainRow, int32_t mainCol) const {
    for (int32_t col = 0; col < numberCol; ++col)
        if (!Cell(row, col) && !IsInListTest(row, col, piece, mainRow, mainCol)) return false;
    return true;
}

bool Quelm_Grid::IsFullSquareCheck(int32_t r, int32_t c, const Piece& piece, int32_t mainRow, int32_t mainCol) const {
    for (int32_t col = c; col < c + 3; ++col)
        for (int32_t row = r; row < r + 3; ++row)
            if (!Cell(row, col) && !IsInListTest(row, col, piece, mainRow, mainCol)) return false;
    return true;
}

void Quelm_Grid::CheckGridFillTest(const Piece& piece, int32_t mainRow, int32_t mainCol, const Quelm_ColorData& colour) {
    for (int32_t col = 0; col < numberCol; ++col)
        if (isColFullTest(col, piece, mainRow, mainCol)) ChangeSpriteFillCol(col, colour);
    for (int32_t row = 0; row < numberRow; ++row)
        if (isRowFullTest(row, piece, mainRow, mainCol)) ChangeSpriteFillRow(row, colour);
    for (int32_t r = 0; r < numberRow; r += 3)
        for (int32_t c = 0; c < numberCol; c += 3)
            if (IsFullSquareCheck(r, c, piece, mainRow, mainCol)) {
                Log::Info("IsFullSquareCheck: True");
                ChangeSpriteFillSquare(r, c, colour);
            }
}

void Quelm_Grid::RecordFill(Quelm_BrickCubeUnit* cell, const Quelm_ColorData& colour) {
    bool known = false;
    for (const fillData& f : listFill)
        if (f.cubeRow == cell->row && f.cubeCol == cell->col) { known = true; break; }
    if (!known) listFill.push_back({cell->row, cell->col, cell->myData});
    cell->SetSprite(colour);
}

void Quelm_Grid::ChangeSpriteFillCol(int32_t index, const Quelm_ColorData& colour) {
    for (int32_t row = 0; row < numberRow; ++row)
        if (Quelm_BrickCubeUnit* cell = Cell(row, index)) RecordFill(cell, colour);
}

void Quelm_Grid::ChangeSpriteFillRow(int32_t index, const Quelm_ColorData& colour) {
    for (int32_t col = 0; col < numberCol; ++col)
        if (Quelm_BrickCubeUnit* cell = Cell(index, col)) RecordFill(cell, colour);
}

void Quelm_Grid::ChangeSpriteFillSquare(int32_t r, int32_t c, const Quelm_ColorData& colour) {
    for (int32_t col = c; col < c + 3; ++col)
        for (int32_t row = r; row < r + 3; ++row)
            if (Quelm_BrickCubeUnit* cell = Cell(row, col)) RecordFill(cell, colour);
}

void Quelm_Grid::TurnOffAllFillLine() {
    if (listFill.empty()) return;
    for (const fillData& f : listFill)
        if (Quelm_BrickCubeUnit* cell = Cell(f.cubeRow, f.cubeCol)) cell->SetSprite(f.data);
    ClearListFill();
}

void Quelm_Grid::ClearListFill() { listFill.clear(); }
