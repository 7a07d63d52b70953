// One level and many: fixed gains by kind, the random points predicted from
// the seeded generator, the waza raise and its sum limit, and chkLevelUp
// with its gain counters and running totals.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/roles/RoleStats.h"

namespace {

using Gains = std::array<int, RoleStats::kGainCount>;

// The abilities in the order of the gain counters.
Gains abilities(const RoleStats& r) {
    // The slots must line up with the kGain indices, because the tests compare this array with
    // m_nLvUpGain element by element. A swapped pair here would show up as a wrong gain in two
    // abilities.
    return {r.m_nKnowledge, r.m_nAttack,    r.m_nDefence, r.m_nFarAttack, r.m_nFarDefence,
            r.m_nCeAttack,  r.m_nCeDefence, r.m_nSpeed,   r.m_nLucky};
}

// Works slot by slot, so with the later state first a gain comes out positive and a loss negative.
Gains minus(const Gains& a, const Gains& b) {
    Gains d{};
    for (size_t i = 0; i < d.size(); ++i) d[i] = a[i] - b[i];
    return d;
}

int sum(const Gains& g) {
    return std::accumulate(g.begin(), g.end(), 0);
}

// What n random points will raise after seeding with seed: three draws out of
// 27 for each of attack .. lucky, then knowledge.
Gains predictedPoints(uint32_t seed, int n) {
    // This is the order in which the draws are mapped, not the order of the counters: knowledge
    // comes last here but first in abilities(). A draw of 29 gives 29 % 27 = 2 and 2 / 3 = 0, so
    // attack; a draw of 26 gives 8, so knowledge.
    static constexpr std::array<int, 9> kOrder = {
        RoleStats::kGainAttack,     RoleStats::kGainDefence,  RoleStats::kGainFarAttack,
        RoleStats::kGainFarDefence, RoleStats::kGainCeAttack, RoleStats::kGainCeDefence,
        RoleStats::kGainSpeed,      RoleStats::kGainLucky,    RoleStats::kGainKnowledge};
    // The first seeding lets the loop below look ahead at the draws that levelUp will make.
    game::seedRandom(seed);
    Gains g{};
    for (int i = 0; i < n; ++i)
        ++g[static_cast<size_t>(kOrder[static_cast<size_t>(game::randomDraw() % 27 / 3)])];
    // Seeding again rewinds the generator, so the next levelUp sees the same draws. A caller must
    // therefore call levelUp with no other draw in between, or the prediction no longer fits.
    game::seedRandom(seed);
    return g;
}

// VxFunc is reset on both sides of a test because its ability totals are static. The tests below
// compare them with exact sums, which would be off if an earlier test had left gains in them.
class LevelUp : public ::testing::Test {
protected:
    void SetUp() override { VxFunc::resetForTests(); }
    void TearDown() override { VxFunc::resetForTests(); }
};

TEST_F(LevelUp, FixedGainsByKindPlusThePredictedPoints) {
    struct Case {
        int kind;
        Gains fixed;  // knowledge, attack, defence, far a, far d, ce a, ce d, speed, lucky
    };
    const Case cases[] = {
        {1, {0, 2, 1, 0, 0, 0, 0, 1, 0}}, {8, {0, 2, 1, 0, 0, 0, 0, 1, 0}}, {2, {0, 1, 1, 0, 1, 1, 0, 0, 0}},
        {3, {0, 0, 0, 1, 1, 1, 1, 0, 0}}, {4, {2, 0, 0, 0, 0, 2, 1, 0, 0}}, {5, {0, 1, 1, 0, 0, 1, 1, 0, 0}},
        {6, {1, 0, 1, 0, 1, 1, 1, 0, 0}}, {9, {0, 0, 0, 1, 1, 1, 0, 2, 0}}, {7, {0, 1, 1, 0, 1, 1, 1, 0, 0}},
        {0, {0, 1, 1, 0, 1, 1, 1, 0, 0}},
    };
    // Each kind gets its own seed, 101 to 110, so the random part differs from case to case and a
    // fixed gain cannot be hidden by one lucky sequence.
    uint32_t seed = 100;
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nKind = c.kind;
        // Going from 4 to 5 stays clear of the tenth levels, whose extra knowledge would spoil the
        // table.
        role.m_nLevel = 4;
        const Gains before = abilities(role);
        // An army role outside kami mode gets 4 random points. The call stands directly before
        // levelUp because it leaves the generator rewound for it.
        const Gains points = predictedPoints(++seed, 4);
        ASSERT_TRUE(role.levelUp(false, false));
        EXPECT_EQ(role.m_nLevel, 5);
        Gains expected{};
        // A slot holds the fixed and the random part together: kind 4 with one point drawn on
        // knowledge must gain 2 + 1 = 3 there.
        for (size_t i = 0; i < expected.size(); ++i) expected[i] = c.fixed[i] + points[i];
        EXPECT_EQ(minus(abilities(role), before), expected) << "kind " << c.kind;
        // The counters start from zero in a new role, so after one level they must equal the real
        // change of the abilities.
        EXPECT_EQ(role.m_nLvUpGain, expected) << "kind " << c.kind;
    }
}

TEST_F(LevelUp, RandomPointsByRoleAndMode) {
    struct Case {
        bool enemy;
        bool kamiMode;
        int level;
        int points;
    };
    // The level is the one before the raise. Kami mode gives 8 points whether or not the role is
    // an enemy, and 16 once the raise starts from 98; an enemy outside kami mode gets a single
    // point.
    const Case cases[] = {
        {false, false, 1, 4}, {true, false, 1, 1},  {false, true, 1, 8},
        {true, true, 1, 8},   {false, true, 97, 8}, {false, true, 98, 16},
    };
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nKind = 1;  // fixed gains: 4 points
        role.m_bEnemy = c.enemy;
        role.m_nLevel = c.level;
        const Gains before = abilities(role);
        ASSERT_TRUE(role.levelUp(false, c.kamiMode));
        // The sum does not depend on where the points fall, so no seed is needed here. An enemy at
        // level 1 must gain 4 + 1 = 5 in all, and kami mode at level 98 must gain 4 + 16 = 20.
        EXPECT_EQ(sum(minus(abilities(role), before)), 4 + c.points) << c.enemy << c.kamiMode << c.level;
    }
}

TEST_F(LevelUp, EveryTenthLevelAddsKnowledge) {
    RoleStats role;
    role.m_nKind = 3;  // no fixed knowledge
    // The raise takes the role from 9 to 10, which brings the 2 extra knowledge.
    role.m_nLevel = 9;
    const Gains points = predictedPoints(7, 4);
    role.levelUp(false, false);
    // Abilities of a new role start at 0, so the value itself is the gain: 2 plus the drawn
    // points.
    EXPECT_EQ(role.m_nKnowledge, 2 + points[RoleStats::kGainKnowledge]);
    EXPECT_EQ(role.m_nLvUpGain[RoleStats::kGainKnowledge], role.m_nKnowledge);
}

TEST_F(LevelUp, OldId115AtTheLastKamiLevel) {
    RoleStats role;
    role.m_nKind = 3;
    role.m_nOldID = 115;
    // This raise reaches 199, the last level of kami mode, and with 16 random points.
    role.m_nLevel = 198;
    const Gains points = predictedPoints(9, 16);
    ASSERT_TRUE(role.levelUp(false, true));
    // Kind 3 brings 1 fixed far attack but no speed, which is why the two expectations differ by
    // that 1 besides their draws.
    EXPECT_EQ(role.m_nFarAttack, 300 + 1 + points[RoleStats::kGainFarAttack]);
    EXPECT_EQ(role.m_nSpeed, 300 + points[RoleStats::kGainSpeed]);

    RoleStats other;
    other.m_nOldID = 114;
    other.m_nLevel = 198;
    other.levelUp(false, true);
    // The neighbouring id at the same level must not get the 300. Its speed can come only from the
    // fixed gain and 16 points, far below that.
    EXPECT_LT(other.m_nSpeed, 300);
}

TEST_F(LevelUp, NothingAtTheCap) {
    RoleStats role;
    role.m_nLevel = 99;
    // The waza flag is set on purpose: a refused raise must leave the waza alone too, not just the
    // level and the abilities.
    EXPECT_FALSE(role.levelUp(true, false));
    EXPECT_EQ(role.m_nLevel, 99);
    EXPECT_EQ(sum(abilities(role)), 0);
    EXPECT_EQ(role.m_nNewWazaCount, 0);
    // The same role, still at 99, is raised to 100 here; the level is then set by hand to try the
    // second cap.
    EXPECT_TRUE(role.levelUp(false, true)) << "kami mode goes on to 199";
    role.m_nLevel = 199;
    EXPECT_FALSE(role.levelUp(false, true));
}

TEST_F(LevelUp, WazaRaiseStopsAtASumOf108) {
    // Sum 107: the one waza below 9 is raised.
    RoleStats almost;
    almost.m_nWaza.fill(9);
    // Eleven waza at 9 and one at 8 make 99 + 8 = 107, one below the limit.
    almost.m_nWaza[4] = 8;
    almost.levelUp(true, false);
    // No seed is needed, since index 4 is the one place left to raise whatever is drawn.
    EXPECT_EQ(almost.m_nWaza[4], 9);
    EXPECT_EQ(almost.m_nNewWazaIndex, 4);
    EXPECT_EQ(almost.m_nNewWazaCount, 1);

    // Sum 108 raises nothing, also when one waza is still below 9.
    for (int spread : {0, 1}) {
        RoleStats full;
        full.m_nWaza.fill(9);
        // With spread 1 the values are 8 and 10 around ten nines, still 108. This tells a test on
        // the sum apart from a test on whether some waza is below 9.
        full.m_nWaza[0] -= spread;
        full.m_nWaza[11] += spread;
        const auto waza = full.m_nWaza;
        full.levelUp(true, false);
        EXPECT_EQ(full.m_nWaza, waza) << spread;
        EXPECT_EQ(full.m_nNewWazaIndex, -1);
        EXPECT_EQ(full.m_nNewWazaCount, 0);
    }

    // Without the flag nothing is learnt.
    RoleStats fresh;
    fresh.levelUp(false, false);
    EXPECT_EQ(std::accumulate(fresh.m_nWaza.begin(), fresh.m_nWaza.end(), 0), 0);
}

TEST_F(LevelUp, WazaDrawsCoverAllTwelve) {
    std::array<int, RoleStats::kWazaCount> raised{};
    // The fixed seed makes the 400 draws the same on every run, so the counts below cannot fail by
    // chance.
    game::seedRandom(3);
    for (int i = 0; i < 400; ++i) {
        // A new role each time keeps the waza at 0, so the raised one must stand at exactly 1 and
        // no draw is affected by earlier raises.
        RoleStats role;
        role.levelUp(true, false);
        // Must be an assertion that stops the test, because an index of -1 would be cast to a huge
        // one on the next line.
        ASSERT_GE(role.m_nNewWazaIndex, 0);
        ASSERT_EQ(role.m_nWaza[static_cast<size_t>(role.m_nNewWazaIndex)], 1);
        ++raised[static_cast<size_t>(role.m_nNewWazaIndex)];
    }
    for (size_t i = 0; i < raised.size(); ++i) EXPECT_GT(raised[i], 0) << "waza " << i + 1;
    // Index 11 comes only from one draw in 45, the others from four.
    EXPECT_LT(raised[11], raised[0]);
}

TEST_F(LevelUp, ChkLevelUpTakesEveryLevelTheExperiencePays) {
    RoleStats role;
    role.m_nKind = 2;
    // Exactly the experience for level 4, so the threshold itself must be enough: levels 2, 3 and
    // 4 are taken in one call.
    role.m_nExp = static_cast<int>(RoleStats::GetLevelExp(2, 4, false));
    role.m_nLvUpGain.fill(7);  // left over from an earlier call
    const Gains before = abilities(role);
    EXPECT_EQ(role.chkLevelUp(), 3);
    EXPECT_EQ(role.m_nLevel, 4);
    const Gains gained = minus(abilities(role), before);
    EXPECT_EQ(role.m_nLvUpGain, gained) << "the counters hold all three levels";
    EXPECT_EQ(role.m_nNewWazaCount, 3);
    EXPECT_GE(role.m_nNewWazaIndex, 0);
    // The totals count the ability points and the waza raises alike, hence one more for each of
    // the three levels.
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, sum(gained) + 3);
    EXPECT_EQ(VxFunc::G_lnTotalAb, sum(gained) + 3);

    // One point short of level 5: nothing more, the counters cleared.
    role.m_nExp = static_cast<int>(RoleStats::GetLevelExp(2, 5, false)) - 1;
    EXPECT_EQ(role.chkLevelUp(), 0);
    EXPECT_EQ(role.m_nLvUpGain, Gains{});
    EXPECT_EQ(role.m_nNewWazaIndex, -1);
    // The running total is kept across calls, while the gain counters of the role start anew with
    // each call.
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, sum(gained) + 3);
}

TEST_F(LevelUp, ChkLevelUpStopsAtTheCap) {
    RoleStats role;
    role.m_nKind = 2;
    role.m_nLevel = 98;
    // Close to the top of a 32-bit int and more than enough for many levels, so only the cap can
    // end the loop after one.
    role.m_nExp = 2000000000;
    EXPECT_EQ(role.chkLevelUp(), 1);
    EXPECT_EQ(role.m_nLevel, 99);
    EXPECT_EQ(role.chkLevelUp(), 0);

    // The same role goes on from 99 once it is kami, and the experience is now measured with the
    // kami flag: 100 and 101 make two levels.
    role.m_bKami = true;
    role.m_nExp = static_cast<int>(RoleStats::GetLevelExp(2, 101, true));
    EXPECT_EQ(role.chkLevelUp(), 2);
    EXPECT_EQ(role.m_nLevel, 101);
}

TEST_F(LevelUp, EnemyGainsDoNotCountForTheArmy) {
    RoleStats enemy;
    enemy.m_bEnemy = true;
    enemy.m_nExp = 1000;
    // First makes certain that levels were gained; otherwise a total of 0 would prove nothing.
    EXPECT_GT(enemy.chkLevelUp(), 0);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, 0);
}

}  // namespace
