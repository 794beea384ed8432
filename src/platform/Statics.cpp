#include "platform/Statics.h"

#include <algorithm>
#include <vector>

namespace {
// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<Statics::Reset>& Resets() {
    static std::vector<Statics::Reset> r;
    return r;
}
}  // namespace

bool Statics::Register(Reset fn) {
    auto& r = Resets();
    if (fn && std::find(r.begin(), r.end(), fn) == r.end()) r.push_back(fn);
    return true;
}

void Statics::ResetAll() {
    for (size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

size_t Statics::count() { return Resets().size(); }
