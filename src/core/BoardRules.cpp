/*
 * Stores a board as bits packed into 64-bit words, row after row, and answers placement,
 * completion and scoring questions from them. A fit query first reduces a piece to the bounds of
 * its offsets, then slides that box over the board a row at a time, or tests place by place when a
 * row needs more than one word. Completed lines are only reported, so the board stays as it was
 * and clearing them is up to the caller.
 */
#include "core/BoardRules.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "platform/Assert.h"

namespace BoardRules {

// ---- Board
Board::Board(int32_t rows, int32_t cols)
    : rows_(rows), cols_(cols), words_((cols + 63) / 64), bits_((size_t)rows * (size_t)((cols + 63) / 64), 0) {
    NUBRA_ASSERT(rows >= 0 && cols >= 0 && "a board cannot have a negative side");
}

bool Board::Filled(int32_t r, int32_t c) const {
    NUBRA_ASSERT(Inside(r, c) && "a board place off the board");
    return (bits_[(size_t)(r * words_ + c / 64)] >> (c % 64)) & 1u;
}

void Board::Set(int32_t r, int32_t c, bool filled) {
    NUBRA_ASSERT(Inside(r, c) && "a board place off the board");
    uint64_t& word = bits_[(size_t)(r * words_ + c / 64)];
    const uint64_t bit = uint64_t{1} << (c % 64);
    word = filled ? word | bit : word & ~bit;
}

void Board::Clear() { std::fill(bits_.begin(), bits_.end(), 0); }

int32_t Board::Count() const {
    int32_t n = 0;
    // Set writes only places on the board, so the unused high bits of a row's last word stay zero
    // and whole words can be counted.
    for (uint64_t w : bits_) n += std::popcount(w);
    return n;
}

// ---- Fits
bool FitsAt(const Board& board, Piece piece, int32_t row, int32_t col) {
    NUBRA_ASSERT(!piece.empty() && "a fit query needs a piece with at least one cell");
    for (const Offset& o : piece) {
        const int32_t r = row + o.row, c = col + o.col;
        // Inside must come first, because Filled requires a place on the board.
        if (!board.Inside(r, c) || board.Filled(r, c)) return false;
    }
    return true;
}

Fits FindFitsByPlace(const Board& board, Piece piece, int32_t limit) {
    Fits out;
    for (int32_t r = 0; r < board.rows(); ++r)
        for (int32_t c = 0; c < board.cols(); ++c) {
            if (!FitsAt(board, piece, r, c)) continue;
            if (out.count == 0) out.row = r, out.col = c;
            if (++out.count >= limit) return out;
        }
    return out;
}

Shape Shape::Of(Piece cells) {
    NUBRA_ASSERT(!cells.empty() && "a fit query needs a piece with at least one cell");
    // The bounds start inverted, so the first cell sets all four.
    Shape out{cells, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Offset& o : cells) {
        out.minRow = std::min(out.minRow, o.row), out.maxRow = std::max(out.maxRow, o.row);
        out.minCol = std::min(out.minCol, o.col), out.maxCol = std::max(out.maxCol, o.col);
    }
    return out;
}

// Copies the offsets, so the caller's buffer may go away afterwards; only the bounds are taken
// from the temporary Shape.
PreparedShape::PreparedShape(Piece cells) : cells_(cells.begin(), cells.end()) {
    const Shape s = Shape::Of(cells);
    minRow_ = s.minRow, minCol_ = s.minCol, maxRow_ = s.maxRow, maxCol_ = s.maxCol;
}

// Row-parallel: for the piece's bottom-left corner on row br, a column bc is blocked when some cell
// (dr, dc) of the piece meets a filled place, that is when bit bc of (row br + dr) >> dc is set. One
// shift and OR per cell covers every column of that row at once.
Fits FindFits(const Board& board, const Shape& shape, int32_t limit) {
    NUBRA_ASSERT(!shape.cells.empty() && "a fit query needs a piece with at least one cell");
    NUBRA_ASSERT(limit >= 1 && "a fit query looks for at least one place");
    // The scan below indexes one word per row, which holds only up to 64 columns.
    if (board.cols() > 64) return FindFitsByPlace(board, shape.cells, limit);
    Fits out;
    const int32_t h = shape.maxRow - shape.minRow + 1, w = shape.maxCol - shape.minCol + 1;
    // Besides ending early, this keeps across at 1 or more, so the mask shift below is never
    // negative.
    if (h > board.rows() || w > board.cols()) return out;
    const int32_t across = board.cols() - w + 1;  // corner columns that keep the piece on the board
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. With 8 columns and a
    // piece 3 wide, across is 6 and the mask is 0x3F.
    const uint64_t onBoard = across == 64 ? ~uint64_t{0} : (uint64_t{1} << across) - 1;
    const uint64_t* rows = board.RowWords();
    for (int32_t br = 0; br + h <= board.rows(); ++br) {
        // The anchor need not be the box's corner and may even lie off the board; anchorRow +
        // o.row still stays within br to br + h - 1.
        const int32_t anchorRow = br - shape.minRow;
        uint64_t blocked = 0;
        for (const Offset& o : shape.cells) blocked |= rows[anchorRow + o.row] >> (o.col - shape.minCol);
        const uint64_t free = ~blocked & onBoard;
        if (!free) continue;
        // Bits stand for corner columns, so minCol is taken off to get the anchor: with minCol -1,
        // a lowest free bit 2 gives anchor column 3.
        if (out.count == 0) out.row = anchorRow, out.col = std::countr_zero(free) - shape.minCol;
        // One more place reaches the limit without counting the row's bits.
        if (limit - out.count <= 1 || (out.count += std::popcount(free)) >= limit) {
            // A row can hold more fits than were still wanted: with limit 3, count 1 and 4 free
            // bits the sum is 5, reported as 3.
            out.count = limit;
            return out;
        }
    }
    return out;
}

// ---- Lines
Lines FullLines(const Board& board) {
    Lines out;
    const int32_t rows = board.rows(), cols = board.cols();
    auto full = [&](int32_t r0, int32_t c0, int32_t h, int32_t w) {
        for (int32_t r = r0; r < r0 + h; ++r)
            for (int32_t c = c0; c < c0 + w; ++c)
                if (!board.Filled(r, c)) return false;
        return true;
    };
    for (int32_t c = 0; c < cols; ++c)
        if (full(0, c, rows, 1)) out.cols.push_back(c);
    for (int32_t r = 0; r < rows; ++r)
        if (full(r, 0, 1, cols)) out.rows.push_back(r);
    // Squares do not overlap, and a partial one at the edge is skipped: 8 rows give starts 0 and
    // 3, since 6 + 3 exceeds 8.
    for (int32_t r = 0; r + kSquare <= rows; r += kSquare)
        for (int32_t c = 0; c + kSquare <= cols; c += kSquare)
            if (full(r, c, kSquare, kSquare)) out.squares.push_back({r, c});
    return out;
}

// ---- Score
int32_t ScoreForLines(int32_t lines, const std::array<int32_t, 7>& perLine) {
    if (lines <= 0) return 0;
    if (lines <= 7) return perLine[(size_t)(lines - 1)];
    return 1000;
}

}  // namespace BoardRules
