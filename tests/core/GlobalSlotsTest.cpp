// Global integer and string slots, ore counts and the reset of the whole
// global state.
#include "support/CoreTestSupport.h"
#include "game/core/VxFunc.h"

namespace {

using coretest::CoreTest;

class GlobalSlots : public CoreTest {};

TEST_F(GlobalSlots, IntegerSlotsKeepTheirRange) {
    for (int i : {0, 22, 44}) {
        VxFunc::setGInt(i, 1000 + i);
        EXPECT_EQ(VxFunc::getGInt(i), 1000 + i) << i;
    }
    VxFunc::setGInt(45, 9);
    VxFunc::setGInt(-1, 9);
    EXPECT_EQ(VxFunc::getGInt(45), 0);
    EXPECT_EQ(VxFunc::getGInt(-1), 0);
    for (int i = 0; i < 45; ++i) EXPECT_NE(VxFunc::getGInt(i), 9) << i;
}

TEST_F(GlobalSlots, StringSlotsCopyAndIgnoreOutOfRange) {
    std::string text = "army key";
    VxFunc::setGString(65, text);
    text[0] = 'X';
    EXPECT_EQ(VxFunc::getGString(65), "army key");
    VxFunc::setGString(66, "lost");
    VxFunc::setGString(-1, "lost");
    EXPECT_EQ(VxFunc::getGString(66), "");
    EXPECT_EQ(VxFunc::getGString(-1), "");
    for (int i = 0; i < 66; ++i) EXPECT_NE(VxFunc::getGString(i), "lost") << i;
    VxFunc::releaseGString();
    EXPECT_EQ(VxFunc::getGString(65), "");
}

TEST_F(GlobalSlots, OreCountsStartUnknown) {
    for (int k = -1; k <= 8; ++k) EXPECT_EQ(VxFunc::G_getOreNum(k), -1) << k;
    EXPECT_EQ(VxFunc::G_plusOreNum(3, 5), 0) << "not yet received";
    EXPECT_EQ(VxFunc::G_getOreNum(3), -1);

    VxFunc::G_setOreNum(0, 10);
    VxFunc::G_setOreNum(7, 0);
    VxFunc::G_setOreNum(8, 99);
    EXPECT_EQ(VxFunc::G_plusOreNum(0, 5), 15);
    EXPECT_EQ(VxFunc::G_plusOreNum(0, -3), 12);
    EXPECT_EQ(VxFunc::G_plusOreNum(7, 2), 2);
    EXPECT_EQ(VxFunc::G_plusOreNum(8, 1), 0);
    EXPECT_EQ(VxFunc::G_plusOreNum(-1, 1), 0);
    EXPECT_EQ(VxFunc::G_getOreNum(8), -1);
    // Spending more than is owned leaves none, never the "not received" mark.
    EXPECT_EQ(VxFunc::G_plusOreNum(0, -100), 0);
    EXPECT_EQ(VxFunc::G_getOreNum(0), 0);
}

TEST_F(GlobalSlots, ResetPutsEverythingBack) {
    VxFunc::setGInt(3, 4);
    VxFunc::setGString(4, "x");
    VxFunc::G_setOreNum(1, 5);
    nSceneNumNow = 10;
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    VxFunc::G_lnTotalExp = 77;
    G_aRoleData.emplace_back(VxRoleData::create());
    G_aEquData.emplace_back(VxEquData::create());
    G_aEquDataM.emplace_back(VxEquDataM::create());
    VxFunc::setMusicOn(false);

    VxFunc::resetForTests();

    EXPECT_EQ(VxFunc::getGInt(3), 0);
    EXPECT_EQ(VxFunc::getGString(4), "");
    EXPECT_EQ(VxFunc::G_getOreNum(1), -1);
    EXPECT_EQ(nSceneNumNow, 0);
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "");
    EXPECT_EQ(VxFunc::G_lnTotalExp, 0);
    EXPECT_TRUE(G_aRoleData.empty());
    EXPECT_TRUE(G_aEquData.empty());
    EXPECT_TRUE(G_aEquDataM.empty());
    EXPECT_TRUE(VxFunc::IsMusicOn());
    EXPECT_FALSE(VxFunc::state().staticReady);
}

}  // namespace
