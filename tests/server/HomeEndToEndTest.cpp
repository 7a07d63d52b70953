// The real game, headless, against the real server on a free port with a
// fresh store and the server's test clock: an army founded from the home
// base, synced, signed in on two days (the second sign-in of a day refused),
// given points by the operator that reach it on the next sync, raised a level,
// and the information scene through its categories and pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameAgainstServer.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Noon (UTC) of a day, and the next: the server's day decides the sign-in.
constexpr long long kDay1 = 1766491200;
constexpr long long kDay2 = kDay1 + 86400;

// From the title to the stage list (the menu waits for the version check).
constexpr const char* kToStageList = "frames 3\nwait-idle 2000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n";
// A dialog typed out, then its button.
constexpr const char* kReadAndClose = "frames 300\n";

class HomeEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("home-e2e");
        clock_ = dir_ + "/clock";
        setServerTime(kDay1);
        startServer({"--clock-file", clock_});
    }

    void setServerTime(long long epoch) const { std::ofstream(clock_) << epoch << "\n"; }
    testsupport::ProgramRun play(long long epoch, const std::string& script) {
        return GameAgainstServer::play("device", script, {"--time", std::to_string(epoch)});
    }
    // Check marks on the calendar in the one dump of a run's output.
    static int checkMarks(const std::string& output) {
        int count = 0;
        for (size_t at = output.find("tag=9909"); at != std::string::npos; at = output.find("tag=9909", at + 1))
            ++count;
        return count;
    }

    std::string clock_;
};

TEST_F(HomeEndToEnd, TwoDaysAtTheHomeBase) {
    // Day 1: no army yet, so the hub offers to found one and sends nothing.
    auto run = play(kDay1, std::string(kToStageList) +
                               "tap 9997\nframes 5\nexpect-scene 60\nexpect-text No army yet\n"
                               // Any online button asks for an army first; "Back" closes the question.
                               "tap 9983\nframes 120\nexpect-text You need an army\ntap 0\nframes 2\n"
                               "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype Wei\ntap 101\n"
                               "wait-idle 2000\nframes 2\nexpect-scene 60\n"
                               // Founded: the hub syncs at once and shows the server's figures.
                               "wait-idle 2000\n" + kReadAndClose +
                               "expect-text Your army's news is up to date.\ntap 1\nframes 2\n"
                               "expect-text Army Wei\nexpect-text Gold 5000\nexpect-text Merit 0\n"
                               // The first sign-in: the calendar with the first present earned.
                               "tap 9983\nwait-idle 2000\nframes 40\nexpect-text Calendar\n"
                               "expect-text Today's present: 200 gold.\ndump\ntap 9\nframes 2\n"
                               "expect-text Gold 5200\n"
                               // A second one the same day is refused with the server's text.
                               "tap 9983\nwait-idle 2000\n" + kReadAndClose +
                               "expect-text You have signed in today already.\ntap 1\nframes 2\n"
                               "expect-text Gold 5200\ntap 9999\nframes 2\nexpect-scene 20\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(checkMarks(run.output), 1) << run.output;
    EXPECT_EQ(served("vx/armysync"), 1);

    // Overnight the operator grants merit and gold and posts the news.
    setServerTime(kDay2);
    admin({"grant", "--army", "Wei", "--points", "P1=1000,P5=200"});
    for (int i = 1; i <= 6; ++i) admin({"message", "--category", "15", "News " + std::to_string(i), "Item " + std::to_string(i)});
    admin({"message", "--category", "27", "--army", "Wei", "Mail for Wei", "Your scouts are back"});
    admin({"message", "--category", "24", "Gift day", "Presents for every army"});
    admin({"message", "--category", "16", "Rules of war", "Three generals a team"});
    admin({"message", "--category", "23", "War report", "The river holds"});

    // Day 2: the sync brings the grant, the calendar a second check mark.
    run = play(kDay1, "set-time " + std::to_string(kDay2) + "\n" + kToStageList +
                          "tap 9997\nwait-idle 2000\n" + kReadAndClose +
                          "expect-text Your army's news is up to date.\ntap 1\nframes 2\n"
                          "expect-text Gold 6200\nexpect-text Merit 200\n"
                          "tap 9983\nwait-idle 2000\nframes 40\nexpect-text Today's present: 300 grain.\ndump\n"
                          "tap 9\nframes 2\nexpect-text Grain 3300\n"
                          // The level-up: the offer, then the server's answer.
                          "tap 9988\n" + kReadAndClose + "expect-text Spend 1000 gold and 500 grain\n"
                          "tap 1\nwait-idle 2000\n" + kReadAndClose +
                          "expect-text Your army is now level 2!\ntap 1\nframes 2\n"
                          "expect-text Army level 2\nexpect-text Gold 5200\nexpect-text Grain 2800\n"
                          // The information scene: the newest news first, five a page.
                          "tap 9997\nwait-idle 2000\nframes 2\nexpect-scene 80\nexpect-text News 6\n"
                          "tap 9995\nwait-idle 2000\nframes 2\nexpect-text News 1\n"
                          "tap 9996\nwait-idle 2000\nframes 2\nexpect-text News 6\n"
                          "tap 8903\nwait-idle 2000\nframes 2\nexpect-text Mail for Wei\n"
                          "tap 8906\nwait-idle 2000\nframes 2\nexpect-text Gift day\n"
                          "tap 8902\nwait-idle 2000\nframes 2\nexpect-text Rules of war\n"
                          "tap 8905\nwait-idle 2000\nframes 2\nexpect-text War report\n"
                          "tap 8901\nwait-idle 2000\nframes 2\nexpect-text News 6\n"
                          // Back at the hub within five minutes: no sync.
                          "tap 9997\nframes 5\nexpect-scene 60\nexpect-text Army level 2\n"
                          "tap 9999\nframes 2\nexpect-scene 20\n"
                          // Five minutes and a second later it syncs again.
                          "set-time " + std::to_string(kDay2 + 400) + "\n"
                          "tap 9997\nwait-idle 2000\n" + kReadAndClose +
                          "expect-text Your army's news is up to date.\ntap 1\nframes 2\nexpect-text Gold 5200\n"
                          "back\nframes 2\nexpect-scene 20\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(checkMarks(run.output), 2) << run.output;
    EXPECT_EQ(served("vx/armysync"), 3);
    EXPECT_EQ(served("vx/signin"), 3);
    EXPECT_EQ(served("vx/levelup"), 1);
}

}  // namespace
}  // namespace servertest
