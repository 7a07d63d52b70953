// The saturating narrowing every 64-bit sum and product of the game ends in.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/Saturate.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturate, StopsAtTheNearerEnd) {
    struct Case {
        int64_t in;
        int out;
    };
    for (const Case& c :
         {Case{0, 0}, Case{-7, -7}, Case{kMax, kMax}, Case{int64_t{kMax} + 1, kMax}, Case{kMin, kMin},
          Case{int64_t{kMin} - 1, kMin}, Case{std::numeric_limits<int64_t>::max(), kMax},
          Case{std::numeric_limits<int64_t>::min(), kMin}})
        EXPECT_EQ(clampToInt(c.in), c.out) << c.in;
}

}  // namespace
