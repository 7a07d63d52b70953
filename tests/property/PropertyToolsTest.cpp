// The tools tab through the in-memory transport: the golden lines of the
// tools list and of a use, the list's pages and counts, every effect kind, the
// ability cap with the army totals, the failures, and Back while a tool is in use.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/VxKami.h"
#include "game/roles/Player.h"
#include "game/ui/VxProperty.h"
#include "property/PropertyTestSupport.h"

namespace propertytest {
namespace {

// Runs the tools tab from tap to request, prepared answer and changed records. openTools queues
// the list's answer before it taps the tab. use swaps in the answer to a use, taps a tool, says
// yes and stops with the outcome popup open, so a test must tap once more to dismiss it. A role's
// old values are read after opening, as each open makes a new role. Sent lines are compared whole:
// this constant is the six fields both requests begin with, and tail gives figures they share
// further along.
constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";

// Builds on the property fixture, whose SetUp already allows the tools tab. It adds fixed figures
// for the request lines and helpers that pair an answer with the taps that ask for it.
class ToolsTest : public PropertyTest {
protected:
    void SetUp() override {
        PropertyTest::SetUp();
        if (IsSkipped()) return;
        // The experience total goes into the request lines and the totals are compared after a
        // use, so they must match the owned records from the start. The 300 set next is the middle
        // figure of tail.
        VxFunc::reconcileCaningValue();
        VxFunc::G_S_lnMaxExp = 300;
    }
    // Opens the tools tab of role 1 with the given answer to the tools list.
    VxProperty* openTools(const std::string& tools, int mode = 2) {
        // Opening the tab sends the request, so the answer has to be in place first. The script
        // below is checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        answer("vx_ko_mytools", tools);
        VxProperty* p = open(mode);
        EXPECT_TRUE(drive("tap-text " + env(986) + "\n")) << driverError;
        return p;
    }
    std::string status() const { return layer->getStatusLabel()->getString(); }
    // A missing button or label reads as empty text, so a check against an empty string passes for
    // a cleared label and for none at all.
    static std::string childText(engine::Node* item, int tag) {
        auto* label = item ? item->getChildByTag<engine::Label>(tag) : nullptr;
        return label ? label->getString() : std::string();
    }
    // Taps tool i, says yes, lets the answer come and the outcome popup type.
    bool use(int i, const std::string& useAnswer) {
        // Answers left over from the list request are removed, so the use meets just the one given
        // here. Tool i is tapped by the number 6001 + i, the first one thus by 6001.
        http->clearAnswers();
        answer("vx_ko_usetool", useAnswer);
        return drive("tap " + std::to_string(6001 + i) + "\nframes 300\ntap 1\nframes 200\n");
    }
    // Reads the experience total at the moment of the call, so the expected line for a request
    // must be built before that total changes.
    std::string tail() const { return std::to_string(VxFunc::G_lnTotalExp) + "^300^3"; }
};

TEST_F(ToolsTest, TheToolsListItsLineAndItsPages) {
    VxProperty* p =
        openTools(toolsAnswer(6, {"t01,War Manual,3", "t02,Iron Drill,1500", "t03,Scroll,1", "t04,Fan,2"}));
    // After the shared head the line carries the page, 1 here and 2 after the tap on 9995, and it
    // ends with the role's old ID 91.
    EXPECT_EQ(lastLine("vx_ko_mytools"), std::string(kHead) + "^1^0^" + tail() + "^1^91");
    EXPECT_EQ(http->sent().back().url, env(596) + env(628));
    EXPECT_EQ(p->getCurrentTab(), 1);
    EXPECT_EQ(p->getToolsTotal(), 6);
    engine::MenuItem* first = p->getToolButton(0);
    EXPECT_TRUE(first->isVisibleInTree());
    EXPECT_EQ(childText(first, VxProperty::kToolNameTag), "War Manual");
    EXPECT_EQ(childText(first, VxProperty::kToolDescTag), "War Manual helps");
    EXPECT_EQ(childText(first, VxProperty::kToolCountTag), VxFunc::formatEnv(874, 3));
    // The button also carries the whole entry, with key and count, in a child label of its own.
    EXPECT_EQ(childText(first, VxProperty::kEntryTag),
              "9_War Manual_1_300_tl01.png_War Manual helps. Use it well._t01_3");
    EXPECT_NE(first->getChildByTag(VxProperty::kPictureTag), nullptr);
    // Counts above 999 show as 999.
    EXPECT_EQ(childText(p->getToolButton(1), VxProperty::kToolCountTag), VxFunc::formatEnv(874, 999));
    // Six tools at four to a page make two pages.
    EXPECT_EQ(status(), VxFunc::formatEnv(400, 1, 2));

    // The answer for page 1 is replaced before the tap that asks for page 2.
    http->clearAnswers();
    answer("vx_ko_mytools", toolsAnswer(6, {"t05,Horse,1", "t06,Seal,1"}));
    ASSERT_TRUE(drive("tap 9995\n")) << driverError;
    EXPECT_EQ(lastLine("vx_ko_mytools"), std::string(kHead) + "^2^0^" + tail() + "^1^91");
    EXPECT_EQ(p->getToolsPage(), 2);
    EXPECT_TRUE(p->getToolButton(1)->isEnabled());
    // Page 2 has two tools, so the third button, which held Scroll, must be emptied and disabled
    // and not keep its old text.
    EXPECT_FALSE(p->getToolButton(2)->isEnabled());
    EXPECT_EQ(childText(p->getToolButton(2), VxProperty::kToolNameTag), "");
    EXPECT_EQ(status(), VxFunc::formatEnv(400, 2, 2));
}

TEST_F(ToolsTest, ListFailuresShowWhatIsHeld) {
    http->failTag("vx_ko_mytools", engine::MemoryHttpTransport::Failure::NoResponse);
    VxProperty* p = openTools("");
    EXPECT_EQ(status(), env(487));
    EXPECT_FALSE(p->getToolButton(0)->isEnabled());
    // A failure disables the buttons but leaves them on screen.
    EXPECT_TRUE(p->getToolButton(0)->isVisibleInTree());

    // A refusal may still say the role is divine.
    ASSERT_FALSE(role->m_bKami);
    http->clearAnswers();
    answer("vx_ko_mytools", "8007^Divine roles take no tools.^1");
    // Leaving for the profile tab and coming back makes the layer ask for the list again.
    ASSERT_TRUE(drive("tap-text " + env(985) + "\ntap-text " + env(986) + "\n")) << driverError;
    EXPECT_EQ(status(), "Divine roles take no tools.");
    EXPECT_TRUE(role->m_bKami);
    // The divine state from the refusal has to reach the role, VxKami and the level row of the
    // layer that is already open.
    EXPECT_EQ(VxKami::isKami(1), 1);
    EXPECT_EQ(info(1), VxFunc::formatEnv(631, role->m_nLevel));

    http->clearAnswers();
    // Code 0 with a total but no list field is treated like no answer at all.
    answer("vx_ko_mytools", "0^^^3");
    ASSERT_TRUE(drive("tap-text " + env(985) + "\ntap-text " + env(986) + "\n")) << driverError;
    EXPECT_EQ(status(), env(487));
}

TEST_F(ToolsTest, UsingAToolSendsItsLineAndRaisesTheAbility) {
    VxProperty* p = openTools(toolsAnswer(2, {"t01,War Manual,3", "t02,Iron Drill,1"}));
    const int attack = role->m_nAttack;
    const int64_t ab = VxFunc::G_lnTotalAb;
    // The answer reads code, an empty field, message, kind 1, value 5, total 2, then the list.
    // substr(6) cuts the six characters 0^^^2^ from a full list answer so that its entries can
    // follow here; this holds while the total has one digit.
    ASSERT_TRUE(
        use(0, "0^^Attack +5!^1^5^2^" + toolsAnswer(2, {"t01,War Manual,2", "t02,Iron Drill,1"}).substr(6)))
        << driverError;
    EXPECT_EQ(VxFunc::getGString(GString::ToolKey), "t01");
    EXPECT_EQ(lastLine("vx_ko_usetool"), std::string(kHead) + "^t01^1^" + role->m_strName + "^91^" + tail() +
                                             "^" + std::to_string(role->m_nKind) + "^" +
                                             std::to_string(role->m_nSkillKind) + "^1");
    EXPECT_EQ(http->sent().back().url, env(596) + env(630));
    EXPECT_EQ(role->m_nAttack, attack + 5);
    // The gain has to land in the owned record and the save as well: open rebuilds the role from
    // its record, so a gain kept in the role alone would be lost.
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nAttack"), attack + 5);
    VxRoleData stored;
    ASSERT_EQ(stored.readSaveData111(1), 0);
    EXPECT_EQ(stored.getValueByName("m_nAttack"), attack + 5);
    EXPECT_EQ(VxFunc::G_lnTotalAb, ab + 5);
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), 1);
    // Just the start of the row is compared, since a bonus may follow the number.
    EXPECT_EQ(info(4).substr(0, std::to_string(attack + 5).size()), std::to_string(attack + 5));
    // The tools stay busy until the outcome popup is dismissed, even though the effect is already
    // applied.
    EXPECT_FALSE(p->isToolsIdle());
    ASSERT_TRUE(drive("expect-text Attack +5!\ntap 1\n")) << driverError;
    EXPECT_TRUE(p->isToolsIdle());
    // The answer's list is drawn without asking again.
    EXPECT_EQ(sentLines("vx_ko_mytools").size(), 1u);
    // The count falls from 3 to 2 through the list that came inside the use answer.
    EXPECT_EQ(childText(p->getToolButton(0), VxProperty::kToolCountTag), VxFunc::formatEnv(874, 2));
}

// The table covers the kinds that raise an ability, each naming its field through a member pointer
// so that one loop can check them. Experience, the divine state, VIP and the kinds without effect
// have their own blocks after it.
TEST_F(ToolsTest, EveryEffectKind) {
    struct Case {
        int kind;
        int RoleStats::*field;  // null: no ability of the role changes
        int row;
    };
    const Case cases[] = {
        {1, &RoleStats::m_nAttack, 4},    {2, &RoleStats::m_nDefence, 11},
        {3, &RoleStats::m_nFarAttack, 5}, {4, &RoleStats::m_nFarDefence, 12},
        {5, &RoleStats::m_nCeAttack, 6},  {6, &RoleStats::m_nCeDefence, 13},
        {7, &RoleStats::m_nSpeed, 7},     {8, &RoleStats::m_nKnowledge, 10},
        {10, &RoleStats::m_nLucky, 14},
    };
    for (const Case& c : cases) {
        // Cleared on each pass, or the flag set by one kind would hide that the next did not set
        // it.
        VxFunc::setGInt(GInt::Backup, 0);
        openTools(toolsAnswer(1, {"t01,Tool,5"}));
        // Read after openTools, because that call has just replaced the role.
        const int before = role.get()->*c.field;
        ASSERT_TRUE(use(0, "0^^ok^" + std::to_string(c.kind) + "^7^1^")) << driverError;
        EXPECT_EQ(role.get()->*c.field, before + 7) << c.kind;
        EXPECT_EQ(VxFunc::getGInt(GInt::Backup), 1) << c.kind;
        if (c.kind == 8) {
            // Knowledge gives the MP shown.
            EXPECT_EQ(info(10).substr(0, std::to_string(role->m_nMaxMp).size()),
                      std::to_string(role->m_nMaxMp));
        }
    }

    // Experience, unscaled, into the record and the army's totals.
    openTools(toolsAnswer(1, {"t11,Book,1"}));
    const int exp = role->m_nExp;
    const int64_t total = VxFunc::G_lnTotalExp;
    const int64_t earned = VxFunc::G_S_lnTotalExpPlus;
    // The 250 has to arrive unchanged in four places: role, record, army total and earned figure.
    ASSERT_TRUE(use(0, "0^^ok^11^250^1^")) << driverError;
    EXPECT_EQ(role->m_nExp, exp + 250);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nExp"), exp + 250);
    EXPECT_EQ(VxFunc::G_lnTotalExp, total + 250);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, earned + 250);
    EXPECT_EQ(info(2), std::to_string(exp + 250));

    // Divine: the level in the divine format, in red.
    openTools(toolsAnswer(1, {"t51,Seal,1"}));
    ASSERT_TRUE(use(0, "0^^ok^51^1^1^")) << driverError;
    EXPECT_TRUE(role->m_bKami);
    EXPECT_EQ(info(1), VxFunc::formatEnv(631, role->m_nLevel));
    EXPECT_EQ(layer->getInfoLabel(1)->getColor(), engine::Color3B(255, 0, 0));

    // VIP for the army, kept in the save; nothing on the role.
    VxFunc::setGInt(GInt::Backup, 0);
    openTools(toolsAnswer(1, {"t52,Jade,1"}));
    ASSERT_TRUE(use(0, "0^^ok^52^1^1^")) << driverError;
    EXPECT_TRUE(VxFunc::isVipArmy());
    VxEnv saved;
    // Read into a separate VxEnv, so the value must come from the save and not from the settings
    // in memory.
    ASSERT_EQ(saved.readSaveData111(), 0);
    EXPECT_EQ(saved.getStringForKey("qiyong1"), "1");
    // The flag was cleared before this use and stays 0, as the tool gives the role itself nothing.
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), 0);

    // Kind 9 and unknown kinds do nothing.
    for (int kind : {9, 77}) {
        openTools(toolsAnswer(1, {"t09,Nothing,1"}));
        const int attack = role->m_nAttack;
        // The answer still reports success; a kind without effect is accepted and leaves the
        // attack and the backup flag alone.
        ASSERT_TRUE(use(0, "0^^ok^" + std::to_string(kind) + "^5^1^")) << driverError;
        EXPECT_EQ(role->m_nAttack, attack);
        EXPECT_EQ(VxFunc::getGInt(GInt::Backup), 0) << kind;
    }
}

TEST_F(ToolsTest, ToolsThatChangeTheKindCloseTheLayer) {
    for (int kind : {68, 69}) {
        // results lives through both passes, and the first one leaves a close tag in it.
        results.clear();
        VxProperty* p = openTools(toolsAnswer(1, {"t68,Banner,1"}));
        // Starting from a time other than 0 makes the clearing visible.
        VxFunc::state().baseAreaTimeLast = 1700000000;
        ASSERT_TRUE(use(0, "0^^Changed^" + std::to_string(kind) + "^0^0^")) << driverError;
        EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);  // the home base syncs again
        // Effect 68 gives troop kind 8 and effect 69 gives 9.
        EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nKind"), kind == 68 ? 8 : 9);
        // The change is applied at once, but the layer reports its closing after the message has
        // been dismissed.
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(p->getUseOutcome(), VxProperty::kUseKindChanged);
        ASSERT_TRUE(drive("tap 1\n")) << driverError;
        EXPECT_EQ(results, std::vector<int>{VxProperty::kCloseTag});
        EXPECT_EQ(p->getParent(), nullptr);
    }
}

// From 9995 a tool of 10 stops at 9999, so the role gains 4. Both totals must then grow by 4 and
// not by 10, or they would part from the sum of the records.
TEST_F(ToolsTest, AbilitiesStopAt9999AndTheTotalsGrowByTheRealIncrease) {
    G_aRoleData[0]->setValueByName("m_nAttack", 9995);
    // The attack was written straight into the record, so the totals have to be summed again
    // before they are noted.
    VxFunc::reconcileCaningValue();
    const int64_t ab = VxFunc::G_lnTotalAb;
    const int64_t gained = VxFunc::G_S_lnTotalAbPlus;
    openTools(toolsAnswer(1, {"t01,War Manual,1"}));
    ASSERT_TRUE(use(0, "0^^ok^1^10^0^")) << driverError;
    EXPECT_EQ(role->m_nAttack, 9999);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nAttack"), 9999);
    EXPECT_EQ(VxFunc::G_lnTotalAb, ab + 4);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, gained + 4);
}

// Five tools fill page 1 and leave one on page 2. Using that one brings the total to 4, which fits
// on a single page, so the layer goes back from 2 to 1. The answers use kind 9 to keep effects out
// of the test.
TEST_F(ToolsTest, TheLastToolOfTheLastPageStepsBackAPage) {
    VxProperty* p = openTools(toolsAnswer(5, {"t01,A,1", "t02,B,1", "t03,C,1", "t04,D,1"}));
    http->clearAnswers();
    answer("vx_ko_mytools", toolsAnswer(5, {"t05,E,1"}));
    ASSERT_TRUE(drive("tap 9995\n")) << driverError;
    // Without being on page 2 first, the step back could not be seen.
    ASSERT_EQ(p->getToolsPage(), 2);
    ASSERT_TRUE(
        use(0, "0^^ok^9^0^4^" + toolsAnswer(4, {"t01,A,1", "t02,B,1", "t03,C,1", "t04,D,1"}).substr(6)))
        << driverError;
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_EQ(p->getToolsPage(), 1);
    EXPECT_EQ(status(), VxFunc::formatEnv(400, 1, 1));
    // The fourth button shows that the list sent with the use was drawn for page 1.
    EXPECT_EQ(childText(p->getToolButton(3), VxProperty::kToolNameTag), "D");

    // On page 1 the page stays 1, and with no tool left the line says where tools come from.
    VxProperty* single = openTools(toolsAnswer(1, {"t01,A,1"}));
    ASSERT_TRUE(use(0, "0^^ok^9^0^0^")) << driverError;
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_EQ(single->getToolsPage(), 1);
    EXPECT_EQ(status(), env(1602));
    EXPECT_FALSE(single->getToolButton(0)->isEnabled());
}

// Covers two ways a use can fail: a refusal that brings its own message, and a server error, which
// counts as no answer and shows entry 487. The role's attack must stay as it was in both.
TEST_F(ToolsTest, FailedUsesChangeNothing) {
    VxProperty* p = openTools(toolsAnswer(1, {"t01,War Manual,1"}));
    const int attack = role->m_nAttack;
    ASSERT_TRUE(use(0, "6^Not enough of it.")) << driverError;
    EXPECT_EQ(p->getUseOutcome(), VxProperty::kUseRefused);
    ASSERT_TRUE(drive("expect-text Not enough of it.\ntap 1\n")) << driverError;
    EXPECT_EQ(role->m_nAttack, attack);
    EXPECT_EQ(status(), VxFunc::formatEnv(400, 1, 1));
    EXPECT_TRUE(p->getToolButton(0)->isVisibleInTree());

    http->clearAnswers();
    http->failTag("vx_ko_usetool", engine::MemoryHttpTransport::Failure::ServerError);
    // Written out here because the use helper would queue an answer where a failure is wanted.
    ASSERT_TRUE(drive("tap 6001\nframes 300\ntap 1\nframes 200\n")) << driverError;
    EXPECT_EQ(p->getUseOutcome(), VxProperty::kUseNoAnswer);
    ASSERT_TRUE(drive("expect-text " + env(487) + "\ntap 1\n")) << driverError;
    EXPECT_EQ(role->m_nAttack, attack);
    EXPECT_TRUE(p->isToolsIdle());
}

// Back is tried in four states: question open, request out, outcome open and no popup left. It
// declines, does nothing, dismisses and closes the layer, in that order.
TEST_F(ToolsTest, BackWaitsWhileAToolIsInUse) {
    VxProperty* p = openTools(toolsAnswer(1, {"t01,War Manual,1"}));
    // Back on the question declines it: the layer stays.
    ASSERT_TRUE(drive("tap 6001\nframes 300\n")) << driverError;
    EXPECT_FALSE(p->isToolsIdle());
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_TRUE(p->isToolsIdle());
    EXPECT_TRUE(results.empty());

    // Yes: while the request is out Back is ignored.
    http->clearAnswers();
    answer("vx_ko_usetool", "0^^ok^9^0^1^");
    ASSERT_TRUE(drive("tap 6001\nframes 300\n")) << driverError;
    // tapNow presses yes outside the script, so the request is still unanswered when Back is
    // tried.
    ASSERT_TRUE(tapNow(1));
    EXPECT_FALSE(p->isPopupOpen());
    // Handed straight to the Director for the same reason, with no frames run in between.
    engine::Director::getInstance()->handleKey(engine::KeyCode::Back);
    EXPECT_TRUE(results.empty());
    // These frames let the answer arrive and bring up the outcome popup.
    ASSERT_TRUE(drive("frames 200\n")) << driverError;
    EXPECT_TRUE(p->isPopupOpen());
    // Back on the outcome closes it, and only it.
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_TRUE(p->isToolsIdle());
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(drive("back\n")) << driverError;
    EXPECT_EQ(results, std::vector<int>{VxProperty::kCloseTag});
}

}  // namespace
}  // namespace propertytest
