// One strike of a duel: critical, hit and affinity, the base value of each
// skill kind, status effects, cure, the kind-6 rule and the 9999 cap
// (calDamage), then the HP, MP and experience it changes (applyStrike). The
// team war strikes through the same two calls with its own Bonus.
#pragma once

#include <span>

#include "game/roles/RoleStats.h"
#include "game/roles/VxSkill.h"

class DuelDamage {
public:
    static constexpr int kDamageCap = 9999;
    static constexpr int kHitExpCap = 99;

    enum Affinity { kAffinityNone = 0, kAffinityStrong = 1, kAffinityWeak = 2 };

    // Environment texts of the floats.
    enum FloatText {
        kTextNone = 0,  // a plain hit: only the "-%d" float
        kTextCritical = 52,
        kTextMiss = 53,
        kTextStrong = 54,
        kTextWeak = 55,
        kTextDefenceDown = 56,
        kTextAttackDown = 57,
        kTextDefenceUp = 58,
        kTextAttackUp = 59,
        kTextCure = 401,
        kTextExp = 402,  // formatted with Strike::exp
        kTextClear = 404,
    };

    // The war's percentages, already signed for the striking side; a duel
    // strikes with none.
    struct Bonus {
        int defencePercent = 0;  // defender's power × (defencePercent + 100) / 100
        int attackPercent = 0;   // base × (attackPercent + 100) / 100
        int areaDivisor = 1;     // base / areaDivisor (values below 1 count as 1)
    };

    // The two sides a strike can reach beyond its pair: a cure heals the
    // player's side, code 201 resets both. Null entries are empty slots.
    struct Teams {
        std::span<RoleStats* const> players;
        std::span<RoleStats* const> enemies;
    };

    // What one strike did.
    struct Strike {
        int damage = 0;  // what the defender loses (0 on a miss)
        bool hit = false;
        bool critical = false;
        int affinity = kAffinityNone;  // applied only on a hit that is not critical
        int floatText = kTextNone;
        bool floatAtAttacker = false;  // 58, 59, 401, 404 show at the attacker
        int criticalChance = 0;
        int hitChance = 0;
        // Set by applyStrike: e, the experience the text-402 float shows (0:
        // no float), and what the role gained with its waza11 bonus.
        int exp = 0;
        int expGained = 0;
    };

    // The critical chance: skill critical rate + VxFunc::getBaojiPlus.
    static int getCriticalChance(const RoleStats& attacker, const RoleStats& defender, const VxSkill& skill);
    // The hit chance: skill success rate + VxFunc::getSuccessPlus.
    static int getHitChance(const RoleStats& attacker, const RoleStats& defender, const VxSkill& skill);
    // The affinity of a skill kind code against a defender's troop kind.
    static int getAffinity(int code, int defenderKind);

    // The strike of attacker on defender with skill. playerStrikes says which
    // of the two is the player's role (it counts the training use). Draws, in
    // order: the spread (-5..5), the hit roll (1..100) and, for a damage
    // skill that hits, the critical roll (1..100). Status effects, the cure
    // and code 201 are applied here; HP and MP are not (applyStrike). The
    // caller counts the strike of a player slot.
    static Strike calDamage(RoleStats& attacker, RoleStats& defender, const VxSkill& skill,
                            bool playerStrikes, const Teams& teams, const Bonus& bonus);
    // The duel's strike, without a bonus.
    static Strike calDamage(RoleStats& attacker, RoleStats& defender, const VxSkill& skill,
                            bool playerStrikes, const Teams& teams);

    // The defender loses the damage and the attacker pays the MP cost (both
    // not below 0); a player's strike above 2 damage earns getHitExp unless
    // the attacker is at its level cap (fills strike.exp and expGained).
    static void applyStrike(RoleStats& attacker, RoleStats& defender, const VxSkill& skill,
                            bool playerStrikes, int vipRate, Strike& strike);

    // min(damage / 50 + 1, 49) × vipRate, at most 99; 0 for damage of 2 or less.
    static int getHitExp(int damage, int vipRate);

    // Every player role with HP above 0 gains (w + 1) × max HP / 10, capped
    // at its max HP; w is the healer's waza12 level (below 0 counts as 0).
    // Returns how many roles were healed.
    static int cure(std::span<RoleStats* const> players, const RoleStats& healer);
};
