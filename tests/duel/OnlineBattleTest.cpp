// Online duels: the opponent's team as the lobby hands it over (soldiers,
// table roles, full role texts, and entries that end the list), the setup on
// screen with hostile texts, and the battle report through the in-memory
// transport: its whole line, good answers, the one retry and the failure.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/MemoryHttpTransport.h"
#include "engine/Scene.h"
#include "game/battle/duel/DuelSurrender.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/data/VxEnv.h"
#include "game/net/FieldSplit.h"
#include "game/roles/Player.h"
#include "game/scenes/Navigation.h"
#include "support/DuelSceneSupport.h"

namespace dueltest {
namespace {

using engine::MemoryHttpTransport;
using Team = std::vector<VxTeamBattle::OnlineEnemy>;

// A role text as an opponent's army sends it, with its kami field.
std::string roleText(int oldId, const std::string& kami) {
    // Starts from the first own role's save text, so makeArmy must have run before. The resize
    // makes sure that fields 23 and 51 exist.
    std::vector<std::string> fields = FieldSplit::split(G_aRoleData[0]->genSaveString(), '_');
    fields.resize(52);
    fields[23] = std::to_string(oldId);
    fields[51] = kami;
    std::string text;
    // The separator is left out while the text is still empty, which assumes that the first field
    // holds something. An empty first field would lose its underscore and shift the later fields
    // by one place.
    for (const std::string& field : fields) text += (text.empty() ? "" : "_") + field;
    return text;
}

std::string answerBody(const std::string& line) {
    const std::vector<uint8_t> bytes = VxFunc::EncodeForHttp(line);
    std::string body(bytes.begin(), bytes.end());
    // Cuts the encoded bytes at the first zero byte, if there is one. Without one, find gives npos
    // and substr keeps the whole body.
    return body.substr(0, body.find('\0'));
}

class OnlineBattle : public DuelSceneTest {
protected:
    // An online duel goes back to the open lobby (a stand-in here).
    void expectLeftToTheLobby() const {
        // The lobby pointer is set only when navigation builds the scene. Comparing it with the
        // running scene shows that the duel really went there and did not just close.
        EXPECT_EQ(battle(), nullptr);
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), lobby);
    }

    void SetUp() override {
        DuelSceneTest::SetUp();
        // The base SetUp may skip the test; a return here only leaves this method, and nothing
        // below should run without the base's preparations.
        if (IsSkipped()) return;
        // The factory remembers the scene it made last, without owning it, so that
        // expectLeftToTheLobby can recognise it.
        Navigation::registerScene(SceneId::Lobby, [this] { return lobby = engine::Scene::create(); });
        makeArmy(30);
        VxFunc::setGString(GString::InstallId, "119-7-20231114221320-00042");
        VxFunc::setGString(GString::OpponentKey, "key-wei");
        VxFunc::setGString(GString::OpponentName, "Wei");
        VxFunc::setGString(GString::BattleReportKey, "rk8");
        VxFunc::setGInt(GInt::OpponentLevel, 2);
        // The two grades differ on purpose, so a role that received the other side's grade would
        // be noticed.
        VxFunc::setGInt(GInt::PlayerGrade, 3);
        VxFunc::setGInt(GInt::EnemyGrade, 4);
        VxFunc::setGString(GString::EnemySpeech1, "First!");
        VxFunc::setGString(GString::EnemySpeech2, "");
        VxFunc::setGString(GString::EnemySpeech3, "Third!");
        VxFunc::setGString(GString::EnemySpeech4, "Fourth!");
        VxFunc::setGString(GString::EnemyMoreSpeech, "Fifth!_Sixth!");
        VxFunc::setGString(GString::BattleInfoFormat, "%s meets %s");
        // Five weak table roles: no soldiers in front.
        VxFunc::setGString(GString::OpponentTeam, "1_1_2_10_2#2_1_2_10_2#3_1_2_10_2#1_2_2_10_2#2_2_2_10_2");
    }

    // Plays an online duel until its report has been sent.
    void playToReport() {
        ASSERT_NE(openBattle(0, true), nullptr);
        // State 30 comes after the report was sent and before its answer is shown. Answers must
        // therefore be queued before this helper is called. A failed ASSERT leaves only the
        // helper, not the calling test.
        ASSERT_TRUE(playUntil([] { return state() == 30; }));
    }
    // Decodes the bodies in the order they were sent, so the tests can compare plain text and
    // single fields.
    std::vector<std::string> sentLines() const {
        std::vector<std::string> lines;
        for (const auto& request : http->sent()) lines.push_back(VxFunc::DecodeForHttp(request.bodyText()));
        return lines;
    }

    engine::Scene* lobby = nullptr;
};

TEST_F(OnlineBattle, TheOpponentsTeamAsTheLobbyHandsItOver) {
    const std::string full = roleText(91, "7");
    const std::string nine =
        "1_1_2_10_2#2_1_2_10_2#3_1_2_10_2#1_2_2_10_2#2_2_2_10_2#3_2_2_10_2#1_3_2_10_2#2_3_2_10_2#3_3_2_10_2";
    // The rows are the table rows expected from front to back, and the first "soldiers" entries of
    // the team must be soldiers. Their number is five less the entries in the text, counted before
    // any entry is checked. With three entries of which the second is broken, two soldiers stand
    // in front, only the first entry follows, and the team has three members.
    struct Case {
        const char* what;
        std::string team;
        int vipRate;
        std::vector<int> rows;
        int soldiers;
    };
    const Case cases[] = {
        {"nothing sent: five soldiers", "", 1, {1, 2, 3, 5, 6}, 5},
        {"two table roles after three soldiers", "24_5_1500_30_6#11_3_40_20_4", 1, {1, 2, 3, 24, 11}, 3},
        {"an entry of 4 fields ends the list", "11_3_40_20_4#12_3_40_20#13_3_40_20_4", 1, {1, 2, 11}, 2},
        {"a row that is no number ends it", "x_3_40_20_4#11_3_40_20_4", 1, {1, 2, 3}, 3},
        {"a row beyond the table ends it", "9999_3_40_20_4", 1, {1, 2, 3, 5}, 4},
        {"an empty entry ends it", "11_3_40_20_4##12_3_40_20_4", 1, {1, 2, 11}, 2},
        {"nine entries: eight fight", nine, 1, {1, 2, 3, 1, 2, 3, 1, 2}, 0},
        {"full role texts", full + "#" + roleText(5000, "0"), 1, {1, 2, 3, 91, 5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Team team = VxTeamBattle::readOnlineTeam(c.team, 2, c.vipRate);
        // Must stop the test on a wrong size, because the loop below uses the same index for the
        // team and the expected rows.
        ASSERT_EQ(team.size(), c.rows.size());
        for (size_t i = 0; i < team.size(); ++i) {
            EXPECT_EQ(team[i].row, c.rows[i]) << i;
            EXPECT_EQ(team[i].soldier, static_cast<int>(i) < c.soldiers) << i;
        }
    }

    // Soldiers: the soldier table's row by slot, level and rewards times the multiplier.
    const Team soldiers = VxTeamBattle::readOnlineTeam("", 2, 1);
    // The multiplier is the second argument, here 2, so the table's own values are half of those
    // expected: level 5 and 40 experience for the first soldier.
    EXPECT_EQ(soldiers[0].level, 10);
    EXPECT_EQ(soldiers[4].level, 18);
    EXPECT_EQ(soldiers[0].exp, 80);
    EXPECT_EQ(soldiers[4].fame, 8);
    EXPECT_EQ(soldiers[0].surrender, DuelSurrender::kCannot);

    // A general the army owns cannot be won over; another keeps its code.
    const Team table = VxTeamBattle::readOnlineTeam("24_5_1500_30_6#11_3_40_20_4", 2, 1);
    EXPECT_EQ(table[3].surrender, DuelSurrender::kCannot);
    // An entry's fields are row, level, surrender code, experience and fame. Unlike a soldier's,
    // its level is taken as it stands: 5 remains 5, while 30 experience and 6 fame become 60 and
    // 12.
    EXPECT_EQ(table[3].level, 5);
    EXPECT_EQ(table[3].exp, 60);
    EXPECT_EQ(table[3].fame, 12);
    EXPECT_EQ(table[4].surrender, 40);
    const Team vip =
        VxTeamBattle::readOnlineTeam("11_3_2500_1_1#11_3_1500_1_1#11_3_3_1_1#11_3_2500_1_1#11_3_0_1_1", 1, 3);
    // The last argument decides what a large code means: 2500 gives 500 at rate 3 but cannot be
    // won over at rate 1. A small code such as 3 passes unchanged.
    EXPECT_EQ(vip[0].surrender, 500);
    EXPECT_EQ(vip[1].surrender, 750);
    EXPECT_EQ(vip[2].surrender, 3);
    EXPECT_EQ(VxTeamBattle::readOnlineTeam("11_3_2500_1_1", 1, 1).back().surrender, DuelSurrender::kCannot);

    // A role text: its old ID names the row, field 51 the kami flag, rewards from the soldier table.
    const Team texts = VxTeamBattle::readOnlineTeam(full + "#" + roleText(91, "0"), 2, 1);
    // The whole text is kept with the entry, for building the fighter later. The kami flag is set
    // for field value "7" and not for "0".
    EXPECT_EQ(texts[3].roleText, full);
    EXPECT_TRUE(texts[3].kami);
    EXPECT_FALSE(texts[4].kami);
    EXPECT_EQ(texts[3].exp, 140);  // soldier row 4: 70 × 2
    EXPECT_EQ(texts[4].fame, 8);   // soldier row 5: 4 × 2
}

TEST_F(OnlineBattle, SpeechLinesByEnemySlot) {
    const std::string none = VxFunc::getDataEnv(650);
    // Slots 0 to 3 use the four lobby strings. From slot 4 on, the line is part slot - 4 of the
    // underscore list, provided the slot lies within the sent team: slot 5 of 8 takes part 1,
    // "Sixth!", whereas slot 4 of 4 gets the line for no words. An empty part keeps its place, so
    // in "Fifth!__Seventh!" slot 6 still finds part 2.
    struct Case {
        int slot;
        size_t sent;
        const char* more;
        std::string line;
    };
    // Lobby lines: "First!", "", "Third!", "Fourth!".
    const Case cases[] = {
        {0, 5, "Fifth!_Sixth!", "First!"},
        {1, 5, "Fifth!_Sixth!", none},  // an empty lobby line: the line for no words, not an empty bubble
        {3, 2, "Fifth!_Sixth!", "Fourth!"},  // the first four do not depend on the team's length
        {4, 5, "Fifth!_Sixth!", "Fifth!"},
        {5, 8, "Fifth!_Sixth!", "Sixth!"},
        {4, 4, "Fifth!_Sixth!", none},  // a short team sends no further lines
        {6, 8, "Fifth!_Sixth!", none},  // more enemies than lines
        {5, 8, "Fifth!__Seventh!", none},
        {6, 8, "Fifth!__Seventh!", "Seventh!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " of " << c.sent << ", " << c.more);
        // onlineSpeech reads the list from the shared state and not from an argument, so it has to
        // be set before the call.
        VxFunc::setGString(GString::EnemyMoreSpeech, c.more);
        EXPECT_EQ(VxTeamBattle::onlineSpeech(c.slot, c.sent), c.line);
    }
}

TEST_F(OnlineBattle, SetupTakesWhatIsValidFromTheHandOver) {
    VxFunc::setGString(GString::BattleInfoFormat, "%s meets %s %d%% %n %x %s%s");
    VxFunc::setGString(GString::OpponentTeam,
                       "1_1_2_10_2#" + roleText(91, "7") + "#2_1_2_10_2#3_1_2_10_2#1_12_2_10_2#2_2_2_10_2");
    // Starts at 4 so that the 5 below shows that opening an online duel counts it at once, before
    // it is decided.
    VxFunc::setGInt(GInt::OnlineBattles, 4);
    ASSERT_NE(openBattle(0, true), nullptr);
    VxTeamBattle* scene = battle();
    EXPECT_EQ(VxFunc::getGInt(GInt::OnlineBattles), 5);
    // Six entries leave no room for soldiers, so the slots of the fighters match the entries in
    // the text.
    ASSERT_EQ(scene->getBattle()->getEnemyCount(), 6);
    EXPECT_EQ(scene->getEnemySpeech(0), "First!");
    EXPECT_EQ(scene->getEnemySpeech(1), VxFunc::getDataEnv(650));  // an empty line
    EXPECT_EQ(scene->getEnemySpeech(3), "Fourth!");
    EXPECT_EQ(scene->getEnemySpeech(4), "Fifth!");
    EXPECT_EQ(scene->getEnemySpeech(5), "Sixth!");
    // The role text fights with its side's grade and kami flag, the table roles without.
    EXPECT_EQ(scene->getEnemyRole(1)->m_nArmyGrade, 4);
    EXPECT_TRUE(scene->getEnemyRole(1)->m_bKami);
    EXPECT_EQ(scene->getEnemyRole(0)->m_nArmyGrade, -1);
    EXPECT_EQ(scene->getPlayerRole(0)->m_nArmyGrade, 3);
    // Level 1 → 1 head each, level 30 → 4, level 12 → 2.
    EXPECT_EQ(scene->getHeadCount(), 1 + 4 + 1 + 1 + 2 + 1);
    EXPECT_EQ(scene->getStageTitle(), "Duel with Wei");
    // The server's format with specifiers of its own: shown safely, never used raw.
    EXPECT_EQ(scene->getBattleInfo().rfind("Shu meets Wei", 0), 0u) << scene->getBattleInfo();
    ASSERT_TRUE(waitUntil([] { return state() == 1 && dialogReady(); }));
    run("expect-text Shu meets Wei");
}

// Five entries, none of them usable: the count keeps soldiers from being put in front, and the
// checks drop the entries, so the team is empty. The duel then ends with a message and sends no
// report.
TEST_F(OnlineBattle, AnOpponentWithoutAnyUsableEntryEndsTheBattleAtOnce) {
    VxFunc::setGString(GString::OpponentTeam, "a#b_c#d_e_f_g#h#1_2_3_4");
    ASSERT_NE(openBattle(0, true), nullptr);
    ASSERT_TRUE(waitUntil([] { return canTap(1); }));
    run("expect-text The server sent an answer we cannot read.");
    ASSERT_TRUE(playToEnd());
    expectLeftToTheLobby();
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(OnlineBattle, TheReportLineAndAGoodAnswer) {
    // The answer's fields are a status with 0 for success, a text, experience, fame, gold, grain
    // and merit. The optional eighth is jade and the ninth a message for the player.
    struct Case {
        const char* what;
        std::string answer;
        std::string shown;
    };
    const Case cases[] = {
        {"seven fields", "0^ok^100^20^5^6^7",
         "Shu triumphs over Wei!\nYour generals share 100 experience and 20 fame.\nSpoils: 5 gold - 6 grain "
         "- 7 merit."},
        {"an extra value and message", "0^ok^100^20^5^6^7^3^Well fought",
         "Spoils: 5 gold - 6 grain - 7 merit.\nBonus: 3 jade.\nWell fought"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one transport, so answers and requests left from the previous round
        // would spoil the count of one request below.
        http->clearAnswers();
        http->clearSent();
        // Starting at 10 shows that the gold is added and not written over: 10 + 5 gives 15.
        koVxEvn.setIntegerForKey("ARMY_P1", 10);
        koVxEvn.setIntegerForKey("ARMY_P2", 0);
        koVxEvn.setIntegerForKey("ARMY_P5", 0);
        // Any value other than 0 would do; the answer must reset it to 0.
        VxFunc::state().baseAreaTimeLast = 1700000000;
        http->answerTag(VxTeamBattle::kReportTag, answerBody(c.answer));
        playToReport();
        const VxTeamBattle* scene = battle();
        ASSERT_NE(scene, nullptr);
        const DuelBattle* duel = scene->getBattle();
        ASSERT_EQ(duel->getBattleResult(), DuelBattle::kBattleVictory);
        ASSERT_EQ(http->sent().size(), 1u);
        EXPECT_EQ(http->sent()[0].url, "http://127.0.0.1:8080/vx/battlereport");
        EXPECT_EQ(http->sent()[0].tag, "vx_ko_battlereport");
        EXPECT_GT(VxFunc::getGInt(GInt::TouchX), 0);  // where the opening dialog was touched
        // Built while the answer is still to be taken in, so the counters are read before its
        // rewards are shared. Experience, turns and touch position depend on the play and are read
        // from the live state. Field 7, counted from 0, is the result: 0 for this victory.
        const std::string expected =
            "a@b.c^12345678^Shu^7^119-7-20231114221320-00042^119^key-wei^0^" +
            std::to_string(VxFunc::G_lnTotalExp) + "^" + std::to_string(VxFunc::G_S_lnMaxExp) + "^3^rk8^^" +
            std::to_string(duel->getTurnCount()) + "^5^" + std::to_string(VxFunc::G_lnExpOneBattle) + "^" +
            std::to_string(VxFunc::getGInt(GInt::TouchX)) + "^" +
            std::to_string(VxFunc::getGInt(GInt::TouchY));
        EXPECT_EQ(sentLines()[0], expected);

        // The answer: points to the army, the server's rewards shared, the message.
        ASSERT_TRUE(waitUntil([] { return state() == 31 && canTap(1); }));
        // The script command gets the first line only; the whole text with its line breaks goes
        // straight to the driver in the next check.
        run("expect-text " + c.shown.substr(0, c.shown.find('\n')));
        EXPECT_TRUE(host::ScriptDriver::sceneShowsText(c.shown)) << c.shown;
        EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 15);
        EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P2"), 6);
        EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P5"), 7);
        EXPECT_EQ(duel->getStageExp(), 100);
        EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);  // the home base syncs again
        ASSERT_TRUE(playToEnd());
        expectLeftToTheLobby();
        // Read from the store after leaving, to show that the points were saved and not just added
        // in memory.
        VxEnv stored;
        ASSERT_EQ(stored.readSaveData111(), 0);
        EXPECT_EQ(stored.getIntegerForKey("ARMY_P1"), 15);
        EXPECT_EQ(http->sent().size(), 1u);
    }
}

TEST_F(OnlineBattle, AFailedReportIsSentOnceMore) {
    // Answers with the same tag are used up in the order they are added: the failure meets the
    // first report, the good answer the second.
    http->failTag(VxTeamBattle::kReportTag, MemoryHttpTransport::Failure::NotSucceeded);
    http->answerTag(VxTeamBattle::kReportTag, answerBody("0^ok^100^20^5^6^7"));
    playToReport();
    ASSERT_TRUE(waitUntil([] { return state() == 31 && canTap(1); }));
    const auto lines = sentLines();
    ASSERT_EQ(lines.size(), 2u);
    // The retry must repeat the line unchanged, so that both requests describe the same battle.
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(battle()->getReportAttempts(), 2);
    run("expect-text Shu triumphs over Wei!");
    // Two reports, but the merit is credited once.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P5"), 7);
}

TEST_F(OnlineBattle, ASecondFailureEndsTheBattleWithoutRewards) {
    struct Case {
        const char* what;
        MemoryHttpTransport::Answer first;
        MemoryHttpTransport::Answer second;
    };
    // Between them the cases cover four ways to fail: a status other than 0, no response, too few
    // fields, and a body that cannot be decoded. Each counts as one failed attempt, and the second
    // ends the sending.
    const Case cases[] = {
        {"refused, then nothing",
         {MemoryHttpTransport::Failure::None, 200, answerBody("1^busy")},
         {MemoryHttpTransport::Failure::NoResponse, 200, {}}},
        {"one field, then not Base64",
         {MemoryHttpTransport::Failure::None, 200, answerBody("0")},
         {MemoryHttpTransport::Failure::None, 200, "%%%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http->clearAnswers();
        http->clearSent();
        http->answerTag(VxTeamBattle::kReportTag, c.first);
        http->answerTag(VxTeamBattle::kReportTag, c.second);
        // Taken anew for each case, since the total runs on from one battle to the next.
        const int64_t totalBefore = VxFunc::G_lnTotalExp;
        playToReport();
        ASSERT_TRUE(waitUntil([] { return state() == 31 && canTap(1); }));
        run("expect-text The battle report could not be delivered.");
        EXPECT_EQ(http->sent().size(), 2u);
        EXPECT_EQ(battle()->getBattle()->getStageExp(), 0);
        EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 0);
        // The strikes' experience is kept and stored with the roles.
        EXPECT_GT(VxFunc::G_lnTotalExp, totalBefore);
        ASSERT_TRUE(playToEnd());
        expectLeftToTheLobby();
        // Counted again after leaving, to show that closing the battle does not send a third
        // report.
        EXPECT_EQ(http->sent().size(), 2u);
        VxRoleData* role = G_aRoleData[0].get();
        engine::RefPtr<VxRoleData> stored(VxRoleData::create());
        ASSERT_EQ(stored->readSaveData111(1), 0);
        EXPECT_EQ(stored->getValueByName("m_nExp"), role->getValueByName("m_nExp"));
    }
}

TEST_F(OnlineBattle, ADefeatIsReportedAndConsoled) {
    // The same answer as for a victory, so the smaller reward comes from the result and not from
    // the server's numbers.
    http->answerTag(VxTeamBattle::kReportTag, answerBody("0^ok^100^20^5^6^7"));
    ASSERT_NE(openBattle(0, true), nullptr);
    // Frail generals against rebels they cannot hurt.
    forEachRole(true, [](Player& role) {
        // With 1 HP each the generals fall quickly, and the duel is lost well before the turn
        // limit has to decide it.
        role.m_nHp = 1;
        role.m_nAttackPower = role.m_nFarAttackPower = role.m_nCeAttackPower = 1;
    });
    forEachRole(false, [](Player& role) {
        role.m_nMaxHp = role.m_nHp = 9999;
        role.m_nDefencePower = role.m_nFarDefencePower = role.m_nCeDefencePower = 9999;
    });
    ASSERT_TRUE(playUntil([] { return state() == 30; }));
    EXPECT_EQ(battle()->getBattle()->getBattleResult(), DuelBattle::kBattleDefeat);
    ASSERT_EQ(sentLines().size(), 1u);
    // Index 7 holds the result: "2" for a defeat, where the report of a won duel has "0".
    EXPECT_EQ(FieldSplit::split(sentLines()[0], '^')[7], "2");
    ASSERT_TRUE(waitUntil([] { return state() == 31 && canTap(1); }));
    run("expect-text Shu is beaten by Wei.");
    run("expect-text Consolation: 5 gold and 6 grain.");
    EXPECT_EQ(battle()->getBattle()->getStageExp(), 0);  // no shares after a defeat
    // Gold and grain are paid as consolation, so the 5 arrives even though the 100 experience is
    // not shared out.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 5);
}

}  // namespace
}  // namespace dueltest
