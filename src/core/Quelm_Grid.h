#pragma once
// The board: numberRow x numberCol places, each empty or holding one block cell.
//   Quelm_Grid.cpp          geometry, fit queries, SetAllBlock
//   Quelm_Grid_clear.cpp    clearing full columns, rows and squares, scoring (CheckGrid)
//   Quelm_Grid_preview.cpp  the clear preview while a piece is dragged
//   Quelm_Grid_save.cpp     saving and restoring the running game
//   Quelm_Grid_gray.cpp     game-over greying
// Row 0 is the bottom row, column 0 the left column. A piece is a list of cells whose cell 0 is the
// anchor; its position is the anchor's place. The rules themselves (fits, full lines, points) are
// BoardRules, asked with a bit board that SetCell keeps in step with the cells; any board size works.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BoardRules.h"
#include "core/SavedGameCodec.h"
#include "core/Vec2.h"
#include "platform/Assert.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "presentation/Quelm_ColorData.h"

class Quelm_BrickCubeUnit;
class Quelm_PattemCreater;
class Quelm_ColorControl;

class Quelm_Grid : public Component {
public:
    using Piece = std::vector<Quelm_BrickCubeUnit*>;

    // One cell recoloured by the clear preview and the colour it had before.
    struct fillData {
        int32_t cubeRow = 0, cubeCol = 0;
        Quelm_ColorData data;
    };
    // One cell of a vanishing line; isWait: an older cell, which pauses waitPerUnit before vanishing.
    struct unitWait {
        Quelm_BrickCubeUnit* unit = nullptr;
        bool isWait = false;
    };

    int32_t numberCol = 9;
    int32_t numberRow = 9;
    float waitDelete = 0.1f;
    float waitPerUnit = 0.03f;
    Quelm_PattemCreater* pattemCreater = nullptr;
    float durationGray = 0.3f;
    float nonGray = 0, halfGray = 0.5f, fullGray = 1;
    float waitUnit = 0.02f;
    std::vector<fillData> listFill;
    Quelm_ColorControl* colorCtr = nullptr;
    float lineBorder = 0.1f;
    int32_t numberInSquare = 3;

    Quelm_BrickCubeUnit* Cell(int32_t r, int32_t c) const { return grid[Index(r, c)]; }
    // Every place, row-major (numberRow * numberCol, empty before Preload); null where empty.
    const std::vector<Quelm_BrickCubeUnit*>& Cells() const { return grid; }
    // Puts a cell on place (r, c), or empties it with nullptr; the rules' board follows.
    void SetCell(int32_t r, int32_t c, Quelm_BrickCubeUnit* cell) {
        grid[Index(r, c)] = cell;
        board_.Set(r, c, cell != nullptr);
    }
    // Which places are filled, as the rules see them; valid until the next SetCell.
    const BoardRules::Board& board() const { return board_; }
    // World centre of place (r, c), square gaps included.
    Vector2 PlacePosition(int32_t r, int32_t c) const;

    void Preload();
    void SetAllBlock();

    // Fit queries ("Invalid": true when the piece does not fit).
    bool InvalidPoint(const Piece& piece, int32_t row, int32_t col) const;
    bool InvalidPlacePattem(const Piece& piece) const;
    bool ValidPlaceMoreThanOne(const Piece& piece) const;
    Vector2 PosValidPattem(const Piece& piece) const;  // x = column, y = row; (0, 0) when none fits
    Vec2 GetPlacePattem(const Piece& piece) const;     // R = row, C = column; (0, 0) when none fits
    // The same queries on a piece's prepared shape (what a tray piece keeps while it is dealt).
    static BoardRules::PreparedShape PrepareShape(const Piece& piece);
    bool InvalidPlacePattem(const BoardRules::PreparedShape& shape) const;
    bool ValidPlaceMoreThanOne(const BoardRules::PreparedShape& shape) const;
    Vector2 PosValidPattem(const BoardRules::PreparedShape& shape) const;
    Vec2 GetPlacePattem(const BoardRules::PreparedShape& shape) const;
    bool IsInList(int32_t r, int32_t c, const Piece& cells) const;
    static bool IsInListInt(int32_t value, const std::vector<int32_t>& numbers);
    static Vector2 CenterOfList(const std::vector<Vector2>& points);

    // Clearing and scoring: every line full right after the placement is emptied at once.
    void CheckGrid(const Piece& placed, bool& isCollect);
    void deleteCol(int32_t index, const Piece& placed);
    void deleteRow(int32_t index, const Piece& placed);
    Quelm_BrickCubeUnit* GetOneInCol(int32_t index, const Piece& placed) const;
    Quelm_BrickCubeUnit* GetOneInRow(int32_t index, const Piece& placed) const;
    // Empties the places from (r, c) on, one step (dr, dc) at a time to the board's edge, into one
    // vanishing list: a column or a row walked up or down from where the piece lies.
    void DeleteOneLine(int32_t r, int32_t c, int32_t dr, int32_t dc, const Piece& placed);
    void DeleteSquare(int32_t r, int32_t c, const Piece& placed);
    Routine DeleteList(std::vector<unitWait> entries);
    void DeleteSomeBlock();
    Routine DeleteListEffect(std::vector<Quelm_BrickCubeUnit*> cells);

    // Clear preview: the lines the piece would complete with its anchor on (mainRow, mainCol).
    void CheckGridFillTest(const Piece& piece, int32_t mainRow, int32_t mainCol, const Quelm_ColorData& colour);
    void TurnOffAllFillLine();
    void ClearListFill();
    void ChangeSpriteFillCol(int32_t index, const Quelm_ColorData& colour);
    void ChangeSpriteFillRow(int32_t index, const Quelm_ColorData& colour);
    void ChangeSpriteFillSquare(int32_t r, int32_t c, const Quelm_ColorData& colour);

    // Saved game.
    void OnApplicationPause(bool paused) override;
    void SaveData();
    void LoadDataSave();
    SavedGame SaveRecord() const;  // the running game as SaveData writes it
    // A restored game in which no piece fits: its game over, as soon as the game is in play.
    Routine GameOverWhenInPlay();

    // Game-over greying.
    Routine StartGrayScale(bool isGrayIn);
    void GrayScaleMap(bool isGrayIn);
    Routine GrayBlock(Quelm_BrickCubeUnit* cell, float targetGray, bool isGrayIn);
    float GetRandGray() const;
    // Stops a greying still under way, so that it cannot recolour the cells of the next game.
    void StopGrayScale();

    // A piece's cells as offsets from its anchor, for the rules; on the stack for pieces of up to 25 cells.
    class Offsets {
    public:
        explicit Offsets(const Piece& piece);
        // The shape's cells may point into local_: a copy would point into the original.
        Offsets(const Offsets&) = delete;
        Offsets& operator=(const Offsets&) = delete;
        operator BoardRules::Piece() const { return shape_.cells; }
        const BoardRules::Shape& shape() const { return shape_; }

    private:
        BoardRules::Offset local_[25];
        std::vector<BoardRules::Offset> more_;
        BoardRules::Shape shape_;
    };

private:
    // The rules' board agrees with the cells (checked once per move, not per query).
    bool BoardMatchesCells() const;
    // Moves the cell on (r, c), if any, into a vanishing list and empties the place.
    void TakeForDeletion(int32_t r, int32_t c, const Piece& placed, std::vector<unitWait>& list);
    // Row-major, numberRow * numberCol; written only through SetCell, so board_ stays in step.
    std::vector<Quelm_BrickCubeUnit*> grid;
    BoardRules::Board board_;
    size_t Index(int32_t r, int32_t c) const {
        NUBRA_ASSERT(r >= 0 && r < numberRow && c >= 0 && c < numberCol && "a board place off the board");
        NUBRA_ASSERT(grid.size() == (size_t)numberRow * (size_t)numberCol && "the board is used before Preload");
        return (size_t)r * (size_t)numberCol + (size_t)c;
    }
    void RecordFill(Quelm_BrickCubeUnit* cell, const Quelm_ColorData& colour);
    RoutineRef grayWalk_;
    std::vector<RoutineRef> grayFades_;
    uint32_t grayGeneration_ = 0;  // bumped by StopGrayScale; a walk of an older one ends
};
