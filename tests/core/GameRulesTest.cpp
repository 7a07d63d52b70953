// The small game rules at their thresholds, the role-list lookups and the role
// kind changes of the two tools.
#include "support/CoreTestSupport.h"
#include "game/core/VxFunc.h"

namespace {

using coretest::CoreTest;

struct Case3 {
    int a, b, expected;
};

// The difference of the two numbers does not decide the result alone: 3/0 and 5/2 both differ by 3
// but give 25 and 20, while 2/0, 3/1 and 6/4 all differ by 2 and give 20, 12 and 8. A difference
// of 1 or 0 gives nothing.
TEST(GameRules, SuccessPlusSteps) {
    const Case3 cases[] = {
        {3, 0, 25}, {2, 0, 20}, {5, 2, 20}, {3, 1, 12}, {13, 9, 12},
        {6, 4, 8},  {11, 9, 8}, {2, 1, 0},  {1, 1, 0},  {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VxFunc::getSuccessPlus(c.a, c.b), c.expected) << c.a << "/" << c.b;
}

TEST(GameRules, BaojiPlusIsClampedAndTruncated) {
    struct Case {
        int a, b, c, d, expected;
    };
    // With d set to 0, or c above 20, the rows follow (a - b) / 20, cut toward zero and held
    // between -15 and 60. 1199 gives 59.95, so 59; -39 gives -1.95, so -1; 1500 - 100 gives 70,
    // held at 60. With d set to 1 and c at 20 or less the result is -15 whatever a is. In the last
    // row a - b is -4000000000, which does not fit in 32 bits; a wrapped difference would turn
    // positive and end at 60 instead of -15.
    const Case cases[] = {
        {1500, 100, 30, 1, 60}, {0, 0, 10, 1, -15},    {500, 0, 20, 1, -15},
        {500, 0, 20, 0, 25},    {400, 0, 21, 1, 20},   {1219, 0, 50, 1, 60},
        {1199, 0, 50, 1, 59},   {19, 0, 50, 1, 0},     {-19, 0, 50, 1, 0},
        {-39, 0, 50, 1, -1},    {-300, 0, 50, 1, -15}, {-2000000000, 2000000000, 50, 0, -15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VxFunc::getBaojiPlus(c.a, c.b, c.c, 0, c.d), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(GameRules, TablesByNumber) {
    // The rows agree with level / 10 + 1 in integer division: 9 still gives 1, 10 gives 2 and 99
    // gives 10.
    const std::pair<int, int> heads[] = {{0, 1}, {9, 1}, {10, 2}, {99, 10}};
    for (auto [level, n] : heads) EXPECT_EQ(VxFunc::getHeadNum(level), n) << level;

    // Each number from 0 to 10 has its own row, since the kinds follow no formula: they climb to 4
    // at number 4 and then fall back to 2 at 5.
    const std::pair<int, int> kinds[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 2},
                                         {6, 1}, {7, 2}, {8, 1}, {9, 3}, {10, 1}};
    for (auto [p, k] : kinds) EXPECT_EQ(VxFunc::getRoleKind(p), k) << p;

    // Some numbers share the picture of a lower one and others keep their own, so the rows sit on
    // both sides of each change. 16 folds to 6 but 17 stays 17, and 26 folds to 6, 27 stays, 28
    // folds to 8. The step down differs by range: 41 loses 10, 21 loses 20, 51 loses 50 and 61
    // loses 60.
    const std::pair<int, int> bmps[] = {{5, 5},   {10, 10}, {11, 1},  {16, 6},  {17, 17}, {41, 31},
                                        {42, 32}, {43, 43}, {48, 38}, {49, 39}, {20, 20}, {21, 1},
                                        {26, 6},  {27, 27}, {28, 8},  {29, 9},  {51, 1},  {52, 2},
                                        {53, 53}, {61, 1},  {63, 3},  {64, 64}, {60, 60}};
    for (auto [n, bmp] : bmps) EXPECT_EQ(VxFunc::getSurrendBmpNo(n), bmp) << n;

    // Kinds 0 and 6 lie just outside the numbered ones and get the small cap of 9999, the same as
    // kinds 3 and 4.
    const std::pair<int, int> caps[] = {{0, 9999}, {1, 99999999}, {2, 99999999}, {3, 9999},
                                        {4, 9999}, {5, 9999999},  {6, 9999}};
    for (auto [k, cap] : caps) EXPECT_EQ(VxFunc::getArmyPtMax(k), cap) << k;

    // The sum adds up byte values: 65 for A and 66 for B make 131.
    EXPECT_EQ(VxFunc::getSumFromString("AB"), 131);
    // 0xE6 is 230 unsigned and 230 - 256 = -26 signed. Whether plain char is signed depends on the
    // platform, so the sum must not rely on it.
    EXPECT_EQ(VxFunc::getSumFromString("\xE6"), -26) << "bytes count as signed";
    EXPECT_EQ(VxFunc::getMainColor(), engine::Color3B(255, 255, 255));
}

class ArmyRules : public CoreTest {};

// The cap is applied on reading: the stored number may lie above it, as 123456789 does for kind 1,
// and getArmyPt still answers 99999999. Kinds 4 and 5 are stored at exactly one above their caps,
// and kind 2, which is not stored here, reads as 0.
TEST_F(ArmyRules, PointsAreCappedPerKind) {
    koVxEvn.setIntegerForKey("ARMY_P1", 123456789);
    koVxEvn.setIntegerForKey("ARMY_P3", 500);
    koVxEvn.setIntegerForKey("ARMY_P4", 10000);
    koVxEvn.setIntegerForKey("ARMY_P5", 10000000);
    EXPECT_EQ(VxFunc::getArmyPt(1), 99999999);
    EXPECT_EQ(VxFunc::getArmyPt(3), 500);
    EXPECT_EQ(VxFunc::getArmyPt(4), 9999);
    EXPECT_EQ(VxFunc::getArmyPt(5), 9999999);
    EXPECT_EQ(VxFunc::getArmyPt(2), 0);
}

TEST_F(ArmyRules, VipLevelAndRate) {
    struct Case {
        int armyLevel;
        bool vip;
        int level, rateOnline, rateOffline;
    };
    // Without VIP the level is the army level held at 9, so 12 gives 9, and the rate is 1 at level
    // 0 and 2 above it, online or not. The VIP row answers level 101 instead of 3 and doubles the
    // rate only online, 4 against 2.
    const Case cases[] = {
        {0, false, 0, 1, 1},  {1, false, 1, 2, 2},  {9, false, 9, 2, 2},
        {12, false, 9, 2, 2}, {3, true, 101, 4, 2},
    };
    for (const auto& c : cases) {
        koVxEvn.setIntegerForKey("ARMY_LV", c.armyLevel);
        VxFunc::setVipArmy(c.vip);
        EXPECT_EQ(VxFunc::getVipLevel(), c.level) << c.armyLevel;
        EXPECT_EQ(VxFunc::getVipRate(true), c.rateOnline) << c.armyLevel;
        EXPECT_EQ(VxFunc::getVipRate(false), c.rateOffline) << c.armyLevel;
    }
    VxFunc::setVipArmy(true);
    // The flag is set through VxFunc but looked for in the text koVxEvn writes, as a 1 between two
    // separators. The last row left ARMY_LV at 3, so the army level does not supply this match.
    EXPECT_NE(koVxEvn.genSaveString().find("#1#"), std::string::npos)
        << "the VIP state travels with the save";
}

TEST_F(ArmyRules, FontSizeShrinksForLanguageThree) {
    // The second argument is what language 3 takes off the size, 20 - 3 = 17; language 1 leaves
    // the size alone.
    VxFunc::setGInt(GInt::Language, 3);
    EXPECT_EQ(VxFunc::getFontSizeVX(20, 3), 17);
    VxFunc::setGInt(GInt::Language, 1);
    EXPECT_EQ(VxFunc::getFontSizeVX(20, 3), 20);
}

// Owned roles with old IDs 21, 35, 38, 59, 21 (a duplicate beyond the count).
class OwnedRoles : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // IDs run from 1 in list order, so role n sits at index n - 1 of G_aRoleData. The tests
        // below index the list that way.
        int number = 1;
        for (int oldId : {21, 35, 38, 59, 21}) {
            VxRoleData* role = VxRoleData::create();
            role->setValueByName("m_nID", number++);
            role->setValueByName("m_nOldID", oldId);
            role->setValueByName("m_nSkillKind", 3);
            role->setValueByName("m_nBmp", 4);
            role->setValueByName("m_nKind", 5);
            G_aRoleData.emplace_back(role);
        }
        // The count stops one short of the five roles, which leaves the second role with old ID 21
        // outside the owned part.
        koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 4);
    }
};

TEST_F(OwnedRoles, NewIdSearchesOnlyTheOwnedCount) {
    // An old ID is turned into the current one by searching the owned roles, and 59 is the last
    // inside the count. 0 is the answer when nothing matches, so it can't serve as a role's ID.
    EXPECT_EQ(VxFunc::getNewID(21), 1);
    EXPECT_EQ(VxFunc::getNewID(59), 4);
    EXPECT_EQ(VxFunc::getNewID(0), 0);
    EXPECT_EQ(VxFunc::getNewID(77), 0);
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 99);
    EXPECT_EQ(VxFunc::getNewID(77), 0) << "a count above the list is bounded by the list";
}

// The result tells which list holds the role: 1 for defence, 2 for battle, 4 for VxNoneYeList, 100
// + n for VX_ZHOU_DEF_n and 200 + n for VX_ZHOU_ATT_n. Role 2 is in both battle and defence and
// gives 1, so defence is looked at first; role 6 likewise gives 113 before 213. Role 1 gives 2,
// which shows that the 12 in the defence list is matched as a whole number. Lists numbered 14 are
// not searched, so role 8 gives 0.
TEST_F(OwnedRoles, InWorkFindsTheFirstListInOrder) {
    koVxEvn.setStringForKey("VxBattleList", "1-2");
    koVxEvn.setStringForKey("VxDefenceList", "2-12");
    koVxEvn.setStringForKey("VxNoneYeList", "3");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_4", "4");
    koVxEvn.setStringForKey("VX_ZHOU_DEF_13", "5-6");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_13", "6-7");
    koVxEvn.setStringForKey("VX_ZHOU_DEF_14", "8");
    const std::pair<int, int> cases[] = {{1, 2},   {2, 1},   {3, 4}, {4, 204}, {5, 113},
                                         {6, 113}, {7, 213}, {8, 0}, {12, 1},  {9, 0}};
    for (auto [n, where] : cases) EXPECT_EQ(VxFunc::isInWork(n), where) << "role " << n;
}

// The first argument names the list being edited, and the second text stands in for its stored
// value at the same place in the joined result. 0 edits none, so the "9" is ignored. For the
// numbered lists the digits before the last are the list number and the last is 1 for DEF or 2 for
// ATT: 132 goes with VX_ZHOU_ATT_13. An edited list may be unstored, as with 22, whose 8 lands
// between lists 1 and 13.
TEST_F(OwnedRoles, UsedRolesTakeTheEditedListFromTheScreen) {
    koVxEvn.setStringForKey("VxBattleList", "1-2");
    koVxEvn.setStringForKey("VxDefenceList", "3");
    koVxEvn.setStringForKey("VX_SUNCE_LT", "4");
    koVxEvn.setStringForKey("VX_ZHOU_DEF_1", "5");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_13", "6");
    EXPECT_EQ(VxFunc::getUsedRoleList(0, "9", ""), "1-2-3-4-5-6");
    EXPECT_EQ(VxFunc::getUsedRoleList(2, "7-8", ""), "7-8-3-4-5-6");
    EXPECT_EQ(VxFunc::getUsedRoleList(1, "", ""), "1-2-4-5-6") << "an empty list is skipped";
    EXPECT_EQ(VxFunc::getUsedRoleList(4, "9", ""), "1-2-3-9-4-5-6");
    EXPECT_EQ(VxFunc::getUsedRoleList(6, "10", ""), "1-2-3-10-5-6");
    EXPECT_EQ(VxFunc::getUsedRoleList(11, "7", "VX_ZHOU_DEF_1"), "1-2-3-4-7-6");
    EXPECT_EQ(VxFunc::getUsedRoleList(132, "", "VX_ZHOU_ATT_13"), "1-2-3-4-5");
    EXPECT_EQ(VxFunc::getUsedRoleList(22, "8", "VX_ZHOU_ATT_2"), "1-2-3-4-5-8-6");
}

TEST_F(OwnedRoles, KindChangesFollowTheOldId) {
    struct Case {
        int role;
        bool to8;
        int skillKind, bmp, kind;
    };
    // Roles 1, 2, 3 and 4 have old IDs 21, 35, 38 and 59. The rows share the same objects, so
    // roles 1 and 2 are changed to 9 from the state their change to 8 left behind. The special
    // skill kinds are 108 for old ID 38 going to 8 and 107 for old ID 35 going to 9.
    const Case cases[] = {
        {2, true, 8, 38, 8},    {3, true, 108, 38, 8}, {1, true, 8, 8, 8},
        {2, false, 107, 39, 9}, {4, false, 9, 39, 9},  {1, false, 9, 9, 9},
    };
    for (const auto& c : cases) {
        // Emptying the store first means that a key found afterwards was written by this very
        // change.
        host.store.clear();
        c.to8 ? VxFunc::editRoleKindTo8(c.role) : VxFunc::editRoleKindTo9(c.role);
        const VxRoleData& r = *G_aRoleData[c.role - 1];
        EXPECT_EQ(r.getValueByName("m_nSkillKind"), c.skillKind) << c.role << c.to8;
        EXPECT_EQ(r.getValueByName("m_nBmp"), c.bmp) << c.role << c.to8;
        EXPECT_EQ(r.getValueByName("m_nKind"), c.kind) << c.role << c.to8;
        const std::string key = "VXRD" + std::to_string(c.role);
        // This has to stop the test, because the subscript on the next line would insert an empty
        // entry for a missing key.
        ASSERT_TRUE(host.store.count(key)) << "the role is saved";
        EXPECT_EQ(VxFunc::decodeStoredString(host.store[key].asString()), r.genSaveString());
    }
    // 0 and 6 lie just outside the five roles and must change nothing; role 5, next to the upper
    // end, keeps the kind it was set up with.
    VxFunc::editRoleKindTo8(0);
    VxFunc::editRoleKindTo9(6);
    EXPECT_EQ(G_aRoleData[4]->getValueByName("m_nKind"), 5);
}

}  // namespace
