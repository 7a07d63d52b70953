// The property layer on the data pack: what each opening mode offers, the
// role's numbers with their equipment bonuses, the divine level, the waza grid
// and its popup, the tabs, the Back key and the reset with its counters.
#include <gtest/gtest.h>

#include <array>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/VxDataTable.h"
#include "game/roles/Player.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxProperty.h"
#include "host/desktop/ScriptDriver.h"
#include "property/PropertyTestSupport.h"

namespace propertytest {
namespace {

// Drives a real property layer with short scripts of taps, waits and Back presses, then reads its
// buttons, labels and panels. Where a test needs special records, counters or flags it sets them
// before calling open, because the layer and its role are built anew there. The info helper reads
// a row of the layer opened last, while the tags the layers report pile up in results across all
// opens of one test. Many expected texts are fetched with env, formatEnv or VxDataTable, so they
// follow the data pack. The helper below counts a missing node as not visible.
bool visible(engine::Node* node) {
    return node && node->isVisibleInTree();
}

// In mode 0 the list, reset and tools buttons are expected not to exist at all, so getButton gives
// null. In other modes a button can exist and be hidden or disabled, which the later tests ask
// with isVisible and isEnabled.
TEST_F(PropertyTest, ABattleOpensItToLookOnly) {
    VxProperty* p = open(0);
    EXPECT_EQ(p->getButton(VxProperty::kListTag), nullptr);
    EXPECT_EQ(p->getButton(VxProperty::kResetTag), nullptr);
    EXPECT_EQ(p->getButton(VxProperty::kTabTools), nullptr);
    ASSERT_NE(p->getButton(VxProperty::kCloseTag), nullptr);
    ASSERT_TRUE(drive("expect-text " + env(81) + "\nexpect-text " + env(570) + "\n")) << driverError;
    // Below mode 2 the last rows show the troop kind instead of the record.
    EXPECT_EQ(info(8), env(119 + role->m_nKind));
    // The troop kind is an offset into the string table: with kind 8, row 8 reads entry 119 + 8 =
    // 127 and row 15 reads entry 139 + 8 = 147.
    EXPECT_EQ(info(15), env(139 + role->m_nKind));
    ASSERT_TRUE(drive("expect-text " + env(613) + "\n")) << driverError;
    EXPECT_TRUE(visible(p->getProfileView()));
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_EQ(results, std::vector<int>{VxProperty::kCloseTag});
    // Closing detaches the layer from the scene, but the fixture's reference still holds it, so p
    // stays valid for this question.
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(PropertyTest, FiveRolesInTheListHideItsButtonExceptInTheReserve) {
    // Five is the count at which the button disappears; mode 7 is tried again below with four to
    // pin the limit.
    VxFunc::setGInt(GInt::ListCount, 5);
    for (int mode : {2, 4, 5, 6, 7, 8, 31, 42}) {
        VxProperty* p = open(mode);
        EXPECT_FALSE(p->getButton(VxProperty::kListTag)->isVisible()) << mode;
    }
    // Mode 9 is the reserve; 1, 3 and 13 keep their button as well with the count at five.
    for (int mode : {1, 3, 9, 13}) {
        VxProperty* p = open(mode);
        EXPECT_TRUE(p->getButton(VxProperty::kListTag)->isVisible()) << mode;
    }
    VxFunc::setGInt(GInt::ListCount, 4);
    VxProperty* p = open(7);
    ASSERT_TRUE(p->getButton(VxProperty::kListTag)->isVisible());
    ASSERT_TRUE(drive("expect-text " + env(459) + "\nexpect-text " + env(582) + "\ntap-text " + env(459) + "\n")) << driverError;
    // Opening alone reports nothing, so after thirteen opens the single tap accounts for the whole
    // of results.
    EXPECT_EQ(results, std::vector<int>{VxProperty::kListTag});
}

// The role's own fields stay plain and the bonus is added in the row's text: an attack of 120 with
// this sword would read 120+8, a luck of 50 would read 50-2, and defence, which gets no bonus,
// stays a bare number.
TEST_F(PropertyTest, AbilitiesShowTheirEquipmentBonusesOnceSynchronised) {
    // Liu Bei (old ID 91) wears an iron sword: attack +8, HP +20, luck -2.
    VxFunc::readEquListFromSync("1_1_1_Iron Sword_eq001.png_0#2_9_9_Buckler_eq005.png_0",
                                "501_1_3_91_0_0_8_0_0_0_0_0_0_-2_20_0");
    // Reading the lists must already have put piece 501 into the owned record, because open makes
    // the role from that record.
    ASSERT_EQ(G_aRoleData[0]->getValueByName("m_nWeaponID"), 501);
    VxProperty* p = open(2);
    EXPECT_EQ(info(0), role->m_strName);
    EXPECT_EQ(info(4), std::to_string(role->m_nAttack) + "+8");
    EXPECT_EQ(info(3), std::to_string(role->m_nMaxHp) + "+20");
    EXPECT_EQ(info(14), std::to_string(role->m_nLucky) + "-2");
    EXPECT_EQ(info(11), std::to_string(role->m_nDefence));
    // From mode 2 on this row holds the win count, where mode 0 showed the troop kind.
    EXPECT_EQ(info(8), std::to_string(role->m_nWin));
    // The weapon slot names the piece and its level; the others their slot.
    engine::MenuItem* weapon = p->getSlotButton(1);
    auto* name = weapon->getChildByTag<engine::Label>(VxProperty::kSlotNameTag);
    // ASSERT ends the test here, before the next line would follow a null pointer.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Iron Sword");
    auto* level = weapon->getChildByTag<engine::Label>(VxProperty::kSlotLevelTag);
    ASSERT_NE(level, nullptr);
    // The 3 is the third field of the worn piece, 501_1_3.
    EXPECT_EQ(level->getString(), VxFunc::formatEnv(102, 3));
    EXPECT_NE(weapon->getChildByTag(VxProperty::kPictureTag), nullptr);
    // Nothing is worn in slot 0, so its label carries text from the string table instead of a
    // piece's name.
    EXPECT_EQ(p->getSlotButton(0)->getChildByTag<engine::Label>(VxProperty::kSlotNameTag)->getString(),
              env(988));
    EXPECT_TRUE(p->getSlotButton(1)->isEnabled());

    // Opened before any synchronisation the plain values show.
    VxFunc::setGInt(GInt::ArmySynced, 0);
    // The record was not touched since the sword was put on, so the missing +8 comes from the flag
    // alone.
    open(2);
    EXPECT_EQ(info(4), std::to_string(role->m_nAttack));
}

// Two pieces of the same sword, at levels 3 and 5, start without a wearer: their fourth field is 0
// where the previous test had old ID 91. The test then plays the equipment list's part by calling
// equListCallback itself with a tagged node.
TEST_F(PropertyTest, APieceChosenFromTheEquipmentListIsWornAndCounted) {
    VxFunc::readEquListFromSync("1_1_1_Iron Sword_eq001.png_0",
                                "501_1_3_0_0_0_8_0_0_0_0_0_0_0_20_0#502_1_5_0_0_0_8_0_0_0_0_0_0_0_20_0");
    VxProperty* p = open(4);
    ASSERT_TRUE(drive("tap-text " + env(987) + "\n")) << driverError;
    ASSERT_TRUE(drive("tap 5001\n")) << driverError;
    engine::Node* chosen = engine::Node::create();
    // The tag is the piece's ID plus 1000: 1502 makes the role wear 502, while the 9 further down
    // names no piece.
    chosen->setTag(1502);
    p->equListCallback(chosen);
    EXPECT_EQ(role->m_nWeaponID, 502);
    EXPECT_EQ(p->getSlotButton(1)->getChildByTag<engine::Label>(VxProperty::kSlotNameTag)->getString(),
              "Iron Sword");
    // Level 5 tells piece 502 from its level 3 twin, as both carry the same name.
    EXPECT_EQ(p->getSlotButton(1)->getChildByTag<engine::Label>(VxProperty::kSlotLevelTag)->getString(),
              VxFunc::formatEnv(102, 5));
    // The open layer refreshes this row in place; the bonus has to appear without another open.
    EXPECT_EQ(info(4), std::to_string(role->m_nAttack) + "+8");
    // A report without an id changes nothing.
    chosen->setTag(9);
    p->equListCallback(chosen);
    EXPECT_EQ(role->m_nWeaponID, 502);
}

// setKami is called on the first role, yet the second open makes a new Player from the record. The
// divine state therefore has to outlive the Player object for the level to change its format.
TEST_F(PropertyTest, ADivineRoleShowsItsLevelInTheDivineFormat) {
    open(2);
    EXPECT_EQ(info(1), std::to_string(role->m_nLevel));
    role->setKami(true);
    ASSERT_TRUE(role->m_bKami);
    open(2);
    EXPECT_EQ(info(1), VxFunc::formatEnv(631, role->m_nLevel));
}

// The skill is set in the record before open, and its name and popup text are looked up in row 1
// of table 6, columns 1 and 2. The stored value 3 is expected to show as entry 19 filled into the
// format of entry 13.
TEST_F(PropertyTest, TheWazaGridAndItsPopup) {
    G_aRoleData[0]->setValueByName("waza1", 3);
    VxProperty* p = open(3);
    VxDataTable waza(6);
    engine::MenuItem* first = p->getSkillButton(0);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> texts;
    // The button's labels are gathered by type, so the two searches below do not depend on their
    // order or tags.
    for (engine::Node* child : first->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), waza.get(1, 1)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), VxFunc::formatEnv(13, env(19))), texts.end());
    ASSERT_TRUE(drive("expect-text " + env(14) + "\n")) << driverError;

    ASSERT_TRUE(drive("tap 0\nframes 30\n")) << driverError;
    EXPECT_TRUE(p->isPopupOpen());
    // The popup hangs on the scene and not on the layer, so it has to be looked up there.
    auto* popup = scene->getChildByTag<PopMsgLayer>(VxProperty::kSkillPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getContentString(), waza.get(1, 2));
    // Back closes only the popup; the next one closes the layer.
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_FALSE(p->isPopupOpen());
    // An empty results shows that the first Back was used up by the popup and did not reach the
    // layer's own closing.
    EXPECT_TRUE(results.empty());
    EXPECT_NE(p->getParent(), nullptr);
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_EQ(results, std::vector<int>{VxProperty::kCloseTag});
}

// Tabs are numbered 0 for the profile, 1 for the tools and 2 for the equipment. The button of the
// current tab is disabled, so a disabled button can mean that its tab is open or that the tab is
// not available.
TEST_F(PropertyTest, TabsShowOnePanelEach) {
    VxProperty* p = open(4);
    EXPECT_EQ(p->getCurrentTab(), 0);
    EXPECT_FALSE(p->getButton(VxProperty::kTabProfile)->isEnabled());
    EXPECT_TRUE(p->getButton(VxProperty::kTabTools)->isEnabled());
    EXPECT_TRUE(p->getButton(VxProperty::kTabEqu)->isEnabled());
    EXPECT_TRUE(visible(p->getProfileView()));
    // The slots exist while the profile is shown, so visibility has to be asked through the whole
    // tree and not by looking for null.
    EXPECT_FALSE(visible(p->getSlotButton(0)));

    ASSERT_TRUE(drive("tap-text " + env(987) + "\n")) << driverError;
    EXPECT_EQ(p->getCurrentTab(), 2);
    EXPECT_FALSE(visible(p->getProfileView()));
    EXPECT_TRUE(visible(p->getSlotButton(3)));
    EXPECT_TRUE(visible(p->getBigHead()));
    EXPECT_FALSE(p->getButton(VxProperty::kTabEqu)->isEnabled());
    ASSERT_TRUE(drive("tap-text " + env(985) + "\n")) << driverError;
    EXPECT_TRUE(visible(p->getProfileView()));
    // The big head is seen on the equipment tab and has to vanish on the way back to the profile.
    EXPECT_FALSE(visible(p->getBigHead()));

    // Without VIP there are no tools and no equipment; unsynchronised, no equipment.
    koVxEvn.setIntegerForKey("ARMY_LV", 0);
    // Availability is checked on a freshly opened layer each time: ARMY_LV 0 turns both tabs off,
    // and 2 without synchronisation leaves the tools tab on and the equipment tab off.
    p = open(4);
    EXPECT_FALSE(p->getButton(VxProperty::kTabTools)->isEnabled());
    EXPECT_FALSE(p->getButton(VxProperty::kTabEqu)->isEnabled());
    koVxEvn.setIntegerForKey("ARMY_LV", 2);
    VxFunc::setGInt(GInt::ArmySynced, 0);
    p = open(4);
    EXPECT_TRUE(p->getButton(VxProperty::kTabTools)->isEnabled());
    EXPECT_FALSE(p->getButton(VxProperty::kTabEqu)->isEnabled());
}

// Owned role 2 has old ID 24, hence row 24 of table 2; column 44 holds the profile, with ^
// standing for a line break.
TEST_F(PropertyTest, TheProfileTextComesFromTheRolesTable) {
    VxProperty* p = open(2, 2);
    const std::string text = VxFunc::replaceChar(VxDataTable(2).get(24, 44), '^', '\n');
    // An empty cell would let the comparison below pass without proving anything.
    ASSERT_FALSE(text.empty());
    engine::ScrollView* view = p->getProfileView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTag(), VxProperty::kScrollTag);
    // The profile text has to be the first child of the scrolling container.
    auto* label = dynamic_cast<engine::Label*>(view->getContainer()->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text);
    EXPECT_GT(label->getContentSize().height, 0);
}

// Role 2 is first moved away from its starting values, then the reset is answered once with no,
// once with yes and once more when nothing is left to undo. The army totals and the earned figures
// must move by the difference between the old and the starting record.
TEST_F(PropertyTest, ResetGivesTheRoleItsStartingRecord) {
    VxRoleData& record = *G_aRoleData[1];
    record.setValueByName("m_nLevel", 30);
    record.setValueByName("m_nExp", 5000);
    record.plusValueByName("m_nAttack", 40);
    record.setValueByName("m_nWeaponID", 77);
    record.setValueByName("m_nAcceID", 78);
    // The record was edited directly, so the totals are summed again before they are noted below
    // for comparison.
    VxFunc::reconcileCaningValue();
    // The earned figures are set by hand to known values. Of 6000 earned, the reset takes the
    // role's 5000 and gives back its starting experience, so 1000 plus that start remains.
    VxFunc::G_S_lnTotalExpPlus = 6000;
    VxFunc::G_S_lnTotalAbPlus = 100;
    const int64_t totalExp = VxFunc::G_lnTotalExp;
    const int64_t totalAb = VxFunc::G_lnTotalAb;
    // Has to be taken before the reset, which overwrites the abilities it is summed from.
    const int64_t oldAb = record.getRoleAbTotal();

    VxProperty* p = open(3, 2);
    // Declining changes nothing.
    ASSERT_TRUE(drive("tap-text " + env(582) + "\nframes 400\n")) << driverError;
    ASSERT_NE(scene->getChildByTag(VxProperty::kResetPopupTag), nullptr);
    // Tap 0 answers no and tap 1 answers yes. The question is recognised by its first ten bytes.
    ASSERT_TRUE(drive("expect-text " + env(583).substr(0, 10) + "\ntap 0\n")) << driverError;
    EXPECT_EQ(record.getValueByName("m_nLevel"), 30);
    EXPECT_TRUE(results.empty());

    ASSERT_TRUE(drive("tap-text " + env(582) + "\nframes 400\ntap 1\n")) << driverError;
    // The report is kResetResult and not the close tag, so whoever opened the layer can tell a
    // reset from a plain close.
    EXPECT_EQ(results, std::vector<int>{VxProperty::kResetResult});
    EXPECT_EQ(p->getParent(), nullptr);
    // The starting values are the roles table's row of the old ID.
    VxDataTable roles(2);
    // The owned role keeps its number 2; the values checked next come from row 24.
    EXPECT_EQ(record.getValueByName("m_nID"), 2);
    EXPECT_EQ(record.getName(), roles.get(24, 2));
    EXPECT_EQ(record.getValueByName("m_nLevel"), roles.getInt(24, 4));
    EXPECT_EQ(record.getValueByName("m_nExp"), roles.getInt(24, 21));
    EXPECT_EQ(record.getValueByName("m_nAttack"), roles.getInt(24, 6));
    // Equipment is left out of the reset: both pieces set above are still there.
    EXPECT_EQ(record.getValueByName("m_nWeaponID"), 77);
    EXPECT_EQ(record.getValueByName("m_nAcceID"), 78);
    // The earned figures lose what the role gained, as the totals do; the totals are the sums again.
    const int64_t startExp = roles.getInt(24, 21);
    // The record already holds its starting values here, so this is the figure to set against
    // oldAb.
    const int64_t startAb = record.getRoleAbTotal();
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 6000 - 5000 + startExp);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, 100 - oldAb + startAb);
    EXPECT_EQ(VxFunc::G_lnTotalExp, totalExp - 5000 + startExp);
    EXPECT_EQ(VxFunc::G_lnTotalAb, totalAb - oldAb + startAb);
    const std::array<int64_t, 4> figures = {VxFunc::G_lnTotalExp, VxFunc::G_S_lnTotalExpPlus,
                                            VxFunc::G_lnTotalAb, VxFunc::G_S_lnTotalAbPlus};
    // Summing the records again must give the same totals; a difference would mean that the
    // reset's own arithmetic had drifted from the records.
    VxFunc::reconcileCaningValue();
    EXPECT_EQ(VxFunc::G_lnTotalExp, figures[0]);
    EXPECT_EQ(VxFunc::G_lnTotalAb, figures[2]);
    VxRoleData stored;
    // A separate record read from save slot 2 shows that the reset was written out and not just
    // held in memory.
    ASSERT_EQ(stored.readSaveData111(2), 0);
    EXPECT_EQ(stored.getValueByName("m_nLevel"), roles.getInt(24, 4));

    // Resetting the untouched role again changes no figure.
    open(3, 2);
    ASSERT_TRUE(drive("tap-text " + env(582) + "\nframes 400\ntap 1\n")) << driverError;
    // results was not cleared in between, so it holds the reports of both resets.
    EXPECT_EQ(results, (std::vector<int>{VxProperty::kResetResult, VxProperty::kResetResult}));
    EXPECT_EQ((std::array<int64_t, 4>{VxFunc::G_lnTotalExp, VxFunc::G_S_lnTotalExpPlus, VxFunc::G_lnTotalAb,
                                      VxFunc::G_S_lnTotalAbPlus}),
              figures);
}

}  // namespace
}  // namespace propertytest
