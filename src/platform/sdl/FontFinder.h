#pragma once
// The game's fonts: DejaVu Sans (regular and bold) at the place the distributions install it, else (and
// always when FONTCONFIG_FILE or FONTCONFIG_PATH is set) through fontconfig: DejaVu Sans wherever it
// is, else the system's sans-serif fonts of that weight.
// Looked up once per process.
#include <string>

struct FontFiles {
    std::string regular, bold;  // paths; "" when no font of that kind exists
    bool any() const { return !regular.empty() || !bold.empty(); }
};

const FontFiles& FindFonts();
// What to tell a player who has no font at all.
const char* NoFontMessage();
