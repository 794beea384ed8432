#pragma once
#include <cstdint>
#include <random>
// The one shared generator. Range(int a, int b) is uniform over [a, b); Range(float a, float b) over
// [a, b] with both ends possible.
class Random {
public:
    static void InitState(uint32_t seed) { s_gen.seed(seed); }
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float value() { return Range(0.f, 1.f); }
    static std::mt19937& Generator() { return s_gen; }

private:
    static inline std::mt19937 s_gen{12345u};
};
