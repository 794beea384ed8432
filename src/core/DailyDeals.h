#pragma once
// The deals of a daily puzzle: while a daily game runs, every deal draws from a generator seeded by the
// date and the deal's number alone, so the same date deals the same pieces to every player on every
// build, whatever the shared generator's seed or what else drew from it. The piece selection and the
// points per line use their built-in values then, so a remote change cannot split the players.
//   A deal runs inside a DealScope; outside a daily game the scope does nothing.
#include <cstdint>
#include <random>

#include "platform/Statics.h"

class DailyDeals {
public:
    static void Begin(int64_t day);  // a daily game of that date starts: its first deal is number 0
    static void End();               // the next game is an ordinary one
    static bool Active() { return statics_.active; }
    static int64_t Day() { return statics_.day; }
    static int32_t DealsSoFar() { return statics_.deals; }
    static uint32_t SeedOf(int64_t day, int32_t deal);

    // For the length of one deal, the shared generator is the daily one (its own state saved and put
    // back afterwards); the deal count advances.
    class DealScope {
    public:
        DealScope();
        ~DealScope();
        DealScope(const DealScope&) = delete;
        DealScope& operator=(const DealScope&) = delete;

    private:
        bool on_ = false;
        std::mt19937 saved_;
    };

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    struct StaticState {
        bool active = false;
        int64_t day = 0;
        int32_t deals = 0;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
};
inline DailyDeals::StaticState DailyDeals::statics_;
