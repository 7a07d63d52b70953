// Team selection as the province scene's modal layer: it grows in, keeps
// every touch from the scene below, reports a saved province list by its
// side (1 defence, 2 attack) with the province in global integer 23, reports
// no change on Back, and hands the scene number back when it goes.
#include <gtest/gtest.h>

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/select/VxSelectRole.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

class SelectRoleLayer : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        if (IsSkipped()) return;
        ownRoles({91, 24, 26});
        below = openLayer();
        // A button of the province scene right where a free role's slot lies.
        auto* item = engine::MenuItemImage::create("btn_select.png", "btn_select.png",
                                                   [this](engine::Ref*) { ++belowTaps; });
        item->setTag(4242);
        item->setContentSize({480, 320});
        item->setPosition(240, 160);
        below->addChild(engine::Menu::create(item), 3);
        nSceneNumNow = 150;
    }
    VxSelectRole* open(int kind) {
        VxSelectRole::sm_nUseKind = kind;
        VxSelectRole* layer = VxSelectRole::create();
        layer->setCallbackFunc([this](engine::Node* node) { reports.push_back(node->getTag()); });
        below->addChild(layer, 5);
        current = layer;  // kept, so that it can be looked at once it has gone
        return layer;
    }
    void TearDown() override {
        current.reset();
        PackTest::TearDown();
    }

    engine::Layer* below = nullptr;
    int belowTaps = 0;
    std::vector<int> reports;
    engine::RefPtr<VxSelectRole> current;
};

TEST_F(SelectRoleLayer, ASavedProvinceListIsReportedBySide) {
    for (int kind : {31, 32}) {
        reports.clear();
        koVxEvn.setStringForKey("VX_ZHOU_DEF_3", "");
        http->clearAnswers();
        answer("vx_ko_savelist", "0^^^^^^^^^^0^0");
        VxSelectRole* layer = open(kind);
        EXPECT_EQ(nSceneNumNow, 30);
        EXPECT_EQ(layer->getScale(), 0);
        frames(31);
        EXPECT_EQ(layer->getScale(), 1);
        // The list button reads "To guard" on the defending side, "Join team" on the attacking one.
        const std::string listButton = env(kind == 31 ? 457 : 381);
        ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + listButton + "\ntap 9997\nframes 1\n")) << driverError;
        EXPECT_EQ(reports, std::vector<int>{kind % 10});
        EXPECT_EQ(VxFunc::getGInt(GInt::Province), 3);
        EXPECT_EQ(layer->getParent(), nullptr);
        EXPECT_EQ(nSceneNumNow, 150);
        EXPECT_EQ(koVxEvn.getStringForKey(kind == 31 ? "VX_ZHOU_DEF_3" : "VX_ZHOU_ATT_3"), "1");
        // The province path sends each role's equipment bonus.
        EXPECT_NE(lastLine("vx_ko_savelist").find(VxFunc::getRoleDataTxt(1) + "_0_0_0_0_0_0_0_0_0_0^"),
                  std::string::npos);
    }
    EXPECT_EQ(belowTaps, 0);
}

TEST_F(SelectRoleLayer, TheRewardIsShownBeforeReporting) {
    koVxEvn.setStringForKey("VX_ZHOU_DEF_5", "2");
    answer("vx_ko_savelist", "0^^^^^^^^^^40^2");
    VxSelectRole* layer = open(51);
    frames(31);
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(457) + "\ntap 9997\nframes 31\n")) << driverError;
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(layer->isDialogOpen());
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_EQ(VxFunc::getGInt(GInt::Province), 5);
}

TEST_F(SelectRoleLayer, BackReportsNoChangeAndTouchesStayOnTheLayer) {
    VxSelectRole* layer = open(41);
    frames(31);
    ASSERT_TRUE(drive("touch 20 20\ntouch 240 160\n")) << driverError;
    EXPECT_EQ(belowTaps, 0);
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_EQ(reports, std::vector<int>{VxSelectRole::kNoChange});
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(nSceneNumNow, 150);
    EXPECT_EQ(koVxEvn.getStringForKey("VX_ZHOU_DEF_4"), "");
    // The scene below has its touches back.
    ASSERT_TRUE(drive("touch 240 160\n")) << driverError;
    EXPECT_EQ(belowTaps, 1);
}

TEST_F(SelectRoleLayer, ItsOtherSavePathSendsNoBonuses) {
    koVxEvn.setStringForKey("VxDefenceList", "2");
    answer("vx_ko_savelist", "0");
    open(1);
    frames(31);
    ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
    EXPECT_NE(lastLine("vx_ko_savelist").find("^1^2^" + VxFunc::getRoleDataTxt(2) + "^7^"),
              std::string::npos);
}

}  // namespace
}  // namespace selecttest
