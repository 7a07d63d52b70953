// The team war scene on the built data pack with canned server answers: the
// orders (marks, cancel, restart), whole wars played through the scripted
// driver in the normal and the province form, the report lines and the
// rewards, report failures, and a war that cannot start.
#include <gtest/gtest.h>

#include <memory>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "support/DriverSupport.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/HttpClient.h"
#include "engine/MemoryHttpTransport.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/roles/Player.h"
#include "game/scenes/Navigation.h"
#include "host/desktop/ScriptDriver.h"

namespace {

constexpr const char* kTag = "vx_ko_battlereport";

class TeamWarScene : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
        auto transport = std::make_unique<engine::MemoryHttpTransport>();
        http = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        VxFunc::initStatic();
        // The war on its own: where it leads, a test registers a stand-in for.
        Navigation::registerScene(SceneId::BaseArea, {});
        koVxEvn.setStringForKey("ARMY_EMAIL", "wei@example.org");
        koVxEvn.setStringForKey("ARMY_PASS", "12345678");
        koVxEvn.setStringForKey("ARMY_NAME", "Wei");
        VxFunc::setGString(GString::InstallId, "119-7-20231114221320-00042");
        VxTeamWar::m_nBattleState = 0;
        VxTeamWar::m_nOnline = 1;
        VxFunc::setGInt(GInt::BattleKind, 1);
    }
    void TearDown() override {
        engine::HttpClient* client = engine::HttpClient::getInstance();
        client->setTransport(nullptr);
        client->dispatchResponses();
        VxFunc::setGInt(GInt::BattleKind, 0);
        CoreTest::TearDown();
    }

    // Owned roles of the roles-table rows, strong enough to win at once when asked.
    void ownTeam(const std::vector<int>& rows, int level, int ability) {
        for (int row : rows) {
            VxRoleData* record = VxFunc::createNewSaveData(row, false, 0, false, false);
            ASSERT_NE(record, nullptr);
            record->setValueByName("m_nLevel", level);
            for (const char* key : {"m_nAttack", "m_nDefence", "m_nFarAttack", "m_nFarDefence", "m_nCeAttack",
                                    "m_nCeDefence", "m_nSpeed", "m_nLucky", "m_nKnowledge"})
                record->setValueByName(key, ability);
        }
        koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int>(G_aRoleData.size()));
        std::string list;
        for (size_t i = 1; i <= rows.size(); ++i) list += (i > 1 ? "-" : "") + std::to_string(i);
        koVxEvn.setStringForKey("VxBattleList", list);
    }
    // The opponent as the lobby hands it over: five-field entries.
    static void opponent(const std::string& team) {
        VxFunc::setGString(GString::OpponentTeam, team);
        VxFunc::setGInt(GInt::OpponentLevel, 1);
        VxFunc::setGString(GString::OpponentKey, "shu-7");
        VxFunc::setGString(GString::OpponentName, "Shu");
        VxFunc::setGString(GString::BattleInfoFormat, "%s meets %s");
        VxFunc::setGString(GString::BattleReportKey, "lobby3");
        for (int i = 0; i < 4; ++i) VxFunc::setGString(enemySpeech(i), "Line " + std::to_string(i + 1));
        VxFunc::setGString(GString::EnemyMoreSpeech, "Line 5");
    }
    static std::string weakTeam() { return "1_1_-2_10_2#2_1_-2_10_2#3_1_-2_10_2#7_1_-2_10_2#8_1_-2_10_2"; }

    VxTeamWar* open() {
        engine::Scene* scene = VxTeamWar::scene();
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene);
        war = engine::RefPtr<engine::Scene>(scene);
        return scene->getChildByTag<VxTeamWar>(VxSceneLayer::kLayerTag);
    }
    static std::string body(const std::string& line) {
        const std::vector<uint8_t> bytes = VxFunc::EncodeForHttp(line);
        const std::string text(bytes.begin(), bytes.end());
        return text.substr(0, text.find('\0'));
    }
    std::vector<std::string> sentLines() const {
        std::vector<std::string> out;
        for (const auto& r : http->sent())
            if (r.tag == kTag) out.push_back(VxFunc::DecodeForHttp(r.bodyText()));
        return out;
    }
    bool drive(const std::string& script) { return testsupport::runDriverScript(script, driverError); }
    // Through the opening dialogs (info, two lines, the first turn) to the orders.
    void toOrders(VxTeamWar* scene) {
        for (int i = 0; i < 4 && VxTeamWar::m_nBattleState != VxTeamWar::kStateOrders; ++i) {
            if (VxTeamWar::m_nBattleState == VxTeamWar::kStateTurnOpen) {
                EXPECT_TRUE(host::ScriptDriver::sceneShowsText(VxFunc::formatEnv(687, 1, 20)));
            }
            ASSERT_TRUE(drive("frames 40\ntap 1\nframes 3\n"))
                << driverError << " in state " << VxTeamWar::m_nBattleState;
        }
        ASSERT_EQ(VxTeamWar::m_nBattleState, VxTeamWar::kStateOrders);
        ASSERT_EQ(scene->getCurrentPlayer(), 0);
    }
    // Orders for every living role: the last skill button that can be used (the strongest; an
    // early one may be a skill that never kills), the first living enemy.
    void giveOrders(VxTeamWar* scene) {
        for (int guard = 0; guard < 10 && VxTeamWar::m_nBattleState == VxTeamWar::kStateOrders; ++guard) {
            int button = -1;
            for (int b = VxTeamWar::kSkillButtons - 1; b >= 0 && button < 0; --b) {
                engine::MenuItem* item = host::ScriptDriver::findMenuItem(VxTeamWar::kSkillTag + b);
                if (item && item->isEnabled()) button = b;
            }
            ASSERT_GE(button, 0) << "a role without a usable skill";
            const int target = scene->getField().firstLiving(WarField::kEnemySide);
            ASSERT_TRUE(drive("tap " + std::to_string(VxTeamWar::kSkillTag + button) + "\ntap " +
                              std::to_string(VxTeamWar::kTargetTag + target) + "\n"))
                << driverError;
        }
    }
    // Turns until the report goes out; false when the war did not get there.
    bool fight(VxTeamWar* scene) {
        for (int turn = 0; turn < 25; ++turn) {
            giveOrders(scene);
            for (int f = 0; f < 400 && VxTeamWar::m_nBattleState != VxTeamWar::kStateTurnOpen &&
                            VxTeamWar::m_nBattleState != VxTeamWar::kStateFinal;
                 ++f)
                drive("frames 10\n");
            if (VxTeamWar::m_nBattleState == VxTeamWar::kStateFinal) return true;
            if (VxTeamWar::m_nBattleState != VxTeamWar::kStateTurnOpen) return false;
            if (!drive("frames 40\ntap 1\nframes 3\n")) return false;
        }
        return false;
    }

    engine::MemoryHttpTransport* http = nullptr;
    engine::RefPtr<engine::Scene> war;
    std::string driverError;
};

TEST_F(TeamWarScene, OrdersMarksCancelAndRestart) {
    ownTeam({24, 27, 22, 37}, 30, 100);
    opponent(weakTeam());
    VxTeamWar* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(nSceneNumNow, 130);
    toOrders(scene);
    EXPECT_TRUE(host::ScriptDriver::sceneShowsText("Guan Yu")) << "the banner names the role";

    // Cancel on the first role without marks keeps the first role.
    ASSERT_TRUE(drive("tap 9995\n")) << driverError;
    EXPECT_EQ(scene->getCurrentPlayer(), 0);

    // A skill shows the marks on the living enemies; cancel hides them, same role.
    ASSERT_TRUE(drive("tap 9991\n")) << driverError;
    ASSERT_TRUE(scene->isShowingTargetMarks());
    EXPECT_FALSE(scene->getTargetMark(0).empty());
    ASSERT_TRUE(drive("tap 9995\n")) << driverError;
    EXPECT_FALSE(scene->isShowingTargetMarks());
    EXPECT_EQ(scene->getCurrentPlayer(), 0);

    // A target passes the orders on; cancel goes back one; restart to the first.
    ASSERT_TRUE(drive("tap 9991\ntap 6000\n")) << driverError;
    EXPECT_EQ(scene->getCurrentPlayer(), 1);
    EXPECT_EQ(scene->getField().member(WarField::kPlayerSide, 0).target, 0);
    ASSERT_TRUE(drive("tap 9991\ntap 6002\ntap 9995\n")) << driverError;
    EXPECT_EQ(scene->getCurrentPlayer(), 1);
    ASSERT_TRUE(drive("tap 9981\n")) << driverError;
    EXPECT_EQ(scene->getCurrentPlayer(), 0);

    // The back-row role's marks follow the area divisor of its skill.
    scene->cancelTrick(false);
    for (int slot = 0; slot < 3; ++slot) {
        scene->selectRoleTrick(0);
        scene->selectedAttackTarget(0);
    }
    ASSERT_EQ(scene->getCurrentPlayer(), 3);
    scene->selectRoleTrick(0);
    ASSERT_TRUE(scene->isShowingTargetMarks());
    const WarField& field = scene->getField();
    const VxSkill* chosen = field.chosenSkill(WarField::kPlayerSide, 3);
    ASSERT_NE(chosen, nullptr);
    const int rangeClass = WarRules::getRangeClass(field.role(WarField::kPlayerSide, 3)->m_nKind);
    EXPECT_EQ(rangeClass, WarRules::kFar);
    for (int slot = 0; slot < field.count(WarField::kEnemySide); ++slot) {
        const int divisor = WarRules::getAttackAreaPower(rangeClass, 3, chosen->m_nSkillKind, slot);
        EXPECT_EQ(scene->getTargetMark(slot), WarRules::getTargetMarkPicture(divisor)) << "enemy " << slot;
    }

    // A panel opens the role's property layer; while it is open Back does not ask to leave.
    ASSERT_TRUE(drive("tap 2010\nframes 40\n")) << driverError;
    ASSERT_NE(host::ScriptDriver::findMenuItem(9), nullptr) << "the property layer's close button";
    ASSERT_TRUE(drive("tap-text " + VxFunc::getDataEnv(81) + "\nframes 5\n")) << driverError;
    EXPECT_EQ(host::ScriptDriver::findMenuItem(9), nullptr);

    // Back asks, "Fight" stays.
    ASSERT_TRUE(drive("back\nframes 500\n")) << driverError;
    EXPECT_TRUE(host::ScriptDriver::sceneShowsText("Fight"));
    ASSERT_TRUE(drive("tap 0\nframes 3\n")) << driverError;
    EXPECT_EQ(VxTeamWar::m_nBattleState, VxTeamWar::kStateOrders);
    // Back closes the question, and it can be asked again.
    ASSERT_TRUE(drive("back\nframes 500\nback\nframes 5\n")) << driverError;
    EXPECT_FALSE(host::ScriptDriver::sceneShowsText(VxFunc::getDataEnv(4)));
    // "Leave" saves the roles and leaves without a report.
    ASSERT_TRUE(drive("back\nframes 500\ntap 1\nframes 3\nexpect-scene 0\n")) << driverError;
    EXPECT_TRUE(sentLines().empty());
    engine::RefPtr<VxRoleData> stored(VxRoleData::create());
    EXPECT_EQ(stored->readSaveData111(1), 0);
}

TEST_F(TeamWarScene, ANormalWarWonAndReported) {
    ownTeam({22, 24, 26, 27, 30}, 1, 450);
    opponent(weakTeam());
    http->answerTag(kTag, body("0^x^3000^40^11^12^15"));
    VxTeamWar* scene = open();
    ASSERT_NE(scene, nullptr);
    toOrders(scene);
    ASSERT_TRUE(fight(scene)) << "state " << VxTeamWar::m_nBattleState;
    EXPECT_EQ(scene->getField().result(), WarField::kVictory) << "turn " << scene->getField().turn();

    const std::vector<std::string> lines = sentLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(http->sent().back().url, VxFunc::getUrlVX(505));
    const std::string head = "wei@example.org^12345678^Wei^";
    EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
    // Opponent and result, then after the tail: lobby, no recruits, turns, heads, the battle's experience
    // (the shares given after the report add to it).
    EXPECT_NE(lines[0].find("^shu-7^0^"), std::string::npos) << lines[0];
    const std::string tail = "^lobby3^^" + std::to_string(scene->getField().turn()) + "^5^";
    const size_t at = lines[0].rfind(tail);
    ASSERT_NE(at, std::string::npos) << lines[0];
    const long long expSent = std::stoll(lines[0].substr(at + tail.size()));
    EXPECT_GT(expSent, 0);
    EXPECT_LT(expSent, VxFunc::G_lnExpOneBattle);

    // 3000 experience (VIP rate 1) shared by those who struck and stand: each of them levels up.
    const std::vector<int> sharers = scene->getField().sharingSlots();
    ASSERT_FALSE(sharers.empty());
    std::string message =
        VxFunc::formatEnv(502, std::string("Wei"), std::string("Shu"), 3000, 40, 11, 12, 15);
    for (int slot : sharers) {
        const Player* role = scene->getPlayer(slot);
        EXPECT_GT(role->m_nLevel, 1);
        EXPECT_GE(role->m_nMingSheng, 40 / static_cast<int>(sharers.size()));
        message += "^" + VxFunc::formatEnv(708, role->m_strName, role->m_nLevel);
    }
    EXPECT_EQ(scene->getFinalMessage(), message);
    EXPECT_TRUE(host::ScriptDriver::sceneShowsText("Wei triumphs over Shu"));
    // The roles were stored with what they earned.
    Player* first = scene->getPlayer(scene->getField().sharingSlots()[0]);
    engine::RefPtr<VxRoleData> stored(VxRoleData::create());
    ASSERT_EQ(stored->readSaveData111(first->m_nRoleNo), 0);
    EXPECT_EQ(stored->getValueByName("m_nExp"), first->m_nExp);
    EXPECT_GT(first->m_nExp, 0);

    // Closing the message leaves the war.
    ASSERT_TRUE(drive("frames 40\ntap 1\nframes 5\nexpect-scene 0\n")) << driverError;
}

TEST_F(TeamWarScene, AProvinceWarRetriesOnceAndBringsOre) {
    ownTeam({22, 24, 26, 27, 30}, 90, 450);
    koVxEvn.setStringForKey("VxBattleList", "");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_5", "1-2-3-4-5");
    VxFunc::setGInt(GInt::Province, 5);
    opponent(weakTeam());
    VxFunc::G_setOreNum(2, 10);
    http->answerTag(
        kTag, engine::MemoryHttpTransport::Answer{engine::MemoryHttpTransport::Failure::NotSucceeded, 0, {}});
    http->answerTag(kTag, body("0^x^100^10^1^2^3^0^7^8^3^5^20^0"));
    VxTeamWar* scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->isProvinceWar());
    toOrders(scene);
    ASSERT_TRUE(fight(scene)) << "state " << VxTeamWar::m_nBattleState;
    ASSERT_EQ(scene->getField().result(), WarField::kVictory);

    const std::vector<std::string> lines = sentLines();
    ASSERT_EQ(lines.size(), 2u) << "one retry";
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(http->sent().back().url, VxFunc::getUrlVX(842));
    // Survivors' old IDs, heads taken (5 enemies at level 1), province 5, heads lost 0.
    EXPECT_NE(lines[0].find("^lobby3^22_"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("^5^0^"), std::string::npos) << lines[0];

    EXPECT_EQ(VxFunc::G_getOreNum(2), 15) << "ore kind 3 grows by 5";
    const std::string province = VxFunc::formatEnv(720, VxFunc::getDataEnv(725));
    const std::string message =
        VxFunc::formatEnv(844, std::string("Wei"), std::string("Shu"), province, 100, 10, 7, 8);
    EXPECT_EQ(scene->getFinalMessage().rfind(message, 0), 0u) << scene->getFinalMessage();
    const std::string ore = "^" + VxFunc::formatEnv(1102, VxFunc::getDataEnv(1002), 5);
    EXPECT_EQ(scene->getFinalMessage().substr(scene->getFinalMessage().size() - ore.size()), ore);
    ASSERT_TRUE(drive("frames 40\ntap 1\nframes 5\nexpect-scene 160\n")) << driverError;
}

TEST_F(TeamWarScene, ALostProvinceWarStillBringsTheOreItWasGranted) {
    ownTeam({22, 24, 26, 27, 30}, 1, 1);
    koVxEvn.setStringForKey("VxBattleList", "");
    koVxEvn.setStringForKey("VX_ZHOU_ATT_5", "1-2-3-4-5");
    VxFunc::setGInt(GInt::Province, 5);
    opponent("1_99_-2_10_2#2_99_-2_10_2#3_99_-2_10_2#7_99_-2_10_2#8_99_-2_10_2");
    VxFunc::G_setOreNum(2, 10);
    http->answerTag(kTag, body("0^x^100^10^1^2^3^0^7^8^3^5^20^0"));
    VxTeamWar* scene = open();
    ASSERT_NE(scene, nullptr);
    toOrders(scene);
    ASSERT_TRUE(fight(scene)) << "state " << VxTeamWar::m_nBattleState;
    ASSERT_EQ(scene->getField().result(), WarField::kDefeat);
    ASSERT_EQ(sentLines().size(), 1u);
    EXPECT_NE(sentLines()[0].find("^shu-7^2^"), std::string::npos) << sentLines()[0];

    // Ore comes with the answer, won or lost; the defeat message tells of it.
    EXPECT_EQ(VxFunc::G_getOreNum(2), 15) << "ore kind 3 grows by 5";
    const std::string province = VxFunc::formatEnv(720, VxFunc::getDataEnv(725));
    EXPECT_EQ(scene->getFinalMessage(),
              VxFunc::formatEnv(845, std::string("Wei"), province, std::string("Shu"), 7, 8) + "^" +
                  VxFunc::formatEnv(1102, VxFunc::getDataEnv(1002), 5));
    ASSERT_TRUE(drive("frames 40\ntap 1\nframes 5\nexpect-scene 160\n")) << driverError;
}

TEST_F(TeamWarScene, FailedReportsEndWithTheFailureText) {
    for (const bool province : {false, true}) {
        SCOPED_TRACE(province ? "province war" : "normal war");
        ownTeam({22, 24, 26, 27, 30}, 90, 450);
        if (province) koVxEvn.setStringForKey("VX_ZHOU_ATT_2", "1-2-3-4-5");
        VxFunc::setGInt(GInt::Province, province ? 2 : 0);
        opponent(weakTeam());
        http->clearSent();
        http->clearAnswers();
        http->answerTag(kTag, body("3^refused"));
        // Without its way out, to see the ended war say so and stay.
        Navigation::registerScene(province ? SceneId::LobbyZhou : SceneId::BaseArea, {});
        VxTeamWar* scene = open();
        ASSERT_NE(scene, nullptr);
        toOrders(scene);
        ASSERT_TRUE(fight(scene));
        EXPECT_EQ(sentLines().size(), province ? 2u : 1u) << "only the province war tries again";
        EXPECT_EQ(scene->getFinalMessage(), VxFunc::getDataEnv(506));
        ASSERT_TRUE(drive("frames 40\ntap 1\nframes 5\nexpect-scene 0\n")) << driverError;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        ASSERT_TRUE(drive("frames 5\nexpect-text " + VxFunc::getDataEnv(1200) + "\ntap 1\nframes 2\n"))
            << driverError;
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), running);
        // Once it is there, Back takes the war to it: the province lobby or the home base.
        engine::Scene* reached = nullptr;
        Navigation::registerScene(province ? SceneId::LobbyZhou : SceneId::BaseArea,
                                  [&reached] { return reached = engine::Scene::create(); });
        ASSERT_TRUE(drive("back\nframes 2\n")) << driverError;
        ASSERT_NE(reached, nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), reached);
        Navigation::registerScene(province ? SceneId::LobbyZhou : SceneId::BaseArea, {});
        G_aRoleData.clear();
    }
}

TEST_F(TeamWarScene, AWarWithoutOpponentsEndsWithTheFailureText) {
    ownTeam({22}, 10, 50);
    opponent("1_2_3_4#1_2_3_4#1_2_3_4#1_2_3_4#1_2_3_4");  // four fields end the list at once
    VxTeamWar* scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(drive("frames 5\n")) << driverError;
    EXPECT_EQ(scene->getField().count(WarField::kEnemySide), 0);
    EXPECT_EQ(VxTeamWar::m_nBattleState, VxTeamWar::kStateFinal);
    EXPECT_EQ(scene->getFinalMessage(), VxFunc::getDataEnv(506));
    EXPECT_TRUE(sentLines().empty());
}

}  // namespace
