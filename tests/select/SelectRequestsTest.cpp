// Team selection's server traffic through the in-memory transport: the golden
// lines of role-info (both modes), friend and save-list (both paths), and what
// every answer does to the save, the globals and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemLabel.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/select/SelectScene.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

// Head 1–5 and the version, then tail 1–3, of the fixed account.
constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";
// 1200 and 300 are the totals that SetUp stores in the globals.
constexpr const char* kTail = "1200^300^3";

// Gives each test five owned roles, fixed totals and a chosen opponent, so that request lines can
// be compared with literal text.
class SelectRequests : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches role data.
        if (IsSkipped()) return;
        // Role numbers follow this order, starting at 1: ID 91 is role 1, 24 is role 2 and 5 is
        // role 4. Role n sits at G_aRoleData[n - 1].
        ownRoles({91, 24, 26, 5, 10});
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
        // Different values for each total make a swapped field visible in the expected lines,
        // where these appear as 900^40^2000.
        VxFunc::G_S_lnTotalExpPlus = 900;
        VxFunc::G_S_lnTotalAbPlus = 40;
        VxFunc::G_lnTotalAb = 2000;
        // The lobby's choice of opponent.
        VxFunc::setGString(GString::OpponentKey, "key77");
        VxFunc::setGString(GString::OpponentName, "Shu");
        VxFunc::setGInt(GInt::OpponentFigure1, 5);
        VxFunc::setGInt(GInt::OpponentFigure2, 6);
        VxFunc::setGInt(GInt::OpponentFigure5, 7);
    }
    static std::string status(SelectScene* s) { return s->getStatusLabel()->getString(); }
    static std::string roleText(int n) { return VxFunc::getRoleDataTxt(n); }
    static bool inDuel() { return nSceneNumNow == SceneNum::kTeamBattle; }
};

// --- the online duel ----------------------------------------------------------------

TEST_F(SelectRequests, FriendStatusIsAskedAtTheStartOfAnOnlineDuel) {
    koVxEvn.setStringForKey("VxBattleList", "2-1");
    answer("vx_ko_roleinfo", "0^^1");
    // The answer only takes effect when a frame runs, so the checks before frames(1) see the
    // waiting state: the asking text and a disabled menu.
    SelectScene* s = openSelect(5, 0);
    EXPECT_EQ(status(s), env(477));
    EXPECT_FALSE(s->getMenu()->isEnabled());
    // The field after the key is 1 for the status query. The slot between the list and the serial,
    // which carries role texts when a duel starts, stays empty.
    EXPECT_EQ(lastLine("vx_ko_roleinfo"),
              std::string(kHead) + "^key77^1^" + kTail + "^900^40^2000^2-1^^^SN-0042");
    EXPECT_EQ(http->sent().back().url, env(596) + env(496));
    frames(1);
    // The third field of "0^^1" is the friend flag; the leading 0 means success.
    EXPECT_EQ(s->getFriendFlag(), 1);
    EXPECT_EQ(status(s), VxFunc::formatEnv(495, std::string("Shu")));
    auto* friendButton = dynamic_cast<engine::MenuItemLabel*>(s->getItem(SelectScene::kFriendTag));
    ASSERT_NE(friendButton, nullptr);
    // The button offers the opposite of the current state: text 494 while the flag is 1, text 493
    // while it is 0.
    EXPECT_EQ(friendButton->getString(), env(494));
    EXPECT_TRUE(s->getMenu()->isEnabled());

    // The friend button undoes it: 0 is sent, the flag flips on success.
    http->clearAnswers();
    answer("vx_ko_roleinfo", "0");
    ASSERT_TRUE(drive("tap 9994\n")) << driverError;
    // The line for the friend button ends after the tail, without the totals and list that the
    // status query adds.
    EXPECT_EQ(lastLine("vx_ko_roleinfo"), std::string(kHead) + "^key77^0^" + kTail);
    EXPECT_EQ(http->sent().back().url, env(596) + env(497));
    frames(1);
    EXPECT_EQ(s->getFriendFlag(), 0);
    EXPECT_EQ(status(s), VxFunc::formatEnv(499, std::string("Shu")));
    EXPECT_EQ(friendButton->getString(), env(493));
    // The scripted "0" still stands and answers this second press too, which turns the flag back
    // to 1.
    ASSERT_TRUE(drive("tap 9994\nframes 1\n")) << driverError;
    EXPECT_EQ(lastLine("vx_ko_roleinfo"), std::string(kHead) + "^key77^1^" + kTail);
    EXPECT_EQ(status(s), VxFunc::formatEnv(498, std::string("Shu")));
}

TEST_F(SelectRequests, FriendAnswersThatFail) {
    // The three ways to fail: success with too few fields, a refusal with its own text, and a lost
    // request.
    const struct {
        const char* answer;  // null: no answer at all
        int text;            // env text shown, or 0 for the server's field 1
    } cases[] = {{"0^x", 508}, {"5^Busy", 0}, {nullptr, 487}};
    for (const auto& c : cases) {
        http->clearAnswers();
        if (c.answer)
            answer("vx_ko_roleinfo", c.answer);
        else
            fail("vx_ko_roleinfo");
        SelectScene* s = openSelect(5);
        frames(1);
        EXPECT_EQ(status(s), c.text ? env(c.text) : std::string("Busy")) << (c.answer ? c.answer : "none");
        EXPECT_EQ(s->getFriendFlag(), 0);
        EXPECT_TRUE(s->getMenu()->isEnabled());
    }
    // A fresh screen starts with the flag at 0, so a failed press of the friend button must leave
    // it there instead of flipping it.
    SelectScene* s = openSelect(5);
    frames(1);
    http->clearAnswers();
    answer("vx_ko_roleinfo", "3^Not now");
    ASSERT_TRUE(drive("tap 9994\nframes 1\n")) << driverError;
    EXPECT_EQ(status(s), "Not now");
    EXPECT_EQ(s->getFriendFlag(), 0);
    http->clearAnswers();
    fail("vx_ko_roleinfo");
    ASSERT_TRUE(drive("tap 9994\nframes 1\n")) << driverError;
    EXPECT_EQ(status(s), env(487));
    EXPECT_TRUE(s->getMenu()->isEnabled());
}

TEST_F(SelectRequests, AFreeDuelStartsAtOnceAndTakesTheOpponentsData) {
    koVxEvn.setStringForKey("VxBattleList", "2-1");
    koVxEvn.setIntegerForKey("ARMY_VIPLV", 0);
    // Opening the screen asks for the friend status first, so that query needs its own answer
    // before the duel's is scripted.
    answer("vx_ko_roleinfo", "0^^0");
    openSelect(5);
    frames(1);
    http->clearAnswers();
    // A leftover value shows that the answer overwrites the field.
    VxFunc::setGString(GString::OpponentExtra, "stale");
    // This is the full form with 14 fields: the tenth is the 2 checked in the two save keys below,
    // the twelfth is the report key and the last two are the grades.
    answer("vx_ko_roleinfo", "0^^team^l1^l2^l3^l4^more^Duel of %s and %s^2^note^rk9^4^6");
    // Any value but 0 will do; it makes the reset after the duel answer visible.
    VxFunc::state().baseAreaTimeLast = 1700000000;
    ASSERT_TRUE(drive("tap 9997\n")) << driverError;
    // Mode 2 sends the role texts in list order, joined by '#', so list 2-1 puts role 2 first.
    EXPECT_EQ(lastLine("vx_ko_roleinfo"), std::string(kHead) + "^key77^2^" + kTail + "^900^40^2000^2-1^" +
                                              roleText(2) + "#" + roleText(1) + "^^SN-0042");
    frames(1);
    EXPECT_EQ(VxFunc::getGString(GString::OpponentTeam), "team");
    EXPECT_EQ(VxFunc::getGString(GString::EnemySpeech1), "l1");
    EXPECT_EQ(VxFunc::getGString(GString::EnemyMoreSpeech), "more");
    EXPECT_EQ(VxFunc::getGString(GString::BattleInfoFormat), "Duel of %s and %s");
    EXPECT_EQ(VxFunc::getGString(GString::OpponentExtra), "note");
    EXPECT_EQ(VxFunc::getGString(GString::BattleReportKey), "rk9");
    EXPECT_EQ(VxFunc::getGInt(GInt::PlayerGrade), 4);
    EXPECT_EQ(VxFunc::getGInt(GInt::EnemyGrade), 6);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_VIPLV"), 2);
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_VPNO"), 2);
    EXPECT_EQ(VxFunc::getGInt(GInt::BattleKind), 0);
    // This flag tells the online duel from the offline one; BattleKind is 0 in both.
    EXPECT_EQ(VxTeamBattle::m_nOnline, 1);
    EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);  // the home base syncs again
    EXPECT_TRUE(inDuel());
}

// Both grades are taken together or not at all: a thirteenth field of 9 without a fourteenth still
// leaves both at 0.
TEST_F(SelectRequests, ADuelAnswerOf12Or13FieldsHasNoArmyGrades) {
    koVxEvn.setStringForKey("VxBattleList", "1");
    for (const char* line : {"0^^t^a^b^c^d^e^%s vs %s^1^g^h", "0^^t^a^b^c^d^e^%s vs %s^1^g^h^9"}) {
        // Starting from 8 proves that the short answers reset the grades instead of leaving those
        // of an earlier duel.
        VxFunc::setGInt(GInt::PlayerGrade, 8);
        VxFunc::setGInt(GInt::EnemyGrade, 8);
        http->clearAnswers();
        answer("vx_ko_roleinfo", "0^^0");
        // Each accepted answer leaves for the duel, so every round needs a new selection screen.
        openSelect(5);
        frames(1);
        http->clearAnswers();
        answer("vx_ko_roleinfo", line);
        ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
        EXPECT_EQ(VxFunc::getGInt(GInt::PlayerGrade), 0) << line;
        EXPECT_EQ(VxFunc::getGInt(GInt::EnemyGrade), 0) << line;
        EXPECT_EQ(VxFunc::getGString(GString::BattleReportKey), "h") << line;
    }
}

TEST_F(SelectRequests, DuelAnswersThatFailKeepTheScreen) {
    koVxEvn.setStringForKey("VxBattleList", "1");
    // The first answer reports success but has only 8 fields, one fewer than the 9-field answer
    // that the paid duel below accepts, so it counts as malformed.
    const struct {
        const char* answer;
        int text;
    } cases[] = {{"0^^t^a^b^c^d^e", 508}, {"9^Army busy", 0}, {nullptr, 487}};
    for (const auto& c : cases) {
        http->clearAnswers();
        answer("vx_ko_roleinfo", "0^^0");
        SelectScene* s = openSelect(5);
        frames(1);
        http->clearAnswers();
        if (c.answer)
            answer("vx_ko_roleinfo", c.answer);
        else
            fail("vx_ko_roleinfo");
        ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
        EXPECT_EQ(status(s), c.text ? env(c.text) : std::string("Army busy"));
        EXPECT_TRUE(s->getMenu()->isEnabled());
        // The online flag may only be set once the duel really starts; a failed request must leave
        // it at 0.
        EXPECT_EQ(VxTeamBattle::m_nOnline, 0);
        EXPECT_FALSE(inDuel());
    }
}

TEST_F(SelectRequests, ADuelWithACostAsksFirstAndPays) {
    koVxEvn.setStringForKey("VxBattleList", "1");
    // The army has 500 and 80 against costs of 300 and 50, so it can pay both.
    koVxEvn.setIntegerForKey("ARMY_P1", 500);
    koVxEvn.setIntegerForKey("ARMY_P2", 80);
    VxFunc::setGInt(GInt::OpponentCost1, 300);
    VxFunc::setGInt(GInt::OpponentCost2, 50);
    answer("vx_ko_roleinfo", "0^^0");
    SelectScene* s = openSelect(5);
    frames(1);
    // Counted after the friend query, so that only a duel request sent too early could change the
    // number.
    const size_t sent = http->sent().size();
    ASSERT_TRUE(drive("tap 9997\nframes 200\n")) << driverError;
    EXPECT_EQ(http->sent().size(), sent);  // nothing goes out before the answer
    // Any key not beginning with "of" gets the long text with the army's values.
    const std::string longText =
        VxFunc::formatEnv(586, std::string("Shu"), 5, 6, 7, std::string("Shu"), 300, 50);
    // The text is split by '^', and the part between the first and second caret is expected on
    // screen. In "a^bc^d" second is 2, the next caret is at 4, and the two characters "bc" are
    // taken.
    const size_t second = longText.find('^') + 1;
    ASSERT_TRUE(drive("expect-text " + longText.substr(second, longText.find('^', second) - second) + "\n"))
        << driverError;
    // Wait (tag 0): the menu is back, nothing paid.
    ASSERT_TRUE(drive("tap 0\n")) << driverError;
    EXPECT_TRUE(s->getMenu()->isEnabled());
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 500);

    http->clearAnswers();
    answer("vx_ko_roleinfo", "0^^t^a^b^c^d^e^%s vs %s");
    ASSERT_TRUE(drive("tap 9997\nframes 200\ntap 1\nframes 1\n")) << driverError;
    // Payment is taken when the duel is accepted: 500 - 300 = 200 and 80 - 50 = 30.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 200);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P2"), 30);
    EXPECT_TRUE(inDuel());
}

TEST_F(SelectRequests, ConfirmationTextsFollowTheKeyAndThePoints) {
    koVxEvn.setStringForKey("VxBattleList", "1");
    VxFunc::setGInt(GInt::OpponentCost1, 300);
    VxFunc::setGInt(GInt::OpponentCost2, 50);
    // The text depends on the key's beginning and on whether the points cover the cost. With 1000
    // points "of12" gets 562 and a fight button; with 10, below both 300 and 50, it gets 563
    // without one, and "key77" gets 587.
    const struct {
        const char* key;
        int points;
        int text;
        int buttons;
    } cases[] = {{"of12", 1000, 562, 2}, {"of12", 10, 563, 1}, {"key77", 10, 587, 1}};
    for (const auto& c : cases) {
        VxFunc::setGString(GString::OpponentKey, c.key);
        koVxEvn.setIntegerForKey("ARMY_P1", c.points);
        koVxEvn.setIntegerForKey("ARMY_P2", c.points);
        http->clearAnswers();
        answer("vx_ko_roleinfo", "0^^0");
        SelectScene* s = openSelect(5);
        frames(1);
        ASSERT_TRUE(drive("tap 9997\nframes 200\n")) << driverError;
        // Text 587 takes the opponent's three figures and the name twice, while 562 and 563 take
        // only the name and the two costs.
        std::string text =
            c.text == 587 ? VxFunc::formatEnv(587, std::string("Shu"), 5, 6, 7, std::string("Shu"), 300, 50)
                          : VxFunc::formatEnv(c.text, std::string("Shu"), 300, 50);
        // Only the part before the first caret is compared; without a caret, find() returns npos
        // and the whole text is kept.
        text = text.substr(0, text.find('^'));
        EXPECT_TRUE(drive("expect-text " + text + "\n")) << c.key << " " << c.points << ": " << driverError;
        // The notice of a duel one cannot pay has no fight button.
        EXPECT_EQ(host::ScriptDriver::findMenuItem(1) != nullptr, c.buttons == 2) << c.key << " " << c.points;
        ASSERT_TRUE(drive("tap 0\n")) << driverError;
        EXPECT_TRUE(s->getMenu()->isEnabled());
    }
}

TEST_F(SelectRequests, AfterFiftyFightsTheConfirmationOffersToLeaveInRandomOrder) {
    koVxEvn.setStringForKey("VxBattleList", "1");
    koVxEvn.setIntegerForKey("ARMY_P1", 1000);
    koVxEvn.setIntegerForKey("ARMY_P2", 1000);
    // A cost of 1 is enough to bring up the confirmation, since a free duel starts at once.
    VxFunc::setGInt(GInt::OpponentCost1, 1);
    VxFunc::setGInt(GInt::OnlineBattles, 50);
    // Collects the different button orders over twelve rounds. If all six were equally likely,
    // seeing two or fewer would happen about 3 times in 100,000, so the check below hardly ever
    // fails by chance.
    std::set<std::string> orders;
    for (int round = 0; round < 12; ++round) {
        http->clearAnswers();
        answer("vx_ko_roleinfo", "0^^0");
        openSelect(5);
        frames(1);
        ASSERT_TRUE(drive("tap 9997\nframes 200\n")) << driverError;
        // The buttons from the right: the first one added is right-most.
        std::vector<std::pair<float, int>> buttons;
        for (int tag : {0, 1, 2}) {
            engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
            ASSERT_NE(item, nullptr) << tag;
            // The x position is negated so that the ascending sort puts the right-most button
            // first: positions 300, 200 and 100 become -300, -200 and -100.
            buttons.emplace_back(-item->convertToWorldSpace({0, 0}).x, tag);
        }
        std::sort(buttons.begin(), buttons.end());
        std::string order;
        for (const auto& b : buttons) order += std::to_string(b.second);
        orders.insert(order);
        // Closing with the wait button sends no duel, so the next round can open a new screen.
        ASSERT_TRUE(drive("tap 0\n")) << driverError;
    }
    EXPECT_GT(orders.size(), 2u);
    // Each tag is one digit, so three characters mean that all three buttons were placed.
    for (const std::string& order : orders) EXPECT_EQ(order.size(), 3u);

    // Leave (tag 2) goes where Back goes; the lobby is not in the game yet, so the screen stays.
    VxFunc::setGInt(GInt::OnlineBattles, 49);
    http->clearAnswers();
    answer("vx_ko_roleinfo", "0^^0");
    openSelect(5);
    frames(1);
    ASSERT_TRUE(drive("tap 9997\nframes 200\n")) << driverError;
    // At 49 battles the leave button is missing, which fixes the threshold at exactly 50.
    EXPECT_EQ(host::ScriptDriver::findMenuItem(2), nullptr);
}

// The lines themselves, from the rules alone: the duel start carries the
// list's role texts, the friend button the opposite of the flag, and a save
// without equipment bonuses the bare role texts.
TEST_F(SelectRequests, RequestLinesFromTheRulesAlone) {
    // These builders need no open screen, but they read the opponent and totals from the globals
    // that SetUp fills.
    EXPECT_EQ(SelectRules::roleInfoLine(2, {2, 1}).str(), std::string(kHead) + "^key77^2^" + kTail +
                                                              "^900^40^2000^2-1^" + roleText(2) + "#" +
                                                              roleText(1) + "^^SN-0042");
    // The argument is the current flag and the line carries the wanted one, so 0 sends 1.
    EXPECT_EQ(SelectRules::setFriendLine(0).str(), std::string(kHead) + "^key77^1^" + kTail);
    // The kind, list and role texts stand between the name and the rest of the account fields, so
    // kHead and kTail cannot be used here.
    EXPECT_EQ(SelectRules::saveListLine(1, {3, 1}, false).str(),
              "wei@example.org^12345678^Wei^1^3-1^" + roleText(3) + "#" + roleText(1) +
                  "^7^119-7-20231114221320-00042^119^1200^300^3^900^40^2000^");
}

// --- saving the work lists --------------------------------------------------------------

TEST_F(SelectRequests, SaveListGoldenLinesOnBothPaths) {
    koVxEvn.setStringForKey("VxShangYeList", "3-1");
    SelectScene* s = openSelect(3);
    // Pressed without running a frame, so the checks below see the screen while the request is
    // still open.
    ASSERT_TRUE(tapNow(9997));
    EXPECT_FALSE(s->getMenu()->isEnabled());
    EXPECT_EQ(status(s), env(350));
    EXPECT_GT(s->getStatusLabel()->getNumberOfRunningActions(), 0u);  // blinking
    // Ten bonus values follow each role's text, and they are sent as zeros when the role wears
    // nothing.
    const std::string bonus = "0_0_0_0_0_0_0_0_0_0";
    EXPECT_EQ(lastLine("vx_ko_savelist"), "wei@example.org^12345678^Wei^3^3-1^" + roleText(3) + "_" + bonus +
                                              "#" + roleText(1) + "_" + bonus +
                                              "^7^119-7-20231114221320-00042^119^1200^300^3^900^40^2000^");
    EXPECT_EQ(http->sent().back().url, env(596) + env(460));

    // Role 4 (old ID 5) wears a sword: attack +8, HP +20, in the order mp, a, d, … hp.
    VxFunc::readEquListFromSync("1_1_1_Iron Sword_eq001.png_0", "501_1_3_5_0_0_8_0_0_0_0_0_0_0_20_0");
    // A province kind is the province number followed by a digit for the list: 122 is the attack
    // list of province 12, 92 that of province 9, and 71 the defence list of province 7.
    koVxEvn.setStringForKey("VX_ZHOU_ATT_12", "4");
    openSelect(122);
    ASSERT_TRUE(drive("tap 9997\n")) << driverError;
    // The sword's attack fills the second of the ten bonus slots and its HP the last.
    EXPECT_EQ(lastLine("vx_ko_savelist"), "wei@example.org^12345678^Wei^122^4^" + roleText(4) +
                                              "_0_8_0_0_0_0_0_0_0_20" +
                                              "^7^119-7-20231114221320-00042^119^1200^300^3^900^40^2000^");
    // Province lists go to a different address from the ordinary work lists.
    EXPECT_EQ(http->sent().back().url, env(596) + env(800));
}

TEST_F(SelectRequests, TheDefenceListPaysItsOldWorkers) {
    koVxEvn.setStringForKey("VxDefenceList", "1-2");
    const int exp1 = G_aRoleData[0]->getValueByName("m_nExp");
    const int fame2 = G_aRoleData[1]->getValueByName("m_nMingSheng");
    // The last two fields are the reward for each role: 25 experience and 3 fame.
    answer("vx_ko_savelist", "0^^^^^^^^^^25^3");
    SelectScene* s = openSelect(1);
    // Role 2 is taken off the list before saving, so the new list is "1" while the reward still
    // goes to the old list, 1-2.
    ASSERT_TRUE(drive("tap 6002\nframes 31\ntap-text " + env(382) + "\ntap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(koVxEvn.getStringForKey("VxDefenceList"), "1");
    // Both roles of the old list earned the reward, and the records were saved.
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nExp"), exp1 + 25);
    EXPECT_EQ(G_aRoleData[1]->getValueByName("m_nMingSheng"), fame2 + 3);
    // A fresh object read back from disk proves that the record was written, not just changed in
    // memory.
    VxRoleData stored;
    ASSERT_EQ(stored.readSaveData111(2), 0);
    EXPECT_EQ(stored.getValueByName("m_nMingSheng"), fame2 + 3);
    // Two roles earn 25 each, so both totals grow by 50: 1200 to 1250 and 900 to 950.
    EXPECT_EQ(VxFunc::G_lnTotalExp, 1250);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 950);
    VxEnv saved;
    ASSERT_EQ(saved.readSaveData111(), 0);
    EXPECT_EQ(saved.getStringForKey("VxDefenceList"), "1");
    // Compares only the first 12 bytes of the reward text.
    ASSERT_TRUE(drive("expect-text " + VxFunc::formatEnv(517, 25, 3).substr(0, 12) + "\n")) << driverError;
    EXPECT_EQ(status(s), "");
    // The reward read, the list goes back to the home base.
    ASSERT_TRUE(drive("tap 1\nframes 1\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
}

TEST_F(SelectRequests, NoRewardForANewListOrForTheBattleList) {
    const int exp1 = G_aRoleData[0]->getValueByName("m_nExp");
    // The same reward as above is offered, but the stored list was empty and role 1 only joins
    // now, so there is no old worker to pay.
    answer("vx_ko_savelist", "0^^^^^^^^^^25^3");
    openSelect(1);
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(457) + "\ntap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(koVxEvn.getStringForKey("VxDefenceList"), "1");
    // No reward to show: straight back to the home base.
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nExp"), exp1);

    // Here role 2 was already on the list, so it is the kind of list that rules the reward out.
    koVxEvn.setStringForKey("VxBattleList", "2");
    openSelect(2);
    ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    EXPECT_EQ(G_aRoleData[1]->getValueByName("m_nExp"), 0);
}

TEST_F(SelectRequests, TheTradeAndFarmListsTakeTheirPoints) {
    koVxEvn.setStringForKey("VxShangYeList", "3");
    // One answer carries both values: the trade list takes the fifth field, 777, and the farm list
    // the sixth, 888. The zero reward at the end opens no dialog.
    answer("vx_ko_savelist", "0^^^^777^888^^^^^0^0");
    openSelect(3);
    ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P3"), 777);
    // The farm points must not move when the trade list is saved, although the answer holds a
    // value for them.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P4"), 0);
    koVxEvn.setStringForKey("VxNoneYeList", "4");
    openSelect(4);
    ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P4"), 888);
}

TEST_F(SelectRequests, ARefusalOfAnEmptyListIsNotCoveredByTheHint) {
    answer("vx_ko_savelist", "4^Not now");
    SelectScene* s = openSelect(1);
    // An empty list shows a hint in the same label that later has to show the refusal, so the two
    // compete for it. The empty list can still be sent.
    EXPECT_EQ(status(s), env(1560));
    ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(status(s), "Not now");
    EXPECT_TRUE(s->getMenu()->isEnabled());
}

TEST_F(SelectRequests, RefusedOrLostSavesChangeNothing) {
    // Each failure is tried on a different kind of list; the button text differs because each kind
    // has its own wording for adding a role.
    const struct {
        const char* answer;  // null: no answer at all
        int kind;
        std::string shown;
        int listButton;  // the text on the property layer's list button
    } cases[] = {
        {"4^Too many", 2, "Too many", 381},
        {"0^^^", 4, env(508), 459},
        {nullptr, 1, env(224), 457},
        {"7^Somewhere else", 12, "Somewhere else", 381},  // a plain refusal on the province path
    };
    for (const auto& c : cases) {
        http->clearAnswers();
        if (c.answer)
            answer("vx_ko_savelist", c.answer);
        else
            fail("vx_ko_savelist");
        SelectScene* s = openSelect(c.kind);
        ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(c.listButton) + "\ntap 9997\nframes 1\n"))
            << driverError;
        EXPECT_EQ(status(s), c.shown) << c.kind;
        // The role was added on screen, but the stored list is only changed by a successful
        // answer, so it is still empty.
        EXPECT_EQ(koVxEvn.getStringForKey(SelectRules::listKeyOf(c.kind)), "") << c.kind;
        EXPECT_TRUE(s->getMenu()->isEnabled());
        // After an ordinary failure the player can try again at once, unlike after the province
        // lock tested below.
        EXPECT_TRUE(s->getItem(SelectScene::kConfirmTag)->isEnabled());
    }
}

TEST_F(SelectRequests, ALockedProvinceSaysSoAndKeepsConfirmOff) {
    // Code 8013 is handled apart from other refusals: its text goes into a dialog, the status line
    // is emptied and confirm is switched off.
    answer("vx_ko_savelist", "8013^The province is at war.");
    SelectScene* s = openSelect(71);
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(457) + "\ntap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(status(s), "");
    EXPECT_TRUE(s->isDialogOpen());
    ASSERT_TRUE(drive("frames 30\nexpect-text The province is at war.\ntap 1\n")) << driverError;
    EXPECT_TRUE(s->getMenu()->isEnabled());
    EXPECT_FALSE(s->getItem(SelectScene::kConfirmTag)->isEnabled());
    // Back has to stay usable, since confirm no longer offers a way out of the screen.
    EXPECT_TRUE(s->getItem(SelectScene::kBackTag)->isEnabled());
    // It stays off through later presses.
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(51) + "\n")) << driverError;
    EXPECT_FALSE(s->getItem(SelectScene::kConfirmTag)->isEnabled());
    // The lock refused the save, so the stored list stays empty in spite of the changes made on
    // screen.
    EXPECT_EQ(koVxEvn.getStringForKey("VX_ZHOU_DEF_7"), "");
}

TEST_F(SelectRequests, ASavedProvinceListNamesItsProvince) {
    answer("vx_ko_savelist", "0^^^^^^^^^^0^0");
    openSelect(92);
    ASSERT_TRUE(drive("tap 7001\nframes 31\ntap-text " + env(381) + "\ntap 9997\nframes 1\n")) << driverError;
    EXPECT_EQ(koVxEvn.getStringForKey("VX_ZHOU_ATT_9"), "1");
    // Kind 92 without its last digit gives province 9, which is left in the globals once the save
    // succeeds.
    EXPECT_EQ(VxFunc::getGInt(GInt::Province), 9);
}

TEST_F(SelectRequests, ConfirmWritesACleanList) {
    // Cleaning drops the second 1, the "x", the 9 that exceeds the five owned roles, and the empty
    // end, which leaves 1-2.
    koVxEvn.setStringForKey("VxBattleList", "1-1-x-9-2-");
    answer("vx_ko_savelist", "0");
    openSelect(2);
    ASSERT_TRUE(drive("tap 9997\nframes 1\n")) << driverError;
    // The cleaned list must already be in the request, not just in the save afterwards, so that
    // both sides hold the same roles.
    EXPECT_NE(lastLine("vx_ko_savelist").find("^2^1-2^"), std::string::npos);
    EXPECT_EQ(koVxEvn.getStringForKey("VxBattleList"), "1-2");
}

}  // namespace
}  // namespace selecttest
