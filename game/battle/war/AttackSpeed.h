// One entry of the team war's strike order: which role (slot and side) and
// how fast it strikes this turn. Empty entries have side -1 and speed -1.
#pragma once

struct AttackSpeed {
    int slot = -1;
    int side = -1;  // 0 player, 1 enemy, -1 empty
    int speed = -1;
};

// Faster first; used with a stable sort, so equal speeds keep table order.
inline bool compare_AttackSpeed(const AttackSpeed& x, const AttackSpeed& y) {
    return x.speed > y.speed;
}
