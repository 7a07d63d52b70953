// The battle centre, the province scene with its tactics layer, and the army
// information on the data pack, with canned server answers and real taps:
// what each answer shows, what every failure leaves usable, and what the
// attack hands to the team war.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/scenes/war/VxArmyInfo.h"
#include "game/scenes/war/VxBattleCenter.h"
#include "game/scenes/war/VxTactics.h"
#include "game/scenes/war/VxZhouScene.h"
#include "game/ui/PopMsgLayer.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

// Thirteen entries, the number the state reader asks for. Tests put this in GString::ProvinceList
// so that the scenes find the states already held and no list answer has to be prepared.
constexpr const char* kAllOpen = "1_1_1_1_1_1_1_1_1_1_1_1_1";
constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";

// A province answer of n fields (n ≥ 15): values 2…10 as their field
// number, the offices, V12 = 4, then V15 = 15, the tactic and the news.
std::string province(size_t n, const std::string& offices = "", int tactic = 2, const std::string& news = "") {
    // The "0^" already makes two fields, the second one empty, so the loop's numbers match their
    // index. The tactic and the news are added together, so 15, 16, 18 and 19 give exactly n
    // fields, while 17 would give 16.
    std::string line = "0^";
    for (int f = 2; f <= 10; ++f) line += "^" + std::to_string(f);
    line += "^" + offices + "^4^13^14";
    if (n >= 16) line += "^15";
    if (n >= 18) line += "^" + std::to_string(tactic) + "^" + news;
    if (n >= 19) line += "^end";
    return line;
}

// An army answer of 32 fields with the unit prices and name given.
std::string army(int price1, int price2, const std::string& name = "Cao", int truce = 0) {
    // Field 7 is 20 instead of its own number so that the opponent's level can be recognised
    // later. The prices land in fields 22 and 23, the name in 24, the truce in 30, and "end" is
    // field 31, which completes the 32 the reader needs.
    std::string line = "0^";
    for (int f = 2; f <= 17; ++f) line += "^" + std::to_string(f == 7 ? 20 : f);
    line += "^a line^first_second^x#y^24_30_0_0_0^" + std::to_string(price1) + "^" + std::to_string(price2) + "^" +
            name + "^2^0^0^1^77^" + std::to_string(truce) + "^end";
    return line;
}

class ProvinceScreens : public PackTest {
protected:
    // Level 1 makes each of the three roles count as one head (1 / 10 + 1), so costs stay simple
    // unless a test sets other levels.
    void SetUp() override {
        PackTest::SetUp();
        ownRoles({91, 24, 26});
        for (size_t i = 0; i < 3; ++i) G_aRoleData[i]->setValueByName("m_nLevel", 1);
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
    }
    template <typename T>
    T* open(SceneId id, int frameCount = 1) {
        // The frames run before the result is looked up, so the pointer belongs to whatever scene
        // is running by then. Tests that expect a canned answer to be on screen pass 2 frames.
        engine::Scene* scene = Navigation::create(id);
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene);
        frames(frameCount);
        return running<T>();
    }
    template <typename T>
    static T* running() {
        // Looks the layer up afresh on each call, because a tap may have replaced the scene and
        // left an earlier pointer stale.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag<T>(VxSceneLayer::kLayerTag) : nullptr;
    }
    static std::string dialogText() {
        // With several dialogs on the layer the last child wins, and with none the text is empty.
        std::string text;
        engine::Node* layer = engine::Director::getInstance()->getRunningScene()->getChildByTag(1);
        for (engine::Node* child : layer->getChildren())
            if (auto* dialog = dynamic_cast<PopMsgLayer*>(child)) text = dialog->getContentString();
        return text;
    }
    // The texts mark line breaks with '^', and a dialog holds them already converted, so expected
    // texts need the same conversion.
    static std::string shown(int n) { return VxFunc::replaceChar(env(n), '^', '\n'); }
    // A missing item counts as disabled, so an expectation of false also holds when the button was
    // not created at all.
    static bool enabled(WarScreen* s, int tag) { return s->getItem(tag) && s->getItem(tag)->isEnabled(); }
    // Returns null once the layer has closed, which is how the tests tell a closed layer from one
    // that is still saving.
    static VxTactics* tactics() {
        engine::Node* layer = engine::Director::getInstance()->getRunningScene()->getChildByTag(1);
        for (engine::Node* child : layer->getChildren())
            if (auto* t = dynamic_cast<VxTactics*>(child)) return t;
        return nullptr;
    }
};

// --- the battle centre ----------------------------------------------------------------

TEST_F(ProvinceScreens, BattleCentreDrawsTheStatesOnceARun) {
    // The saved lists are joined by '-', and the centre shows how many entries they have: "1-2"
    // counts 2, "3" counts 1 and "1-2-3" counts 3.
    koVxEvn.setStringForKey("VX_ZHOU_ATT_1", "1-2");
    koVxEvn.setStringForKey("VX_ZHOU_DEF_1", "3");
    koVxEvn.setStringForKey("VX_SUNCE_LT", "1-2-3");
    // The states are the third field. Province 2 has state 0 and is closed, province 3 has state
    // 2, and the remaining ones are 1.
    answer("vx_ko_zhoulist", "0^^1_0_2_1_1_1_1_1_1_1_1_1_1");
    auto* c = open<VxBattleCenter>(SceneId::BattleCenter, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(nSceneNumNow, 140);
    EXPECT_EQ(sentLines("vx_ko_zhoulist").size(), 1u);
    EXPECT_EQ(c->getStatus(), env(719));
    EXPECT_EQ(c->rowText(1, VxBattleCenter::kAttackLabel), VxFunc::formatEnv(743, 2));
    EXPECT_EQ(c->rowText(1, VxBattleCenter::kDefenceLabel), VxFunc::formatEnv(744, 1));
    EXPECT_EQ(c->rowText(1, VxBattleCenter::kCountsLabel), "2_1");
    EXPECT_EQ(c->rowText(2, VxBattleCenter::kAttackLabel), env(859));
    EXPECT_FALSE(c->isProvinceEnabled(2));
    EXPECT_TRUE(c->isProvinceEnabled(3));
    EXPECT_EQ(c->reserveCount(), VxFunc::formatEnv(870, 3));

    // Province 3 is a league war; entering keeps the province for the next scene.
    http->clearAnswers();
    // The list answer is gone from here on, so the states shown after coming back cannot be from a
    // second answer.
    answer("vx_ko_zhouInfo", province(19));
    // A province button's tag is 8800 plus its number.
    ASSERT_TRUE(drive("tap 8803\nframes 3\n")) << driverError;
    auto* z = running<VxZhouScene>();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(VxFunc::getGInt(GInt::Province), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::ProvinceLeagueWar), 2);

    // Back at the centre the states come from the run, not the server.
    ASSERT_TRUE(drive("tap 9995\nframes 2\n")) << driverError;
    ASSERT_NE(running<VxBattleCenter>(), nullptr);
    // The count of 1 covers both visits, since clearing the answers does not clear the record of
    // sent lines.
    EXPECT_EQ(sentLines("vx_ko_zhoulist").size(), 1u);
    EXPECT_TRUE(running<VxBattleCenter>()->isProvinceEnabled(3));
}

TEST_F(ProvinceScreens, BattleCentreFailuresLeaveOnlyTheMainMenu) {
    const struct {
        const char* line;  // nullptr: no answer
        std::string status;
    } cases[] = {
        {nullptr, env(487)},
        {"5^The war is over", "The war is over"},
        {"0^^1_1_1_1_1_1_1_1_1_1_1_1", env(487)},  // twelve entries
    };
    for (const auto& c : cases) {
        // Without emptying the held list the second and later cases could reuse states and never
        // reach their own answer.
        VxFunc::setGString(GString::ProvinceList, "");
        http->clearAnswers();
        answerOrFail("vx_ko_zhoulist", c.line);
        // The third case has result code 0 but one state too few, and the centre treats it like no
        // answer at all, with the same text 487.
        auto* s = open<VxBattleCenter>(SceneId::BattleCenter, 2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getStatus(), c.status) << (c.line ? c.line : "no answer");
        // No province may be entered without valid states, while the remaining buttons checked
        // below have to keep working so the player can leave.
        for (int n = 1; n <= 13; ++n) EXPECT_FALSE(s->isProvinceEnabled(n)) << n;
        for (int tag : {9997, 8901, 8902, 8903, 8050}) EXPECT_TRUE(enabled(s, tag)) << tag;
        EXPECT_TRUE(s->getMenu()->isEnabled());
    }
}

TEST_F(ProvinceScreens, HelpTextsShowTheServerTextOrItsRefusal) {
    VxFunc::setGString(GString::ProvinceList, kAllOpen);
    auto* c = open<VxBattleCenter>(SceneId::BattleCenter);
    answer("vx_ko_stronger", "0^^How the war goes^x");
    ASSERT_TRUE(drive("tap 8903\nframes 200\n")) << driverError;
    // find returns the length of the head only if "^28^0^" follows it directly, so this checks the
    // position as well as the content.
    EXPECT_EQ(lastLine("vx_ko_stronger").find("^28^0^"), std::string(kHead).size());
    EXPECT_EQ(dialogText(), "How the war goes");
    // The menu is off while the dialog is open, so a tap cannot reach the buttons behind it;
    // closing with tag 1 turns it on again.
    EXPECT_FALSE(c->getMenu()->isEnabled());
    ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
    EXPECT_TRUE(c->getMenu()->isEnabled());
    EXPECT_EQ(c->getStatus(), env(719));

    http->clearAnswers();
    // A request that fails still opens the dialog, with the local text 508, and the province
    // buttons work again after closing it.
    fail("vx_ko_stronger");
    ASSERT_TRUE(drive("tap 8901\nframes 200\n")) << driverError;
    EXPECT_EQ(dialogText(), shown(508));
    ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
    EXPECT_TRUE(enabled(c, 8801));
}

// --- the province scene ---------------------------------------------------------------

TEST_F(ProvinceScreens, ProvinceShowsItsStandingAndOffices) {
    VxFunc::setGString(GString::ProvinceList, kAllOpen);
    VxFunc::setGInt(GInt::Province, 3);
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    koVxEvn.setStringForKey("VX_ZHOU_DEF_3", "1-2");
    // Three kinds of holder: Cao in office 1, Sun in office 4, and Ma in office 6, whose key
    // "short" has five characters.
    std::string line = province(19, "key001_Cao_1#key002_Sun_4#short_Ma_6", 3, "War in the north");
    // V2 and V3 big.
    line.replace(line.find("^^2^3^"), 6, "^^1000000^100000^");
    answer("vx_ko_zhouInfo", line);
    auto* z = open<VxZhouScene>(SceneId::Zhou, 2);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(nSceneNumNow, 150);
    // The closing 1 asks for the news, because no notice for province 3 is held yet.
    EXPECT_EQ(lastLine("vx_ko_zhouInfo"), std::string(kHead) + "^3^1200^300^3^1");
    EXPECT_TRUE(z->isLoaded());
    EXPECT_EQ(z->getStatus(), "");
    EXPECT_EQ(z->labelText(VxZhouScene::kPoints), VxFunc::formatEnv(847, 100) + "  " + VxFunc::formatEnv(847, 10));
    EXPECT_EQ(z->labelText(VxZhouScene::kRank),
              VxFunc::formatEnv(764, std::string("Wei"), env(723), 5));
    // The count is the number of entries in the saved list: "1-2" gives 2, and the attack list,
    // which was not set, gives 0.
    EXPECT_EQ(z->labelText(VxZhouScene::kDefenceCount), VxFunc::formatEnv(799, 2));
    EXPECT_EQ(z->labelText(VxZhouScene::kAttackCount), VxFunc::formatEnv(799, 0));
    EXPECT_EQ(z->labelText(VxZhouScene::kTactic), env(898));
    EXPECT_EQ(VxFunc::getGInt(GInt::TacticsOrOre), 3);
    EXPECT_EQ(VxFunc::getGString(provinceNotice(3)), "War in the north");
    // rfind with start position 0 can match at the very beginning only, which makes this a test
    // for a prefix.
    EXPECT_EQ(z->labelText(VxZhouScene::kInfo).rfind("War in the north\n", 0), 0u);
    EXPECT_EQ(z->officeName(1), "Cao");
    EXPECT_EQ(z->officeName(2), env(776));
    // An office button's tag is 9500 plus the office number. Office 2 has no holder, so it shows
    // text 776 and its button is off.
    EXPECT_TRUE(enabled(z, 9501));
    EXPECT_FALSE(enabled(z, 9502));
    // A key under six characters opens nothing.
    ASSERT_TRUE(drive("tap 9506\nframes 2\n")) << driverError;
    EXPECT_EQ(running<VxZhouScene>(), z);

    // An office holder opens the army information with the key.
    answer("vx_armyInfo", army(1, 2));
    // Office 4 belongs to Sun, so key002 must be in OpponentKey by the time the army scene builds
    // its request.
    ASSERT_TRUE(drive("tap 9504\nframes 3\n")) << driverError;
    EXPECT_NE(running<VxArmyInfo>(), nullptr);
    EXPECT_EQ(VxFunc::getGString(GString::OpponentKey), "key002");

    // The next visit does not ask for the news again; 18 fields keep it.
    http->clearAnswers();
    // With 18 fields the new tactic 1 is taken over, but "Other news" is not, although it is in
    // the answer. The empty office list does not replace the one held either.
    answer("vx_ko_zhouInfo", province(18, "", 1, "Other news"));
    z = open<VxZhouScene>(SceneId::Zhou, 2);
    EXPECT_EQ(lastLine("vx_ko_zhouInfo").substr(lastLine("vx_ko_zhouInfo").size() - 2), "^0");
    EXPECT_EQ(VxFunc::getGInt(GInt::TacticsOrOre), 1);
    EXPECT_EQ(VxFunc::getGString(provinceNotice(3)), "War in the north");
    EXPECT_EQ(z->officeName(1), "Cao");  // the office list of the run
}

TEST_F(ProvinceScreens, AFailedProvinceKeepsOnlyBackAndTheGuide) {
    VxFunc::setGString(GString::ProvinceList, kAllOpen);
    VxFunc::setGInt(GInt::Province, 5);
    // The last line has 15 fields, one below the smallest accepted count, so it is malformed
    // despite its result code 0 and gives text 508 instead of 487.
    const struct {
        const char* line;
        std::string status;
    } cases[] = {{nullptr, env(487)}, {"4^Province closed", "Province closed"}, {"0^^2^3^4^5^6^7^8^9^10^^12^13^14", env(508)}};
    for (const auto& c : cases) {
        http->clearAnswers();
        answerOrFail("vx_ko_zhouInfo", c.line);
        auto* z = open<VxZhouScene>(SceneId::Zhou, 2);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->getStatus(), c.status);
        EXPECT_TRUE(enabled(z, 9995));
        EXPECT_TRUE(enabled(z, 9999));
        // These buttons depend on a loaded province, so each kind of failure has to leave them
        // off.
        for (int tag : {9998, 9987, 9986, 9985, 9997, 9996}) EXPECT_FALSE(enabled(z, tag)) << tag;
    }
}

TEST_F(ProvinceScreens, AttackingWithAnEmptyListSendsNothing) {
    VxFunc::setGString(GString::ProvinceList, kAllOpen);
    VxFunc::setGInt(GInt::Province, 3);
    answer("vx_ko_zhouInfo", province(19));
    auto* z = open<VxZhouScene>(SceneId::Zhou, 2);
    // Counted after the scene has loaded, so its own province request is not mistaken for one sent
    // by the tap.
    const size_t before = http->sent().size();
    // No attack list is saved for province 3, so the tap ends in dialog 801 and the scene stays.
    ASSERT_TRUE(drive("tap 9998\nframes 200\n")) << driverError;
    EXPECT_EQ(dialogText(), shown(801));
    EXPECT_EQ(http->sent().size(), before);
    ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
    EXPECT_EQ(running<VxZhouScene>(), z);
    EXPECT_TRUE(enabled(z, 9998));
}

TEST_F(ProvinceScreens, TacticIsSavedBeforeTheLayerCloses) {
    VxFunc::setGString(GString::ProvinceList, kAllOpen);
    VxFunc::setGInt(GInt::Province, 3);
    answer("vx_ko_zhouInfo", province(19, "", 1));
    auto* z = open<VxZhouScene>(SceneId::Zhou, 2);
    ASSERT_TRUE(drive("tap 9985\nframes 40\n")) << driverError;
    VxTactics* t = tactics();
    ASSERT_NE(t, nullptr);
    // The layer starts from the tactic the province answer brought, here 1, so OK without another
    // choice has nothing to save.
    EXPECT_EQ(t->getSelected(), 1);
    EXPECT_FALSE(t->getItem(7701)->isEnabled());

    // OK without a change closes with nothing sent.
    ASSERT_TRUE(drive("tap 8\nframes 2\n")) << driverError;
    EXPECT_EQ(tactics(), nullptr);
    EXPECT_TRUE(sentLines("vx_ko_tactics").empty());
    EXPECT_TRUE(enabled(z, 9985));

    // A refusal keeps the layer open with the server's text; the tactic stays.
    answer("vx_ko_tactics", "3^Not in a truce");
    ASSERT_TRUE(drive("tap 9985\nframes 40\ntap 7604\n")) << driverError;
    // tapNow runs no frames, which leaves the request unanswered; this is the moment in which the
    // saving state and its message 905 can be seen.
    ASSERT_TRUE(tapNow(8));
    t = tactics();
    EXPECT_TRUE(t->isSaving());
    EXPECT_EQ(t->getMessage(), env(905));
    // While saving nothing closes it.
    ASSERT_TRUE(tapNow(9));
    EXPECT_EQ(tactics(), t);
    // These frames deliver the refusal. The layer must survive it and the stored tactic must stay
    // 1, since it changes only on acceptance.
    frames(2);
    EXPECT_EQ(tactics(), t);
    EXPECT_EQ(t->getMessage(), "Not in a truce");
    EXPECT_EQ(VxFunc::getGInt(GInt::TacticsOrOre), 1);
    // The 3 is the province and the 4 the newly picked tactic.
    EXPECT_EQ(lastLine("vx_ko_tactics"), "wei@example.org^12345678^Wei^3^4^7^119-7-20231114221320-00042^119^1200^300^3");

    http->clearAnswers();
    fail("vx_ko_tactics");
    // The choice of 4 outlives the refusal, so OK alone sends it again; a failed request shows the
    // local text 224 and still does not close the layer.
    ASSERT_TRUE(drive("tap 8\nframes 2\n")) << driverError;
    EXPECT_EQ(t->getMessage(), env(224));

    http->clearAnswers();
    answer("vx_ko_tactics", "0^saved");
    ASSERT_TRUE(drive("tap 8\nframes 2\n")) << driverError;
    EXPECT_EQ(tactics(), nullptr);
    // Acceptance does three things together: it stores tactic 4, closes the layer and updates the
    // label of the scene below, whose buttons come back on.
    EXPECT_EQ(VxFunc::getGInt(GInt::TacticsOrOre), 4);
    EXPECT_EQ(z->labelText(VxZhouScene::kTactic), env(899));
    EXPECT_TRUE(enabled(z, 9998));
}

// --- the army information -------------------------------------------------------------

TEST_F(ProvinceScreens, ArmyAnswerFailuresKeepAttackOff) {
    VxFunc::setGInt(GInt::Province, 3);
    VxFunc::setGString(GString::OpponentKey, "key002");
    std::string thirtyOne = "0^";
    // "0^" makes two fields and the loop 29 more, which is 31, one fewer than the army reader
    // needs.
    for (int f = 2; f < 31; ++f) thirtyOne += "^" + std::to_string(f);
    const struct {
        const char* line;
        std::string status;
    } cases[] = {{nullptr, env(487)}, {"2^No such army", "No such army"}, {thirtyOne.c_str(), env(508)}};
    for (const auto& c : cases) {
        http->clearAnswers();
        answerOrFail("vx_armyInfo", c.line);
        auto* a = open<VxArmyInfo>(SceneId::ArmyInfo, 2);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(lastLine("vx_armyInfo"), std::string(kHead) + "^1200^300^3^key002^3");
        EXPECT_EQ(a->getStatus(), c.status);
        // An attack needs the prices and the opponent from the answer, so it stays off, while the
        // other buttons stay usable.
        EXPECT_FALSE(enabled(a, 9995));
        for (int tag : {9998, 9996, 9999, 9997}) EXPECT_TRUE(enabled(a, tag)) << tag;
    }
}

TEST_F(ProvinceScreens, AttackPaysByHeadsAndOpensTheWar) {
    VxFunc::setGInt(GInt::Province, 3);
    VxFunc::setGString(GString::OpponentKey, "key002");
    // The levels give 1, 2 and 4 heads, so the whole team counts 7.
    const int levels[] = {5, 15, 30};
    for (int i = 0; i < 3; ++i) G_aRoleData[static_cast<size_t>(i)]->setValueByName("m_nLevel", levels[i]);
    koVxEvn.setStringForKey("VX_ZHOU_ATT_3", "1-2-3");
    koVxEvn.setIntegerForKey("ARMY_P1", 100);
    koVxEvn.setIntegerForKey("ARMY_P2", 100);
    // The last argument sets the truce field, and the scene reports it with status 907 although
    // the answer loaded.
    answer("vx_armyInfo", army(10, 3, "Cao", 1));
    auto* a = open<VxArmyInfo>(SceneId::ArmyInfo, 2);
    ASSERT_TRUE(a->isLoaded());
    EXPECT_EQ(a->getStatus(), env(907));
    EXPECT_EQ(a->labelText(VxArmyInfo::kChronicle), "first\nsecond");
    EXPECT_EQ(VxFunc::getGString(GString::OpponentName), "Cao");
    EXPECT_EQ(VxFunc::getGInt(GInt::OpponentLevel), 20);

    // Seven heads at 10 and 3 a head: 70 and 21; more than the army has in point 1.
    koVxEvn.setIntegerForKey("ARMY_P1", 69);
    ASSERT_TRUE(drive("tap 9995\nframes 300\n")) << driverError;
    EXPECT_EQ(VxFunc::getGInt(GInt::HeadSum), 7);
    EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::formatEnv(840, 7, 70, 21), '^', '\n'));
    ASSERT_TRUE(drive("tap 0\nframes 2\n")) << driverError;
    EXPECT_TRUE(sentLines("vx_ko_roleinfozhou").empty());
    EXPECT_TRUE(enabled(a, 9995));

    // A refusal: the server's text, the points untouched, the menu back.
    koVxEvn.setIntegerForKey("ARMY_P1", 100);
    answer("vx_ko_roleinfozhou", "6^Under truce");
    ASSERT_TRUE(drive("tap 9995\nframes 300\n")) << driverError;
    EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::formatEnv(839, 7, 70, 21), '^', '\n'));
    ASSERT_TRUE(drive("tap 1\nframes 2\n")) << driverError;
    EXPECT_EQ(a->getStatus(), "Under truce");
    // The price is taken after the server accepts, so a refusal must leave the full 100.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 100);
    EXPECT_TRUE(enabled(a, 9995));
    const std::string sent = lastLine("vx_ko_roleinfozhou");
    EXPECT_NE(sent.find("^1-2-3^"), std::string::npos);
    // The last 19 characters hold the province 3, the 7 heads and the two costs 70 and 21 after an
    // empty field, the same order as in attackLine.
    EXPECT_EQ(sent.substr(sent.size() - 19), "^^3^7^70^21^SN-0042");

    // Accepted: the war's values in the slots, the price paid, the war opens.
    http->clearAnswers();
    // This answer has exactly 18 fields: the enemy's team is field 2, the report key field 11 and
    // the enemy's tactic field 17.
    answer("vx_ko_roleinfozhou", "0^^24_30_0_0_0^s1^s2^s3^s4^more^%s vs %s^0^extra^war-9^2^3^4^10^5^3");
    ASSERT_TRUE(drive("tap 9995\nframes 300\ntap 1\nframes 3\n")) << driverError;
    // 100 - 70 leaves 30, and 100 - 21 leaves 79.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 30);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P2"), 79);
    EXPECT_EQ(VxFunc::getGString(GString::BattleReportKey), "war-9");
    EXPECT_EQ(VxFunc::getGString(GString::OpponentTeam), "24_30_0_0_0");
    EXPECT_EQ(VxFunc::getGInt(GInt::PlayerGrade), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::AttackBonus), 10);
    EXPECT_EQ(VxFunc::getGInt(GInt::EnemyTactics), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::BattleKind), 1);
    EXPECT_EQ(VxTeamWar::m_nOnline, 1);
    // The values checked above have to be in their slots when the team war starts, because that
    // scene takes over from here.
    EXPECT_EQ(nSceneNumNow, 130);
}

TEST_F(ProvinceScreens, TheProvinceLobbyLeadsToTheArmyAndBack) {
    VxFunc::setGString(GString::ProvinceList, kAllOpen);
    VxFunc::setGInt(GInt::Province, 3);
    // One entry in the attack list is enough for the button to open the lobby, where an empty list
    // would show dialog 801.
    koVxEvn.setStringForKey("VX_ZHOU_ATT_3", "1");
    answer("vx_ko_zhouInfo", province(19));
    open<VxZhouScene>(SceneId::Zhou, 2);
    ASSERT_TRUE(drive("tap 9998\nframes 3\nexpect-scene 160\n")) << driverError;
    answer("vx_ko_enemylistzhou", "0^ok^1^key001_Shu_4_0_0_0_0_0_0_0_1_0_0_a_Coast^^x");
    answer("vx_armyInfo", army(1, 2, "Shu"));
    // In the lobby 9998 fetches the enemy list and 6001 picks its first army, whose key001 must
    // then appear in the army request.
    ASSERT_TRUE(drive("tap 9998\nframes 2\ntap 6001\nframes 3\nexpect-scene 170\n")) << driverError;
    EXPECT_EQ(lastLine("vx_armyInfo"), std::string(kHead) + "^1200^300^3^key001^3");
    ASSERT_TRUE(running<VxArmyInfo>()->isLoaded());
    // Back leads to the lobby, the province button to the province.
    ASSERT_TRUE(drive("back\nframes 3\nexpect-scene 160\n")) << driverError;
    // The answers were not cleared, so the second round through the lobby gets the same list and
    // army again.
    ASSERT_TRUE(drive("tap 9998\nframes 2\ntap 6001\nframes 3\nexpect-scene 170\ntap 9996\nframes 3\nexpect-scene 150\n"))
        << driverError;
    EXPECT_EQ(running<VxZhouScene>()->getProvince(), 3);
}

TEST_F(ProvinceScreens, AFreeAttackStillAsksAndChargesNothing) {
    VxFunc::setGInt(GInt::Province, 3);
    VxFunc::setGString(GString::OpponentKey, "key002");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_3", "1");
    // Both points start above zero so that a wrong charge would be visible.
    koVxEvn.setIntegerForKey("ARMY_P1", 5);
    koVxEvn.setIntegerForKey("ARMY_P2", 6);
    answer("vx_armyInfo", army(0, 0));
    open<VxArmyInfo>(SceneId::ArmyInfo, 2);
    answer("vx_ko_roleinfozhou", "0^^0^s1^s2^s3^s4^more^%s vs %s^0^extra^war-9^2^3^4^10^5^0");
    ASSERT_TRUE(drive("tap 9995\nframes 300\n")) << driverError;
    // One role at level 1 is one head, and 1 * 0 is 0 for both prices; the question 839 still
    // comes before anything is sent.
    EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::formatEnv(839, 1, 0, 0), '^', '\n'));
    ASSERT_TRUE(drive("tap 1\nframes 3\n")) << driverError;
    // An accepted attack at price 0 runs through the same payment and must leave 5 and 6 as they
    // were, with the war opening as usual.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 5);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P2"), 6);
    EXPECT_EQ(nSceneNumNow, 130);
}

}  // namespace
}  // namespace selecttest
