// The one random source of the game. Every draw goes through random_range, so a
// test or the scripted driver fixes a whole run by seeding it once.
#pragma once

#include <cstdint>

// A uniform integer in the closed range a…b: a + (r mod (b − a + 1)) for a
// non-negative 31-bit r. With b < a the range is empty and a is returned.
int random_range(int a, int b);

namespace game {

// The seed the generator starts with.
constexpr uint32_t kFirstSeed = 1;
void seedRandom(uint32_t seed);
// A non-negative 31-bit draw, the r of random_range.
int32_t randomDraw();

}  // namespace game
