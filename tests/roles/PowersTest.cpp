// Derived values: caps and the capped count, the kami caps by army grade, waza
// multipliers, HP and MP, battle powers and adjustments, regeneration and the
// single-training thresholds.
#include <gtest/gtest.h>

#include "game/core/VxFunc.h"
#include "game/roles/RoleStats.h"

namespace {

class Powers : public ::testing::Test {
protected:
    // Army grade, globals and totals live in static state, so each test begins from a reset one.
    void SetUp() override { VxFunc::resetForTests(); }
    void TearDown() override { VxFunc::resetForTests(); }
};

TEST_F(Powers, CapsByIndexKamiAndArmyGrade) {
    struct Case {
        int capIndex;
        bool kami;
        int grade;
        int cap;
    };
    // Without kami the grade plays no part: 999 for index 0, 500 for the rest. With kami, indices
    // 0, 7 and 8 have 9999, and so has index 1 at grades -1 and 21. In between the cap grows with
    // the grade, and indices 2, 4 and 6 lie 100 below 1, 3 and 5. From grade 6 to 20, index 1 goes
    // from 1460 to 5800, on average 310 a grade.
    const Case cases[] = {
        {0, false, -1, 999}, {1, false, 30, 500}, {2, false, -1, 500}, {7, false, -1, 500},
        {8, false, -1, 500}, {0, true, 0, 9999},  {7, true, 0, 9999},  {8, true, 3, 9999},
        {1, true, -1, 9999}, {1, true, 0, 800},   {2, true, 0, 700},   {5, true, 1, 900},
        {6, true, 1, 800},   {3, true, 2, 1000},  {4, true, 5, 1200},  {1, true, 6, 1460},
        {2, true, 6, 1360},  {1, true, 20, 5800}, {6, true, 20, 5700}, {1, true, 21, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoleStats::abilityCap(c.capIndex, c.kami, c.grade), c.cap)
            << "index " << c.capIndex << " kami " << c.kami << " grade " << c.grade;
    }
}

TEST_F(Powers, CappedPowersAreCounted) {
    RoleStats role;
    role.m_nOldID = 21;  // plus rate 105 at level 1
    role.m_nAttack = 800;
    role.m_nSpeed = 800;       // capped, but not counted
    role.m_nKnowledge = 5000;  // likewise
    role.setAb(true);
    EXPECT_EQ(role.m_nAbPlusRate, 105);
    // The cap comes before the rate: 800 is cut to 500 and then raised to 525, so a power may end
    // up above its cap.
    EXPECT_EQ(role.m_nAttackPower, 500 * 105 / 100);
    EXPECT_EQ(role.m_nSpeedPower, 500);
    // Knowledge feeds the MP, which has the cap of index 0.
    EXPECT_EQ(role.m_nMaxMp, 999);
    EXPECT_EQ(role.m_nCappedCount, 1);
    // Calling again cuts the attack again and adds to the count instead of starting it anew.
    role.setAb(false);
    EXPECT_EQ(role.m_nCappedCount, 2) << "every cut counts";

    RoleStats kami;
    kami.m_bKami = true;
    kami.m_nArmyGrade = 6;
    kami.m_nAttack = 2000;
    kami.m_nDefence = 2000;
    kami.setAb(true);
    // This role has no plus rate, so the power is the cap itself: 1460 for attack and 1360 for
    // defence at grade 6.
    EXPECT_EQ(kami.m_nAttackPower, 1460);
    EXPECT_EQ(kami.m_nDefencePower, 1360);
    kami.m_nArmyGrade = 21;
    kami.setAb(true);
    // At grade 21 the cap is 9999 and the 2000 passes uncut.
    EXPECT_EQ(kami.m_nAttackPower, 2000);
    EXPECT_EQ(kami.GetValueUnderMax(20000, 1), 9999);
    EXPECT_EQ(kami.GetValueUnderMax(20000, 9), 20000) << "no cap outside 0..8";
}

TEST_F(Powers, WazaMultipliers) {
    struct Case {
        int waza;
        int power;
    };
    // 100 x (1 + 0.05 x 3) is 114.99999999999999 in double precision: the
    // truncation is part of the arithmetic, as in the experience curve.
    const Case cases[] = {{0, 100}, {1, 105},  {3, 114},  {5, 125}, {8, 140},
                          {9, 150}, {10, 100}, {15, 100}, {-2, 100}};
    // Each waza level adds 5 percent up to 8, and level 9 jumps to 50 percent. Values outside 1 to
    // 9 add nothing, so 10 and -2 both leave 100.
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nWaza[0] = c.waza;
        // A power takes the waza of the same index, so 0 and 6 are set together to try one power
        // with the plus rate and one without.
        role.m_nWaza[6] = c.waza;
        EXPECT_EQ(role.CalPower(100, 0), c.power) << "waza1 " << c.waza;
        EXPECT_EQ(role.CalPower(100, 6), c.power) << "waza7 " << c.waza;
    }
    RoleStats rated;
    rated.m_nAbPlusRate = 110;
    EXPECT_EQ(rated.CalPower(100, 5), 110) << "the six attack and defence powers take the rate";
    // Index 6 is the first one past the attack and defence powers, so the 110 is ignored; the two
    // calls after it lie outside the waza altogether.
    EXPECT_EQ(rated.CalPower(100, 6), 100);
    EXPECT_EQ(rated.CalPower(100, 12), 100);
    EXPECT_EQ(rated.CalPower(100, -1), 100);
}

TEST_F(Powers, AbilityPlusRateByOldId) {
    struct Case {
        int oldId;
        int level;
        int rate;
    };
    // The rate depends on the level as well as the id: id 21 has 105 at level 1 and 110 at level
    // 30. Id 80 still has 100 at level 99, and so has an unknown id 0.
    const Case cases[] = {{21, 1, 105},   {21, 30, 110}, {115, 60, 115}, {24, 1, 104},
                          {291, 29, 104}, {45, 1, 103},  {297, 1, 103},  {104, 90, 108},
                          {66, 1, 102},   {79, 59, 102}, {80, 99, 100},  {0, 1, 100}};
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nOldID = c.oldId;
        role.m_nLevel = c.level;
        role.initAblityPlusRate();
        EXPECT_EQ(role.m_nAbPlusRate, c.rate) << c.oldId;
    }
}

TEST_F(Powers, HitPointsByKindAndLevel) {
    struct Case {
        int kind;
        int level;
        int waza9;
        int maxHp;
    };
    // With waza 9 at level 9 the HP grow by half and are cut to a whole number: kind 5 has 125 x
    // 1.5 = 187.5, so 187. Kind 2 at level 199 fits 120 + 198 x 12 = 2496, and 2496 x 1.5 = 3744.
    // The last case runs into the cap of 9999.
    const Case cases[] = {{1, 1, 0, 100},    {2, 1, 0, 120},    {3, 1, 0, 90},  {4, 1, 0, 80},
                          {5, 1, 0, 125},    {6, 1, 0, 110},    {7, 1, 0, 100}, {5, 1, 9, 187},
                          {2, 199, 9, 3744}, {1, 1000, 0, 9999}};
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nKind = c.kind;
        role.m_nLevel = c.level;
        role.m_nWaza[8] = c.waza9;
        role.setAb(true);
        EXPECT_EQ(role.m_nMaxHp, c.maxHp) << "kind " << c.kind << " level " << c.level;
        // The true passed to setAb fills the HP up to the new maximum.
        EXPECT_EQ(role.m_nHp, c.maxHp);
    }
    RoleStats hurt;
    hurt.setAb(true);
    hurt.m_nHp = 3;
    hurt.m_nKnowledge = 300;
    hurt.m_nWaza[7] = 2;
    hurt.setAb(false);
    EXPECT_EQ(hurt.m_nHp, 3) << "no refill";
    // Waza 8 raises the MP by the same 5 percent a level: 300 x 1.10 = 330.
    EXPECT_EQ(hurt.m_nMaxMp, 330);
}

TEST_F(Powers, BattlePowerWithAdjustmentsAndEquipment) {
    RoleStats role;
    role.m_nAttack = 200;
    role.m_nLucky = 40;
    role.m_nKnowledge = 50;
    role.setAb(true);
    // The slots follow the power types: 0 is MP, 1 attack, 7 speed, 8 lucky and 9 HP.
    role.m_nEquPlus = {5, 10, 0, 0, 0, 0, 0, 3, 4, 50};
    role.setBattleAdjust(1, 50);
    // The adjustment works on the role's own power and the equipment is added afterwards: 200 x 50
    // / 100 + 10 = 110, not 105.
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeAttack), 200 * 50 / 100 + 10);
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeMp), 50 + 5);
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeLucky), 40 + 4);
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeSpeed), 0 + 3);
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeHp), 100 + 50);
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeDefence), 1) << "at least 1";
    // An unknown type gives the same lower bound of 1, while getValueOnlyEqu below answers 0 for
    // one.
    EXPECT_EQ(role.getBattlePower(10), 1);
    EXPECT_EQ(role.getBattlePower(-1), 1);
    EXPECT_EQ(role.getValueOnlyEqu(9), 50);
    EXPECT_EQ(role.getValueOnlyEqu(10), 0);
}

TEST_F(Powers, AdjustmentsStayWithin50And200) {
    RoleStats role;
    // Each call takes 80 percent of the value so far, starting at 100 and cutting fractions: 80,
    // 64, 51. The next would be 40 and is held at 50.
    const int down[] = {80, 64, 51, 50};
    for (int expected : down) {
        role.setBattleAdjust(2, 80);
        EXPECT_EQ(role.m_nBattleAdjust[2], expected);
    }
    // Upwards it is 120, 144 and 172 from 172.8; the next would be 206 and is held at 200, where
    // it stays.
    const int up[] = {120, 144, 172, 200, 200};
    for (int expected : up) {
        role.setBattleAdjust(1, 120);
        EXPECT_EQ(role.m_nBattleAdjust[1], expected);
    }
    // Indices outside the table are ignored, and the first slot shows no trace of them.
    role.setBattleAdjust(9, 10);
    role.setBattleAdjust(-1, 10);
    EXPECT_EQ(role.m_nBattleAdjust[0], 100);
    role.initBattleAdjust();
    for (int a : role.m_nBattleAdjust) EXPECT_EQ(a, 100);
}

TEST_F(Powers, RegenerationByWaza12) {
    struct Case {
        int maxHp;
        int hp;
        int waza12;
        int restored;
    };
    // The restored part is a share of the missing HP, 5 percent a waza level and 50 percent from 9
    // on. With 100 missing, level 3 gives 15; with 300 missing, level 1 gives 15. One missing
    // point gives half a point, cut to 0, and HP above the maximum are left alone.
    const Case cases[] = {{200, 100, 3, 15}, {200, 100, 0, 0},  {200, 100, -1, 0},  {200, 100, 1, 5},
                          {200, 100, 8, 40}, {200, 100, 9, 50}, {200, 100, 12, 50}, {200, 200, 5, 0},
                          {200, 199, 9, 0},  {200, 250, 9, 0},  {300, 0, 1, 15}};
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nMaxHp = c.maxHp;
        role.m_nHp = c.hp;
        role.m_nWaza[11] = c.waza12;
        EXPECT_EQ(role.healthHp(), c.restored) << c.maxHp << "/" << c.hp << " waza12 " << c.waza12;
        EXPECT_EQ(role.m_nHp, c.hp + c.restored);
    }
}

TEST_F(Powers, TrainingThresholds) {
    struct Case {
        int grade;
        bool kami;
        int attack;
        int need;
    };
    // The need is 150, or 100 for kami, plus 100 for each point from a limit on. At grade 1 the
    // limit is 1000, so 1005 is 6 points in and needs 150 + 600 = 750. At grade 5 it is 1500, so a
    // kami role with 1600 needs 100 + 101 x 100 = 10200. At grade 20 and 25 not even 9999 adds
    // anything.
    const Case cases[] = {{-1, false, 999, 150},  {-1, false, 1000, 250}, {1, false, 1005, 750},
                          {2, false, 1199, 150},  {2, false, 1200, 250},  {5, true, 1600, 10200},
                          {19, false, 2900, 250}, {20, false, 9999, 150}, {25, true, 9999, 100}};
    for (const Case& c : cases) {
        RoleStats role;
        role.m_nArmyGrade = c.grade;
        role.m_bKami = c.kami;
        role.m_nAttack = c.attack;
        EXPECT_EQ(role.getSingleTimesNeed(0), c.need) << c.grade << " " << c.attack;
    }
    RoleStats role;
    role.m_nCeDefence = 1999;
    // Slot 5 is the ce defence. The points from 1000 to 1999 are 1000 in number, each adding 100.
    EXPECT_EQ(role.getSingleTimesNeed(5), 150 + 100 * 1000);
    // Slots end at 5, so an index beyond them falls back to the plain 150.
    EXPECT_EQ(role.getSingleTimesNeed(6), 150);
}

TEST_F(Powers, SingleTrainingRaisesAndResets) {
    RoleStats role;
    role.m_nAttack = 10;
    role.m_nDefence = 10;
    // The first slot is exactly at the need of 150 and the second one short of it, to show that
    // reaching the need is enough.
    role.m_nSingleExp = {150, 149, 0, 0, 0, 0};
    role.checkSingleExp();
    EXPECT_EQ(role.m_nAttack, 11);
    // The used experience is set back to 0, while the slot that fell short keeps its 149.
    EXPECT_EQ(role.m_nSingleExp[0], 0);
    EXPECT_EQ(role.m_nDefence, 10);
    EXPECT_EQ(role.m_nSingleExp[1], 149);

    RoleStats full;
    full.m_nLevel = 99;
    full.m_nSingleExp[0] = 500;
    full.checkSingleExp();
    EXPECT_EQ(full.m_nAttack, 0);
    // At level 99 the experience is neither turned into an ability nor lost.
    EXPECT_EQ(full.m_nSingleExp[0], 500);

    RoleStats trained;
    trained.m_nLucky = 9990;
    // The return value is what was really added: 9990 + 20 is held at 9999, so 9.
    EXPECT_EQ(trained.plusSingleAbility(8, 20, false), 9);
    EXPECT_EQ(trained.m_nLucky, 9999);
    EXPECT_EQ(trained.plusSingleAbility(6, 3, false), 3);
    EXPECT_EQ(trained.m_nKnowledge, 3);
    // Index 9 names no ability, so nothing is added and the answer is 0.
    EXPECT_EQ(trained.plusSingleAbility(9, 3, false), 0);

    trained.plusSingleExpTotal(0);
    EXPECT_EQ(trained.m_nSingleExpTotal, 1);
    trained.m_bEnemy = true;
    trained.plusSingleExpTotal(0);
    EXPECT_EQ(trained.m_nSingleExpTotal, 1) << "enemies do not train";
}

}  // namespace
