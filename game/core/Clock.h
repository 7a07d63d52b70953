// The one clock of the game. Normally the system clock; the scripted driver and
// tests fix it to an epoch, after which it advances only with game time.
#pragma once

#include <cstdint>
#include <ctime>

namespace game {

class Clock {
public:
    // Microseconds since the epoch.
    static int64_t nowMicros();
    // Fixes the clock at epochSeconds; pass a negative value to return to the system clock.
    static void setFixed(int64_t epochSeconds);
    static bool isFixed();
    // Moves a fixed clock forward by game time (the host calls it once a frame).
    static void advance(double seconds);
    // Local calendar time of the current moment.
    static std::tm localNow();
};

}  // namespace game
