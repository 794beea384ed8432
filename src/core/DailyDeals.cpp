/*
 * Begin, then a DealScope around each deal, then End: each scope swaps the shared generator's
 * state for one seeded from the date and the running count, and its destructor puts the old state
 * back.
 */
#include "core/DailyDeals.h"

#include "platform/Random.h"

void DailyDeals::Begin(int64_t day) {
    statics_.active = true;
    statics_.day = day;
    statics_.deals = 0;
}

void DailyDeals::End() { statics_ = {}; }

// A fixed mix of the two numbers (splitmix64's finaliser): neighbouring dates share nothing.
uint32_t DailyDeals::SeedOf(int64_t day, int32_t deal) {
    uint64_t z = (uint64_t)day * 0x9E3779B97F4A7C15ull + (uint64_t)(uint32_t)deal + 0x6A09E667F3BCC909ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (uint32_t)(z ^ (z >> 32));
}

DailyDeals::DealScope::DealScope() {
    if (!statics_.active) return;
    on_ = true;
    saved_ = Random::Generator();
    Random::Generator().seed(SeedOf(statics_.day, statics_.deals));
    ++statics_.deals;
}

DailyDeals::DealScope::~DealScope() {
    // Asks on_, not the active flag, so a scope still open when End runs restores what it saved.
    if (on_) Random::Generator() = saved_;
}
