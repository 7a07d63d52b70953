// The real game, headless, against the real server on a free port with a
// fresh store: an army founded from the home base enters the battle centre,
// whose states come from the server, opens a province, saves a tactic there
// and finds it again on its next visit, as the server keeps it.
#include <gtest/gtest.h>

#include <string>

#include "GameAgainstServer.h"

namespace servertest {
namespace {

constexpr long long kDay1 = 1766491200;
constexpr const char* kToStageList = "frames 3\nwait-idle 2000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n";

class ProvinceEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("province-e2e");
        startServer();
    }
    testsupport::ProgramRun play(const std::string& script) const {
        return GameAgainstServer::play("device", script, {"--time", std::to_string(kDay1)});
    }
};

TEST_F(ProvinceEndToEnd, ATacticSavedInAProvinceComesBackFromTheServer) {
    const auto run = play(std::string(kToStageList) +
                          "tap 9997\nframes 5\nexpect-scene 60\n"
                          "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype Wei\ntap 101\n"
                          "wait-idle 2000\nframes 2\nexpect-scene 60\nwait-idle 2000\nframes 300\ntap 1\nframes 2\n"
                          // The battle centre asks for the states once and shows them.
                          "tap 9995\nwait-idle 2000\nframes 5\nexpect-scene 140\nexpect-text Choose a province.\n"
                          "check-layout\n"
                          // Province 3: its standing, then the tactic saved before the layer closes.
                          "tap 8803\nwait-idle 2000\nframes 5\nexpect-scene 150\nexpect-text Weak first\n"
                          "tap 9985\nframes 40\ntap 7702\ntap 8\nwait-idle 2000\nframes 5\n"
                          "expect-text Strong first\n"
                          // Away and back: the centre draws from the run, the province asks again.
                          "tap 9995\nframes 5\nexpect-scene 140\ntap 8803\nwait-idle 2000\nframes 5\n"
                          "expect-scene 150\nexpect-text Strong first\ncheck-layout\n"
                          // An empty attack list attacks no one.
                          "tap 9998\nframes 200\nexpect-text The attack team for this province is empty.\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/zhoulist"), 1);
    EXPECT_EQ(served("vx/zhouinfo"), 2);
    EXPECT_EQ(served("vx/tactics"), 1);
    EXPECT_EQ(served("vx/roleinfozhou"), 0);
}

}  // namespace
}  // namespace servertest
