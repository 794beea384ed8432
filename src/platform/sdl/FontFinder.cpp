#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Log.h"

namespace {
// The file fontconfig picks for the pattern, or "" when it picks none that can be read. The family is
// checked when asked: fontconfig always substitutes something, and a substitute is reported as such.
std::string Match(FcConfig* config, const char* pattern, const char* wantFamily, std::string* familyOut) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return "";
    // Both substitutions must precede FcFontMatch, which expects a pattern already completed by
    // the configuration's rules and the defaults.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return "";
    std::string file, family;
    FcChar8* s = nullptr;
    // The returned string belongs to the pattern, so it is copied before found is destroyed.
    if (FcPatternGetString(found, FC_FILE, 0, &s) == FcResultMatch && s) file = reinterpret_cast<const char*>(s);
    if (FcPatternGetString(found, FC_FAMILY, 0, &s) == FcResultMatch && s) family = reinterpret_cast<const char*>(s);
    FcPatternDestroy(found);
    if (file.empty() || ::access(file.c_str(), R_OK) != 0) return "";
    if (wantFamily && family != wantFamily) return "";
    if (familyOut) *familyOut = family;
    return file;
}

std::string Find(FcConfig* config, bool bold) {
    const char* own = bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book";
    std::string family;
    std::string file = Match(config, own, "DejaVu Sans", &family);
    if (!file.empty()) return file;
    file = Match(config, bold ? "sans-serif:bold" : "sans-serif", nullptr, &family);
    if (!file.empty())
        Log::Warn(std::string("text: DejaVu Sans") + (bold ? " Bold" : "") + " is not installed; using " + family + " (" +
                  file + ")");
    return file;
}

// Where the distributions put DejaVu Sans (Debian and Ubuntu, Fedora, Arch). Starting fontconfig reads
// and parses its whole configuration, a quarter of the game's start; a font found here needs none of it.
struct KnownPlace {
    const char* regular;
    const char* bold;
};
constexpr KnownPlace kKnownPlaces[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"},
};

FontFiles AtKnownPlace() {
    for (const KnownPlace& k : kKnownPlaces)
        if (::access(k.regular, R_OK) == 0 && ::access(k.bold, R_OK) == 0) return {k.regular, k.bold};
    return {};
}
}  // namespace

const FontFiles& FindFonts() {
    static const FontFiles files = [] {
        // A fontconfig set-up named in the environment decides for itself.
        const bool ownConfig = std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH");
        FontFiles f = ownConfig ? FontFiles{} : AtKnownPlace();
        if (f.any()) return f;
        if (!FcInit()) {
            Log::Error("text: fontconfig could not start");
            return f;
        }
        FcConfig* config = FcConfigGetCurrent();
        f.regular = Find(config, false);
        f.bold = Find(config, true);
        return f;
    }();
    return files;
}

const char* NoFontMessage() {
    return "no font found (fontconfig has neither DejaVu Sans nor any sans-serif font); install fonts-dejavu-core";
}
