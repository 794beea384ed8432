/*
 * Holds the one game state and play type that the screens read and write to decide what they
 * accept. SetState checks no transition, so a caller that must refuse a change has to test the
 * current state first.
 */
#pragma once
#include <cstdint>
#include "platform/Statics.h"
// The global game state and play type (static only).
class Quelm_MainState {
public:
    enum class State : int32_t { Home = 0, Ingame = 1, GameOver = 2, Pause = 3, Waiting = 4, MoreApp = 5, ShowReward = 6, Exit = 7 };
    enum class TypePlay : int32_t { Normal = 0, Tutorial = 1 };

    static inline State state = State::Home;
    static inline TypePlay typePlay = TypePlay::Normal;

    static void SetState(State s) { state = s; }
    static State GetState() { return state; }

    static void ResetStatics() {
        state = State::Home;
        typePlay = TypePlay::Normal;
    }
    NUBRA_STATIC_RESET(ResetStatics)
};
