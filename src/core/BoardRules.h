#pragma once
// The board's rules as plain values, with no scene: which places are filled, where a piece fits, which
// columns, rows and 3 x 3 squares a board completes, and what a move scores. Quelm_Grid keeps a
// BoardRules::Board in step with its cells and asks these functions; tests and benchmarks call them
// directly.
//   Board      one bit per place, a row per 64-bit word (boards up to 64 columns take the fast path)
//   Pieces     a piece is the offsets of its cells from its anchor (cell 0)
//   Fits       FitsAt, FindFits (row-parallel bit scan) and FindFitsByPlace (place by place, any size)
//   Lines      FullLines: what a board completes, judged all at once
//   Score      ScoreForLines
// Row 0 is the bottom row, column 0 the left column.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace BoardRules {

// Side of a square that clears: squares step by 3 whatever the board's drawn geometry says, and only
// whole squares inside the board count.
constexpr int32_t kSquare = 3;

// A cell of a piece as its offset from the anchor, rows up, columns right. No default values, so that
// a buffer of them on the stack costs nothing until it is written.
struct Offset {
    int32_t row, col;
};
using Piece = std::span<const Offset>;

// A piece with the bounds of its offsets, as the scans want it; made once per query (or once for good).
struct Shape {
    Piece cells;
    int32_t minRow, minCol, maxRow, maxCol;
    static Shape Of(Piece cells);  // the piece must have a cell
};

// A shape that keeps its own offsets: made once when a piece is dealt and kept with it, so a fit query
// on that piece reads neither its cells nor works out its bounds again. Copies stay valid.
class PreparedShape {
public:
    PreparedShape() = default;
    explicit PreparedShape(Piece cells);  // the piece must have a cell
    Shape shape() const { return {cells_, minRow_, minCol_, maxRow_, maxCol_}; }
    size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }

private:
    std::vector<Offset> cells_;
    int32_t minRow_ = 0, minCol_ = 0, maxRow_ = 0, maxCol_ = 0;
};

class Board {
public:
    Board() = default;
    Board(int32_t rows, int32_t cols);

    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }
    bool Inside(int32_t r, int32_t c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }
    bool Filled(int32_t r, int32_t c) const;  // the place must be on the board
    void Set(int32_t r, int32_t c, bool filled);
    void Clear();
    int32_t Count() const;
    // Bits of row r (on the board), bit c = column c; only for boards of at most 64 columns.
    uint64_t RowBits(int32_t r) const { return bits_[(size_t)r]; }
    const uint64_t* RowWords() const { return bits_.data(); }  // RowBits(r) == RowWords()[r]
    bool operator==(const Board&) const = default;

private:
    int32_t rows_ = 0, cols_ = 0, words_ = 0;  // words_ 64-bit words per row
    std::vector<uint64_t> bits_;
};

// True when every cell of the piece lies on an empty place with the anchor on (row, col).
bool FitsAt(const Board& board, Piece piece, int32_t row, int32_t col);

// The anchor places where a piece fits, tried rows ascending, then columns ascending.
struct Fits {
    int32_t count = 0;       // fitting places found, at most the limit asked for
    int32_t row = 0, col = 0;  // the first of them; (0, 0) when none fits
};
// Stops once `limit` fitting places are found (1: does it fit, and where first; 2: more than once).
Fits FindFits(const Board& board, const Shape& shape, int32_t limit);
inline Fits FindFits(const Board& board, Piece piece, int32_t limit) { return FindFits(board, Shape::Of(piece), limit); }
// The same answer found place by place: for any board size, and the reference the fast scan is held to.
Fits FindFitsByPlace(const Board& board, Piece piece, int32_t limit);

// Full columns, rows and squares (by bottom-left place), each in ascending order.
struct Lines {
    std::vector<int32_t> cols, rows;
    std::vector<std::array<int32_t, 2>> squares;  // {row, col}
    int32_t Count() const { return (int32_t)(cols.size() + rows.size() + squares.size()); }
};
Lines FullLines(const Board& board);

// Points for clearing `lines` lines at once: none for 0, perLine[lines - 1] for 1 to 7, 1000 from 8 on.
int32_t ScoreForLines(int32_t lines, const std::array<int32_t, 7>& perLine);

}  // namespace BoardRules
