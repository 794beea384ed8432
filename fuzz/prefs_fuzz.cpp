// libFuzzer target: any bytes as the preferences file, on the parser alone (no file, no scene), with the
// game's rules: every value kept passes its rule, and what is kept, written out again, reads back the
// same and undamaged.
#include <cstdint>
#include <string>

#include "platform/Prefs.h"
#include "state/Quelm_Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rules = [] {
        Prefs::SetRules(Quelm_Settings::StoredRules());
        return true;
    }();
    (void)rules;
    const Prefs::Parsed read = Prefs::Parse(std::string((const char*)data, size));
    if (read.badKeys.size() != read.problems.size()) __builtin_trap();
    if (read.damaged && read.damage.empty()) __builtin_trap();
    const Prefs::Parsed back = Prefs::Parse(Prefs::Serialize(read.values));
    if (back.damaged || !back.badKeys.empty() || back.values != read.values) __builtin_trap();
    return 0;
}
