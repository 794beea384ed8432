#pragma once
// The saved-game text and its plain record, with no scene: "cells+score+type0+type1+type2".
//   cells   one entry per place, rows from the bottom, columns from the left, each a decimal followed
//           by "-": 0 for an empty place, colour ID + 1 for a cell
//   score   the score as a decimal
//   typeK   the type name of the piece in tray slot K, empty for an empty slot
// Decoding never trusts the text: what parses is kept, the rest is dropped and the result says so.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SavedGame {
    int32_t rows = 0, cols = 0;
    std::vector<int32_t> cells;     // rows * cols entries, row-major from the bottom row
    int32_t score = 0;
    std::array<std::string, 3> tray;  // type names; empty: the slot holds nothing
    bool operator==(const SavedGame&) const = default;
};

namespace SavedGameCodec {

std::string Encode(const SavedGame& game);

struct Decoded {
    SavedGame game;
    bool malformed = false;  // something was missing, out of range or not a number, and was dropped
};
// Reads a text for a board of rows x cols with `colours` colours. An entry that is not a number or not
// in 0..colours leaves its place empty; a bad or negative score reads as 0; a tray name is the part
// before its first "-" and must name a piece type (one that does not is kept but marks the text).
Decoded Decode(std::string_view text, int32_t rows, int32_t cols, int32_t colours);

}  // namespace SavedGameCodec
