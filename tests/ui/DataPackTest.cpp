// The widgets on the data pack the build makes: the pictures and the bitmap
// font they name are there and have the sizes the layouts count on.
#include <gtest/gtest.h>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/VxRoleData.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxPlayerList.h"
#include "game/ui/VxProfile.h"

namespace uitest {
namespace {

// Lays out a confirmation dialog, a profile panel and a player list on the real data pack and
// checks the sizes the layouts rely on. SetUp points the file system at the pack, prepares the
// static state and runs a scene whose layer, owner, takes the widgets. The test then builds the
// widgets one after another, filling the global role list and the stored battle list before the
// player list is made.
class DataPackTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        coretest::CoreTest::SetUp();
        // A fatal failure in a helper only leaves that helper. The macro makes SetUp return as
        // well, and the test body does not run, so owner is never used while null.
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
        VxFunc::initStatic();
        engine::Scene* scene = engine::Scene::create();
        owner = engine::Layer::create();
        scene->addChild(owner);
        engine::Director::getInstance()->runWithScene(scene);
    }

    engine::Layer* owner = nullptr;
};

TEST_F(DataPackTest, DialogPanelsAndListFindTheirPictures) {
    PopMsgLayer* confirm = VxDialogs::confirm(VxFunc::getDataEnv(4), [](engine::Node*) {});
    VxDialogs::show(owner, confirm);
    EXPECT_EQ(confirm->getBackground()->getContentSize(), engine::Size(320, 150));
    EXPECT_EQ(confirm->getMenu()->getChildByTag(1)->getContentSize(), engine::Size(50, 30));

    VxProfile* profile = VxProfile::create("mg001.png");
    profile->setContentTextBM2("HP:120/300");
    owner->addChild(profile, 10);
    EXPECT_FALSE(profile->getBackground()->getContentSize().isZero());
    ASSERT_TRUE(profile->getLabelBM(2)->hasFont());
    // One quad for each character: "HP:120/300" has ten, the colon and the slash included.
    EXPECT_EQ(profile->getLabelBM(2)->getGlyphQuadCount(), 10u);

    VxRoleData* role = VxRoleData::create();
    role->setName("Zhao");
    role->setValueByName("m_nBmp", 1);
    role->setValueByName("m_nLevel", 12);
    role->setRunValue(0, 1);
    // The role and the stored list "1" must be in place before the list is created, as slot 0 is
    // expected enabled and with a head.
    G_aRoleData.emplace_back(role);
    koVxEvn.setStringForKey("VxBattleList", "1");
    ASSERT_TRUE(VxFunc::addToSharedTextureCacheVX56("allface.vxp", "allface.png"));  // as the stage list does
    VxPlayerList* list = VxPlayerList::create("mg011.png");
    owner->addChild(list, 11);
    EXPECT_FALSE(list->getBackground()->getContentSize().isZero());
    EXPECT_EQ(list->getSlot(0)->getContentSize(), engine::Size(90, 90));
    EXPECT_TRUE(list->getSlot(0)->isEnabled());
    ASSERT_NE(list->getSlot(0)->getChildByTag(VxPlayerList::kHeadTag), nullptr);
    EXPECT_EQ(list->getSlot(0)->getChildByTag(VxPlayerList::kHeadTag)->getContentSize(),
              engine::Size(40, 40));
    EXPECT_EQ(list->getCancelMenu()->getChildByTag(VxPlayerList::kCancelTag)->getContentSize(),
              engine::Size(48, 28));
}

}  // namespace
}  // namespace uitest
