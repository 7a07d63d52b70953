// The duel tests' data pack, army, frames and scripted player.
#include "support/DuelSceneSupport.h"


#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/HttpClient.h"
#include "engine/MemoryHttpTransport.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/Clock.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/roles/Player.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxMsg.h"
#include "support/DataPack.h"

namespace dueltest {

namespace {

constexpr double kFrame = 1.0 / 60;

void stepFrame() {
    engine::Director::getInstance()->step(kFrame);
    game::Clock::advance(kFrame);
}

// The topmost dialog of the duel, if one is up.
PopMsgLayer* topDialog() {
    VxTeamBattle* scene = DuelSceneTest::battle();
    if (scene == nullptr) return nullptr;
    PopMsgLayer* top = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* dialog = dynamic_cast<PopMsgLayer*>(child)) top = dialog;
    }
    return top;
}

}  // namespace

void DuelSceneTest::SetUp() {
    CoreTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
    auto transport = std::make_unique<engine::MemoryHttpTransport>();
    http = transport.get();
    engine::HttpClient::getInstance()->setTransport(std::move(transport));
    VxFunc::initStatic();
    VxTeamBattle::m_nOnline = 0;
    VxTeamBattle::m_nBattleState = 0;
    // Fast battle messages, as the settings can choose.
    VxFunc::setGInt(GInt::DisplaySpeed, 1);

    host::DriverContext context;
    context.runFrame = stepFrame;
    context.pendingRequests = [] { return engine::HttpClient::getInstance()->pendingCount(); };
    context.sceneNumber = [] { return nSceneNumNow; };
    context.setTime = [](long long epoch) { game::Clock::setFixed(epoch); };
    driver = std::make_unique<host::ScriptDriver>(context);
}

void DuelSceneTest::TearDown() {
    driver.reset();
    engine::HttpClient::getInstance()->dispatchResponses();
    engine::HttpClient::getInstance()->setTransport(nullptr);
    engine::HttpClient::getInstance()->dispatchResponses();
    engine::Director::resetForTests();
    engine::AutoreleasePool::shared().drain();
    VxTeamBattle::m_nOnline = 0;
    VxTeamBattle::m_nBattleState = 0;
    CoreTest::TearDown();
}

void DuelSceneTest::makeArmy(int level) {
    VxFunc::createNewSaveFile(91);
    koVxEvn.setStringForKey("ARMY_EMAIL", "a@b.c");
    koVxEvn.setStringForKey("ARMY_PASS", "12345678");
    koVxEvn.setStringForKey("ARMY_NAME", "Shu");
    koVxEvn.setStringForKey("VxBattleList", "1-2-3");
    for (const auto& role : G_aRoleData) {
        role->setValueByName("m_nLevel", level);
        role->setValueByName("m_nExp", static_cast<int32_t>(RoleStats::GetLevelExp(
                                           role->getValueByName("m_nKind"), level, false)));
        role->saveRoleData();
    }
    koVxEvn.saveEnvData();
}

VxTeamBattle* DuelSceneTest::openBattle(int stage, bool online) {
    // One duel at a time: the class-wide step belongs to the one on screen.
    if (battle() != nullptr) {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        stepFrame();
    }
    VxFunc::setGInt(GInt::Stage, stage);
    VxFunc::setGInt(GInt::BattleKind, 0);
    VxTeamBattle::m_nOnline = online ? 1 : 0;
    VxFunc::G_lnExpOneBattle = 0;
    engine::Director::getInstance()->runWithScene(VxTeamBattle::scene());
    stepFrame();
    return battle();
}

VxTeamBattle* DuelSceneTest::battle() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    return dynamic_cast<VxTeamBattle*>(scene->getChildByTag(VxSceneLayer::kLayerTag));
}

int DuelSceneTest::state() {
    return VxTeamBattle::m_nBattleState;
}

void DuelSceneTest::frames(int n) {
    for (int i = 0; i < n; ++i) stepFrame();
}

void DuelSceneTest::run(const std::string& line) {
    EXPECT_TRUE(driver->runLine(line)) << driver->error();
}

bool DuelSceneTest::canTap(int tag) {
    const engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
    return item != nullptr && item->isEnabled();
}

bool DuelSceneTest::dialogReady() {
    const PopMsgLayer* dialog = topDialog();
    return dialog != nullptr && dialog->isEntranceFinished();
}

bool DuelSceneTest::playUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        VxTeamBattle* scene = battle();
        if (scene == nullptr) {
            stepFrame();
            continue;
        }
        PopMsgLayer* dialog = topDialog();
        if (dialog != nullptr && dialog->isEntranceFinished()) {
            if (dialog->getButtonCount() > 0 && canTap(VxDialogs::kOkTag)) {
                notices.push_back(dialog->getContentString());
                run("tap " + std::to_string(VxDialogs::kOkTag));
                continue;
            }
            if (dialog->getButtonCount() == 0 && dialog->getUseKind() != PopMsgLayer::kUseModal) {
                // The stage information closes on a touch; a line of talk hurries on.
                if (dialog->getCurrentMsg() == nullptr ||
                    dialog->getCurrentMsg()->m_nState > VxMsg::kFinished)
                    notices.push_back(dialog->getContentString());
                run("touch 240 160");
                continue;
            }
        }
        if (state() == 10 && scene->areCommandsShown()) {
            int strongest = -1;
            for (int b = 0; b < VxTeamBattle::kSkillButtons; ++b) {
                if (canTap(VxTeamBattle::kSkillTag + b)) strongest = b;
            }
            if (strongest >= 0) {
                run("tap " + std::to_string(VxTeamBattle::kSkillTag + strongest));
                continue;
            }
            // Nothing affordable on this page: look at the next one.
            if (canTap(VxTeamBattle::kPageTag)) {
                run("tap " + std::to_string(VxTeamBattle::kPageTag));
                continue;
            }
        }
        stepFrame();
    }
    return done();
}

bool DuelSceneTest::playToEnd(int maxFrames) {
    return playUntil([] { return battle() == nullptr; }, maxFrames);
}

bool DuelSceneTest::waitUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        stepFrame();
    }
    return done();
}

void DuelSceneTest::forEachRole(bool player, const std::function<void(Player&)>& change) {
    VxTeamBattle* scene = battle();
    if (scene == nullptr) return;
    for (int slot = 0; slot < 8; ++slot) {
        Player* role = player ? scene->getPlayerRole(slot) : scene->getEnemyRole(slot);
        if (role != nullptr) change(*role);
    }
}

}  // namespace dueltest
