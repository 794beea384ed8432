// Piece selection: score bands, the weighted draw and the forced-shape rhythm.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "content/PattemCatalogue.h"
#include "core/Quelm_PattemTableObj.h"
#include "core/Quelm_TypePattem.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_Settings.h"

namespace {
// The value a the draw will take for this total: drawn from a copy of the shared generator.
int NextA(int total) {
    // The generator is copied by value and put back after the draw, so looking ahead leaves the
    // shared sequence where it was. The upper bound is exclusive: a total of 10 gives 0 to 9.
    std::mt19937 saved = Random::Generator();
    int a = Random::Range(0, total);
    Random::Generator() = saved;
    return a;
}
}  // namespace

// The draw picks the first entry whose running sum is at least a. For {0, 5, 5} the sums are 0, 5
// and 10: a = 0 gives entry 0 despite its zero weight, 1 to 5 give entry 1, and 6 to 9 give entry
// 2. Elsewhere a zero weight is skipped: {2, 0, 3} has sums 2, 2 and 5, so a = 3 gives entry 2.
TEST(RandomWeight, GreaterOrEqualMapsEveryValueOfTheDraw) {
    struct { std::vector<int32_t> w; int a; int index; } cases[] = {
        {{0, 5, 5}, 0, 0}, {{0, 5, 5}, 1, 1}, {{0, 5, 5}, 5, 1}, {{0, 5, 5}, 6, 2}, {{0, 5, 5}, 9, 2},
        {{3}, 0, 0},       {{3}, 2, 0},       {{2, 0, 3}, 2, 0}, {{2, 0, 3}, 3, 2}, {{2, 0, 3}, 4, 2},
    };
    for (auto& c : cases) {
        int total = 0;
        for (int w : c.w) total += w;
        // Advance the generator until it is about to produce the wanted a.
        Random::InitState(1);
        // Bounds the search, so an a that never comes up fails the assertion below instead of
        // looping forever.
        int guard = 0;
        while (NextA(total) != c.a && guard++ < 10000) Random::Range(0, total);
        ASSERT_EQ(NextA(total), c.a);
        EXPECT_EQ(Quelm_PattemTableObj::RandomWeight(c.w), c.index) << "a=" << c.a;
    }
    // With a total of 0 there is nothing to draw, and the result must still be a usable index.
    EXPECT_EQ(Quelm_PattemTableObj::RandomWeight({0, 0}), 0);
}

// A band covers the scores below its own Score, so 99 is in the first band and 100 already in the
// second. Past the last limit, as with 5000, the last band stays in use.
TEST(ScoreBands, FirstBandAboveTheScoreElseTheLast) {
    Quelm_PattemTableObj t;
    t.listPattemsInfor = {{Types::O0, {}}, {Types::O1, {}}, {Types::O2, {}}};
    // Weight 0 first: a = 0 would still pick entry 0, so each band's one entry is put first.
    t.levelData = {{Quelm_PattemTableObj::Level::Level_1, 100, {1}},
                   {Quelm_PattemTableObj::Level::Level_2, 300, {0, 100}},
                   {Quelm_PattemTableObj::Level::Level_3, 900, {0, 0, 100}}};
    Quelm_FBController::ResetStatics();
    struct { int score; std::vector<Types> possible; } cases[] = {
        {99, {Types::O0}}, {100, {Types::O0, Types::O1}}, {299, {Types::O0, Types::O1}},
        {300, {Types::O0, Types::O2}}, {5000, {Types::O0, Types::O2}}};
    for (auto& c : cases) {
        bool second = false;
        // Entry 0 turns up once in 100 draws in the later bands, so missing the band's own entry
        // 50 times running is practically impossible.
        for (int i = 0; i < 50; ++i) {
            Types got = t.GetFixedRandomType(c.score);
            EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), got), c.possible.end()) << c.score;
            second |= got == c.possible.back();
        }
        EXPECT_TRUE(second) << c.score;
    }
}

// With 15 free draws followed by 3 forced ones the cycle is 18 long: draws 16 to 18 are forced,
// the count starts over, and 34 to 36 follow. Games 3 and 6 since launch force shapes, 1 and 2 do
// not, and game 3 does not either when only one game is stored.
TEST(ForcedShapes, WindowOfDrawsRepeatsEveryNPlusMDraws) {
    TestGame game;
    Quelm_FBController::is_get_pattern_exception_value = true;
    Quelm_FBController::number_to_create_pattern_exception_value = 15;
    Quelm_FBController::number_pattern_exception_value = 3;
    Quelm_FBController::number_play_exception_value = 3;
    struct { int gameSinceLaunch; int storedGames; bool forced; } cases[] = {
        {3, 5, true}, {6, 2, true}, {1, 5, false}, {2, 5, false}, {3, 1, false}};
    for (auto& c : cases) {
        Quelm_MainCanvasUI::timePlay = c.gameSinceLaunch;
        Quelm_Settings::SetTimePlay(c.storedGames);
        // The count is static and outlives each case; without the reset the next window would
        // start partway through.
        Quelm_PattemTableObj::count = 0;
        Quelm_PattemTableObj* t = MainPattemTable();
        std::vector<int> forced;
        for (int draw = 1; draw <= 40; ++draw)
            if (t->CheckException()) forced.push_back(draw);
        if (c.forced)
            EXPECT_EQ(forced, (std::vector<int>{16, 17, 18, 34, 35, 36})) << c.gameSinceLaunch;
        else
            EXPECT_TRUE(forced.empty()) << c.gameSinceLaunch << " " << c.storedGames;
    }
    // Switched off, the counter still counts and never resets.
    Quelm_FBController::is_get_pattern_exception_value = false;
    Quelm_PattemTableObj::count = 0;
    for (int i = 0; i < 40; ++i) MainPattemTable()->CheckException();
    EXPECT_EQ(Quelm_PattemTableObj::count, 40);
}

TEST(ForcedShapes, OnlyTheFourLargeShapes) {
    Random::InitState(3);
    Quelm_PattemTableObj t;
    // Indexed by the enum's value, so the types drawn must stay below 32.
    int counts[32] = {};
    for (int i = 0; i < 6000; ++i) counts[(int)t.GetTypeException()]++;
    // The odds are 2 : 2 : 1 : 1, a sixth of 6000 being 1000. Both tolerances are about five
    // standard deviations, wide enough for chance but not for a changed weight.
    EXPECT_NEAR(counts[(int)Types::O2], 2000, 200);
    EXPECT_NEAR(counts[(int)Types::I3], 2000, 200);
    EXPECT_NEAR(counts[(int)Types::I2], 1000, 150);
    EXPECT_NEAR(counts[(int)Types::L1], 1000, 150);
}

TEST(DrawTable, GentleEarlyHarderLaterAndTheSingleCellAlwaysDrawable) {
    Quelm_PattemTableObj t = MakePattemTable();
    ASSERT_GE(t.levelData.size(), 3u);
    int prevScore = -1;
    auto share = [&](const Quelm_PattemTableObj::LevelData& band, std::initializer_list<Types> types) {
        int sum = 0, part = 0;
        for (size_t i = 0; i < band.weight.size(); ++i) {
            sum += band.weight[i];
            for (Types ty : types)
                if (t.listPattemsInfor[i].type == ty) part += band.weight[i];
        }
        // The cast comes before the division; whole numbers would round nearly every share down to
        // 0.
        return (double)part / sum;
    };
    for (const auto& band : t.levelData) {
        // The limits must rise strictly, since the lookup takes the first band above the score and
        // would never reach one placed after a higher limit.
        EXPECT_GT(band.Score, prevScore);
        prevScore = band.Score;
        // Weights and shapes are matched by position, so share() would read past the list if a
        // band had more weights than there are shapes.
        ASSERT_EQ(band.weight.size(), t.listPattemsInfor.size());
        EXPECT_GT(band.weight[0], 0) << "the single cell";
        EXPECT_EQ(t.listPattemsInfor[0].type, Types::O0);
    }
    const auto& first = t.levelData.front();
    const auto& last = t.levelData.back();
    std::initializer_list<Types> hard = {Types::O2, Types::I3, Types::New2, Types::L1, Types::T1, Types::Plus, Types::W};
    EXPECT_LT(share(first, hard), share(last, hard));
    EXPECT_GT(share(first, {Types::O0, Types::I0, Types::I1, Types::L0, Types::O1}),
              share(last, {Types::O0, Types::I0, Types::I1, Types::L0, Types::O1}));
}

TEST(TypePattem, BandsChangeAboveTheThresholds) {
    Quelm_FBController::ResetStatics();
    Random::InitState(5);
    // Z0 and T1 weigh 0 in the easy band.
    for (int i = 0; i < 300; ++i) {
        // 500 still belongs to the easy band and 501 to the next, unlike the table above, where a
        // score equal to the limit already moves on.
        Types t = Quelm_TypePattem::GetFixedRandomType(500);
        EXPECT_NE(t, Types::Z0);
        EXPECT_NE(t, Types::T1);
    }
    bool z = false;
    for (int i = 0; i < 300; ++i) z |= Quelm_TypePattem::GetFixedRandomType(501) == Types::Z0;
    EXPECT_TRUE(z);
}
