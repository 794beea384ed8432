/*
 * Chooses a shape by score and weight, unless a special run of draws takes over.
 * GetFixedRandomType asks CheckException first, which counts the draw in a static shared by all
 * catalogue objects. Then either GetTypeException picks from a short list, or RandomWeight picks
 * an index into the band's weights and so into listPattemsInfor.
 */
#include "core/Quelm_PattemTableObj.h"

#include "core/DailyDeals.h"
#include "core/PlayEvents.h"
#include "core/PlayTuning.h"
#include "platform/Random.h"
#include "state/Quelm_Settings.h"

const char* Quelm_PattemTableObj::TypeName(Types t) {
    // Indexed by the enum value, so the order must match Types.
    static const char* const names[TypeCount] = {
        "O0", "O1", "O2", "I0", "I1", "I2", "I3", "L0", "L1", "T0", "T1", "LB0", "Z0", "U0", "Plus", "W",
        "New1", "New2", "New3", "New4", "New5", "New6", "New7", "New8",
        "New9", "New10", "New11", "New12", "New13", "New14", "New15", "New16"};
    int i = (int)t;
    return (i >= 0 && i < TypeCount) ? names[i] : "";
}

Types Quelm_PattemTableObj::GetFixedRandomType(int32_t score) {
    if (CheckException()) return GetTypeException();
    // The fallback for scores at or above the last limit; levelData must not be empty. With limits
    // 100 and 300, a score of 100 already uses the second row.
    const LevelData* band = &levelData.back();
    for (const auto& row : levelData)
        if (row.Score > score) { band = &row; break; }
    int32_t i = RandomWeight(band->weight);
    return listPattemsInfor.at((size_t)i).type;
}

bool Quelm_PattemTableObj::CheckException() {
    const PlayTuning::Exception ex = PlayTuning::Current().PieceException();
    count += 1;
    // The rule counts the player's own games, which would split the players of a daily puzzle; its
    // built-in switch is off anyway.
    if (DailyDeals::Active()) return false;
    if (!ex.on) return false;
    int64_t n = ex.after;
    int64_t m = ex.run;
    if (count < n + 1) return false;
    // With after = 3 and run = 2, counts 4 and 5 get past this check; the sixth draw sets the
    // count to 1 and so is itself the first of the next round.
    if (count >= n + m + 1) {
        count = 1;
        return false;
    }
    int32_t p = ex.everyGames;
    int32_t game = PlayEvents::Current().GamesStarted();
    // A zero interval leaves the game number itself as the remainder.
    int32_t rem = p == 0 ? game : game % p;
    return Quelm_Settings::GetTimePlay() >= 2 && rem == 0;
}

Types Quelm_PattemTableObj::GetTypeException() {
    int r = Random::Range(0, 6);
    switch (r) {
        case 2: return Types::I2;
        case 3:
        case 4: return Types::I3;
        case 5: return Types::L1;
        default: return Types::O2;
    }
}

int32_t Quelm_PattemTableObj::RandomWeight(const std::vector<int32_t>& weights) {
    int32_t total = 0;
    for (int32_t w : weights) total += w;
    int32_t a = total > 0 ? Random::Range(0, total) : 0;
    int32_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= a) return (int32_t)i;
    }
    return 0;
}
