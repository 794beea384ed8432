#pragma once
// The piece catalogue and the draw table (a content asset; its data is made in src/content), and the
// draw of a tray piece's shape type by score band and weight.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/Statics.h"

class Quelm_PattemTableObj {
public:
    // Shape types; the value names are also the saved-game text of a type.
    enum class Types : int32_t {
        O0 = 0, O1, O2, I0, I1, I2, I3, L0, L1, T0, T1, LB0, Z0, U0, Plus, W,
        New1, New2, New3, New4, New5, New6, New7, New8, New9, New10, New11, New12, New13, New14, New15, New16
    };
    static constexpr int TypeCount = 32;
    static const char* TypeName(Types t);

    enum class Level : int32_t {
        Level_1 = 0, Level_2, Level_3, Level_4, Level_5, Level_6, Level_7, Level_8,
        Level_9, Level_10, Level_11, Level_12, Level_13, Level_14, Level_15, Level_16
    };

    // One catalogue entry: grid is read five entries per row, bottom row first, true = covered.
    struct PattemInfor {
        Types type = Types::O0;
        std::vector<bool> grid;
    };

    // One score band: used for scores below Score; one weight per catalogue entry, same order.
    struct LevelData {
        Level level = Level::Level_1;
        int32_t Score = 0;
        std::vector<int32_t> weight;
    };

    std::vector<PattemInfor> listPattemsInfor;
    std::vector<LevelData> levelData;  // ascending Score

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        int32_t count = 0;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    static inline int32_t& count = statics_.count;  // draws since the start of the game

    Types GetFixedRandomType(int32_t score);
    bool CheckException();
    Types GetTypeException();
    static int32_t RandomWeight(const std::vector<int32_t>& weights);

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)
};
inline Quelm_PattemTableObj::StaticState Quelm_PattemTableObj::statics_;


using Types = Quelm_PattemTableObj::Types;
