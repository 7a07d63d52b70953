// The rules particular to the team war: two rows per side and the distance
// penalty, the enemy's choice of skill and target by its tactics, the damage
// of one strike with the war's bonus percentages, falls and regeneration.
// The exchange itself (hit, critical, affinity, status effects, cure, cap,
// MP, experience) is the duel's, called with the war's Bonus.
#pragma once

#include <span>
#include <string>

#include "game/battle/duel/DuelDamage.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/roles/RoleStats.h"
#include "game/roles/VxSkill.h"

// The roles of one side by slot; the span's size is the side's role count.
// Slots 0..2 are the front row, 3 and 4 the back row; a null entry is empty.
using WarSide = std::span<RoleStats* const>;

class WarRules {
public:
    static constexpr int kSlots = 5;
    static constexpr int kFrontSlots = 3;

    enum RangeClass { kClose = 1, kMixed = 2, kFar = 3, kCe = 4 };
    // The enemy's tactics: who its roles aim at on the player's side.
    enum Tactics { kLowestHp = 0, kFastest = 1, kStrongest = 2, kBestFar = 3, kBestCe = 4 };

    static bool isFrontSlot(int slot) { return slot >= 0 && slot < kFrontSlots; }
    static bool isAlive(const RoleStats* role) { return role != nullptr && role->m_nHp > 0; }

    // From the troop kind (VxFunc::getRoleKind): 1, 6, 8 close; 2, 5, 7 mixed;
    // 3, 9 far; 4 ce; any other kind close.
    static int getRangeClass(int kind);

    // 1 front to front, 2 across the rows, 3 back to back.
    static int getAttackDistance(int attackerSlot, int targetSlot);
    // 2^(distance - 1).
    static int getAttackPowerByDistance(int distance);

    // The divisors for a front target (F) and a back target (B), as B + 10·F.
    static int getAttackAreaPowerCode(int rangeClass, int attackerSlot, int skillCode);
    // The divisor of a strike at targetSlot.
    static int getAttackAreaPower(int rangeClass, int attackerSlot, int skillCode, int targetSlot);
    // The target mark for a divisor: "targetmark.png", "targetmark_2.png", "targetmark_4.png".
    static std::string getTargetMarkPicture(int divisor);

    // The best living role of a side for the tactics (any other value is the
    // lowest-HP rule); -1 when none lives. With front preference the front
    // row is taken whenever it has a candidate (the lowest-HP rule goes back
    // only for a role with less than half the HP).
    static int getTargetByTactics(WarSide side, int tactics, bool frontPreference);
    // The value a "highest" tactic compares (battle powers); current HP for the lowest-HP rule.
    static int getTacticsValue(const RoleStats& role, int tactics);

    // The enemy's skill: the last affordable one whose kind code suits its
    // range class (mixed: no far skill, far: far only, ce: ce only); 0 when
    // none does, -1 for a fallen role.
    static int setOneEnemyAttackSkill2(const RoleStats& enemy, const VxSkillList& skills);

    // The war's percentages for a strike: the enemy defence bonus only when
    // the player strikes, the attack bonus added for the player and taken
    // off for the enemy, the area divisor of attacker and target slot.
    static DuelDamage::Bonus getBonus(bool playerStrikes, int attackBonus, int defenceBonus, int areaDivisor);

    // The war's calDamage: the duel's strike with those bonuses; the area
    // divisor follows from the attacker's range class and the two slots.
    static DuelDamage::Strike calDamage(RoleStats& attacker, int attackerSlot, RoleStats& defender,
                                        int targetSlot, const VxSkill& skill, bool playerStrikes,
                                        int attackBonus, int defenceBonus, const DuelDamage::Teams& teams);

    // An enemy has fallen to the player's attacker: its wins + 1, fame
    // (at least 1) and experience (nothing at the level cap) as rewards × the
    // VIP rate. Returns the experience gained.
    static int killedOneRole(RoleStats& attacker, int expReward, int fameReward, int vipRate);
    // A player role has fallen: its fails + 1.
    static void killedPlayerRole(RoleStats& role) { ++role.m_nFail; }
    // What a fallen role adds to the heads taken or lost.
    static int getHeads(const RoleStats& role);

    // End of a turn: every living role of the side regenerates. Returns the
    // HP restored in all.
    static int regenerate(WarSide side);
};
