// The owned-equipment list opened from a slot of the property layer, through
// real taps and the in-memory transport: entry states and filters, pages, the
// golden lines, saving a change and what it does to the role records and the
// role's figures, the level-up quote and level-up, every failure, duty, Back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/VxEquData.h"
#include "game/roles/Player.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxMyEquList.h"
#include "game/ui/VxProperty.h"
#include "property/PropertyTestSupport.h"

namespace propertytest {
namespace {

// The start shared by the request lines these tests check. A test appends the ids of its own
// request and then tail(), and compares the whole line, so a change in the order or number of
// fields shows up.
constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";
// Three weapons and a shield; skill kind 9999 belongs to no role.
constexpr const char* kCatalogue =
    "1_1_1_Iron Sword_eq001.png_0#2_2_1_Long Spear_eq002.png_9999#3_9_9_Buckler_eq005.png_0";
// Liu Bei (91) wears 501, 502 lies free, 503 he cannot use, Guan Yu (24)
// wears 504, 505 is a shield.
constexpr const char* kOwned =
    "501_1_3_91_0_50_8_0_0_0_0_0_0_0_20_0#502_1_1_0_0_0_12_1_0_0_0_0_0_0_0_0#"
    "503_2_1_0_0_0_14_0_0_0_0_0_0_0_0_0#504_1_2_24_0_0_8_0_0_0_0_0_0_0_0_0#"
    "505_3_1_0_0_0_0_6_0_0_0_0_0_0_0_0";

// Reads the stored role record, which is separate from the live object in role, so a test can
// check that both moved. Role numbers count from 1 and the array from 0: role 2 is at index 1.
int slotOf(int roleNo, const char* field) {
    return G_aRoleData[static_cast<size_t>(roleNo - 1)]->getValueByName(field);
}
// The id must be among the pieces loaded last, because the index found is used without a check.
// The reference points into the loaded list, so fetch it again after another readEquListFromSync.
const VxEquData& piece(int eaid) {
    return *G_aEquData[static_cast<size_t>(VxFunc::getEquIndex(eaid))];
}
// The attack a duel starts from, made afresh from the stored role as a battle makes it.
int duelAttack(int roleNo) {
    // A new Player is built at each call, so the result comes from the stored record and not from
    // figures an earlier object worked out. That lets a test compare the attack before and after a
    // save.
    engine::RefPtr<Player> p(Player::create());
    p->setDataPlayerFromMem(roleNo, false);
    return p->getBattlePower(1);
}

class EquListTest : public PropertyTest {
protected:
    // A skip in the base SetUp only returns from that function, so it has to be asked about here
    // before the game's data is touched.
    void SetUp() override {
        PropertyTest::SetUp();
        if (IsSkipped()) return;
        VxFunc::reconcileCaningValue();
        // This is the 300 that tail() writes into the expected request lines; change both
        // together.
        VxFunc::G_S_lnMaxExp = 300;
        // Loading the pieces afresh gives each test the same wearers and levels, whatever an
        // earlier test changed. An owned record reads id, catalogue number, level, wearer, former
        // wearer, experience, then ten values with attack first, defence second and hit points
        // ninth.
        VxFunc::readEquListFromSync(kCatalogue, kOwned);
    }
    // The property layer of the role on its equipment tab, the slot tapped.
    VxMyEquList* openList(int slot = 1, int roleNo = 1) {
        // Slot buttons are tagged 5000 plus the slot, so slot 1 is tapped as 5001. The check is an
        // EXPECT because ASSERT cannot be used in a function that returns a value; the result can
        // therefore be null.
        open(4, roleNo);
        EXPECT_TRUE(drive("tap-text " + env(987) + "\ntap " + std::to_string(5000 + slot) + "\nframes 31\n"))
            << driverError;
        return list();
    }
    // Looked up in the scene at each call, so it turns null once the list has closed. Tests use
    // that to tell a closed list from an open one; a pointer kept from openList() cannot show it.
    VxMyEquList* list() const { return scene->getChildByTag<VxMyEquList>(VxProperty::kEquListTag); }
    std::string status() const { return list()->getStatusLabel()->getString(); }
    // A missing item or label gives the same empty string as an empty label, so a check against ""
    // does not tell these cases apart.
    static std::string childText(engine::Node* item, int tag) {
        auto* label = item ? item->getChildByTag<engine::Label>(tag) : nullptr;
        return label ? label->getString() : std::string();
    }
    std::string entryState(int k) const {
        return childText(list()->getEntryButton(k), VxMyEquList::kStateTag);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const VxMyEquList::Entry& e : list()->getEntries()) out.push_back(e.eaid);
        return out;
    }
    // Takes the total experience at the moment of the call, so call it while that total still has
    // the value the request was sent with.
    std::string tail() const { return std::to_string(VxFunc::G_lnTotalExp) + "^300^3"; }
    std::string slotName(int slot) const {
        return childText(layer->getSlotButton(slot), VxProperty::kSlotNameTag);
    }
    // Menus of both layers take taps again.
    void expectMenusBack() {
        // A fatal failure here ends this helper but not the calling test. The usable filter is
        // tapped first because the button for all pieces is disabled while that filter is on; the
        // second tap also puts the full list back.
        ASSERT_NE(list(), nullptr);
        EXPECT_FALSE(list()->isPopupOpen());
        EXPECT_TRUE(drive("tap " + std::to_string(VxMyEquList::kUsableTag) + "\ntap " +
                          std::to_string(VxMyEquList::kAllTag) + "\n"))
            << driverError;
    }
};

TEST_F(EquListTest, EntriesShowWhoWearsWhatAndTheFiltersHideTheOthers) {
    VxMyEquList* l = openList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getTitleLabel()->getString(), VxFunc::formatEnv(1063, env(989)));
    // 505 is owned too but is a shield, so the list opened from the weapon slot leaves it out.
    EXPECT_EQ(ids(), (std::vector<int>{501, 502, 503, 504}));
    EXPECT_EQ(entryState(0), env(1080));
    EXPECT_EQ(entryState(1), "");
    EXPECT_EQ(entryState(2), env(1081));
    EXPECT_EQ(entryState(3), VxFunc::formatEnv(1077, "Guan Yu"));
    EXPECT_EQ(childText(l->getEntryButton(0), VxMyEquList::kNameTag), "Iron Sword");
    EXPECT_EQ(childText(l->getEntryButton(0), VxMyEquList::kLevelTag), VxFunc::formatEnv(102, 3));
    EXPECT_EQ(childText(l->getEntryButton(0), VxMyEquList::kIdTag), "501");
    // Only 502 can be chosen: 501 is already the shown piece, 503 needs a skill kind the role
    // lacks, 504 is on Guan Yu, and the fifth row has no entry.
    const std::vector<bool> enabled = {false, true, false, false, false};
    for (int k = 0; k < VxMyEquList::kPerPage; ++k)
        EXPECT_EQ(l->getEntryButton(k)->isEnabled(), enabled[k]) << k;
    EXPECT_EQ(l->getValueLabel(0)->getString(), "3");
    EXPECT_EQ(l->getValueLabel(1)->getString(), "+8");
    EXPECT_EQ(l->getValueLabel(5)->getString(), "50");
    EXPECT_EQ(l->pageText(), VxFunc::formatEnv(400, 1, 1));
    EXPECT_FALSE(l->getButton(VxMyEquList::kAllTag)->isEnabled());

    ASSERT_TRUE(drive("tap " + std::to_string(VxMyEquList::kUsableTag) + "\n")) << driverError;
    // Usable here also means free to take: 504 has a skill kind open to everyone but drops out
    // because another role wears it. The rows left over are blanked and disabled.
    EXPECT_EQ(ids(), (std::vector<int>{501, 502}));
    EXPECT_FALSE(l->getEntryButton(2)->isEnabled());
    EXPECT_EQ(childText(l->getEntryButton(2), VxMyEquList::kNameTag), "");
    ASSERT_TRUE(drive("tap " + std::to_string(VxMyEquList::kAllTag) + "\n")) << driverError;
    EXPECT_EQ(ids().size(), 4u);

    // Choosing 502 frees 501 for a tap again; taking off empties the panel.
    ASSERT_TRUE(drive("tap 6001\n")) << driverError;
    // Entry buttons are tagged 6000 plus the row, so 6001 is 502. The choice only changes what the
    // list shows; the records wait for a save.
    EXPECT_EQ(l->getShownID(), 502);
    EXPECT_EQ(entryState(0), "");
    EXPECT_TRUE(l->getEntryButton(0)->isEnabled());
    EXPECT_EQ(entryState(1), env(1080));
    EXPECT_EQ(l->getValueLabel(1)->getString(), "+12");
    ASSERT_TRUE(drive("tap " + std::to_string(VxMyEquList::kTakeOffTag) + "\n")) << driverError;
    EXPECT_EQ(l->getShownID(), 0);
    // An empty panel shows a plain 0, without the plus sign a worn piece's value gets.
    EXPECT_EQ(l->getValueLabel(1)->getString(), "0");
    EXPECT_FALSE(l->getButton(VxMyEquList::kLevelUpTag)->isEnabled());
    EXPECT_TRUE(l->getEntryButton(1)->isEnabled());
}

TEST_F(EquListTest, PagesOfFive) {
    std::string owned;
    // Builds 601 to 607 joined by "#", all free weapons. Five fit on page 1, so page 2 starts at
    // 606, its second row is 607 and its third is empty. Row tags start again at 6000 on each
    // page.
    for (int i = 1; i <= 7; ++i)
        owned += (i > 1 ? "#" : "") + std::to_string(600 + i) + "_1_1_0_0_0_1_0_0_0_0_0_0_0_0_0";
    VxFunc::readEquListFromSync(kCatalogue, owned);
    VxMyEquList* l = openList();
    EXPECT_EQ(l->pageText(), VxFunc::formatEnv(400, 1, 2));
    EXPECT_FALSE(l->getButton(VxMyEquList::kPrevTag)->isEnabled());
    ASSERT_TRUE(drive("tap " + std::to_string(VxMyEquList::kNextTag) + "\n")) << driverError;
    EXPECT_EQ(l->pageText(), VxFunc::formatEnv(400, 2, 2));
    EXPECT_EQ(childText(l->getEntryButton(1), VxMyEquList::kIdTag), "607");
    EXPECT_FALSE(l->getEntryButton(2)->isEnabled());
    EXPECT_FALSE(l->getButton(VxMyEquList::kNextTag)->isEnabled());
    // The second entry of page 2 is the seventh piece.
    ASSERT_TRUE(drive("tap 6001\n")) << driverError;
    EXPECT_EQ(l->getShownID(), 607);
}

TEST_F(EquListTest, AnAcceptedChangeMovesThePieceOnRecordsSlotAndFigures) {
    const int before = duelAttack(1);
    openList();
    answer("vx_ko_equchange", "0");
    ASSERT_TRUE(drive("tap 6001\n")) << driverError;
    // tapNow leaves the answer undelivered, which makes the waiting state visible; a drive script
    // that runs frames would already have passed it.
    ASSERT_TRUE(tapNow(VxMyEquList::kSaveTag));
    // Not answered yet: the list is still open and nothing moved.
    EXPECT_EQ(lastLine("vx_ko_equchange"), std::string(kHead) + "^501^502^1^91^" + tail());
    EXPECT_EQ(http->sent().back().url, env(596) + env(1082));
    EXPECT_EQ(status(), env(350));
    EXPECT_EQ(role->m_nWeaponID, 501);
    // These frames deliver the answer. Only then does the list close and the change reach the live
    // role, the stored role and both pieces.
    frames(2);
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(role->m_nWeaponID, 502);
    EXPECT_EQ(slotOf(1, "m_nWeaponID"), 502);
    EXPECT_EQ(piece(501).getValueByName("roleid"), 0);
    // The piece taken off keeps its last wearer in roleidb while roleid goes to 0.
    EXPECT_EQ(piece(501).getValueByName("roleidb"), 91);
    EXPECT_EQ(piece(502).getValueByName("roleid"), 91);
    // 501 and 502 are the same catalogue entry, so the name cannot show the swap; the +12 and +1
    // below, which are 502's attack and defence, do.
    EXPECT_EQ(slotName(1), "Iron Sword");
    EXPECT_EQ(info(4), std::to_string(role->m_nAttack) + "+12");
    EXPECT_EQ(info(11), std::to_string(role->m_nDefence) + "+1");
    // 502 gives 12 attack where 501 gave 8, so the duel gains 4.
    EXPECT_EQ(duelAttack(1), before + 4);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(layer->isPopupOpen());
    ASSERT_TRUE(drive("tap-text " + env(985) + "\n")) << driverError;
    EXPECT_EQ(layer->getCurrentTab(), 0);
}

TEST_F(EquListTest, TakingOffThePieceAndGivingItToAnotherRole) {
    const int liuBei = duelAttack(1);
    openList();
    answer("vx_ko_equchange", "0");
    // Tapping the shown piece takes it off just as the take-off button does. The save then sends 0
    // as the new piece.
    ASSERT_TRUE(drive("tap " + std::to_string(VxMyEquList::kShownTag) + "\ntap " +
                      std::to_string(VxMyEquList::kSaveTag) + "\nframes 2\n"))
        << driverError;
    EXPECT_EQ(lastLine("vx_ko_equchange"), std::string(kHead) + "^501^0^1^91^" + tail());
    EXPECT_EQ(role->m_nWeaponID, 0);
    EXPECT_EQ(slotOf(1, "m_nWeaponID"), 0);
    EXPECT_EQ(slotName(1), env(989));
    // With nothing worn that adds attack, the figure stands alone, without a "+0" after it.
    EXPECT_EQ(info(4), std::to_string(role->m_nAttack));
    EXPECT_EQ(duelAttack(1), liuBei - 8);

    // Guan Yu swaps his 504 for the freed 501.
    const int guanYu = duelAttack(2);
    http->clearAnswers();
    VxMyEquList* l = openList(1, 2);
    EXPECT_EQ(l->getShownID(), 504);
    EXPECT_EQ(ids(), (std::vector<int>{501, 502, 503, 504}));
    // The list is opened for role 2 now, and 501 can be chosen because Liu Bei's save set its
    // wearer to 0.
    EXPECT_TRUE(l->getEntryButton(0)->isEnabled());
    answer("vx_ko_equchange", "0");
    ASSERT_TRUE(drive("tap 6000\ntap " + std::to_string(VxMyEquList::kSaveTag) + "\nframes 2\n"))
        << driverError;
    EXPECT_EQ(lastLine("vx_ko_equchange"), std::string(kHead) + "^504^501^2^24^" + tail());
    EXPECT_EQ(slotOf(2, "m_nWeaponID"), 501);
    EXPECT_EQ(slotOf(1, "m_nWeaponID"), 0);
    EXPECT_EQ(piece(504).getValueByName("roleid"), 0);
    EXPECT_EQ(piece(504).getValueByName("roleidb"), 24);
    EXPECT_EQ(duelAttack(2), guanYu);  // both pieces give attack +8

    // Liu Bei's list now names Guan Yu on 501.
    openList(1, 1);
    // Liu Bei wears nothing now, so no piece is shown, and the 504 that Guan Yu gave up appears as
    // free.
    EXPECT_EQ(list()->getShownID(), 0);
    EXPECT_EQ(entryState(0), VxFunc::formatEnv(1077, "Guan Yu"));
    EXPECT_FALSE(list()->getEntryButton(0)->isEnabled());
    EXPECT_EQ(entryState(3), "");
}

TEST_F(EquListTest, SavingWithoutAChangeAndBackCloseWithoutARequest) {
    for (const char* script : {"tap 5\n", "back\n", "tap 9\n"}) {
        SCOPED_TRACE(script);
        // Requests are counted afresh for each way of closing, so the emptiness check below speaks
        // for this round alone.
        http->clearSent();
        openList();
        ASSERT_TRUE(drive(script)) << driverError;
        EXPECT_EQ(list(), nullptr);
        EXPECT_TRUE(http->sent().empty());
        EXPECT_EQ(role->m_nWeaponID, 501);
        // The property layer stays, its menus back.
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(layer->isPopupOpen());
        ASSERT_TRUE(drive("tap 5001\nframes 31\n")) << driverError;
        EXPECT_NE(list(), nullptr);
    }
}

TEST_F(EquListTest, FailedAnswersShowTheirTextAndChangeNothing) {
    struct Case {
        const char* tag;
        const char* line;  // nullptr: no answer
        std::string shown;
    };
    // Three kinds of failure: a code other than 0 shows the server's own text, no answer shows
    // text 487, and an accepted quote that breaks off after the experience, "0^^40", is treated
    // like no answer.
    const std::vector<Case> cases = {
        {"vx_ko_equchange", "12^You do not own that piece.", "You do not own that piece."},
        {"vx_ko_equchange", nullptr, env(487)},
        {"vx_ko_elvin", "13^That piece is at its highest level.", "That piece is at its highest level."},
        {"vx_ko_elvin", nullptr, env(487)},
        {"vx_ko_elvin", "0^^40", env(487)},
        {"vx_ko_equlvup", "14^Not enough ore.", "Not enough ore."},
        {"vx_ko_equlvup", nullptr, env(487)},
    };
    VxFunc::G_setOreNum(1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + (c.line ? c.line : "(none)"));
        http->clearAnswers();
        // Each case starts from the same records, and the saved string of 501 is kept to compare
        // the whole piece afterwards, not just the fields a change would touch.
        VxFunc::readEquListFromSync(kCatalogue, kOwned);
        const std::string owned = piece(501).genSaveString();
        VxMyEquList* l = openList();
        const std::string tag = c.tag;
        std::string script;
        if (tag == "vx_ko_equchange") {
            answerOrFail(tag, c.line);
            script = "tap 6001\ntap 5\nframes 2\n";
        } else if (tag == "vx_ko_elvin") {
            answerOrFail(tag, c.line);
            script = "tap 10\nframes 2\n";
        } else {
            // The level-up request is reached only through a quote the role can meet. This one
            // asks for 40 experience and 3 of ore 1, against the 50 on the piece and the 5 in
            // stock, so the popup offers yes.
            answer("vx_ko_elvin", "0^^40^0_3^10");
            answerOrFail(tag, c.line);
            script = "tap 10\nframes 30\ntap 1\nframes 2\n";
        }
        ASSERT_TRUE(drive(script)) << driverError;
        // Comparing with the pointer from openList() shows that the same list stayed open, not
        // merely that some list is there.
        ASSERT_EQ(list(), l);
        EXPECT_EQ(status(), c.shown);
        EXPECT_EQ(piece(501).genSaveString(), owned);
        EXPECT_EQ(piece(502).getValueByName("roleid"), 0);
        EXPECT_EQ(slotOf(1, "m_nWeaponID"), 501);
        EXPECT_EQ(role->m_nWeaponID, 501);
        EXPECT_EQ(VxFunc::G_getOreNum(1), 5);
        expectMenusBack();
        ASSERT_TRUE(drive("back\n")) << driverError;
    }
}

TEST_F(EquListTest, LevelUpQuotesOnceThenLevelsThePieceWithTheServersOre) {
    VxFunc::G_setOreNum(0, 100);
    VxFunc::G_setOreNum(1, 5);
    VxMyEquList* l = openList();
    // The quote reads code, message, experience needed, eight ore amounts, then ten values the
    // piece will have. Attack goes to 10 and hit points, the ninth value, to 25.
    answer("vx_ko_elvin", "0^^40^0_3_0_0_0_0_0_0^10_0_0_0_0_0_0_0_25_0");
    ASSERT_TRUE(drive("tap 10\nframes 30\n")) << driverError;
    EXPECT_EQ(lastLine("vx_ko_elvin"), std::string(kHead) + "^501^" + tail());
    EXPECT_EQ(http->sent().back().url, env(596) + env(1085));
    EXPECT_EQ(l->getQuote().exp, 40);
    ASSERT_TRUE(l->isPopupOpen());
    // No: the quote stays and is shown again without asking the server.
    ASSERT_TRUE(drive("tap 0\ntap 10\nframes 30\n")) << driverError;
    EXPECT_EQ(sentLines("vx_ko_elvin").size(), 1u);
    answer("vx_ko_equlvup", "0^The piece is now level 4.^95_2_0_0_0_0_0_0");
    ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
    EXPECT_EQ(lastLine("vx_ko_equlvup"), std::string(kHead) + "^501^" + tail());
    EXPECT_EQ(status(), "The piece is now level 4.");
    // The answer carries no figures for the piece: the level is raised from 3 to 4 and the values
    // come from the stored quote. The 40 experience is a condition and is not taken off the 50.
    EXPECT_EQ(piece(501).getValueByName("lv"), 4);
    EXPECT_EQ(piece(501).getValueByName("a"), 10);
    EXPECT_EQ(piece(501).getValueByName("hp"), 25);
    EXPECT_EQ(piece(501).getValueByName("exp"), 50);
    // The answer gives the ore left, not the ore spent. The quote asked for none of ore 0, yet its
    // stock goes from 100 to 95.
    EXPECT_EQ(VxFunc::G_getOreNum(0), 95);
    EXPECT_EQ(VxFunc::G_getOreNum(1), 2);
    EXPECT_EQ(l->getValueLabel(0)->getString(), "4");
    // The used quote is cleared, so the next level-up has to ask the server for a new one.
    EXPECT_EQ(l->getQuote().exp, 0);
    // The worn piece's new values count once the list reports, in the figures and the slot.
    ASSERT_TRUE(drive("tap 9\n")) << driverError;
    EXPECT_EQ(role->m_nWeaponID, 501);
    EXPECT_EQ(info(4), std::to_string(role->m_nAttack) + "+10");
    EXPECT_EQ(childText(layer->getSlotButton(1), VxProperty::kSlotLevelTag), VxFunc::formatEnv(102, 4));

    // An answer without eight ore amounts leaves the ore as it was.
    l = openList();
    http->clearAnswers();
    answer("vx_ko_elvin", "0^^40^0_1^10");
    answer("vx_ko_equlvup", "0^Done.^1_1_1");
    // The three amounts in "1_1_1" are ignored as a whole; otherwise ore 1 would drop from 2 to 1.
    // The level still rises.
    ASSERT_TRUE(drive("tap 10\nframes 30\ntap 1\nframes 2\n")) << driverError;
    EXPECT_EQ(piece(501).getValueByName("lv"), 5);
    EXPECT_EQ(VxFunc::G_getOreNum(1), 2);

    // A quote that needs no experience is asked for again each time, and still levels up.
    http->clearAnswers();
    http->clearSent();
    answer("vx_ko_elvin", "0^^0^0^12");
    answer("vx_ko_equlvup", "0^Done.");
    // Quote, no, quote again, yes. An experience of 0 also marks an empty quote, so this one
    // cannot be reused and two requests are expected.
    ASSERT_TRUE(drive("tap 10\nframes 30\ntap 0\ntap 10\nframes 30\ntap 1\nframes 2\n")) << driverError;
    EXPECT_EQ(sentLines("vx_ko_elvin").size(), 2u);
    EXPECT_EQ(piece(501).getValueByName("lv"), 6);
    EXPECT_EQ(piece(501).getValueByName("a"), 12);
    EXPECT_EQ(VxFunc::G_getOreNum(1), 2);
}

TEST_F(EquListTest, TheQuoteVerdict) {
    VxMyEquList::Quote quote;
    quote.exp = 40;
    quote.ore = {0, 3, 1, 1, 1, 1, 0, 0};
    quote.values = {10, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    // Ore kinds with amount 0 are left out and kind i is named by text 1000 + i. Four stand on a
    // line, separated by commas, and the fifth follows a "^".
    const std::string ore =
        VxFunc::formatEnv(1090, env(1001), 3) + "," + VxFunc::formatEnv(1090, env(1002), 1) + "," +
        VxFunc::formatEnv(1090, env(1003), 1) + "," + VxFunc::formatEnv(1090, env(1004), 1) + "^" +
        VxFunc::formatEnv(1090, env(1005), 1);
    // The values follow the same rule: zeros are dropped, and text 1091 + i names value i, so only
    // attack 10 and defence 4 remain.
    const std::string values = VxFunc::formatEnv(1091, 10) + "," + VxFunc::formatEnv(1092, 4);
    struct Case {
        int pieceExp;
        int ore;  // of every kind
        int verdict;
    };
    // Having exactly enough counts as yes (1087). With 2 of the 3 ore needed the verdict is 1089,
    // with 39 of 40 experience 1088. When both fall short, experience is named, so it is judged
    // before ore.
    for (const Case& c : {Case{40, 3, 1087}, Case{40, 2, 1089}, Case{39, 3, 1088}, Case{0, 0, 1088}}) {
        for (int i = 0; i < 8; ++i) VxFunc::G_setOreNum(i, c.ore);
        int verdict = 0;
        const std::string text = VxMyEquList::quoteText(quote, c.pieceExp, &verdict);
        EXPECT_EQ(verdict, c.verdict) << c.pieceExp << " " << c.ore;
        EXPECT_EQ(text, VxFunc::formatEnv(c.verdict, 40, ore, values));
    }
    // With a verdict other than yes there is only the one button.
    VxFunc::G_setOreNum(1, 0);
    VxMyEquList* l = openList();
    answer("vx_ko_elvin", "0^^40^0_3^10");
    // Piece 501 has experience enough, but the stock of ore 1 is 0. Tag 0 leaves this popup open,
    // and tag 1, which means yes elsewhere, just closes it without a level-up request.
    ASSERT_TRUE(drive("tap 10\nframes 30\ntap 0\n")) << driverError;
    EXPECT_TRUE(l->isPopupOpen());
    ASSERT_TRUE(drive("tap 1\n")) << driverError;
    EXPECT_FALSE(l->isPopupOpen());
    EXPECT_TRUE(sentLines("vx_ko_equlvup").empty());
}

// A list of "0" admits every kind, and otherwise a kind must equal one whole part between the
// dashes: "3-5" admits 3 and 5, not 35 or the 4 between them. An empty list admits none, not even
// kind 0.
TEST_F(EquListTest, UsableMatchesWholeSkillKinds) {
    struct Case {
        const char* list;
        int kind;
        bool usable;
    };
    for (const Case& c :
         {Case{"0", 35, true}, Case{"3-5", 3, true}, Case{"3-5", 5, true}, Case{"3-5", 35, false},
          Case{"3-5", 4, false}, Case{"35", 3, false}, Case{"", 0, false}})
        EXPECT_EQ(VxMyEquList::isUsable(c.list, c.kind), c.usable) << c.list << " " << c.kind;
}

TEST_F(EquListTest, ARoleOnDutyCanLookButNotChange) {
    // Set before the list opens, so the list finds the role on duty from the start.
    koVxEvn.setStringForKey("VX_ZHOU_ATT_13", "1");
    VxMyEquList* l = openList();
    EXPECT_EQ(l->getInWork(), 213);
    EXPECT_FALSE(l->getButton(VxMyEquList::kSaveTag)->isVisible());
    EXPECT_EQ(status(), env(1083));
    for (int tag : {6001, VxMyEquList::kTakeOffTag, VxMyEquList::kLevelUpTag}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(drive("tap " + std::to_string(tag) + "\n")) << driverError;
        // The notice hangs on the scene, not on the list, so it is looked up there. The shown
        // piece must still be 501 after it closes.
        auto* popup = scene->getChildByTag<PopMsgLayer>(VxMyEquList::kInWorkPopupTag);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(drive("tap 1\n")) << driverError;
        EXPECT_EQ(l->getShownID(), 501);
    }
    // Filters only change the view, so they go on working on duty.
    ASSERT_TRUE(drive("tap " + std::to_string(VxMyEquList::kUsableTag) + "\n")) << driverError;
    EXPECT_EQ(ids(), (std::vector<int>{501, 502}));
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(EquListTest, TheHelpTextAndBackWhileAPopupIsOpen) {
    VxMyEquList* l = openList();
    answer("vx_ko_stronger", "0^^Pieces level up with experience and ore.");
    ASSERT_TRUE(drive("tap 4\nframes 200\n")) << driverError;
    EXPECT_EQ(lastLine("vx_ko_stronger"), std::string(kHead) + "^29^0^" + tail());
    EXPECT_EQ(http->sent().back().url, env(596) + env(509));
    ASSERT_TRUE(l->isPopupOpen());
    ASSERT_TRUE(drive("expect-text Pieces level up with experience and ore.\n")) << driverError;
    // Back closes the popup only; the list and the property layer stay.
    ASSERT_TRUE(drive("back\n")) << driverError;
    // One Back must close one thing: the popup takes it, and the list beneath stays the same
    // object.
    EXPECT_EQ(list(), l);
    EXPECT_FALSE(l->isPopupOpen());
    EXPECT_TRUE(results.empty());

    http->clearAnswers();
    fail("vx_ko_stronger");
    // Without an answer the popup still opens, with text 508 in place of the help. Closing it must
    // give the menus back just as after a real answer.
    ASSERT_TRUE(drive("tap 4\nframes 200\nexpect-text " + env(508) + "\ntap 1\n")) << driverError;
    expectMenusBack();
}

}  // namespace
}  // namespace propertytest
