// libFuzzer target: any text as the stored saved game decodes, on the codec alone, to a record of the
// board's size with every value in range, and that record's own text reads back as the same record,
// clean unless a tray name names no piece type.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Quelm_PattemTableObj.h"
#include "core/SavedGameCodec.h"

namespace {
bool IsTypeName(const std::string& name) {
    for (int t = 0; t < Quelm_PattemTableObj::TypeCount; ++t)
        if (name == Quelm_PattemTableObj::TypeName((Quelm_PattemTableObj::Types)t)) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text((const char*)data, size);
    constexpr int32_t kColours = 10;
    for (auto [rows, cols] : {std::pair{9, 9}, std::pair{10, 10}}) {
        const SavedGameCodec::Decoded read = SavedGameCodec::Decode(text, rows, cols, kColours);
        const SavedGame& g = read.game;
        if (g.rows != rows || g.cols != cols || g.cells.size() != (size_t)(rows * cols)) __builtin_trap();
        for (int32_t v : g.cells)
            if (v < 0 || v > kColours) __builtin_trap();
        if (g.score < 0) __builtin_trap();
        bool unknown = false;
        for (const std::string& name : g.tray) {
            if (name.find_first_of("+-") != std::string::npos) __builtin_trap();
            if (!name.empty() && !IsTypeName(name)) unknown = true;
        }
        const SavedGameCodec::Decoded back = SavedGameCodec::Decode(SavedGameCodec::Encode(g), rows, cols, kColours);
        if (!(back.game == g) || back.malformed != unknown) __builtin_trap();
    }
    return 0;
}
