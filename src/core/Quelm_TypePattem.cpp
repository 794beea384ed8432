/*
 * Draws a shape by weight: the score picks one of three lists, each copied from a column of one
 * table, and a running sum turns the drawn number into a shape.
 */
#include "core/Quelm_TypePattem.h"

#include "core/DailyDeals.h"
#include "core/PlayTuning.h"
#include "platform/Random.h"

namespace {
using T = Types;
// Columns of the table: type, easy, medium, hard.
struct Row { T type; int32_t easy, medium, hard; };
// Weights are relative to their column's total: 94 for easy, 109 for medium, 115 for hard.
const Row kTable[] = {
    {T::O0, 8, 4, 2},   {T::O1, 10, 10, 10}, {T::O2, 4, 6, 8},    {T::I0, 10, 10, 10}, {T::I1, 10, 10, 10},
    {T::I2, 10, 10, 10}, {T::I3, 5, 7, 10},  {T::L0, 10, 10, 10}, {T::L1, 7, 10, 10},  {T::T0, 10, 10, 10},
    {T::LB0, 10, 10, 10}, {T::Z0, 0, 8, 10}, {T::T1, 0, 4, 5},
};
std::vector<Quelm_TypePattem::Entry> Column(int which) {
    std::vector<Quelm_TypePattem::Entry> out;
    for (const Row& r : kTable) out.push_back({r.type, which == 0 ? r.easy : which == 1 ? r.medium : r.hard});
    return out;
}
}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<Quelm_TypePattem::Entry>& Quelm_TypePattem::Easy() { static auto v = Column(0); return v; }
const std::vector<Quelm_TypePattem::Entry>& Quelm_TypePattem::Medium() { static auto v = Column(1); return v; }
const std::vector<Quelm_TypePattem::Entry>& Quelm_TypePattem::Hard() { static auto v = Column(2); return v; }

Types Quelm_TypePattem::GetFixedRandomType(int32_t score) {
    // A score equal to a threshold stays in the lower band.
    const PlayTuning::Levels levels = PlayTuning::ForPlay(DailyDeals::Active()).LevelScores();
    // Tested first, or a score above both thresholds would stop at medium.
    if (score > levels.hard) return RandomWeight(Hard());
    if (score > levels.medium) return RandomWeight(Medium());
    return RandomWeight(Easy());
}

Types Quelm_TypePattem::RandomWeight(const std::vector<Entry>& entries) {
    int32_t total = 0;
    for (const auto& e : entries) total += e.weight;
    int32_t a = total > 0 ? Random::Range(0, total) : 0;
    int32_t sum = 0;
    // With the easy weights 8, 10, 4, a draw of 20 passes the sums 8 and 18 and stops at 22,
    // giving O2.
    for (const auto& e : entries) {
        sum += e.weight;
        if (sum >= a) return e.type;
    }
    return entries.empty() ? Types::O0 : entries[0].type;
}
