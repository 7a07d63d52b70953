// The war's own rules on hand-made roles: rows and distance, the area
// divisors and their display code, target marks, tactics with the front-row
// preference, the enemy's skill choice, the two bonus percentages, falls.
#include <gtest/gtest.h>

#include <array>

#include "support/CoreTestSupport.h"
#include "engine/Ref.h"
#include "game/battle/war/WarRules.h"
#include "game/core/Random.h"

namespace {

// Checks the stateless rules behind a war strike by strike: who can reach whom, whom a tactic
// picks, which skill an enemy uses and what a strike or a fall brings. The helpers skill() and
// role() give plain equal values, and each test changes just the few that its rule reads. Slots 0
// to 2 are the front row and slots from 3 on the back row, which most of the expected numbers rest
// on. Damage is random by a small spread, so those checks reseed the generator before each strike
// and derive the spread from an unmodified one.
engine::RefPtr<VxSkill> skill(int code, int mpCost = 0, int power = 50) {
    engine::RefPtr<VxSkill> s(VxSkill::create());
    s->m_nSkillKind = code;
    s->m_nCol9 = mpCost;
    s->m_nPower = power;
    s->m_nSuccessRate = 1000;    // always hits
    s->m_nCriticalRate = -1000;  // never critical
    return s;
}

RoleStats role(int kind, int hp, int attack = 100) {
    RoleStats r;
    r.m_nKind = kind;
    r.m_nHp = hp;
    // Kept at 1 or more, so that a role made with 0 HP counts as fallen but still has a usable
    // maximum.
    r.m_nMaxHp = std::max(hp, 1);
    r.m_nAttackPower = attack;
    r.m_nDefencePower = 100;
    r.m_nFarAttackPower = 100;
    r.m_nFarDefencePower = 100;
    r.m_nCeAttackPower = 100;
    r.m_nCeDefencePower = 100;
    r.m_nSpeedPower = 10;
    r.m_nLuckyPower = 10;
    r.m_nLevel = 20;
    return r;
}

class WarRulesTest : public coretest::CoreTest {};

TEST_F(WarRulesTest, RangeClassesFollowTheTroopKind) {
    // The index is the troop kind and the value its range class.
    const std::array<int, 12> expected = {1, 1, 2, 3, 4, 2, 1, 2, 1, 3, 1, 1};  // kinds 0..11
    for (int kind = 0; kind < 12; ++kind)
        EXPECT_EQ(WarRules::getRangeClass(kind), expected[static_cast<size_t>(kind)]) << "kind " << kind;
    // A kind outside the table falls back to close range instead of reading before its start.
    EXPECT_EQ(WarRules::getRangeClass(-3), WarRules::kClose);
}

TEST_F(WarRulesTest, DistanceAndItsPowerByRows) {
    struct Case {
        int a, b, distance, power;
    };
    // The distance is 1 between two front slots, 2 when one side stands in the back and 3 when
    // both do; direction does not matter. The power for it doubles with each step, so distance 3
    // gives 4 and not 3.
    for (const Case& c : {Case{0, 2, 1, 1}, Case{1, 1, 1, 1}, Case{2, 3, 2, 2}, Case{4, 0, 2, 2},
                          Case{3, 4, 3, 4}, Case{4, 4, 3, 4}}) {
        EXPECT_EQ(WarRules::getAttackDistance(c.a, c.b), c.distance) << c.a << "->" << c.b;
        EXPECT_EQ(WarRules::getAttackPowerByDistance(c.distance), c.power);
    }
}

TEST_F(WarRulesTest, AreaDivisorTableAndItsDisplayCode) {
    using R = WarRules;
    struct Case {
        int rangeClass, slot, code, front, back;
        const char* what;
    };
    // Front and back are divisors, so 1 is full damage and 4 a quarter. The same class can change
    // its reach with the skill code: kFar from the back has 1 and 1 with code 2, but 2 and 4 with
    // code 1.
    const Case cases[] = {
        {R::kClose, 0, 1, 1, 2, "close from the front: half against the back row"},
        {R::kClose, 3, 1, 2, 4, "close from the back: a quarter against the back row"},
        {R::kFar, 4, 2, 1, 1, "far with a far skill reaches every slot"},
        {R::kFar, 3, 1, 2, 4, "far with an attack skill from the back: half against the front"},
        {R::kCe, 4, 3, 1, 1, "ce with a ce skill reaches every slot"},
        {R::kCe, 0, 2, 1, 2, "ce with a far skill counts as close"},
        {R::kMixed, 3, 2, 1, 2, "mixed with a far skill from the back: 2 against the back, not 4"},
        {R::kMixed, 0, 2, 1, 1, "mixed with a far skill from the front"},
        {R::kMixed, 4, 1, 2, 4, "mixed with an attack skill is close"},
    };
    for (const Case& c : cases) {
        // The display code packs both divisors into one number: front 2 and back 4 give 24.
        EXPECT_EQ(R::getAttackAreaPowerCode(c.rangeClass, c.slot, c.code), c.back + 10 * c.front) << c.what;
        // Goes through all slots one by one, so that the border between slots 2 and 3 is covered
        // and the code agrees with the divisors really applied.
        for (int target = 0; target < R::kSlots; ++target)
            EXPECT_EQ(R::getAttackAreaPower(c.rangeClass, c.slot, c.code, target),
                      target >= 3 ? c.back : c.front)
                << c.what << ", target " << target;
    }
}

TEST_F(WarRulesTest, TargetMarksByDivisor) {
    EXPECT_EQ(WarRules::getTargetMarkPicture(1), "targetmark.png");
    EXPECT_EQ(WarRules::getTargetMarkPicture(2), "targetmark_2.png");
    EXPECT_EQ(WarRules::getTargetMarkPicture(4), "targetmark_4.png");
}

TEST_F(WarRulesTest, LowestHpGoesBackOnlyForLessThanHalf) {
    // Slot 0 is the one living front role, with 100 HP. At 50 the back role has exactly half and
    // the front is kept; 49 is the first value that draws the strike back.
    for (auto [backHp, expected] : {std::pair{60, 0}, std::pair{50, 0}, std::pair{49, 3}, std::pair{40, 3}}) {
        std::array<RoleStats, 4> r = {role(1, 100), role(1, 0), role(1, 0), role(1, backHp)};
        const std::array<RoleStats*, 4> side = {&r[0], &r[1], &r[2], &r[3]};
        EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kLowestHp, true), expected)
            << "back HP " << backHp;
        // Without the preference the lower HP wins.
        EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kLowestHp, false), 3);
    }
}

TEST_F(WarRulesTest, TacticsWorkByRowsWithTiesToTheFront) {
    // Slots 1 and 2 are equal in HP and attack to force a tie, while the back row is better on
    // both counts, so a pick from the front shows that the preference works.
    std::array<RoleStats, 5> r = {role(1, 50, 90), role(1, 30, 120), role(1, 30, 120), role(1, 20, 300),
                                  role(1, 25, 400)};
    std::array<RoleStats*, 5> side = {&r[0], &r[1], &r[2], &r[3], &r[4]};
    // The front row's best, ties to the lower slot, the back row ignored.
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kStrongest, true), 1);
    // The front's lowest is 30 and half of it is 15. The back row's 20 is not below that, so slot
    // 1 is kept.
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kLowestHp, true), 1);
    // The value 9 matches none of the known tactics and must give the same slot as the line
    // before.
    EXPECT_EQ(WarRules::getTargetByTactics(side, 9, true), 1) << "unknown tactics are the lowest-HP rule";
    r[3].m_nHp = 14;  // less than half of 30
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kLowestHp, true), 3);
    // Puts the old HP back; slot 3 has to be alive for the back-row checks that follow.
    r[3].m_nHp = 20;
    // Without preference the better of the two candidates.
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kStrongest, false), 4);
    // No living front row: the back row's strongest.
    r[0].m_nHp = r[1].m_nHp = r[2].m_nHp = 0;
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kStrongest, true), 4);
    r[4].m_nHp = 0;
    // With slot 4 down too, slot 3 is the last one standing, and after it the answer is -1 for no
    // target.
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kStrongest, true), 3);
    r[3].m_nHp = 0;
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kStrongest, true), -1);
    // A side of three has no back row to look at.
    EXPECT_EQ(WarRules::getTargetByTactics(WarSide(side.data(), 3), WarRules::kFastest, true), -1);
}

TEST_F(WarRulesTest, EachSelectorReadsItsOwnPower) {
    // All three roles start equal, so each selector can only find its role by the one power raised
    // for it. A selector that read the wrong field would return another slot.
    std::array<RoleStats, 3> r = {role(1, 10), role(1, 10), role(1, 10)};
    r[0].m_nSpeedPower = 50;
    r[1].m_nFarAttackPower = 500;
    r[2].m_nCeAttackPower = 500;
    const std::array<RoleStats*, 3> side = {&r[0], &r[1], &r[2]};
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kFastest, true), 0);
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kBestFar, true), 1);
    EXPECT_EQ(WarRules::getTargetByTactics(side, WarRules::kBestCe, true), 2);
}

TEST_F(WarRulesTest, EnemySkillSuitsItsRangeClass) {
    // Index:                  0 attack, 1 far, 2 ce, 3 far (dear), 4 attack (dear)
    const VxSkillList skills = {skill(1), skill(2, 5), skill(3, 5), skill(2, 50), skill(1, 50)};
    RoleStats enemy = role(1, 100);
    enemy.m_nMp = 10;
    struct Case {
        int kind, mp, expected;
    };
    // In these cases the result is the last skill that both suits the kind and can be paid. Kind 1
    // takes the skill at index 2 with 10 MP and the dear attack at 4 with 99, while kind 3 passes
    // over 2 and 4 for the far skills at 1 and 3.
    for (const Case& c : {Case{1, 10, 2}, Case{1, 99, 4}, Case{3, 10, 1}, Case{3, 99, 3}, Case{3, 0, 0},
                          Case{2, 10, 2}, Case{2, 99, 4}, Case{4, 10, 2}, Case{4, 0, 0}}) {
        enemy.m_nKind = c.kind;
        enemy.m_nMp = c.mp;
        EXPECT_EQ(WarRules::setOneEnemyAttackSkill2(enemy, skills), c.expected)
            << "kind " << c.kind << " MP " << c.mp;
    }
    enemy.m_nHp = 0;
    // A fallen enemy gets no skill, whatever its MP.
    EXPECT_EQ(WarRules::setOneEnemyAttackSkill2(enemy, skills), -1);
}

// A strike's damage with the same draws, the bonuses set as given.
int strikeDamage(bool playerStrikes, int attackBonus, int defenceBonus, int attackerSlot = 0,
                 int targetSlot = 0) {
    RoleStats a = role(2, 500);
    // The HP lie far above any damage expected here, so the target's fall plays no part in the
    // numbers.
    RoleStats d = role(2, 5000);  // kind 2: no affinity for an attack
    const std::array<RoleStats*, 1> players = {playerStrikes ? &a : &d};
    const std::array<RoleStats*, 1> enemies = {playerStrikes ? &d : &a};
    const auto s = skill(1);
    // Seeding again on each call repeats the same draws, so two results differ through the
    // arguments alone.
    game::seedRandom(77);
    return WarRules::calDamage(a, attackerSlot, d, targetSlot, *s, playerStrikes, attackBonus, defenceBonus,
                               {players, enemies})
        .damage;
}

TEST_F(WarRulesTest, BonusesRaiseThePlayersStrikesAndLowerTheEnemys) {
    // Base 100 (equal powers, power 50, level 20); the spread r of the seed.
    const int plain = strikeDamage(true, 0, 0);
    // With no bonus the damage is 100 * (100 + r) / 100, so taking 100 off leaves the spread
    // itself.
    const int r = plain - 100;
    ASSERT_GE(r, -5);
    ASSERT_LE(r, 5);
    // The bonus changes the base before the spread, and the division drops the fraction: with r =
    // 3, 120 * 103 / 100 gives 123.
    EXPECT_EQ(strikeDamage(true, 20, 0), 120 * (100 + r) / 100);
    EXPECT_EQ(strikeDamage(false, 20, 0), 80 * (100 + r) / 100);
    // The defence bonus guards only against the player: 100 / 1.25 = 80.
    EXPECT_EQ(strikeDamage(true, 0, 25), 80 * (100 + r) / 100);
    // A strike by the enemy is not touched by the defence bonus, so it equals the plain one.
    EXPECT_EQ(strikeDamage(false, 0, 25), plain);
    // The area divisor comes after the bonus: 120 / 2 from the front to the back row.
    EXPECT_EQ(strikeDamage(true, 20, 0, 0, 3), 60 * (100 + r) / 100);
}

TEST_F(WarRulesTest, AFallenEnemyRewardsItsKiller) {
    RoleStats killer = role(1, 100);
    killer.m_nLevel = 10;
    // The experience is multiplied, 30 * 2 = 60. The fame floor applies after the factor: 0 * 2 is
    // raised to 1, not 1 doubled to 2.
    const int exp = WarRules::killedOneRole(killer, 30, 0, 2);
    EXPECT_EQ(exp, 60);
    EXPECT_EQ(killer.m_nExp, 60);
    EXPECT_EQ(killer.m_nWin, 1);
    EXPECT_EQ(killer.m_nMingSheng, 1) << "fame at least 1";
    killer.m_nLevel = RoleStats::kLevelCap;
    EXPECT_EQ(WarRules::killedOneRole(killer, 30, 4, 2), 0) << "nothing at the level cap";
    // The level cap stops experience but not fame, which grows by 4 * 2 from 1 to 9.
    EXPECT_EQ(killer.m_nMingSheng, 9);
    RoleStats fallen = role(1, 0);
    fallen.m_nLevel = 35;
    EXPECT_EQ(WarRules::getHeads(fallen), 4);
}

TEST_F(WarRulesTest, RegenerationSkipsTheFallen) {
    std::array<RoleStats, 2> r = {role(1, 50), role(1, 0)};
    for (RoleStats& x : r) {
        // Raised above the HP that role() used, since there would be nothing missing to restore
        // otherwise.
        x.m_nMaxHp = 100;
        x.m_nWaza[11] = 3;
    }
    const std::array<RoleStats*, 2> side = {&r[0], &r[1]};
    // 7.5 is cut down to 7. The fallen role has the same skill and 100 HP missing, but adds
    // nothing to the total.
    EXPECT_EQ(WarRules::regenerate(side), 7);  // 50 missing × 0.15
    EXPECT_EQ(r[0].m_nHp, 57);
    EXPECT_EQ(r[1].m_nHp, 0);
}

}  // namespace
