#include "core/Quelm_GameConst.h"

#include "core/BoardRules.h"
#include "core/DailyDeals.h"
#include "core/PlayTuning.h"

int32_t Quelm_GameConst::GetScore(int32_t numberLine) {
    // A daily puzzle scores by the built-in numbers.
    return BoardRules::ScoreForLines(numberLine, PlayTuning::ForPlay(DailyDeals::Active()).LineScores());
}
