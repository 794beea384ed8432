/*
 * Keeps the chosen theme index beside a version counter that Use and Reset raise; a Themed
 * component compares the counter with the value it last applied, so the theme code needs no list
 * of its followers.
 */
#include "presentation/ColourTheme.h"

#include <algorithm>

#include "presentation/DataSource.h"

namespace {
struct State {
    int current = 0;
    // Starts above the 0 in Themed::applied, so a component that has applied nothing yet counts as
    // out of date.
    uint32_t version = 1;
};
State& S() {
    static State s;
    return s;
}
const bool s_reset = Statics::Register(&ColourTheme::Reset);
}  // namespace

namespace ColourTheme {

int Count() {
    DataSource* d = DataSource::Instance();
    return d ? (int)d->listUnitColor.size() : 0;
}

const UnitListColor& Get(int index) {
    static const UnitListColor fallback{};
    DataSource* d = DataSource::Instance();
    if (!d || d->listUnitColor.empty()) return fallback;
    return d->listUnitColor[(size_t)std::clamp(index, 0, (int)d->listUnitColor.size() - 1)];
}

int Find(const std::string& name) {
    for (int i = 0; i < Count(); ++i)
        if (name == Get(i).name) return i;
    return -1;
}

int Current() { return S().current; }
const UnitListColor& CurrentTheme() { return Get(S().current); }

void Use(int index) {
    // With no themes the upper bound is max(0, -1) = 0, which keeps the clamp range valid.
    index = std::clamp(index, 0, std::max(0, Count() - 1));
    if (index == S().current) return;
    S().current = index;
    ++S().version;
}

uint32_t Version() {
    (void)s_reset;
    return S().version;
}

void Reset() {
    S().current = 0;
    // Raised, not set back to 1, or components that applied version 1 could miss the reset.
    ++S().version;
}

}  // namespace ColourTheme

void Themed::Apply() {
    applied = ColourTheme::Version();
    if (apply) apply(ColourTheme::CurrentTheme());
}
