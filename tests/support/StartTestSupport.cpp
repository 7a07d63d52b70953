// The pack-backed fixture of the title and stage-list tests.
#include "support/StartTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/HttpClient.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"
#include "game/net/VxCodec.h"
#include "game/ui/PopMsgLayer.h"
#include "host/desktop/ScriptDriver.h"

namespace starttest {

// Supports title and stage-list tests in two ways. PackTest runs the game inside the test process
// with an in-memory transport, feeds taps and the back key through the director, and reads results
// from the dialogs, the store and the sent lines. runProgram starts the real desktop program with
// a script instead, and DamagedPack can supply it with a data folder in which one file is spoilt.
// The transport pointer is valid only between SetUp and TearDown.
std::string answerBody(const std::vector<std::string>& fields) {
    std::string line;
    // The separator goes between fields only, and empty fields keep their place: 1, an empty field
    // and 3 give 1^^3.
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "^" : "") + fields[i];
    const std::vector<uint8_t> body = VxCodec::EncodeForHttp(line);
    return std::string(body.begin(), body.end());
}

// damagedFile must be a whole file name as it stands in the pack; with a name that matches
// nothing, every entry is linked and nothing is damaged.
DamagedPack::DamagedPack(const std::string& damagedFile) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "ov-start-XXXXXX").string();
    // mkdtemp writes the final name over the X letters in pattern. If it fails, path_ stays empty,
    // and the destructor then has nothing to remove.
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(testsupport::packFolder(), error)) {
        const fs::path to = fs::path(path_) / entry.path().filename();
        // Links save copying the pack, and only the damaged file is written as a real copy, so the
        // build's own pack stays as it is.
        if (entry.path().filename() != damagedFile) {
            fs::create_symlink(entry.path(), to);
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // One byte in the middle changes and the length does not: in a file of 10 bytes it is the
        // byte at index 5. XOR with a nonzero value always gives a different byte.
        if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        std::ofstream(to, std::ios::binary) << bytes;
    }
}

// remove_all deletes the links themselves and does not follow them, so the pack's files remain.
DamagedPack::~DamagedPack() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// The folder prefsDir must already exist, since the script is written into it. The seed and the
// time are fixed so that runs can be repeated.
ProgramRun runProgram(const std::string& prefsDir, const std::string& script, const std::string& dataDir) {
    const std::filesystem::path scriptFile = std::filesystem::path(prefsDir) / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(scriptFile) << script;
    return testsupport::runOstrevale({"--data", dataDir, "--prefs", prefsDir, "--seed", "5", "--time", "1766448000",
                                      "--script", scriptFile.string()});
}

void PackTest::SetUp() {
    coretest::CoreTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
    auto transport = std::make_unique<engine::MemoryHttpTransport>();
    memory = transport.get();
    engine::HttpClient::getInstance()->setTransport(std::move(transport));
    VxFunc::initStatic();
}

void PackTest::TearDown() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Responses are dispatched both before and after the transport is taken away, so that what the
    // client still has queued is dealt with here and not in the next test.
    client->dispatchResponses();
    client->setTransport(nullptr);
    client->dispatchResponses();
    memory = nullptr;
    coretest::CoreTest::TearDown();
}

void PackTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->step(1.0 / 60);
}

// Runs no frame, so whatever the tap starts needs a call to frames to go on. False means that no
// item with the tag was found.
bool PackTest::tap(int tag) {
    engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
    if (!item) return false;
    const engine::Size size = item->getContentSize();
    const engine::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::Director* director = engine::Director::getInstance();
    const int id = nextTouch_++;
    director->handleTouch(engine::TouchPhase::Began, id, centre);
    director->handleTouch(engine::TouchPhase::Ended, id, centre);
    return true;
}

void PackTest::back() {
    engine::Director::getInstance()->handleKey(engine::KeyCode::Back);
}

// Null when no scene is running, or when the running scene has no layer with that tag.
engine::Node* PackTest::runningLayerNode() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(VxSceneLayer::kLayerTag) : nullptr;
}

// Looks only at direct children of the running layer; a dialog nested deeper is not found.
std::vector<PopMsgLayer*> PackTest::dialogs() {
    std::vector<PopMsgLayer*> out;
    if (engine::Node* layer = runningLayerNode()) {
        for (engine::Node* child : layer->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMsgLayer*>(child)) out.push_back(dialog);
        }
    }
    return out;
}

// A missing key and a stored empty string look the same to the caller; storedInt likewise gives 0
// for a missing key.
std::string PackTest::storedString(const std::string& key) const {
    auto it = host.store.find(key);
    return it == host.store.end() ? std::string() : it->second.asString();
}

int PackTest::storedInt(const std::string& key) const {
    auto it = host.store.find(key);
    return it == host.store.end() ? 0 : it->second.asInt();
}

std::vector<std::string> PackTest::sentLines() const {
    std::vector<std::string> out;
    for (const auto& request : memory->sent()) {
        std::string body = request.bodyText();
        // Both the encoded body and the decoded line are cut at their first zero byte, so that
        // padding does not spoil comparisons with expected text.
        body = body.substr(0, body.find('\0'));
        const std::string line = VxCodec::DecodeForHttp(body);
        out.push_back(line.substr(0, line.find('\0')));
    }
    return out;
}

// Replaces whatever game was in progress with a new save made from row 91. Pointers into the old
// game state should not be kept across this call.
void PackTest::makeSavedArmy() {
    resetGame();
    VxFunc::initStatic();
    VxFunc::createNewSaveFile(91);
    VxFunc::resetCaningValue();
    VxFunc::setIntegerForKey("VX_MAX_VERSION_NO", VxFunc::getVerNo());
    VxFunc::chkVxIDPassEmail();
    // What a later start sees: only the store, nothing in memory.
    resetGame();
    VxFunc::initStatic();
}

}  // namespace starttest
