// The player list: slots from the battle list, which can be picked, and the
// one report of a pick, a cancel or the Back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/VxRoleData.h"
#include "game/ui/VxPlayerList.h"
#include "ui/UiTestSupport.h"

namespace uitest {
namespace {

// Runs the list through real frames, taps and the Back key. SetUp fills the global role data with
// three roles and then the stored battle list; open() builds a list from both, hangs it on the
// test's owner node and wires its callback to `tags`. Tests read slots and labels back from the
// node tree and judge a pick or cancel by what lands in `tags`. Both stores must be filled before
// open(), since the slots are compared right after it.
class VxPlayerListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addRole("Zhao", 5, 30, 40);
        addRole("Ma", 12, 0, 50);
        addRole("Huang", 35, 20, 60);
        // Entries are role numbers counted from 1 in the order added above: 1 is Zhao, 2 Ma, 3
        // Huang.
        koVxEvn.setStringForKey("VxBattleList", "1-2-3");
    }
    // Picture 7; hit points as the duel writes them back (current, maximum).
    static void addRole(const std::string& name, int level, int hp, int maxHp) {
        VxRoleData* role = VxRoleData::create();
        role->setName(name);
        role->setValueByName("m_nBmp", 7);
        role->setValueByName("m_nLevel", level);
        role->setRunValue(0, hp);
        role->setRunValue(1, maxHp);
        G_aRoleData.emplace_back(role);
    }
    // `excluded` uses the same numbering, so 3 bars Huang, while 0 matches no role and bars
    // nobody.
    VxPlayerList* open(int excluded) {
        VxPlayerList* list = VxPlayerList::create("mg011.png");
        list->setAlignX(1);
        list->setAlignY(1);
        list->setExcludeRole(excluded);
        // Reports go to the fixture, not to the list, so those of several lists opened in one test
        // pile up until `tags` is cleared.
        list->setCallbackFunc([this](engine::Node* node) { tags.push_back(node->getTag()); });
        owner()->addChild(list, 11);
        frames(40);
        return list;
    }
    static std::vector<std::string> texts(const engine::Node* node) {
        std::vector<std::string> out;
        // Only direct children count, in child order, so the expected vectors fix the order of the
        // lines as well as their words.
        for (const engine::Node* child : node->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(child))
                out.push_back(label->getString());
        return out;
    }
    static const engine::Node* head(const engine::Node* slot) {
        return slot->getChildByTag(VxPlayerList::kHeadTag);
    }

    std::vector<int> tags;
};

TEST_F(VxPlayerListTest, ThreeRolesFillThreeSlotsAndOnlyLivingOthersCanBePicked) {
    VxPlayerList* list = open(3);
    const bool enabled[] = {true, false, false, false, false};  // 0 HP, fighting now, two empty
    for (int i = 0; i < VxPlayerList::kSlots; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(list->getSlot(i), nullptr);
        // This tag is what a pick reports: slot 0 gives 6000.
        EXPECT_EQ(list->getSlot(i)->getTag(), 6000 + i);
        EXPECT_EQ(list->getSlot(i)->isEnabled(), enabled[i]);
    }
    EXPECT_EQ(texts(list->getSlot(0)), (std::vector<std::string>{"Zhao", "Lv.5", "30/40"}));
    // A role that cannot be picked still shows, with the reason over it.
    EXPECT_EQ(texts(list->getSlot(1)), (std::vector<std::string>{"Ma", "Lv.12", "0/50", "Exhausted"}));
    EXPECT_EQ(texts(list->getSlot(2)), (std::vector<std::string>{"Huang", "Lv.35", "20/60", "Fighting"}));
    // Slots 1 and 2 are the ones both filled and disabled. Their labels and head need a z-order
    // above 2, or the disabled picture would cover them; children of other kinds are passed over.
    for (int i : {1, 2}) {
        for (const engine::Node* shown : list->getSlot(i)->getChildren()) {
            if (dynamic_cast<const engine::Label*>(shown) || shown == head(list->getSlot(i))) {
                EXPECT_GT(shown->getZOrder(), 2) << "above the disabled picture of slot " << i;
            }
        }
    }
    EXPECT_TRUE(texts(list->getSlot(3)).empty());
    EXPECT_TRUE(texts(list->getSlot(4)).empty());
    ASSERT_NE(head(list->getSlot(0)), nullptr);
    EXPECT_EQ(head(list->getSlot(0))->getContentSize(), engine::Size(40, 40));
    EXPECT_EQ(head(list->getSlot(3)), nullptr);

    EXPECT_EQ(texts(list), std::vector<std::string>{"Choose a general"});
    auto* cancel = list->getCancelMenu()->getChildByTag(VxPlayerList::kCancelTag);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(texts(cancel), std::vector<std::string>{"Back"});

    // Slots in one row inside the panel, the cancel button at its bottom right.
    const engine::Rect panel(5, 75, 470, 170);
    // The rectangle is centred on (240, 160), as alignment 1 on both axes asks: 5 + 470 / 2 and 75
    // + 170 / 2. Slot positions are relative to their menu, hence the conversion before comparing.
    for (int i = 0; i < VxPlayerList::kSlots; ++i) {
        const engine::Vec2 c = list->getSlotMenu()->convertToWorldSpace(list->getSlot(i)->getPosition());
        EXPECT_TRUE(panel.containsPoint(c)) << i;
        EXPECT_FLOAT_EQ(c.y, list->getSlotMenu()->convertToWorldSpace(list->getSlot(0)->getPosition()).y);
    }
    const engine::Vec2 cc = list->getCancelMenu()->convertToWorldSpace(cancel->getPosition());
    // The panel ends at x 475 and starts at y 75, so these limits keep the button within 75 of the
    // right edge and 45 of the bottom.
    EXPECT_GT(cc.x, 400);
    EXPECT_LT(cc.y, 120);

    // Without the exclusion the third role can be picked.
    list->removeFromParent();
    EXPECT_TRUE(open(0)->getSlot(2)->isEnabled());
}

TEST_F(VxPlayerListTest, HeadPictureByLevel) {
    // The last digit before "_01" steps at levels 10 and 30; both sides of each step are tried.
    // The first two digits are the picture number, padded with a zero below 10.
    const std::pair<int, std::string> cases[] = {
        {1, "hd0701_01.png"},  {9, "hd0701_01.png"},  {10, "hd0702_01.png"},
        {29, "hd0702_01.png"}, {30, "hd0703_01.png"},
    };
    for (const auto& [level, name] : cases) EXPECT_EQ(VxPlayerList::headPicture(7, level), name) << level;
    EXPECT_EQ(VxPlayerList::headPicture(12, 45), "hd1203_01.png");
}

TEST_F(VxPlayerListTest, EntriesThatAreNoOwnedRoleLeaveTheirSlotEmpty) {
    // 0 lies below the first role, "x" is no number and 99 is past the three roles. Bad entries
    // still use up their position, so role 1 lands in slot 3 and not in slot 0; slot 4 has no
    // entry.
    koVxEvn.setStringForKey("VxBattleList", "0-x-99-1");
    VxPlayerList* list = open(0);
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(list->getSlot(i)->isEnabled()) << i;
    EXPECT_TRUE(list->getSlot(3)->isEnabled());
    EXPECT_EQ(texts(list->getSlot(3)).front(), "Zhao");
}

TEST_F(VxPlayerListTest, PickingReportsTheSlotOnceAndGoes) {
    VxPlayerList* list = open(3);
    tap(list->getSlot(1));  // 0 HP: nothing
    EXPECT_TRUE(tags.empty());
    engine::MenuItem* slot = list->getSlot(0);
    tap(slot);
    EXPECT_EQ(tags, std::vector<int>{6000});
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_FALSE(list->getSlotMenu()->isEnabled());
    EXPECT_FALSE(list->getCancelMenu()->isEnabled());
    // Back after a pick must not add a 9: one list gives one report.
    back();
    EXPECT_EQ(tags, std::vector<int>{6000});
}

TEST_F(VxPlayerListTest, CancelAndBackReportNine) {
    VxPlayerList* list = open(3);
    tap(list->getCancelMenu()->getChildByTag(VxPlayerList::kCancelTag));
    EXPECT_EQ(tags, std::vector<int>{9});
    EXPECT_EQ(list->getParent(), nullptr);

    // Without this the second list's report would make {9, 9} and hide which of the two ways out
    // had sent it.
    tags.clear();
    list = open(3);
    back();
    EXPECT_EQ(tags, std::vector<int>{9});
    EXPECT_EQ(list->getParent(), nullptr);
}

TEST_F(VxPlayerListTest, TouchesOutsideThePanelStayWithIt) {
    int sceneTaps = 0;
    VxFunc::addToSharedTextureCacheVX1("btn_empty5030.png");
    auto* item = engine::MenuItemImage::create("btn_empty5030.png", "", [&](engine::Ref*) { ++sceneTaps; });
    // Height 30 is below the panel's lower edge at 75, so the tap hits the button's place but not
    // the panel.
    item->setPosition(240, 30);
    owner()->addChild(engine::Menu::create(item), 3);
    VxPlayerList* list = open(3);
    tap(item);
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_TRUE(tags.empty());
    list->removeFromParent();
    frames(1);
    // The same tap works once the list is gone, which proves that the list held the first one back
    // and the button was not simply missed.
    tap(item);
    EXPECT_EQ(sceneTaps, 1);
}

}  // namespace
}  // namespace uitest
