#include "core/Quelm_GameConst.h"

#include "core/BoardRules.h"
#include "core/DailyDeals.h"
#include "services/Quelm_FBController.h"

int32_t Quelm_GameConst::GetScore(int32_t numberLine) {
    using F = Quelm_FBController;
    // The stored 64-bit remote values are used as 32-bit integers; a daily puzzle scores by the built-in ones.
    const bool daily = DailyDeals::Active();
#define NUBRA_LINE(n) (int32_t)(daily ? F::score_line_##n##_builtin : F::score_line_##n##_value)
    const std::array<int32_t, 7> perLine{NUBRA_LINE(1), NUBRA_LINE(2), NUBRA_LINE(3), NUBRA_LINE(4),
                                         NUBRA_LINE(5), NUBRA_LINE(6), NUBRA_LINE(7)};
#undef NUBRA_LINE
    return BoardRules::ScoreForLines(numberLine, perLine);
}
