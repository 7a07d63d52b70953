// The pack, the roles, the transport and the driver for the selection tests.
#include "support/SelectTestSupport.h"


#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/HttpClient.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/net/VxCodec.h"
#include "game/scenes/select/SelectScene.h"
#include "game/scenes/select/VxSelectRole.h"
#include "host/desktop/ScriptDriver.h"
#include "support/DataPack.h"
#include "support/DriverSupport.h"

namespace selecttest {

// Puts team-selection code under test without a network. SetUp gives the HTTP client an in-memory
// transport and keeps a borrowed pointer to it; tests register answers or failures by request tag,
// open a scene, step frames and tap items, then read back the decoded lines that were sent.
// answerOf takes a shorter way and decodes a line without any transport. The game keeps part of
// its state in statics, so SetUp has to reset them before each test.
HttpAnswer answerOf(const std::string& line) {
    HttpReply reply;
    if (line.empty()) return HttpAnswer::decode(reply, {});
    const std::vector<uint8_t> bytes = VxCodec::EncodeForHttp(line);
    const std::string body(bytes.begin(), bytes.end());
    reply.hasResponse = true;
    reply.statusCode = 200;
    reply.succeeded = true;
    reply.body = body;
    return HttpAnswer::decode(reply, {});
}

void PackTest::SetUp() {
    coretest::CoreTest::SetUp();
    // A missing pack ends SetUp here and the test body is skipped, but TearDown still runs, so it
    // must cope with http being null.
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
    auto transport = std::make_unique<engine::MemoryHttpTransport>();
    // Take the pointer before the move: afterwards the client owns the transport and the local
    // variable is empty.
    http = transport.get();
    engine::HttpClient::getInstance()->setTransport(std::move(transport));
    // These statics outlive a test within the same process, and a value left by the last one would
    // change how the next one starts.
    VxTeamBattle::m_nOnline = 0;
    VxTeamBattle::m_nBattleState = 0;
    SelectScene::sm_nUseKind = 0;
    VxSelectRole::sm_nUseKind = 0;
    VxFunc::initStatic();
    setAccount();
}

void PackTest::TearDown() {
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.find("format fault"), std::string::npos) << line;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTransport(nullptr);
    client->dispatchResponses();
    // The client has given up the transport by now, so the borrowed pointer must not be used any
    // more.
    http = nullptr;
    coretest::CoreTest::TearDown();
}

void PackTest::setAccount() {
    koVxEvn.setStringForKey("ARMY_EMAIL", "wei@example.org");
    koVxEvn.setStringForKey("ARMY_PASS", "12345678");
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    VxFunc::setGString(GString::InstallId, "119-7-20231114221320-00042");
    VxFunc::setGString(GString::SerialNo, "SN-0042");
}

void PackTest::ownRoles(const std::vector<int>& rows) {
    for (int row : rows) VxFunc::createNewSaveData(row, false, 0, false, false);
}

// The use kind travels through a static, so it is set before the scene is made. Returns null when
// no scene could be made, and then no frame is run.
SelectScene* PackTest::openSelect(int kind, int frameCount) {
    SelectScene::sm_nUseKind = kind;
    engine::Scene* scene = SelectScene::scene();
    if (!scene) return nullptr;
    engine::Director::getInstance()->runWithScene(scene);
    frames(frameCount);
    return scene->getChildByTag<SelectScene>(SelectScene::kLayerTag);
}

// The scene holds the layer as its child with z order 0 and tag 1; the caller gets a borrowed
// pointer. No frame has been run yet on return.
engine::Layer* PackTest::openLayer() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer, 0, 1);
    engine::Director::getInstance()->runWithScene(scene);
    return layer;
}

// Sixty frames make one second of game time.
void PackTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->step(1.0 / 60);
}

bool PackTest::drive(const std::string& script) {
    return testsupport::runDriverScript(script, driverError);
}

// Sends a touch down and up at the middle of the item, so an item of 80 by 40 is touched at its
// local point (40, 20). True says that the item was found and the touch sent, not that the item
// reacted to it.
bool PackTest::tapNow(int tag) {
    engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
    if (!item) return false;
    const engine::Size size = item->getContentSize();
    const engine::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
    // Counting on from 1000 across all tests gives each tap a touch id that no earlier tap here
    // has used.
    static int touch = 1000;
    ++touch;
    engine::Director::getInstance()->handleTouch(engine::TouchPhase::Began, touch, centre);
    engine::Director::getInstance()->handleTouch(engine::TouchPhase::Ended, touch, centre);
    return true;
}

// When the encoded text holds no zero byte, find returns npos and the whole text is kept.
std::string answerBody(const std::string& line) {
    const std::vector<uint8_t> bytes = VxFunc::EncodeForHttp(line);
    std::string text(bytes.begin(), bytes.end());
    // A server sends the text, not the client's zero-filled buffer.
    return text.substr(0, text.find('\0'));
}

std::string PackTest::body(const std::string& line) {
    return answerBody(line);
}

void PackTest::answer(const std::string& tag, const std::string& line) {
    http->answerTag(tag, body(line));
}

void PackTest::fail(const std::string& tag) {
    http->failTag(tag, engine::MemoryHttpTransport::Failure::NotSucceeded);
}

// Needs the transport, so it can only be called between SetUp and TearDown.
std::vector<std::string> PackTest::sentLines(const std::string& tag) const {
    std::vector<std::string> out;
    for (const auto& request : http->sent()) {
        if (request.tag != tag) continue;
        out.push_back(VxFunc::DecodeForHttp(request.bodyText()));
    }
    return out;
}

// An empty string can mean that nothing was sent with the tag, or that the last line was itself
// empty; sentLines tells the two apart.
std::string PackTest::lastLine(const std::string& tag) const {
    const std::vector<std::string> lines = sentLines(tag);
    return lines.empty() ? std::string() : lines.back();
}

std::string PackTest::env(int n) {
    return VxFunc::getDataEnv(n);
}

}  // namespace selecttest
