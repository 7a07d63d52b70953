// Fake host, temporary data folder and the common fixture of the core
// tests; the pool is drained when the run ends.
#include "support/CoreTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/HostBridge.h"
#include "engine/Ref.h"
#include "engine/SoundEngine.h"
#include "game/core/Clock.h"
#include "game/core/DesignResolution.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "game/scenes/GameScenes.h"

namespace coretest {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostValue;

namespace {
constexpr const char* kClass = "com/orvelka/ostrevale/ostrevale";
constexpr const char* kStr = "Ljava/lang/String;";

std::string sig(const std::string& args, const std::string& result) {
    return "(" + args + ")" + result;
}
}  // namespace

FakeHost::FakeHost() {
    HostBridge::unregisterAll();
    const std::string s = kStr;
    auto setter = [this](const char* name, const std::string& signature) {
        HostBridge::registerStaticMethod(kClass, name, signature, [this, name](const HostArgs& a) {
            calls.push_back(name);
            if (refuseWrites) return HostValue(int32_t{0});
            store[a[0].asString()] = a[1];
            return HostValue(int32_t{1});
        });
    };
    auto getter = [this](const char* name, const std::string& signature) {
        HostBridge::registerStaticMethod(kClass, name, signature, [this, name](const HostArgs& a) {
            calls.push_back(name);
            auto it = store.find(a[0].asString());
            return it == store.end() ? a[1] : it->second;
        });
    };
    setter("setIntegerForKeyVX", sig(s + "I", "I"));
    getter("getIntegerForKeyVX", sig(s + "I", "I"));
    setter("setStringForKeyVX", sig(s + s, "I"));
    getter("getStringForKeyVX", sig(s + s, s));
    setter("setBoolForKeyVX", sig(s + "Z", "I"));
    getter("getBoolForKeyVX", sig(s + "Z", "Z"));
    setter("setDoubleForKeyVX", sig(s + "D", "I"));
    getter("getDoubleForKeyVX", sig(s + "D", "D"));
    HostBridge::registerStaticMethod(kClass, "clearAllKeyVX", "()I", [this](const HostArgs&) {
        calls.push_back("clearAllKeyVX");
        if (refuseWrites) return HostValue(int32_t{0});
        store.clear();
        return HostValue(int32_t{1});
    });
    HostBridge::registerStaticMethod(kClass, "beginTransactionVX", "()I", [this](const HostArgs&) {
        calls.push_back("beginTransactionVX");
        if (transactionDepth++ == 0) {
            transactionStart = store;
            transactionDropped = false;
        }
        return HostValue(int32_t{1});
    });
    HostBridge::registerStaticMethod(kClass, "commitTransactionVX", "()I", [this](const HostArgs&) {
        calls.push_back("commitTransactionVX");
        if (transactionDepth == 0) return HostValue(int32_t{0});
        if (--transactionDepth > 0) return HostValue(int32_t{transactionDropped ? 0 : 1});
        if (transactionDropped || refuseWrites) {
            store = transactionStart;
            return HostValue(int32_t{0});
        }
        return HostValue(int32_t{1});
    });
    HostBridge::registerStaticMethod(kClass, "rollbackTransactionVX", "()I", [this](const HostArgs&) {
        calls.push_back("rollbackTransactionVX");
        if (transactionDepth == 0) return HostValue(int32_t{0});
        transactionDropped = true;
        if (--transactionDepth == 0) store = transactionStart;
        return HostValue(int32_t{1});
    });
    HostBridge::registerStaticMethod(kClass, "getStoreStateVX", "()I", [this](const HostArgs&) {
        calls.push_back("getStoreStateVX");
        return HostValue(storeState);
    });
    HostBridge::registerStaticMethod(kClass, "getStoreAsidePathVX", sig("", s), [this](const HostArgs&) {
        calls.push_back("getStoreAsidePathVX");
        return HostValue(asidePath);
    });
    HostBridge::registerStaticMethod(kClass, "setStoreAsideVX", "()I", [this](const HostArgs&) {
        calls.push_back("setStoreAsideVX");
        ++setAsideCalls;
        if (storeState != 2) return HostValue(int32_t{0});
        store.clear();
        storeState = 0;
        return HostValue(int32_t{1});
    });
    HostBridge::registerStaticMethod(kClass, "getChaNo", "()I", [this](const HostArgs&) {
        calls.push_back("getChaNo");
        return HostValue(channel);
    });
    HostBridge::registerStaticMethod(kClass, "getPhoneInfo", sig("", s), [this](const HostArgs&) {
        calls.push_back("getPhoneInfo");
        return HostValue(phone);
    });
    HostBridge::registerStaticMethod(kClass, "getSerialNo", sig("", s), [this](const HostArgs&) {
        calls.push_back("getSerialNo");
        return HostValue(serial);
    });
    HostBridge::registerStaticMethod(kClass, "openUrlVX", sig(s, "V"), [this](const HostArgs& a) {
        calls.push_back("openUrlVX");
        opened.push_back(a[0].asString());
        return HostValue();
    });
    HostBridge::registerStaticMethod(kClass, "shareToSNS", sig(s, "V"), [this](const HostArgs& a) {
        calls.push_back("shareToSNS");
        shared.push_back(a[0].asString());
        return HostValue();
    });
}

FakeHost::~FakeHost() {
    HostBridge::unregisterAll();
}

TempDataFolder::TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ov-core-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDataFolder::~TempDataFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempDataFolder::writeRaw(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(std::filesystem::path(path_) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDataFolder::writeText(const std::string& name, const std::string& text) const {
    writeRaw(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void TempDataFolder::writeTable(const std::string& name, const std::string& csv) const {
    const std::vector<uint8_t> plain(csv.begin(), csv.end());
    writeRaw(name, VxCodec::Encode(plain, CodecSettings::kTableKey));
}

void TempDataFolder::writePicture(const std::string& pngName, const engine::Image& image) const {
    writeRaw(pngName.substr(0, pngName.size() - 3) + "vxk",
             VxCodec::Encode(image.encodePng(), CodecSettings::kPictureKey));
}

std::vector<uint8_t> TempDataFolder::read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string envTable(const std::map<int, std::string>& texts) {
    const int last = texts.empty() ? 0 : texts.rbegin()->first;
    std::string csv;
    for (int n = 0; n <= last; ++n) {
        auto it = texts.find(n);
        csv += std::to_string(n) + "," + (it == texts.end() ? std::string("-") : it->second) + "\n";
    }
    return csv;
}

engine::Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    engine::Image image;
    image.initWithRgba(w, h, std::move(rgba));
    return image;
}

void CoreTest::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    engine::Director::resetForTests();
    resetGame();
    engine::FileSystem::getInstance()->setDataFolder(data.path());
    engine::SoundEngine::getInstance()->setImplementation(nullptr);
    engine::SoundEngine::getInstance()->clearCalls();
    setScreen(960, 640);
}

void CoreTest::resetGame() {
    VxFunc::resetForTests();
    // What the launch step does: every scene of the game in the navigation table.
    GameScenes::registerAll();
    game::Clock::setFixed(1700000000);  // 2023-11-14 22:13:20 UTC
    game::seedRandom(12345);
}

void CoreTest::TearDown() {
    engine::AutoreleasePool::shared().drain();
    VxFunc::resetForTests();
    engine::Director::resetForTests();
    game::Clock::setFixed(-1);
}

void CoreTest::writeEnv(const std::map<int, std::string>& texts) const {
    data.writeTable("rvx001.vxk", envTable(texts));
}

void CoreTest::setScreen(float frameWidth, float frameHeight) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(frameWidth, frameHeight);
    const game::DesignSize design = game::fitDesignResolution(frameWidth, frameHeight);
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
}

namespace {

// Objects made with create() and never drained would count as leaks at exit.
class DrainPoolAtExit : public ::testing::Environment {
public:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

[[maybe_unused]] const auto* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPoolAtExit);

}  // namespace

}  // namespace coretest
