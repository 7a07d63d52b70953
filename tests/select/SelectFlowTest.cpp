// The offline game through team selection, driven by the scripted driver as a
// player would: from the stage list to the team, a role added through the
// property layer, an empty team refused, and on into the duel; Back returns
// to the stage list.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/select/SelectBattle.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

class SelectFlow : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        if (IsSkipped()) return;
        ownRoles({91, 24, 26});
        engine::Director::getInstance()->runWithScene(SelectBattle::scene());
        frames(1);
    }
};

TEST_F(SelectFlow, FromTheStageListIntoTheDuel) {
    ASSERT_TRUE(
        drive("expect-scene 20\n"
              "tap 6001\n"
              "expect-scene 30\n"
              "expect-text " +
              env(418) +
              "\n"
              "expect-text " +
              env(380) +
              "\n"
              // An empty team cannot fight.
              "tap 9997\n"
              "frames 30\n"
              "expect-text " +
              env(383).substr(0, env(383).find('^')) +
              "\n"
              "tap 1\n"
              "expect-scene 30\n"
              // Liu Bei and Guan Yu join through the property layer.
              "tap 7001\n"
              "frames 31\n"
              "tap-text " + env(381) + "\n"
              "tap 7001\n"
              "frames 31\n"
              "tap-text " + env(381) + "\n"
              "expect-text " +
              G_aRoleData[1]->getName() +
              "\n"
              "tap 9997\n"
              "frames 2\n"
              "expect-scene 120\n"))
        << driverError;
    EXPECT_EQ(VxFunc::getGInt(GInt::Stage), 1);
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "1-2");
    EXPECT_EQ(VxTeamBattle::m_nOnline, 0);
    EXPECT_EQ(VxFunc::getGInt(GInt::BattleKind), 0);
    // The duel reads the team from the save.
    VxEnv saved;
    ASSERT_EQ(saved.readSaveData111(), 0);
    EXPECT_EQ(saved.getStringForKey("VxBattleList"), "1-2");
}

TEST_F(SelectFlow, BackLeadsToTheStageList) {
    ASSERT_TRUE(
        drive("tap 6001\nexpect-scene 30\nback\nframes 1\nexpect-scene 20\n"
              "tap 6001\nexpect-scene 30\ntap 9999\nframes 1\nexpect-scene 20\n"))
        << driverError;
}

}  // namespace
}  // namespace selecttest
