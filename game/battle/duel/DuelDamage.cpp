// The arithmetic of one strike and what it changes, for the duel and, with
// its bonuses, the team war.
#include "game/battle/duel/DuelDamage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/battle/duel/DuelSkills.h"
#include "game/core/Random.h"
#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"

namespace {

// Single-training counters (RoleStats::m_nSingleExp).
enum Training {
    // The values 0 to 5 index m_nSingleExp in train, so a new order would credit other counters.
    kTrainAttack,
    kTrainDefence,
    kTrainFarAttack,
    kTrainFarDefence,
    kTrainCeAttack,
    kTrainCeDefence
};

void train(RoleStats& role, Training counter) {
    int& value = role.m_nSingleExp[static_cast<size_t>(counter)];
    // Stops at the largest int, because a signed overflow would be undefined.
    if (value < std::numeric_limits<int>::max()) ++value;
}

// The powers, counters and affinity of a damage skill.
struct DamageKind {
    // attackType is read from the attacker and defenceType from the defender; the two counters are
    // credited the same way.
    int attackType;
    int defenceType;
    Training attackCounter;
    Training defenceCounter;
};

// Any code other than far and ce gets the plain attack and defence. calDamage handles status codes
// before it would call this.
DamageKind damageKindOf(int code) {
    if (code == DuelSkills::kCodeFar)
        return {RoleStats::kTypeFarAttack, RoleStats::kTypeFarDefence, kTrainFarAttack, kTrainFarDefence};
    if (code == DuelSkills::kCodeCe)
        return {RoleStats::kTypeCeAttack, RoleStats::kTypeCeDefence, kTrainCeAttack, kTrainCeDefence};
    return {RoleStats::kTypeAttack, RoleStats::kTypeDefence, kTrainAttack, kTrainDefence};
}

// trunc(Ap / Dp' × power × (1 + level / 20)), then the attack bonus and the
// area divisor. Data can hold any numbers: the double is clamped before it
// becomes an integer again.
int64_t damageBase(int attackPower, int defencePower, const VxSkill& skill, int level,
                   const DuelDamage::Bonus& bonus) {
    // The bonus changes the defence before the division: 200 with -20 percent becomes 160. The
    // floor of 1 rules out a division by zero and a negative divisor.
    const int64_t defence =
        std::max<int64_t>(int64_t{defencePower} * (int64_t{bonus.defencePercent} + 100) / 100, 1);
    // Attack 300 against defence 200 with power 100 at level 10 gives 1.5 × 100 × 1.5 = 225.
    double value =
        static_cast<double>(attackPower) / static_cast<double>(defence) * skill.m_nPower * (1 + level / 20.0);
    // Converting a double outside the integer range would be undefined. The bound also keeps the
    // multiplication by the attack bonus below within 64 bits.
    value = std::clamp(value, -1e9, 1e9);
    int64_t base = static_cast<int64_t>(value);
    // Applied to the truncated value, and truncated again: 225 with +15 percent gives 258, and an
    // area divisor of 2 then leaves 129.
    base = (int64_t{bonus.attackPercent} + 100) * base / 100;
    return base / std::max(bonus.areaDivisor, 1);
}

// Sets first, first + 2 and first + 4, so it relies on the three attack types, and likewise the
// three defence types, lying two apart.
void adjustThree(RoleStats& role, int first, int percent) {
    for (int i = first; i <= first + 4; i += 2) role.setBattleAdjust(i, percent);
}

}  // namespace

int DuelDamage::getCriticalChance(const RoleStats& attacker, const RoleStats& defender,
                                  const VxSkill& skill) {
    const int plus = VxFunc::getBaojiPlus(attacker.getBattlePower(RoleStats::kTypeLucky),
                                          defender.getBattlePower(RoleStats::kTypeLucky),
                                          attacker.m_nArmyGrade, 0, attacker.m_nCappedCount);
    // Added in 64 bits so that extreme data cannot overflow. The chance is not limited to 0..100:
    // against a roll of 1..100, 100 or more always succeeds and 0 or less never does.
    return clampToInt(int64_t{skill.m_nCriticalRate} + plus);
}

int DuelDamage::getHitChance(const RoleStats& attacker, const RoleStats& defender, const VxSkill& skill) {
    const int plus = VxFunc::getSuccessPlus(attacker.getBattlePower(RoleStats::kTypeLucky),
                                            defender.getBattlePower(RoleStats::kTypeLucky));
    return clampToInt(int64_t{skill.m_nSuccessRate} + plus);
}

int DuelDamage::getAffinity(int code, int defenderKind) {
    // Kind 5, like any kind outside 1 to 9, appears in none of the three tables and stays neutral
    // to every skill.
    const int k = defenderKind;
    if (DuelSkills::isStatusCode(code)) return kAffinityNone;
    if (code == DuelSkills::kCodeFar) {
        if (k == 1 || k == 6 || k == 8) return kAffinityStrong;
        if (k == 2 || k == 3 || k == 7 || k == 9) return kAffinityWeak;
        return kAffinityNone;
    }
    if (code == DuelSkills::kCodeCe) {
        if (k == 2 || k == 7) return kAffinityStrong;
        if (k == 4) return kAffinityWeak;
        return kAffinityNone;
    }
    // The table of the remaining damage skills. It reverses most of the far table: 1, 6 and 8 are
    // weak here and strong there, 3 and 9 the other way round.
    if (k == 3 || k == 4 || k == 9) return kAffinityStrong;
    if (k == 1 || k == 6 || k == 8) return kAffinityWeak;
    return kAffinityNone;
}

DuelDamage::Strike DuelDamage::calDamage(RoleStats& attacker, RoleStats& defender, const VxSkill& skill,
                                         bool playerStrikes, const Teams& teams, const Bonus& bonus) {
    Strike strike;
    const int code = skill.m_nSkillKind;
    strike.criticalChance = getCriticalChance(attacker, defender, skill);
    strike.hitChance = getHitChance(attacker, defender, skill);

    // A status skill keeps this base. The spread turns 1 into 0 or 1 and the floor raises it to 1,
    // so a status strike that hits still costs the defender 1 HP.
    int64_t base = 1;
    const bool status = DuelSkills::isStatusCode(code);
    if (status) {
        // Both sides train before the hit roll, so a miss counts as training too.
        train(attacker, kTrainCeAttack);
        train(defender, kTrainCeDefence);
    } else {
        const DamageKind kind = damageKindOf(code);
        // The powers are read before any status effect of this strike is applied.
        base = damageBase(attacker.getBattlePower(kind.attackType), defender.getBattlePower(kind.defenceType),
                          skill, attacker.m_nLevel, bonus);
        train(attacker, kind.attackCounter);
        train(defender, kind.defenceCounter);
    }
    (playerStrikes ? attacker : defender).plusSingleExpTotal(0);

    // Drawn for status skills as well, which keeps the order of random draws the same up to the
    // hit roll.
    const int spread = random_range(-5, 5);
    // A base of 225 ends between 213 and 236. The floor of 1 also catches a base of 0 or below.
    int64_t damage = std::max<int64_t>(base * (100 + spread) / 100, 1);

    // With a chance of 70 the rolls 1 to 70 hit. A miss returns with damage 0 and before any
    // status effect, but applyStrike still charges its MP.
    if (random_range(1, 100) > strike.hitChance) {
        strike.floatText = kTextMiss;
        return strike;
    }
    strike.hit = true;
    switch (code) {
        case DuelSkills::kCodeDefenceDown:
            strike.floatText = kTextDefenceDown;
            // 80 lowers the three defence powers of the defender; the skills that raise powers
            // pass 120 and act on the attacker.
            adjustThree(defender, RoleStats::kTypeDefence, 80);
            break;
        case DuelSkills::kCodeAttackDown:
            strike.floatText = kTextAttackDown;
            adjustThree(defender, RoleStats::kTypeAttack, 80);
            break;
        case DuelSkills::kCodeDefenceUp:
            strike.floatText = kTextDefenceUp;
            adjustThree(attacker, RoleStats::kTypeDefence, 120);
            break;
        case DuelSkills::kCodeAttackUp:
            strike.floatText = kTextAttackUp;
            adjustThree(attacker, RoleStats::kTypeAttack, 120);
            break;
        case DuelSkills::kCodeCure:
            strike.floatText = kTextCure;
            cure(teams.players, attacker);
            break;
        case DuelSkills::kCodeClear:
            strike.floatText = kTextClear;
            for (auto side : {teams.players, teams.enemies}) {
                for (RoleStats* role : side) {
                    if (role != nullptr) role->initBattleAdjust();
                }
            }
            // The pair is reset directly too, so the effect does not depend on both roles being
            // listed in teams.
            attacker.initBattleAdjust();
            defender.initBattleAdjust();
            break;
        default:
            // A critical hit ignores affinity.
            if (random_range(1, 100) <= strike.criticalChance) {
                strike.critical = true;
                strike.floatText = kTextCritical;
                // Integer percentages truncate: 236 becomes 424 on a critical hit, 306 with strong
                // and 165 with weak affinity.
                damage = damage * 180 / 100;
            } else {
                strike.affinity = getAffinity(code, defender.m_nKind);
                if (strike.affinity == kAffinityStrong) {
                    strike.floatText = kTextStrong;
                    damage = damage * 130 / 100;
                } else if (strike.affinity == kAffinityWeak) {
                    strike.floatText = kTextWeak;
                    damage = damage * 70 / 100;
                }
            }
            break;
    }
    // Set only after the return for a miss, so a missed cure shows its float at the defender.
    strike.floatAtAttacker = code == DuelSkills::kCodeDefenceUp || code == DuelSkills::kCodeAttackUp ||
                             code == DuelSkills::kCodeCure || code == DuelSkills::kCodeClear;
    // This kind cannot fell the defender: with 100 HP left, a damage of 150 becomes 99. The floor
    // of 0 covers a defender already at 0 HP.
    if (code == DuelSkills::kCodeSpare && damage >= defender.m_nHp) damage = std::max(defender.m_nHp - 1, 0);
    // The cap comes last, after the critical and affinity factors, and makes the value fit an int.
    strike.damage = static_cast<int>(std::min<int64_t>(damage, kDamageCap));
    return strike;
}

DuelDamage::Strike DuelDamage::calDamage(RoleStats& attacker, RoleStats& defender, const VxSkill& skill,
                                         bool playerStrikes, const Teams& teams) {
    // The default Bonus of 0 percent, 0 percent and divisor 1 leaves defence and base unchanged.
    return calDamage(attacker, defender, skill, playerStrikes, teams, Bonus());
}

void DuelDamage::applyStrike(RoleStats& attacker, RoleStats& defender, const VxSkill& skill,
                             bool playerStrikes, int vipRate, Strike& strike) {
    // strike.damage itself is not reduced to the HP that was left, so a blow of 500 against 10 HP
    // still earns the experience of 500.
    defender.m_nHp = std::max(defender.m_nHp - strike.damage, 0);
    attacker.m_nMp = clampToInt(std::max<int64_t>(int64_t{attacker.m_nMp} - skill.m_nCol9, 0));
    // Cleared before the early returns, so a strike that earns nothing reports 0 in both fields.
    strike.exp = 0;
    strike.expGained = 0;
    if (!playerStrikes || attacker.isFullLevel()) return;
    const int exp = getHitExp(strike.damage, vipRate);
    if (exp <= 0) return;
    strike.exp = exp;
    strike.expGained = attacker.getExp(exp, true);
}

int DuelDamage::getHitExp(int damage, int vipRate) {
    if (damage <= 2) return 0;
    // Damage 120 at rate 2 gives (120 / 50 + 1) × 2 = 6. The first limit is reached at damage
    // 2400; at rate 3 its 147 is then cut to 99.
    const int64_t exp = int64_t{std::min(damage / 50 + 1, 49)} * std::max(vipRate, 1);
    return static_cast<int>(std::min<int64_t>(exp, kHitExpCap));
}

int DuelDamage::cure(std::span<RoleStats* const> players, const RoleStats& healer) {
    const int w = std::max(healer.getWaza(RoleStats::kWazaCount), 0);
    int healed = 0;
    for (RoleStats* role : players) {
        // A fallen role is skipped, so a cure never revives.
        if (role == nullptr || role->m_nHp <= 0) continue;
        // Level 2 with 500 max HP gives 3 × 500 / 10 = 150. The product is formed in 64 bits
        // because max HP may be any int.
        const int64_t gain = int64_t{w + 1} * role->m_nMaxHp / 10;
        role->m_nHp = clampToInt(std::min<int64_t>(role->m_nHp + gain, role->m_nMaxHp));
        // Counts living roles, including those already at full HP.
        ++healed;
    }
    return healed;
}
