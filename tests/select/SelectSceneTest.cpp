// The team-selection screen on the data pack, driven by real taps: the two
// rows and their pages, adding and removing through the property layer, the
// five-role limit and the reserve, lists that exclude each other, the role
// count check, the double-role refusal and the Back key.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/select/SelectScene.h"
#include "game/ui/VxProperty.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

// Owned roles: 1 Liu Bei, 2 Guan Yu (old ID 24), 3 Zhang Fei, 4 Halberdier,
// 5 Deng Mao, 6 Sima Yi, 7 Mi Fang (69).
const std::vector<int> kRows = {91, 24, 26, 5, 10, 30, 69};

class SelectScreen : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        if (IsSkipped()) return;
        ownRoles(kRows);
    }
    static std::string shown(SelectScene* s, int tag) {
        engine::MenuItem* slot = s->getItem(tag);
        auto* name = slot ? slot->getChildByTag<engine::Label>(SelectScene::kNameTag) : nullptr;
        return name ? name->getString() : std::string();
    }
    static std::string label(SelectScene* s, int tag) {
        auto* l = s->getChildByTag<engine::Label>(tag);
        return l ? l->getString() : std::string();
    }
    static bool enabled(SelectScene* s, int tag) { return s->getItem(tag) && s->getItem(tag)->isEnabled(); }
    static std::string name(int record) { return G_aRoleData[static_cast<size_t>(record - 1)]->getName(); }
};

TEST_F(SelectScreen, RowsShowTheCleanListAndPageTheFreeRoles) {
    koVxEvn.setStringForKey("VxBattleList", "2-9-2-x--0");
    SelectScene* s = openSelect(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nSceneNumNow, 30);
    EXPECT_EQ(s->getListText(), "2");
    EXPECT_EQ(shown(s, 6001), name(2));
    // A stored list too long for the screen frees what it cannot show.
    koVxEvn.setStringForKey("VxBattleList", "1-2-3-4-5-6");
    EXPECT_EQ(openSelect(0)->getFreeRoles(), (std::vector<int>{6, 7}));
    koVxEvn.setStringForKey("VxBattleList", "2-9-2-x--0");
    s = openSelect(0);
    EXPECT_FALSE(enabled(s, 6002));  // an empty slot
    EXPECT_EQ(s->getFreeRoles(), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(shown(s, 7001), name(1));
    EXPECT_EQ(shown(s, 7005), name(6));
    EXPECT_EQ(label(s, SelectScene::kPage2LabelTag), VxFunc::formatEnv(400, 1, 2));
    EXPECT_FALSE(enabled(s, 7777));
    EXPECT_TRUE(enabled(s, 7778));
    auto* level = s->getItem(6001)->getChildByTag<engine::Label>(SelectScene::kLevelTag);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), VxFunc::formatEnv(102, 1));
    EXPECT_NE(s->getItem(6001)->getChildByTag(SelectScene::kHeadTag), nullptr);

    ASSERT_TRUE(drive("tap 7778\n")) << driverError;
    EXPECT_EQ(s->getPage2(), 2);
    EXPECT_EQ(shown(s, 7001), name(7));
    EXPECT_FALSE(enabled(s, 7002));
    EXPECT_TRUE(enabled(s, 7777));
    EXPECT_FALSE(enabled(s, 7778));
    // The stored list is only rewritten by a change.
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "2-9-2-x--0");
}

TEST_F(SelectScreen, FreeRolesJoinAndLeaveThroughThePropertyLayer) {
    SelectScene* s = openSelect(0);
    ASSERT_TRUE(drive("tap 7002\nframes 31\n")) << driverError;
    ASSERT_NE(s->getProperty(), nullptr);
    EXPECT_EQ(s->getProperty()->m_nOpenMode, 2);
    EXPECT_EQ(VxFunc::getGInt(GInt::ListCount), 0);  // the list was empty
    EXPECT_FALSE(s->getMenu()->isEnabled());
    ASSERT_TRUE(drive("tap-text " + env(381) + "\n")) << driverError;
    EXPECT_EQ(s->getProperty(), nullptr);
    EXPECT_EQ(s->getListText(), "2");
    // Kind 0 keeps every change in the save at once.
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "2");
    EXPECT_EQ(shown(s, 6001), name(2));
    EXPECT_EQ(shown(s, 7002), name(3));
    EXPECT_TRUE(s->getMenu()->isEnabled());

    ASSERT_TRUE(drive("tap 7001\nframes 31\n")) << driverError;
    EXPECT_EQ(VxFunc::getGInt(GInt::ListCount), 1);
    ASSERT_TRUE(drive("tap-text " + env(51) + "\n")) << driverError;  // closed: nothing changes
    EXPECT_EQ(VxFunc::getGInt(GInt::ListCount), 0);
    EXPECT_EQ(s->getListText(), "2");

    ASSERT_TRUE(drive("tap 6001\nframes 31\n")) << driverError;
    EXPECT_EQ(s->getProperty()->m_nOpenMode, 3);
    ASSERT_TRUE(drive("tap-text " + env(382) + "\n")) << driverError;
    EXPECT_EQ(s->getListText(), "");
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "");
    EXPECT_FALSE(enabled(s, 6001));
}

TEST_F(SelectScreen, AnEmptyListSaysHowToFillItUntilAGeneralJoins) {
    const std::string hint = env(1560);
    ASSERT_FALSE(hint.empty());
    SelectScene* s = openSelect(0);
    EXPECT_EQ(s->getStatusLabel()->getString(), hint);
    // Opening a general clears it; closing him unchosen brings it back.
    ASSERT_TRUE(drive("tap 7001\nframes 31\n")) << driverError;
    EXPECT_EQ(s->getStatusLabel()->getString(), "");
    ASSERT_TRUE(drive("tap-text " + env(51) + "\n")) << driverError;
    EXPECT_EQ(s->getStatusLabel()->getString(), hint);
    // A general in the list: the hint has done its work.
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(381) + "\n")) << driverError;
    EXPECT_EQ(s->getStatusLabel()->getString(), "");
    // Taken out again, the list is empty and the hint returns.
    ASSERT_TRUE(drive("tap 6001\nframes 31\ntap-text " + env(382) + "\n")) << driverError;
    EXPECT_EQ(s->getStatusLabel()->getString(), hint);

    // No free general: nothing to tap, no hint.
    koVxEvn.setStringForKey("VxDefenceList", "1-2-3-4");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_2", "5-6-7-8");
    s = openSelect(3);
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_EQ(s->getStatusLabel()->getString(), "");
}

TEST_F(SelectScreen, ASixthRoleIsRefusedExceptInTheReserve) {
    koVxEvn.setStringForKey("VxBattleList", "1-2-3-4-5");
    SelectScene* battle = openSelect(2);
    ASSERT_TRUE(drive("tap 7001\nframes 31\n")) << driverError;
    EXPECT_EQ(VxFunc::getGInt(GInt::ListCount), 5);
    EXPECT_FALSE(battle->getProperty()->getButton(VxProperty::kListTag)->isVisible());
    ASSERT_TRUE(drive("back\n")) << driverError;  // the layer closes, the screen stays
    EXPECT_EQ(battle->getListText(), "1-2-3-4-5");
    // Kind 2 is saved by the server only.
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "1-2-3-4-5");

    koVxEvn.setStringForKey("VxBattleList", "");
    koVxEvn.setStringForKey("VX_SUNCE_LT", "1-2-3-4-5");
    SelectScene* reserve = openSelect(6);
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(873) + "\n")) << driverError;
    EXPECT_EQ(reserve->getListText(), "1-2-3-4-5-6");
    // The reserve is stored on confirm only; then the screen goes back.
    EXPECT_EQ(koVxEvn.getStringForKey("VX_SUNCE_LT"), "1-2-3-4-5");
    // Back to a battle centre that cannot open: the notice, and the screen stays.
    Navigation::registerScene(SceneId::BattleCenter, {});
    ASSERT_TRUE(drive("tap 9997\nexpect-text " + env(1200) + "\ntap 1\n")) << driverError;
    VxEnv saved;
    ASSERT_EQ(saved.readSaveData111(), 0);
    EXPECT_EQ(saved.getStringForKey("VX_SUNCE_LT"), "1-2-3-4-5-6");
    EXPECT_EQ(label(reserve, SelectScene::kPage1LabelTag), VxFunc::formatEnv(400, 1, 2));
    EXPECT_TRUE(enabled(reserve, 7780));
    ASSERT_TRUE(drive("tap 7780\n")) << driverError;
    EXPECT_EQ(reserve->getPage1(), 2);
    EXPECT_EQ(shown(reserve, 6001), name(6));
    // Removing the only role of page 2 steps back to page 1.
    ASSERT_TRUE(drive("tap 6001\nframes 31\ntap-text " + env(382) + "\n")) << driverError;
    EXPECT_EQ(reserve->getPage1(), 1);
    EXPECT_EQ(reserve->getListText(), "1-2-3-4-5");
}

TEST_F(SelectScreen, ProvinceAndWorkListsExcludeEachOther) {
    koVxEvn.setStringForKey("VX_ZHOU_DEF_3", "2");
    koVxEvn.setStringForKey("VxDefenceList", "3");
    SelectScene* defence = openSelect(1);
    EXPECT_EQ(defence->getListText(), "3");
    EXPECT_EQ(defence->getFreeRoles(), (std::vector<int>{1, 4, 5, 6, 7}));
    SelectScene* province = openSelect(31);
    EXPECT_EQ(province->getKeyName(), "VX_ZHOU_DEF_3");
    EXPECT_EQ(province->getListText(), "2");
    EXPECT_EQ(province->getFreeRoles(), (std::vector<int>{1, 4, 5, 6, 7}));
    // The list on screen counts, not the stored one.
    ASSERT_TRUE(drive("tap 6001\nframes 31\ntap-text " + env(382) + "\n")) << driverError;
    EXPECT_EQ(province->getFreeRoles(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(koVxEvn.getStringForKey("VX_ZHOU_DEF_3"), "2");
}

TEST_F(SelectScreen, EveryRoleBusyElsewhereIsSaidOnce) {
    koVxEvn.setStringForKey("VxDefenceList", "1-2-3-4");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_2", "5-6-7");
    SelectScene* s = openSelect(3);
    frames(2);
    EXPECT_TRUE(s->isDialogOpen());
    EXPECT_FALSE(s->getMenu()->isEnabled());
    ASSERT_TRUE(drive("expect-text " + env(511).substr(0, 20) + "\n")) << driverError;
    // Back closes the dialog, not the screen; the screen goes on.
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_FALSE(s->isDialogOpen());
    EXPECT_TRUE(s->getMenu()->isEnabled());
    EXPECT_EQ(nSceneNumNow, 30);
    EXPECT_FALSE(enabled(s, 7001));

    // The online duel asks for the friend status once the dialog is read.
    SelectScene* online = openSelect(5, 2);
    EXPECT_TRUE(online->isDialogOpen());
    EXPECT_TRUE(sentLines("vx_ko_roleinfo").empty());
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_EQ(sentLines("vx_ko_roleinfo").size(), 1u);

    // With a list of its own the screen has something to show: no dialog.
    koVxEvn.setStringForKey("VxShangYeList", "7");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_2", "5-6");
    SelectScene* trade = openSelect(3);
    EXPECT_FALSE(trade->isDialogOpen());
}

TEST_F(SelectScreen, GeneralsWhoRefuseEachOtherCannotBeConfirmed) {
    ownRoles({46});  // 8: Pan Zhang, old ID 46
    koVxEvn.setStringForKey("VxBattleList", "8-1-2");
    SelectScene* s = openSelect(2);
    ASSERT_TRUE(drive("tap 9997\n")) << driverError;
    const std::string refusal = VxFunc::formatEnv(862, std::string("Pan Zhang"), std::string("Guan Yu"));
    EXPECT_EQ(s->getStatusLabel()->getString(), refusal);
    EXPECT_GT(s->getStatusLabel()->getNumberOfRunningActions(), 0u);  // blinking
    EXPECT_TRUE(sentLines("vx_ko_savelist").empty());
    EXPECT_TRUE(s->getMenu()->isEnabled());

    // Guan Yu alone passes; the next press stops the blinking.
    ASSERT_TRUE(drive("tap 6001\nframes 31\ntap-text " + env(382) + "\n")) << driverError;
    EXPECT_EQ(s->getStatusLabel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getListText(), "1-2");
    ASSERT_TRUE(drive("tap 9997\n")) << driverError;
    EXPECT_EQ(sentLines("vx_ko_savelist").size(), 1u);
}

TEST_F(SelectScreen, BackWaitsForThePropertyLayerAndForRequests) {
    SelectScene* s = openSelect(1);
    ASSERT_TRUE(drive("tap 7001\nframes 31\nback\n")) << driverError;
    EXPECT_FALSE(s->isPropertyOpen());  // Back closed the layer only
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_TRUE(s->getMenu()->isEnabled());

    fail("vx_ko_savelist");
    ASSERT_TRUE(drive("tap 9997\nwait-idle 10\n")) << driverError;
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_EQ(s->getStatusLabel()->getString(), env(224));
    EXPECT_TRUE(s->getMenu()->isEnabled());
}

// A way out to a screen that cannot open (here the battle centre and the
// province scene taken out) says so, and the screen stays usable. The home
// base opens.
TEST_F(SelectScreen, AWayOutNotBuiltYetSaysSoAndStays) {
    Navigation::registerScene(SceneId::BattleCenter, {});
    Navigation::registerScene(SceneId::Zhou, {});
    openSelect(1);
    ASSERT_TRUE(drive("wait-idle 10\ntap 9999\nframes 1\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    for (int kind : {6, 31}) {
        SCOPED_TRACE(kind);
        SelectScene* s = openSelect(kind);
        ASSERT_TRUE(drive("wait-idle 10\ntap 9999\nexpect-text " + env(1200) + "\n")) << driverError;
        EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
        EXPECT_FALSE(s->getMenu()->isEnabled());
        // Back closes the notice as its button does; it never stacks a second one.
        ASSERT_TRUE(drive(kind == 6 ? "back\n" : "tap 1\n")) << driverError;
        EXPECT_FALSE(host::ScriptDriver::sceneShowsText(env(1200)));
        EXPECT_TRUE(s->getMenu()->isEnabled());
        EXPECT_EQ(nSceneNumNow, SceneNum::kSelectTeam);
    }
}

}  // namespace
}  // namespace selecttest
