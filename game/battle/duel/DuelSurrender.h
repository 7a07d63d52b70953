// Persuading an enemy general to join: the surrender value a stage or an
// online entry gives it, the decision of one attempt (chkSurrender) and the
// talk-table rows of the exchange and of a goodbye.
#pragma once

#include "game/roles/RoleStats.h"

class DuelSurrender {
public:
    // chkSurrender's results, in the order they are tested.
    enum Result {
        kRosterFull = 5,
        kTooManyAttempts = 4,
        kLessFame = 3,
        kRefused = 2,
        kJoined = 1,
        kNever = 0,
        kCannot = -2,  // any value ≤ 0 other than 0 comes back as it is
    };
    static constexpr int kAttemptLimit = 5;  // the fifth attempt always fails
    static constexpr int kRosterLimit = 99;
    static constexpr int kVipRosterLimit = 198;  // from VIP rate 3

    static constexpr int kTalkFile = 5;
    static constexpr int kPlayerLineColumn = 1;
    static constexpr int kEnemyLineColumn = 2;

    // The value of a stage's surrender code: above 2000 never (-2); 1001..2000
    // code - 1000 for a VIP rate of 2 or more, else -2; 1..1000 code / VIP
    // rate; 0 or less unchanged.
    static int getStageSurrenderValue(int code, int vipRate);
    // The value of an online five-field entry's code for a general the player
    // does not own: above 2000 code - 2000 from VIP rate 3, else -2; 4..2000
    // halved from VIP rate 3; otherwise unchanged.
    static int getOnlineSurrenderValue(int code, int vipRate);

    // One attempt, attempt being its number against this enemy (1 for the
    // first). ownedRoles is "VxKorro_PlayerNum". Draws 0..v only when the
    // earlier tests pass. Adds nothing to the roster: DuelBattle::persuade
    // does that on kJoined.
    static int chkSurrender(int ownedRoles, int vipRate, int attempt, int value, const RoleStats& player,
                            const RoleStats& enemy);

    // The talk-table row of a result: 10·k + 101 .. 10·k + 110 (one draw) for
    // k ≥ 1, 101 - k for k ≤ 0.
    static int getTalkRow(int result);
    // A goodbye row, 171..200 (one draw).
    static int getGoodbyeRow();
};
