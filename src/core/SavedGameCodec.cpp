/*
 * Turns a saved game into one text and back. Encode writes the cells, the score and the tray names
 * in that order. Decode cuts the text at "+" and the cells at "-" with Split, then judges each
 * piece by itself and checks tray names with IsTypeName. Bad pieces set the malformed flag without
 * stopping the reading, so the record has the asked board size whatever the text holds.
 */
#include "core/SavedGameCodec.h"

#include <optional>

#include "core/Quelm_PattemTableObj.h"
#include "platform/Assert.h"
#include "platform/ParseNumber.h"

namespace {
// Gives at least one piece, even for an empty text, which is why Decode may read fields[0]
// unchecked. "3-0-" gives "3", "0" and "". The pieces are views into s, whose characters must
// outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    for (;;) {
        size_t k = s.find(sep);
        out.push_back(s.substr(0, k));
        if (k == std::string_view::npos) return out;
        s.remove_prefix(k + 1);
    }
}

bool IsTypeName(std::string_view name) {
    for (int t = 0; t < Quelm_PattemTableObj::TypeCount; ++t)
        if (name == Quelm_PattemTableObj::TypeName((Quelm_PattemTableObj::Types)t)) return true;
    return false;
}
}  // namespace

namespace SavedGameCodec {

std::string Encode(const SavedGame& game) {
    NUBRA_ASSERT(game.cells.size() == (size_t)game.rows * (size_t)game.cols && "a saved game holds one entry per place");
    std::string text;
    text.reserve(game.cells.size() * 2 + 32);
    for (int32_t v : game.cells) {
        text += std::to_string(v);
        text += '-';
    }
    text += '+';
    text += std::to_string(game.score);
    for (const std::string& name : game.tray) {
        text += '+';
        text += name;
    }
    return text;
}

Decoded Decode(std::string_view text, int32_t rows, int32_t cols, int32_t colours) {
    Decoded out;
    SavedGame& g = out.game;
    g.rows = rows;
    g.cols = cols;
    const size_t places = (size_t)rows * (size_t)cols;
    g.cells.assign(places, 0);

    const std::vector<std::string_view> fields = Split(text, '+');
    if (fields.size() != 5) out.malformed = true;
    const std::vector<std::string_view> entries = Split(fields[0], '-');
    // A whole cells field ends with "-", leaving one empty piece after the last entry; entries past
    // the board's places are not read.
    if (entries.size() < places + 1 || !entries[places].empty()) out.malformed = true;
    for (size_t k = 0; k < places && k < entries.size(); ++k) {
        std::optional<int32_t> v = ParseNumber<int32_t>(entries[k]);
        // The upper bound is inclusive because entries are colour ID + 1: with 5 colours, 5 is ID
        // 4.
        if (!v || *v < 0 || *v > colours) {
            out.malformed = true;
            continue;
        }
        g.cells[k] = *v;
    }

    if (fields.size() > 1) {
        std::optional<int32_t> score = ParseNumber<int32_t>(fields[1]);
        if (score && *score >= 0) g.score = *score;
        else out.malformed = true;
    }

    // The sum k + 2 skips cells and score; fields.size() - 2 would wrap round for a text with one
    // field.
    for (size_t k = 0; k < g.tray.size() && k + 2 < fields.size(); ++k) {
        std::string_view field = fields[k + 2];
        if (field.empty()) continue;
        std::string_view name = field.substr(0, field.find('-'));
        if (!IsTypeName(name)) out.malformed = true;
        g.tray[k] = std::string(name);
    }
    return out;
}

}  // namespace SavedGameCodec
