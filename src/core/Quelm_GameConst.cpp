#include "core/Quelm_GameConst.h"

#include "services/Quelm_FBController.h"

int32_t Quelm_GameConst::GetScore(int32_t numberLine) {
    using F = Quelm_FBController;
    switch (numberLine) {
        case 0: return 0;
        case 1: return (int32_t)F::score_line_1_value;
        case 2: return (int32_t)F::score_line_2_value;
        case 3: return (int32_t)F::score_line_3_value;
        case 4: return (int32_t)F::score_line_4_value;
        case 5: return (int32_t)F::score_line_5_value;
        case 6: return (int32_t)F::score_line_6_value;
        case 7: return (int32_t)F::score_line_7_value;
        default: return 1000;
    }
}
