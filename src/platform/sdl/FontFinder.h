#pragma once
// The game's fonts, found through fontconfig: DejaVu Sans (regular and bold) where installed, else the
// system's sans-serif fonts of that weight. Looked up once per process.
#include <string>

struct FontFiles {
    std::string regular, bold;  // paths; "" when no font of that kind exists
    bool any() const { return !regular.empty() || !bold.empty(); }
};

const FontFiles& FindFonts();
// What to tell a player who has no font at all.
const char* NoFontMessage();
