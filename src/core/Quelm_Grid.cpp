/*
 * Turns a piece's cells into offsets from its anchor and asks BoardRules where they fit on the bit
 * board. Preload has to run first, since it sizes both the cell array and that board. The queries
 * come in two forms: those taking a Piece build the offsets on every call, those taking a prepared
 * shape skip that work. None of them changes the board.
 */
#include "core/Quelm_Grid.h"

#include <algorithm>
#include <iterator>

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_PattemCreater.h"

Vector2 Quelm_Grid::PlacePosition(int32_t r, int32_t c) const {
    // The integer division counts the square borders passed: with the default sizes, column 4 has
    // passed one and lies at 4.1, column 6 two and lies at 6.2.
    return {(float)c + lineBorder * (float)(c / numberInSquare), (float)r + lineBorder * (float)(r / numberInSquare)};
}

Quelm_Grid::Offsets::Offsets(const Piece& piece) {
    NUBRA_ASSERT(!piece.empty() && "a fit query needs a piece with at least one cell");
    BoardRules::Offset* out = local_;
    if (piece.size() > std::size(local_)) {
        more_.resize(piece.size());
        out = more_.data();
    }
    // The bounds come along in the same pass, kept in locals (the writes to out could alias the
    // members): the anchor's own offset (0, 0) starts them.
    const Quelm_BrickCubeUnit* const* cells = piece.data();
    const size_t n = piece.size();
    const int32_t r0 = cells[0]->indexRow, c0 = cells[0]->indexCol;
    int32_t minRow = 0, minCol = 0, maxRow = 0, maxCol = 0;
    for (size_t i = 0; i < n; ++i) {
        // Subtracting cell 0's indices makes the anchor (0, 0) even if its own indices are not
        // zero.
        const int32_t r = cells[i]->indexRow - r0, c = cells[i]->indexCol - c0;
        out[i] = {r, c};
        minRow = std::min(minRow, r), maxRow = std::max(maxRow, r);
        minCol = std::min(minCol, c), maxCol = std::max(maxCol, c);
    }
    // Offsets (0, 0), (1, 0) and (1, -1) as row, column give rows 0 to 1 and columns -1 to 0.
    shape_ = {{out, n}, minRow, minCol, maxRow, maxCol};
}

bool Quelm_Grid::BoardMatchesCells() const {
    // Sizes are compared first, so the loop asks only about places that both sides have.
    if (board_.rows() != numberRow || board_.cols() != numberCol) return false;
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (board_.Filled(r, c) != (Cell(r, c) != nullptr)) return false;
    return true;
}

void Quelm_Grid::Preload() {
    // Overwrites the pointers without handing cells back; that is SetAllBlock's work, which in
    // turn needs the pattemCreater fetched below.
    grid.assign((size_t)numberRow * (size_t)numberCol, nullptr);
    board_ = BoardRules::Board(numberRow, numberCol);
    listFill.clear();
    pattemCreater = Quelm_MainObjControl::Instant()->pattemCreater;
    colorCtr = Quelm_MainObjControl::Instant()->colorControl;
}

void Quelm_Grid::SetAllBlock() {
    // Comes before the cells are handed back, while they still belong to this game.
    StopGrayScale();
    for (int32_t r = 0; r < numberRow; ++r)
        for (int32_t c = 0; c < numberCol; ++c)
            if (Quelm_BrickCubeUnit* cell = Cell(r, c)) {
                pattemCreater->SetCube(cell);
                SetCell(r, c, nullptr);
            }
}

bool Quelm_Grid::InvalidPoint(const Piece& piece, int32_t row, int32_t col) const {
    // The temporary Offsets lives until the end of the full expression, so the cells it points to
    // stay valid during the call.
    return !BoardRules::FitsAt(board_, Offsets(piece), row, col);
}

bool Quelm_Grid::InvalidPlacePattem(const Piece& piece) const {
    return BoardRules::FindFits(board_, Offsets(piece).shape(), 1).count == 0;
}

bool Quelm_Grid::ValidPlaceMoreThanOne(const Piece& piece) const {
    // Two fits already settle the answer, so the search is asked for no more.
    return BoardRules::FindFits(board_, Offsets(piece).shape(), 2).count >= 2;
}

Vector2 Quelm_Grid::PosValidPattem(const Piece& piece) const {
    BoardRules::Fits fits = BoardRules::FindFits(board_, Offsets(piece).shape(), 1);
    // (0, 0) is also a real place, so only InvalidPlacePattem tells a fit there from no fit.
    return {(float)fits.col, (float)fits.row};
}

Vec2 Quelm_Grid::GetPlacePattem(const Piece& piece) const {
    BoardRules::Fits fits = BoardRules::FindFits(board_, Offsets(piece).shape(), 1);
    return Vec2(fits.row, fits.col);
}

// The shape holds offsets, not cells: after RotateUnit has changed the indices it must be prepared
// again.
BoardRules::PreparedShape Quelm_Grid::PrepareShape(const Piece& piece) { return BoardRules::PreparedShape(Offsets(piece)); }

bool Quelm_Grid::InvalidPlacePattem(const BoardRules::PreparedShape& shape) const {
    return BoardRules::FindFits(board_, shape.shape(), 1).count == 0;
}

bool Quelm_Grid::ValidPlaceMoreThanOne(const BoardRules::PreparedShape& shape) const {
    return BoardRules::FindFits(board_, shape.shape(), 2).count >= 2;
}

Vector2 Quelm_Grid::PosValidPattem(const BoardRules::PreparedShape& shape) const {
    BoardRules::Fits fits = BoardRules::FindFits(board_, shape.shape(), 1);
    return {(float)fits.col, (float)fits.row};
}

Vec2 Quelm_Grid::GetPlacePattem(const BoardRules::PreparedShape& shape) const {
    BoardRules::Fits fits = BoardRules::FindFits(board_, shape.shape(), 1);
    return Vec2(fits.row, fits.col);
}

bool Quelm_Grid::IsInList(int32_t r, int32_t c, const Piece& cells) const {
    // Compares board places, not offsets inside the piece, so row and col must already be set on
    // the cells.
    for (const Quelm_BrickCubeUnit* cell : cells)
        if (cell->row == r && cell->col == c) return true;
    return false;
}

bool Quelm_Grid::IsInListInt(int32_t value, const std::vector<int32_t>& numbers) {
    for (int32_t n : numbers)
        if (n == value) return true;
    return false;
}

// Needs at least one point, as the sum is divided by the count. A point listed twice weighs
// double, as when CheckGrid adds a placed cell for both its row and its column.
Vector2 Quelm_Grid::CenterOfList(const std::vector<Vector2>& points) {
    Vector2 sum;
    for (Vector2 p : points) sum = sum + p;
    return sum / (float)points.size();
}
