// Saturating narrowing for the game's 32-bit figures: sums and products of
// table and server numbers are worked out in 64 bits and then stop at the
// nearer end of int instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int clampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
