// Shared pieces of the core tests: a fake host registered on the host bridge
// under the exact method names and signatures, a throw-away data folder with
// scrambled files, and a fixture that puts every global back to its start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/HostValue.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace coretest {

class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::map<std::string, engine::HostValue> store;
    // Settings writes answer 0 and change nothing while set.
    bool refuseWrites = false;
    // What the store reports at the start, and where a damaged one goes.
    int32_t storeState = 0;
    std::string asidePath = "/prefs/settings.db.corrupt-1";
    int setAsideCalls = 0;
    // The store as it was when the outermost transaction began; depth 0: none.
    std::map<std::string, engine::HostValue> transactionStart;
    int transactionDepth = 0;
    bool transactionDropped = false;
    int32_t channel = 7;
    std::string phone = "Desk Phone 2";
    std::string serial = "SN-0042";
    std::vector<std::string> opened;
    std::vector<std::string> shared;
    // Method names in call order.
    std::vector<std::string> calls;
};

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return path_; }
    void writeRaw(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void writeText(const std::string& name, const std::string& text) const;
    // A table file: the text scrambled with the table key.
    void writeTable(const std::string& name, const std::string& csv) const;
    // A picture x.png stored as x.vxk: PNG bytes scrambled with the picture key.
    void writePicture(const std::string& pngName, const engine::Image& image) const;
    std::vector<uint8_t> read(const std::string& name) const;

private:
    std::string path_;
};

// Rows "n,text" for n = 0…max, every row filled so that column 1 exists.
std::string envTable(const std::map<int, std::string>& texts);

// A w x h picture of one colour.
engine::Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b);

// Every global back to its first moment; a fake host, a data folder named
// as the engine's data folder, a fixed clock and seed, a 3:2 screen.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the environment texts (file 1 of language 3) into the data folder.
    void writeEnv(const std::map<int, std::string>& texts) const;
    // The game back to the first moment of a run (VxFunc::resetForTests),
    // the scenes registered as at launch, and the test's fixed clock and seed
    // again: the next run of the program on the same day.
    static void resetGame();
    // Frame size and the fitted design resolution, as the launch step does.
    static void setScreen(float frameWidth, float frameHeight);

    engine::LogSilencer quiet;  // captures still see every line
    FakeHost host;
    TempDataFolder data;
};

}  // namespace coretest
