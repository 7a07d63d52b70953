// The seedable generator behind random_range.
#include "game/core/Random.h"

#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine(game::kFirstSeed);
    return engine;
}

}  // namespace

namespace game {

void seedRandom(uint32_t seed) { generator().seed(seed); }

int32_t randomDraw() { return static_cast<int32_t>(generator()() >> 1); }

}  // namespace game

int random_range(int a, int b) {
    if (b < a) return a;
    // 64-bit span: b − a + 1 overflows 32 bits for the widest ranges.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    return static_cast<int>(a + game::randomDraw() % span);
}
