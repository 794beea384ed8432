// Clear preview: while a piece is held over a place where it fits, the board cells of every line it
// would complete take the piece's colour; listFill remembers their own colours.
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "platform/Log.h"
#include "presentation/Quelm_ColorControl.h"

void Quelm_Grid::CheckGridFillTest(const Piece& piece, int32_t mainRow, int32_t mainCol, const Quelm_ColorData& pieceColour) {
    // The lit look of the piece's colour, so a previewed line stands out also where it has that colour.
    const Quelm_ColorData colour = colorCtr ? colorCtr->PreviewData(pieceColour) : pieceColour;
    // The board as it would stand with the piece laid there; cells that would fall off it count for nothing.
    BoardRules::Board after = board_;
    const Offsets offsets(piece);
    for (const BoardRules::Offset& o : BoardRules::Piece(offsets))
        if (after.Inside(mainRow + o.row, mainCol + o.col)) after.Set(mainRow + o.row, mainCol + o.col, true);
    const BoardRules::Lines full = BoardRules::FullLines(after);
    for (int32_t col : full.cols) ChangeSpriteFillCol(col, colour);
    for (int32_t row : full.rows) ChangeSpriteFillRow(row, colour);
    for (auto [r, c] : full.squares) {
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
    for (int32_t col = c; col < c + BoardRules::kSquare; ++col)
        for (int32_t row = r; row < r + BoardRules::kSquare; ++row)
            if (Quelm_BrickCubeUnit* cell = Cell(row, col)) RecordFill(cell, colour);
}

void Quelm_Grid::TurnOffAllFillLine() {
    if (listFill.empty()) return;
    for (const fillData& f : listFill)
        if (Quelm_BrickCubeUnit* cell = Cell(f.cubeRow, f.cubeCol)) cell->SetSprite(f.data);
    ClearListFill();
}

void Quelm_Grid::ClearListFill() { listFill.clear(); }
