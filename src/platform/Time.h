#pragma once
#include "platform/Statics.h"
// The frame clocks. Scaled time stops at timeScale 0; unscaled and real time go on.
class Time {
public:
    static float deltaTime() { return (float)s_delta; }              // scaled frame time
    static float unscaledDeltaTime() { return (float)s_unscaledDelta; }
    static float time() { return (float)s_time; }                    // scaled time since start
    static float unscaledTime() { return (float)s_unscaledTime; }
    static float realtimeSinceStartup();                             // real clock (headless: unscaled sum)
    static double timeD() { return s_time; }
    static double unscaledTimeD() { return s_unscaledTime; }
    static int frameCount() { return s_frame; }
    static inline float timeScale = 1.f;

    // Engine side: advance by one frame of unscaled duration dt.
    static void Advance(double dt);
    // Engine side: time that went by between frames while nothing moved; no frame is that long.
    static void Pass(double seconds);
    static void Reset();  // clocks to 0, time scale 1; the real clock restarts
    NUBRA_STATIC_RESET(Reset)
    // Real clock source; null = the unscaled sum (deterministic).
    static void SetRealClock(double (*clock)());

private:
    static inline double s_delta = 0, s_unscaledDelta = 0, s_time = 0, s_unscaledTime = 0;
    static inline int s_frame = 0;
    static inline double (*s_realClock)() = nullptr;
    static inline double s_realStart = 0;
};
