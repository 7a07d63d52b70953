// One strike: the base value of each kind, spread, hit and critical rolls,
// affinity, status skills, the kind-6 rule, the cap, cure and code 201, the
// war's bonuses, and what applyStrike changes.
#include <array>
#include <vector>

#include "support/CoreTestSupport.h"
#include "duel_rules/DuelTestSupport.h"
#include "game/battle/duel/DuelDamage.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/core/Random.h"

namespace {

using dueltest::makeRole;
using dueltest::makeSkill;
using dueltest::RoleNumbers;
using dueltest::SkillNumbers;

// Checks DuelDamage with roles and skills built by hand, so that each expected value follows from
// a few numbers. Most cases go through strike(), which puts the two roles into one-role sides and
// calls calDamage; cases with several roles or an enemy striker call calDamage themselves.
// calDamage rolls the outcome, moves the adjustments and training counters and cures, while the HP
// and MP of a strike change in applyStrike. The rolls share one random generator, so exact damage
// needs a fixed order: seed, draw the spread, seed again, strike.
class Damage : public coretest::CoreTest {
protected:
    // Both roles go in by reference and calDamage writes to them, so a role used for several
    // strikes carries its adjustments and counters from one to the next. The flag true says that
    // the player's side strikes.
    DuelDamage::Strike strike(RoleStats& a, RoleStats& d, const VxSkill& s,
                              const DuelDamage::Bonus& bonus = {}) {
        RoleStats* players[] = {&a};
        RoleStats* enemies[] = {&d};
        return DuelDamage::calDamage(a, d, s, true, {players, enemies}, bonus);
    }
    // The spread the next strike draws first.
    static int nextSpread(uint32_t seed) {
        // Right only while the spread is the strike's first draw and has this same range. The draw
        // moves the generator on, so the caller seeds again before striking. A spread of 3 on a
        // base of 80 gives 80 · 103 / 100 = 82.
        game::seedRandom(seed);
        return random_range(-5, 5);
    }
};

// The three pairs of powers give different ratios (1, 2 and 0.5), so a skill kind that read the
// wrong pair would show a wrong base. Code 7 and kCodeSpare use the same pair as code 1.
TEST_F(Damage, BaseOfEachKindUsesItsPairOfPowersAndTheLevel) {
    RoleStats a = makeRole({});
    a.m_nFarAttackPower = 300;
    a.m_nCeAttackPower = 50;
    a.m_nLevel = 20;  // (1 + 20 / 20) doubles
    RoleStats d = makeRole({});
    d.m_nFarDefencePower = 150;
    d.m_nCeDefencePower = 100;
    struct Case {
        int code;
        int base;
    };
    // 100/100·40·2, 300/150·40·2, 50/100·40·2; a level of 21 would give
    // 2.05 and truncation after the product.
    for (const Case c : {Case{1, 80}, Case{DuelSkills::kCodeFar, 160}, Case{DuelSkills::kCodeCe, 40},
                         Case{DuelSkills::kCodeSpare, 80}, Case{7, 80}}) {
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            const int spread = nextSpread(seed);
            // Without this second seeding the strike would take the next number of the sequence,
            // and its spread would not be the one drawn above.
            game::seedRandom(seed);
            const auto s = makeSkill({.code = c.code, .power = 40});
            const DuelDamage::Strike result = strike(a, d, *s);
            ASSERT_TRUE(result.hit);
            // The spread is applied in whole numbers, multiplied first and divided last: base 40
            // with a spread of -5 gives 40 · 95 / 100 = 38.
            EXPECT_EQ(result.damage, c.base * (100 + spread) / 100) << "code " << c.code << " seed " << seed;
        }
    }
}

// The product is about 1/9000, which truncates to 0, so a damage of 1 comes from the lower limit
// of a hit. Fifty strikes let the spread vary without changing that.
TEST_F(Damage, AttacksAgainstHugeDefencesStillDealOne) {
    RoleStats a = makeRole({.attack = 1});
    RoleStats d = makeRole({.defence = 9000});
    const auto s = makeSkill({.power = 1});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(strike(a, d, *s).damage, 1);
}

// A critical replaces the affinity instead of multiplying with it: the strong and the weak kind
// both take 180 percent and show the critical text. A base of 52 becomes 93 on a critical, 67 when
// strong and 36 when weak, each truncated.
TEST_F(Damage, CriticalMultipliesBy180AndIgnoresAffinity) {
    RoleStats a = makeRole({});
    const auto plain = makeSkill({.power = 50, .critical = 0});
    const auto sure = makeSkill({.power = 50, .critical = 100});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RoleStats neutral = makeRole({.kind = dueltest::kNeutralKind});
        game::seedRandom(seed);
        // The base is measured, not worked out: the neutral kind has no affinity and the plain
        // skill no critical, so what remains is the power with this seed's spread.
        const int base = strike(a, neutral, *plain).damage;
        struct Case {
            int kind;
            const VxSkill* skill;
            int damage;
            int text;
        };
        // Kind 3 is strong against an attack, kind 1 weak.
        const std::array<Case, 4> cases = {{
            {3, sure.get(), base * 180 / 100, DuelDamage::kTextCritical},
            {1, sure.get(), base * 180 / 100, DuelDamage::kTextCritical},
            {3, plain.get(), base * 130 / 100, DuelDamage::kTextStrong},
            {1, plain.get(), base * 70 / 100, DuelDamage::kTextWeak},
        }};
        for (const Case& c : cases) {
            RoleStats d = makeRole({.kind = c.kind});
            // Seeded again for each case, so that all of them draw the same spread as the neutral
            // strike and differ from it by the multiplier alone.
            game::seedRandom(seed);
            const DuelDamage::Strike result = strike(a, d, *c.skill);
            EXPECT_EQ(result.damage, c.damage) << "kind " << c.kind << " seed " << seed;
            EXPECT_EQ(result.floatText, c.text);
            EXPECT_EQ(result.critical, c.skill == sure.get());
        }
    }
}

// Rows are skill kinds and columns defender kinds, shifted by one because kinds start at 1. Column
// 5 is 0 in all three rows; the other tests rely on it, since makeRole's default kind keeps the
// 130 and 70 percent out of their numbers.
TEST_F(Damage, AffinityByDefenderKind) {
    using A = DuelDamage::Affinity;
    // Kinds 1..9 against an attack, a far attack and a ce attack.
    const std::array<std::array<int, 9>, 3> expected = {{
        {A::kAffinityWeak, 0, A::kAffinityStrong, A::kAffinityStrong, 0, A::kAffinityWeak, 0,
         A::kAffinityWeak, A::kAffinityStrong},
        {A::kAffinityStrong, A::kAffinityWeak, A::kAffinityWeak, 0, 0, A::kAffinityStrong, A::kAffinityWeak,
         A::kAffinityStrong, A::kAffinityWeak},
        {0, A::kAffinityStrong, 0, A::kAffinityWeak, 0, 0, A::kAffinityStrong, 0, 0},
    }};
    const std::array<int, 3> codes = {1, DuelSkills::kCodeFar, DuelSkills::kCodeCe};
    for (size_t c = 0; c < codes.size(); ++c) {
        for (int kind = 1; kind <= 9; ++kind)
            EXPECT_EQ(DuelDamage::getAffinity(codes[c], kind), expected[c][static_cast<size_t>(kind - 1)])
                << "code " << codes[c] << " kind " << kind;
    }
    // Kind 3 is strong against code 1, so the missing affinity here is due to the skill's code and
    // not to the defender.
    for (int code : {4, 5, 101, 102, 103, 201}) EXPECT_EQ(DuelDamage::getAffinity(code, 3), A::kAffinityNone);
}

TEST_F(Damage, SuccessRateZeroWithoutLuckyAdvantageAlwaysMisses) {
    RoleStats a = makeRole({.lucky = 10});
    RoleStats d = makeRole({.lucky = 9});  // 10 / (9 + 1) is no advantage
    const auto s = makeSkill({.power = 50, .success = 0});
    // A rate of 0 has to miss each time, so the loop stops at the first hit instead of counting. A
    // miss deals 0, not the 1 that a weak hit is raised to.
    for (int i = 0; i < 200; ++i) {
        const DuelDamage::Strike result = strike(a, d, *s);
        ASSERT_FALSE(result.hit);
        EXPECT_EQ(result.damage, 0);
        EXPECT_EQ(result.floatText, DuelDamage::kTextMiss);
    }
    // With twice the defender's luck (+25) a quarter of them land.
    RoleStats lucky = makeRole({.lucky = 30});
    // At 25 percent, 400 strikes give 100 hits on average with a standard deviation of about 8.7.
    // The limits lie more than four deviations away on either side, so the check doesn't hang on a
    // particular seed.
    int hits = 0;
    for (int i = 0; i < 400; ++i) hits += strike(lucky, d, *s).hit ? 1 : 0;
    EXPECT_GT(hits, 60);
    EXPECT_LT(hits, 140);
}

// The penalty takes the place of the luck bonus instead of being added to it: a capped role gets
// 10 - 15 = -5, not 10 + 20 - 15 = 15. The negative chance is returned as it is.
TEST_F(Damage, CriticalChanceAndItsPenaltyForCappedRoles) {
    RoleStats a = makeRole({.lucky = 500});
    RoleStats d = makeRole({.lucky = 100});
    const auto s = makeSkill({.critical = 10});
    EXPECT_EQ(DuelDamage::getCriticalChance(a, d, *s), 10 + 20);
    a.m_nCappedCount = 1;
    EXPECT_EQ(DuelDamage::getCriticalChance(a, d, *s), 10 - 15);
    a.m_nArmyGrade = 21;  // from grade 21 capping costs nothing
    EXPECT_EQ(DuelDamage::getCriticalChance(a, d, *s), 10 + 20);
    // The role is still capped and still of grade 21, so this penalty comes from luck alone: 500
    // against 5000.
    d.m_nLuckyPower = 5000;
    EXPECT_EQ(DuelDamage::getCriticalChance(a, d, *s), 10 - 15);
}

// The blow is about 42 before the rule, between 39 and 44 with the spread. HP of 40 and 41
// therefore lie where the damage may just reach or just miss the last point, while 5 and 1 are far
// below it.
TEST_F(Damage, KindSixNeverTakesTheLastHp) {
    RoleStats a = makeRole({.attack = 400});
    const auto spare = makeSkill({.code = DuelSkills::kCodeSpare, .power = 10});  // about 40
    for (int hp : {5, 1, 40, 41}) {
        RoleStats d = makeRole({.hp = 5000});
        // Set after makeRole, so that the maximum stays at 5000: the rule has to look at the
        // current HP.
        d.m_nHp = hp;
        DuelDamage::Strike result = strike(a, d, *spare);
        ASSERT_TRUE(result.hit);
        // The limit is already in the result, before applyStrike takes any HP. At 1 HP it leaves
        // no damage at all, although the strike still counts as a hit.
        EXPECT_LT(result.damage, hp);
        DuelDamage::applyStrike(a, d, *spare, true, 1, result);
        EXPECT_GE(d.m_nHp, 1);
    }
    RoleStats d = makeRole({.hp = 5000});
    d.m_nHp = 5;
    DuelDamage::Strike result = strike(a, d, *spare);
    DuelDamage::applyStrike(a, d, *spare, true, 1, result);
    // Exactly 1 is left, so the blow was cut from about 42 to 4 and not dropped altogether.
    EXPECT_EQ(d.m_nHp, 1);
}

// The base alone is 9999 · 100 · 5.95, almost six million, and the critical raises it further, so
// the cap has to come after all multipliers.
TEST_F(Damage, DamageIsCappedAt9999) {
    RoleStats a = makeRole({.attack = 9999, .level = 99});
    RoleStats d = makeRole({.defence = 1, .hp = 9999});
    const auto s = makeSkill({.power = 100, .critical = 100});
    const DuelDamage::Strike result = strike(a, d, *s);
    EXPECT_TRUE(result.critical);
    EXPECT_EQ(result.damage, DuelDamage::kDamageCap);
    // Absurd table values do not overflow either.
    const auto absurd = makeSkill({.power = 2000000000});
    // Attack times power is about 2 · 10^13 here, far beyond a 32-bit int. The result holds only
    // while the product is formed in a wider type and capped before it becomes an int.
    EXPECT_EQ(strike(a, d, *absurd).damage, DuelDamage::kDamageCap);
}

// Codes 4 and 101 move slots 2, 4 and 6, codes 5 and 102 slots 1, 3 and 5. The lowering kinds act
// on the defender, the raising ones on the attacker, and the text floats over the role that
// changed.
TEST_F(Damage, StatusSkillsDealOneAndMoveTheAdjustments) {
    struct Case {
        int code;
        int text;
        bool atAttacker;
        std::array<int, 9> attacker;  // adjustments after one hit
        std::array<int, 9> defender;
    };
    const std::array<Case, 4> cases = {{
        {4,
         56,
         false,
         {100, 100, 100, 100, 100, 100, 100, 100, 100},
         {100, 100, 80, 100, 80, 100, 80, 100, 100}},
        {5,
         57,
         false,
         {100, 100, 100, 100, 100, 100, 100, 100, 100},
         {100, 80, 100, 80, 100, 80, 100, 100, 100}},
        {101,
         58,
         true,
         {100, 100, 120, 100, 120, 100, 120, 100, 100},
         {100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {102,
         59,
         true,
         {100, 120, 100, 120, 100, 120, 100, 100, 100},
         {100, 100, 100, 100, 100, 100, 100, 100, 100}},
    }};
    for (const Case& c : cases) {
        // With these powers an ordinary hit would reach the cap, so a damage of 1 shows that the
        // base plays no part.
        RoleStats a = makeRole({.attack = 5000});
        RoleStats d = makeRole({.defence = 1});
        const auto s = makeSkill({.code = c.code, .power = 99});
        const DuelDamage::Strike result = strike(a, d, *s);
        EXPECT_EQ(result.damage, 1) << c.code;
        EXPECT_EQ(result.floatText, c.text);
        EXPECT_EQ(result.floatAtAttacker, c.atAttacker);
        // All nine slots of both roles are compared, so a change in a wrong slot or on the wrong
        // side fails as well.
        EXPECT_EQ(a.m_nBattleAdjust, c.attacker) << c.code;
        EXPECT_EQ(d.m_nBattleAdjust, c.defender) << c.code;
    }
}

TEST_F(Damage, KindFourFiveTimesStopsAtFifty) {
    RoleStats a = makeRole({});
    RoleStats d = makeRole({});
    const auto s = makeSkill({.code = DuelSkills::kCodeDefenceDown});
    // Each hit takes a fifth of the current value, not of 100: 100 → 80 → 64, then 51.2 truncated
    // to 51, then 40.8 raised to the lower limit of 50. The same defender stays in the loop
    // because the steps build on each other.
    const std::array<int, 5> after = {80, 64, 51, 50, 50};
    for (int value : after) {
        const DuelDamage::Strike result = strike(a, d, *s);
        EXPECT_EQ(result.damage, 1);
        EXPECT_EQ(result.floatText, DuelDamage::kTextDefenceDown);
        for (int i : {2, 4, 6}) EXPECT_EQ(d.m_nBattleAdjust[static_cast<size_t>(i)], value);
        for (int i : {1, 3, 5}) EXPECT_EQ(d.m_nBattleAdjust[static_cast<size_t>(i)], 100);
    }
    // The lowered defence shows in the next attack's base.
    d.m_nBattleAdjust.fill(100);
    // Slot 2 scales the plain defence in percent: a power of 100 at 50 counts as 50.
    d.setBattleAdjust(2, 50);
    EXPECT_EQ(d.getBattlePower(RoleStats::kTypeDefence), 50);
}

// Each role gains a share of its own maximum, while the share itself comes from the healer. At
// 3/10 the healer goes from 100 to 160 and hurt from 500 to 800; nearlyFull would reach 1250 and
// stops at its maximum of 1000.
TEST_F(Damage, CureHealsTheLivingPlayerRolesByTheHealersWaza12) {
    RoleStats healer = makeRole({.hp = 200});
    healer.m_nHp = 100;
    healer.m_nWaza[11] = 2;  // (2 + 1) / 10 of max HP
    RoleStats hurt = makeRole({.hp = 1000});
    hurt.m_nHp = 500;
    RoleStats nearlyFull = makeRole({.hp = 1000});
    nearlyFull.m_nHp = 950;
    RoleStats fallen = makeRole({.hp = 1000});
    fallen.m_nHp = 0;
    RoleStats enemy = makeRole({.hp = 1000});
    enemy.m_nHp = 10;
    // The empty slot stands before nearlyFull, so the loop has to step over it instead of ending
    // there. The fallen role stays at 0: a cure doesn't revive.
    RoleStats* players[] = {&healer, &hurt, nullptr, &nearlyFull, &fallen};
    RoleStats* enemies[] = {&enemy};
    const auto cure = makeSkill({.code = DuelSkills::kCodeCure});
    const DuelDamage::Strike result = DuelDamage::calDamage(healer, enemy, *cure, true, {players, enemies});
    EXPECT_EQ(result.floatText, DuelDamage::kTextCure);
    EXPECT_TRUE(result.floatAtAttacker);
    EXPECT_EQ(healer.m_nHp, 160);
    EXPECT_EQ(hurt.m_nHp, 800);
    EXPECT_EQ(nearlyFull.m_nHp, 1000);
    EXPECT_EQ(fallen.m_nHp, 0);
    EXPECT_EQ(enemy.m_nHp, 10);
    // Without the lower limit of 0 the share would be (-3 + 1) / 10 and take HP away. With it the
    // healer gains 20. The returned 3 matches the living roles, with nearlyFull among them
    // although it is already full.
    healer.m_nWaza[11] = -3;  // counts as 0: a tenth
    EXPECT_EQ(DuelDamage::cure(players, healer), 3);
    EXPECT_EQ(healer.m_nHp, 180);
}

TEST_F(Damage, ClearResetsEveryRoleOfBothSides) {
    std::vector<RoleStats> roles(4, makeRole({}));
    for (RoleStats& role : roles) {
        // One slot above and one below the default, so the reset has to work in both directions.
        // Roles 1 and 2 take no part in the strike and have to be reset too.
        role.setBattleAdjust(1, 150);
        role.setBattleAdjust(4, 60);
    }
    RoleStats* players[] = {&roles[0], &roles[1]};
    RoleStats* enemies[] = {&roles[2], &roles[3]};
    const auto clear = makeSkill({.code = DuelSkills::kCodeClear});
    const DuelDamage::Strike result =
        DuelDamage::calDamage(roles[0], roles[3], *clear, true, {players, enemies});
    EXPECT_EQ(result.floatText, DuelDamage::kTextClear);
    for (const RoleStats& role : roles) EXPECT_EQ(role.m_nBattleAdjust, RoleStats().m_nBattleAdjust);
}

TEST_F(Damage, TrainingCountersFollowTheSkillKind) {
    struct Case {
        int code;
        size_t attackerCounter;
        size_t defenderCounter;
    };
    // The counters form pairs, the striker's first and the defender's second. Codes 1 and 2 have
    // their own pairs and the other codes tried here share the last. All six are compared on both
    // roles, so a stray count shows.
    for (const Case c : {Case{1, 0, 1}, Case{2, 2, 3}, Case{3, 4, 5}, Case{4, 4, 5}, Case{103, 4, 5}}) {
        RoleStats a = makeRole({});
        RoleStats d = makeRole({});
        const auto s = makeSkill({.code = c.code, .success = 0});  // counted on a miss too
        strike(a, d, *s);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(a.m_nSingleExp[i], i == c.attackerCounter ? 1 : 0) << c.code;
            EXPECT_EQ(d.m_nSingleExp[i], i == c.defenderCounter ? 1 : 0) << c.code;
        }
    }
    // The player's role counts one use, striking or struck; an enemy none.
    RoleStats player = makeRole({});
    RoleStats enemy = makeRole({});
    enemy.m_bEnemy = true;
    RoleStats* players[] = {&player};
    RoleStats* enemies[] = {&enemy};
    const auto s = makeSkill({});
    DuelDamage::calDamage(player, enemy, *s, true, {players, enemies});
    // The sides keep their order, players first, even when the enemy strikes; the flag false tells
    // who is striking.
    DuelDamage::calDamage(enemy, player, *s, false, {players, enemies});
    EXPECT_EQ(player.m_nSingleExpTotal, 2);
    EXPECT_EQ(enemy.m_nSingleExpTotal, 0);
}

TEST_F(Damage, WarBonusesScaleTheBaseBeforeTheDivisor) {
    // Level 0 makes the level factor exactly 1, so the bases below are whole numbers.
    RoleStats a = makeRole({.level = 0});
    RoleStats d = makeRole({});
    const auto s = makeSkill({.power = 100});  // base 100
    struct Case {
        // In order: a percent added to the defence, a percent on the base and the divisor. {25, 0,
        // 1} gives 100 / 125 · 100 = 80, and {0, 20, 4} gives 120 / 4 = 30.
        DuelDamage::Bonus bonus;
        int base;
    };
    const std::array<Case, 5> cases = {{
        {{0, 20, 1}, 120},
        {{0, -20, 1}, 80},
        {{25, 0, 1}, 80},  // defence 100 → 125
        {{0, 20, 4}, 30},
        {{0, 0, 0}, 100},  // a divisor below 1 counts as 1
    }};
    for (const Case& c : cases) {
        const int spread = nextSpread(9);
        game::seedRandom(9);
        EXPECT_EQ(strike(a, d, *s, c.bonus).damage, c.base * (100 + spread) / 100);
    }
    // Status skills take no bonus.
    const auto status = makeSkill({.code = DuelSkills::kCodeAttackDown});
    EXPECT_EQ(strike(a, d, *status, {0, 500, 1}).damage, 1);
}

// The cases fit damage / 50 + 1 from a damage of 3 upwards, at most 49, then times the VIP level
// and at most 99. So 100 at VIP 4 gives 3 · 4 = 12, and 9999 at VIP 4 gives 196, cut to 99.
TEST_F(Damage, HitExperience) {
    struct Case {
        int damage;
        int vip;
        int exp;
    };
    for (const Case c :
         {Case{0, 1, 0}, Case{2, 4, 0}, Case{3, 1, 1}, Case{49, 1, 1}, Case{50, 1, 2}, Case{2400, 1, 49},
          Case{9999, 1, 49}, Case{9999, 2, 98}, Case{9999, 4, 99}, Case{100, 4, 12}})
        EXPECT_EQ(DuelDamage::getHitExp(c.damage, c.vip), c.exp) << c.damage << " at VIP " << c.vip;
}

TEST_F(Damage, ApplyStrikeTakesHpPaysMpAndRewardsThePlayer) {
    RoleStats a = makeRole({.mp = 5});
    RoleStats d = makeRole({.hp = 100});
    a.m_nWaza[10] = 2;  // waza11: experience × 1.1
    const auto s = makeSkill({.cost = 8});
    DuelDamage::Strike result;
    // The result is filled in by hand, which keeps the dice out of this test. The experience
    // follows the damage dealt, not the HP lost: 2400 gives 49, though the target had just 100 HP.
    result.damage = 2400;
    DuelDamage::applyStrike(a, d, *s, true, 1, result);
    EXPECT_EQ(d.m_nHp, 0);
    // A cost of 8 with 5 MP left empties the MP and doesn't go below 0; the strike is carried out
    // all the same.
    EXPECT_EQ(a.m_nMp, 0);
    EXPECT_EQ(result.exp, 49);
    EXPECT_EQ(result.expGained, 53);  // trunc(49 × 1.1)
    EXPECT_EQ(a.m_nExp, 53);

    // Damage of 2 earns nothing; neither does an enemy, nor a role at its cap.
    struct Case {
        int damage;
        bool player;
        int level;
    };
    // Each case fails a single condition. A player's role below the cap would earn (500 / 50 + 1)
    // · 2 = 22 for the 500. The target loses its HP in all three.
    for (const Case c : {Case{2, true, 1}, Case{500, false, 1}, Case{500, true, RoleStats::kLevelCap}}) {
        RoleStats striker = makeRole({.level = c.level});
        RoleStats target = makeRole({});
        DuelDamage::Strike hit;
        hit.damage = c.damage;
        DuelDamage::applyStrike(striker, target, *s, c.player, 2, hit);
        EXPECT_EQ(hit.exp, 0);
        EXPECT_EQ(striker.m_nExp, 0);
        EXPECT_EQ(target.m_nHp, 1000 - c.damage);
    }
}

}  // namespace
