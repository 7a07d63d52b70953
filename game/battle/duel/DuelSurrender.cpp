// Surrender values, the persuasion decision and the talk rows; every draw
// through random_range.
#include "game/battle/duel/DuelSurrender.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/Random.h"

int DuelSurrender::getStageSurrenderValue(int code, int vipRate) {
    if (code > 2000) return kCannot;
    if (code > 1000) return vipRate >= 2 ? code - 1000 : kCannot;
    // Whole division: 50 at rate 3 gives 16, and 1 at rate 2 gives 0, which chkSurrender returns
    // as kNever.
    if (code > 0) return code / std::max(vipRate, 1);
    return code;
}

int DuelSurrender::getOnlineSurrenderValue(int code, int vipRate) {
    if (code > 2000) return vipRate >= 3 ? code - 2000 : kCannot;
    if (code > 3 && vipRate >= 3) return code / 2;
    return code;
}

int DuelSurrender::chkSurrender(int ownedRoles, int vipRate, int attempt, int value, const RoleStats& player,
                                const RoleStats& enemy) {
    if (ownedRoles >= (vipRate >= 3 ? kVipRosterLimit : kRosterLimit)) return kRosterFull;
    if (attempt >= kAttemptLimit) return kTooManyAttempts;
    if (value <= 0) return value;
    if (player.m_nMingSheng < enemy.m_nMingSheng) return kLessFame;
    // The value is the size of the draw, so a larger one means a smaller chance. A value of 20
    // against an enemy with more HP becomes 60. If that enemy also has more than an eighth of its
    // maximum HP, it becomes 600, and one number out of 0..600 joins.
    int64_t odds = value;
    if (player.m_nHp < enemy.m_nHp) odds *= 3;
    if (int64_t{enemy.m_nMaxHp} < int64_t{enemy.m_nHp} * 8) odds *= 10;
    const int top = static_cast<int>(std::min<int64_t>(odds, std::numeric_limits<int>::max()));
    return random_range(0, top) == 1 ? kJoined : kRefused;
}

int DuelSurrender::getTalkRow(int result) {
    // Results beyond the codes (any value a stage gave) still name a row.
    if (result >= 1) {
        // Results above 5 share the last block: 1 draws from 111..120, while 5 and 40 both draw
        // from 151..160.
        const int k = std::min(result, static_cast<int>(kRosterFull));
        return random_range(10 * k + 101, 10 * k + 110);
    }
    // No draw here: 0 gives row 101 and -2 gives row 103. The 64-bit subtraction keeps the lowest
    // int from overflowing.
    return static_cast<int>(std::min<int64_t>(101 - int64_t{result}, std::numeric_limits<int>::max()));
}

int DuelSurrender::getGoodbyeRow() {
    return random_range(171, 200);
}
