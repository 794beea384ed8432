#pragma once
#include <cstdint>
#include "platform/Statics.h"
// The global game state and play type (static only).
class Quelm_MainState {
public:
    enum class State : int32_t { Home = 0, Ingame = 1, GameOver = 2, Pause = 3, Waiting = 4, MoreApp = 5, ShowReward = 6, Exit = 7 };
    enum class TypePlay : int32_t { Normal = 0, Tutorial = 1 };

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        State state = State::Home;
        TypePlay typePlay = TypePlay::Normal;
    };
    static StaticState statics_;  // defined after the class, where its type is complete

public:
    static inline State& state = statics_.state;
    static inline TypePlay& typePlay = statics_.typePlay;

    static void SetState(State s) { state = s; }
    static State GetState() { return state; }

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)
};
inline Quelm_MainState::StaticState Quelm_MainState::statics_;

