// System or fixed clock.
#include "game/core/Clock.h"

#include <chrono>

namespace game {

namespace {
// Gives the time from the system clock or, after setFixed, from a stored microsecond count that
// advance moves on; localNow reads through nowMicros and so follows the same choice.
bool g_fixed = false;
int64_t g_fixedMicros = 0;
}  // namespace

int64_t Clock::nowMicros() {
    if (g_fixed) return g_fixedMicros;
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setFixed(int64_t epochSeconds) {
    g_fixed = epochSeconds >= 0;
    g_fixedMicros = g_fixed ? epochSeconds * 1000000 : 0;
}

bool Clock::isFixed() { return g_fixed; }

void Clock::advance(double seconds) {
    // Adding 0.5 rounds to the nearest microsecond: a sixtieth of a second adds 16667, not 16666.
    if (g_fixed && seconds > 0) g_fixedMicros += static_cast<int64_t>(seconds * 1e6 + 0.5);
}

std::tm Clock::localNow() {
    const std::time_t seconds = static_cast<std::time_t>(nowMicros() / 1000000);
    std::tm out{};
    localtime_r(&seconds, &out);
    return out;
}

}  // namespace game
