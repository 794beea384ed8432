/*
 * Gathers the remote points for one to seven lines into a table and lets BoardRules pick the
 * entry.
 */
#include "core/Quelm_GameConst.h"

#include "core/BoardRules.h"
#include "services/Quelm_FBController.h"

int32_t Quelm_GameConst::GetScore(int32_t numberLine) {
    using F = Quelm_FBController;
    // The stored 64-bit remote values are used as 32-bit integers.
    const std::array<int32_t, 7> perLine{(int32_t)F::score_line_1_value, (int32_t)F::score_line_2_value,
                                         (int32_t)F::score_line_3_value, (int32_t)F::score_line_4_value,
                                         (int32_t)F::score_line_5_value, (int32_t)F::score_line_6_value,
                                         (int32_t)F::score_line_7_value};
    // The table starts at one line, so numberLine 3 reads perLine[2], which is score_line_3_value.
    return BoardRules::ScoreForLines(numberLine, perLine);
}
