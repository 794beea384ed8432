#pragma once
#include <cstdint>
// Two int32 values. On the board R is a row and C a column; in the factory's offset table R holds a
// column offset and C a row offset (the reverse).
struct Vec2 {
    int32_t R = 0;
    int32_t C = 0;
    Vec2() = default;
    Vec2(int32_t r, int32_t c) : R(r), C(c) {}
    bool operator==(const Vec2&) const = default;
};
