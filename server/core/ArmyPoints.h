// The caps of the army points P1-P9, the same the game applies to what it
// shows, and the one way the server adds points to an army.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace server {

// The cap of P(index + 1).
constexpr int64_t pointCap(size_t index) {
    switch (index) {
        case 0:
        case 1: return 99'999'999;
        case 4: return 9'999'999;
        default: return 9'999;
    }
}

// points + deltas, each kept within 0 and its cap.
inline std::array<int64_t, 9> addPoints(const std::array<int64_t, 9>& points, const std::array<int64_t, 9>& deltas) {
    std::array<int64_t, 9> out{};
    for (size_t k = 0; k < out.size(); ++k) {
        // Both sides are within the caps or a delta an operator typed, so no overflow.
        const int64_t sum = std::clamp<int64_t>(points[k], -pointCap(k), pointCap(k)) +
                            std::clamp<int64_t>(deltas[k], -pointCap(k), pointCap(k));
        out[k] = std::clamp<int64_t>(sum, 0, pointCap(k));
    }
    return out;
}

}  // namespace server
