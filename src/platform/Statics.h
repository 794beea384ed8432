#pragma once
// Static state of engine and game classes, back to its process-start values through one place.
// A class that keeps statics owns its reset and registers it once, right after declaring it:
//     static void ResetStatics() { count = 0; }
//     NUBRA_STATIC_RESET(ResetStatics)
// Statics::ResetAll() runs every registered reset: the test fixture before and after each game, and a
// restart of the game inside one process. Resets run in no fixed order: one must not rely on another.
// What a host sets up (the data folder, the bound backend, the seed) is the host's to set again.
#include <cstddef>

class Statics {
public:
    using Reset = void (*)();
    // Registers fn (again is harmless); returns true so that it can initialise the registering member.
    static bool Register(Reset fn);
    static void ResetAll();
    static size_t count();
};

// The registration is an inline static member: initialised before main, once per class, in every
// program that includes the class's header anywhere.
#define NUBRA_STATIC_RESET(fn) static inline const bool staticResetRegistered_ = Statics::Register(&fn);
