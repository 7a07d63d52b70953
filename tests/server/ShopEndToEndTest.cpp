// The shops against the real server on a free port with a fresh store: the
// real game, headless, from the home base through the help buttons of the
// three shops and the ways between them and the owned-ore scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Title, stage list, settings, army creation: a new army named Wei, then the
// home base with its first sync and the news of it closed.
constexpr const char* kEnlist =
    "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 2\nexpect-scene 20\ntap 9998\nframes 2\nexpect-scene 40\n"
    "tap 9997\nframes 400\ntap 1\nframes 2\nexpect-scene 70\n"
    "focus 201\ntype Wei\ntap 101\nwait-idle 3000\nframes 2\nexpect-scene 60\nwait-idle 3000\nframes 900\n"
    "expect-text Your army's news is up to date.\ntap 1\nframes 60\n";

// A tap that leads to another scene or asks the server, and its answer drawn.
std::string tapAndWait(int tag) {
    return "tap " + std::to_string(tag) + "\nframes 5\nwait-idle 3000\nframes 30\n";
}
// A help button: the server's text in its dialog, then closed.
std::string help(int tag, const std::string& text, const std::string& hint) {
    return tapAndWait(tag) + "expect-text " + text + "\ntap 1\nframes 20\nexpect-text " + hint + "\n";
}

// The operator's help text of that number.
std::string helpText(int number) {
    std::ifstream in(std::string(OSTREVALE_SOURCE_DIR) + "/assets/server/help.csv");
    const std::string key = std::to_string(number) + ",";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return "<help text " + std::to_string(number) + " missing>";
}

class ShopEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tempFolder("shop-e2e");
        fs::create_directories(dir_ + "/a");
        store_ = dir_ + "/server.db";
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--store", "sqlite:" + store_, "--data", OSTREVALE_SERVER_DATA},
            dir_ + "/server.log");
        ASSERT_FALSE(server_->url().empty());
    }
    void TearDown() override {
        if (server_) {
            EXPECT_EQ(server_->stop(), 0);
        }
        fs::remove_all(dir_);
    }

    testsupport::ProgramRun play(const std::string& script) {
        const std::string file = dir_ + "/a/script.txt";
        std::ofstream(file) << script;
        return testsupport::runOstrevale(
            {"--data", OSTREVALE_BINARY_DIR "/data", "--prefs", dir_ + "/a", "--script", file}, server_->url());
    }

    std::string dir_;
    std::string store_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ShopEndToEnd, HelpTextsAndTheWaysBetweenTheShopsAndTheOwnedOre) {
    std::string script = kEnlist;
    script += tapAndWait(9996) + "expect-scene 80\n" + help(8901, helpText(13), "Choose a tool to buy.") +
              help(8902, helpText(12), "Choose a tool to buy.") + help(8903, helpText(11), "Choose a tool to buy.") +
              tapAndWait(9997) + "expect-scene 60\n";
    script += tapAndWait(9994) + "expect-scene 80\n" + help(8901, helpText(13), "Choose a piece of equipment to buy.") +
              help(8903, helpText(28), "Choose a piece of equipment to buy.") + tapAndWait(8902) +
              "expect-scene 230\nexpect-text " + helpText(26) + "\n";
    script += tapAndWait(9999) + "expect-scene 80\n" + help(8901, helpText(13), "Choose a pack of ore to buy.") +
              help(8902, helpText(12), "Choose a pack of ore to buy.") + help(8903, helpText(11), "Choose a pack of ore to buy.") +
              tapAndWait(9997) + "expect-scene 60\n";
    // The owned ore from the home base keeps its explanation and leads on.
    script += tapAndWait(9981) + "expect-scene 230\nexpect-text " + helpText(26) + "\n" + tapAndWait(9998) +
              "expect-scene 80\n" + tapAndWait(8902) + "expect-scene 230\n" + tapAndWait(9995) + "expect-scene 60\n" +
              tapAndWait(9981) + "back\nframes 30\nexpect-scene 60\n";
    const testsupport::ProgramRun run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace servertest
