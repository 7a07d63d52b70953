// The team war's own rules: rows, distance, area divisors, tactics, the
// enemy's skill choice, the strike with the war's bonuses, falls and
// regeneration.
#include "game/battle/war/WarRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"

namespace {

// Works out who is struck, with which skill and how strongly, without keeping any state of its
// own. For a strike, calDamage takes the attacker's range class, both slots and the skill's kind
// code, derives an area divisor from them, packs it with the bonus percentages in getBonus and
// hands over to the duel's damage code. Target and skill choice only read the roles, while
// killedOneRole and regenerate change them.
constexpr int kFirstBackSlot = 3;
constexpr int kLastBackSlot = 4;

// A distance that the mixed class's far skill shortens by one step.
int mixedFarDistance(int distance) {
    return distance > 1 ? distance - 1 : distance;
}

// Tactics 0 and every unknown value aim at the lowest HP.
bool isLowestHp(int tactics) {
    return tactics < WarRules::kFastest || tactics > WarRules::kBestCe;
}

// True when value strictly beats best.
bool isBetter(bool lowest, int value, int best) {
    // Being strict, it leaves a tie with the candidate found first.
    return lowest ? value < best : value > best;
}

int timesRate(int reward, int rate) {
    return clampToInt(int64_t{reward} * rate);
}

}  // namespace

int WarRules::getRangeClass(int kind) {
    return VxFunc::getRoleKind(kind);
}

// Any slot outside 0..2 counts as the back row here; no range check is made.
int WarRules::getAttackDistance(int attackerSlot, int targetSlot) {
    const bool a = isFrontSlot(attackerSlot);
    const bool b = isFrontSlot(targetSlot);
    if (a && b) return 1;
    if (a || b) return 2;
    return 3;
}

// Distances 1, 2 and 3 give 1, 2 and 4. The cap on the shift holds every larger distance at 4, so
// a divisor always fits one decimal digit of the area code.
int WarRules::getAttackPowerByDistance(int distance) {
    if (distance <= 1) return 1;
    return 1 << std::min(distance - 1, 2);
}

// The tens digit is the front row's divisor and the units digit the back row's. A close attacker
// in slot 0 has distances 1 and 2, giving 12; from slot 3 they are 2 and 3, giving 24. A mixed
// attacker in slot 3 using the far skill shortens those to 1 and 2, giving 12 again.
int WarRules::getAttackAreaPowerCode(int rangeClass, int attackerSlot, int skillCode) {
    // A far or ce attacker using the skill of its own class has divisor 1 against both rows,
    // wherever it stands.
    if ((rangeClass == kFar && skillCode == DuelSkills::kCodeFar) ||
        (rangeClass == kCe && skillCode == DuelSkills::kCodeCe))
        return 1 + 10 * 1;
    // Distance depends only on the row, so slot 0 can stand for the whole front row and slot 3 for
    // the back.
    int toFront = getAttackDistance(attackerSlot, 0);
    int toBack = getAttackDistance(attackerSlot, kFirstBackSlot);
    if (rangeClass == kMixed && skillCode == DuelSkills::kCodeFar) {
        toFront = mixedFarDistance(toFront);
        toBack = mixedFarDistance(toBack);
    }
    return getAttackPowerByDistance(toBack) + 10 * getAttackPowerByDistance(toFront);
}

int WarRules::getAttackAreaPower(int rangeClass, int attackerSlot, int skillCode, int targetSlot) {
    const int code = getAttackAreaPowerCode(rangeClass, attackerSlot, skillCode);
    // With code 24, a target in slot 3 or 4 gets 4 and one in the front row gets 2.
    return targetSlot == kFirstBackSlot || targetSlot == kLastBackSlot ? code % 10 : code / 10;
}

std::string WarRules::getTargetMarkPicture(int divisor) {
    if (divisor >= 4) return "targetmark_4.png";
    if (divisor == 2) return "targetmark_2.png";
    return "targetmark.png";
}

int WarRules::getTacticsValue(const RoleStats& role, int tactics) {
    switch (tactics) {
        case kFastest:
            return role.getBattlePower(RoleStats::kTypeSpeed);
        case kStrongest:
            return role.getBattlePower(RoleStats::kTypeAttack);
        case kBestFar:
            return role.getBattlePower(RoleStats::kTypeFarAttack);
        case kBestCe:
            return role.getBattlePower(RoleStats::kTypeCeAttack);
        default:
            return role.m_nHp;
    }
}

// Finds the best candidate of each row separately, then weighs the two rows against each other.
// The value lambda dereferences its slot unchecked, so alive must be asked first; alive also
// covers sides shorter than the row.
int WarRules::getTargetByTactics(WarSide side, int tactics, bool frontPreference) {
    const bool lowest = isLowestHp(tactics);
    auto value = [&side, tactics](int slot) {
        return getTacticsValue(*side[static_cast<size_t>(slot)], tactics);
    };
    auto alive = [&side](int slot) {
        return slot < static_cast<int>(side.size()) && isAlive(side[static_cast<size_t>(slot)]);
    };

    // The front row: ties go to the lower slot.
    int front = -1;
    for (int slot = 0; slot < kFrontSlots; ++slot) {
        if (!alive(slot)) continue;
        // The first candidate has nothing to beat, so a highest tactic demands a value of at least
        // 1 from it and thus never picks a role with 0. The lowest-HP rule takes any living role.
        if (front < 0 ? (lowest || value(slot) >= 1) : isBetter(lowest, value(slot), value(front)))
            front = slot;
    }
    // The back row, only for a side that fills it.
    int back = -1;
    if (side.size() > kFirstBackSlot) {
        if (alive(kFirstBackSlot) && (lowest || value(kFirstBackSlot) >= 1)) back = kFirstBackSlot;
        if (alive(kLastBackSlot) && (back < 0 ? (lowest || value(kLastBackSlot) >= 1)
                                              : isBetter(lowest, value(kLastBackSlot), value(back))))
            back = kLastBackSlot;
    }

    if (front < 0) return back;
    if (back < 0) return front;
    if (frontPreference) {
        if (!lowest) return front;
        // With 100 HP in front, a back role is chosen at 49 HP but not at 50. The 2LL keeps the
        // doubling from overflowing int.
        return 2LL * value(back) < value(front) ? back : front;
    }
    // A tie between the rows goes to the front.
    return isBetter(lowest, value(back), value(front)) ? back : front;
}

int WarRules::setOneEnemyAttackSkill2(const RoleStats& enemy, const VxSkillList& skills) {
    if (!isAlive(&enemy)) return -1;
    const int rangeClass = getRangeClass(enemy.m_nKind);
    auto suits = [rangeClass](int code) {
        switch (rangeClass) {
            case kMixed:
                return code != DuelSkills::kCodeFar;
            case kFar:
                return code == DuelSkills::kCodeFar;
            case kCe:
                return code == DuelSkills::kCodeCe;
            default:
                return true;
        }
    };
    // Walks from the end so that the last fitting skill wins; null entries are skipped. The index
    // is signed because the loop ends at -1.
    for (int i = static_cast<int>(skills.size()) - 1; i >= 0; --i) {
        const VxSkill* skill = skills[static_cast<size_t>(i)].get();
        if (skill && DuelSkills::isAffordable(*skill, enemy.m_nMp) && suits(skill->m_nSkillKind)) return i;
    }
    // This fallback tests neither the MP nor the list's length, so 0 does not show that a usable
    // skill exists.
    return 0;
}

DuelDamage::Bonus WarRules::getBonus(bool playerStrikes, int attackBonus, int defenceBonus, int areaDivisor) {
    DuelDamage::Bonus bonus;
    bonus.defencePercent = playerStrikes ? defenceBonus : 0;
    // The enemy's strikes lose what the player's gain (kept clear of the one int without a negative).
    const int attack = std::max(attackBonus, -std::numeric_limits<int>::max());
    // An attack bonus of 20 gives the player's strikes +20 percent and the enemy's -20.
    bonus.attackPercent = playerStrikes ? attack : -attack;
    bonus.areaDivisor = std::max(areaDivisor, 1);
    return bonus;
}

DuelDamage::Strike WarRules::calDamage(RoleStats& attacker, int attackerSlot, RoleStats& defender,
                                       int targetSlot, const VxSkill& skill, bool playerStrikes,
                                       int attackBonus, int defenceBonus, const DuelDamage::Teams& teams) {
    const int divisor =
        getAttackAreaPower(getRangeClass(attacker.m_nKind), attackerSlot, skill.m_nSkillKind, targetSlot);
    return DuelDamage::calDamage(attacker, defender, skill, playerStrikes, teams,
                                 getBonus(playerStrikes, attackBonus, defenceBonus, divisor));
}

int WarRules::killedOneRole(RoleStats& attacker, int expReward, int fameReward, int vipRate) {
    ++attacker.m_nWin;
    // The minimum of 1 applies after the rate, so a fame reward of 0 still adds 1. Wins and fame
    // are booked before the level check and therefore also count for a role at full level.
    attacker.m_nMingSheng =
        clampToInt(int64_t{attacker.m_nMingSheng} + std::max(timesRate(fameReward, vipRate), 1));
    if (attacker.isFullLevel()) return 0;
    return attacker.getExp(timesRate(expReward, vipRate), true);
}

int WarRules::getHeads(const RoleStats& role) {
    return VxFunc::getHeadNum(role.m_nLevel);
}

int WarRules::regenerate(WarSide side) {
    int restored = 0;
    for (RoleStats* role : side) {
        // Fallen roles are skipped, so regeneration cannot bring one back.
        if (isAlive(role)) restored += role->healthHp();
    }
    return restored;
}
