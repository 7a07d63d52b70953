// The tour's lobby leg, against the real server: the open lobby through every
// list kind, search and page, another player befriended on the team selection
// of an online duel, and a duel against him, the first army of the first
// level, fought to its end, back in the lobby.
#include <gtest/gtest.h>

#include <string>

#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

constexpr long long kStart = 1766491200;

class TourLobbyTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-lobby");
        startServer();
    }
    testsupport::ProgramRun walk(const std::string& device, const std::string& script) const {
        return TourLeg::walk(device, script, {"--time", std::to_string(kStart), "--seed", "7"});
    }
    // From the launch to the hub of a device without an army, one founded there.
    static std::string founded(const std::string& name) { return toHub() + foundArmy(name); }
};

TEST_P(TourLobbyTest, EveryListAndAnOnlineDuel) {
    // Shu stands guard, so that the lobby holds another player.
    auto run = walk("b", founded("Shu") + "tap 9987\nframes 5\ntap 7001\nframes 40\ntap-text To guard\nframes 5\n"
                         "tap 9997\nwait-idle 3000\nframes 5\nexpect-scene 60\n");
    ASSERT_EQ(run.status, 0) << run.output;

    // Lobby: 9998 (rivals) with 9992 (refresh), 9999 (friends), 9991 (the
    // ladder) with 9995 / 9996 (pages), 9990 (by level) with 9801…9806, 9994
    // (search) with 9993 (find: refused while the boxes are empty, then Shu
    // by name), 9997 and Back (to the hub).
    std::string script = founded("Wei") + "tap 9998\nframes 5\nexpect-scene 80\n" + look("44-lobby") +
                         "tap 9998\nwait-idle 3000\nframes 5\ntap 9992\nwait-idle 3000\nframes 5\n" +
                         look("45-lobby-rivals") + "tap 9999\nwait-idle 3000\nframes 5\n"
                         "tap 9991\nwait-idle 3000\nframes 5\nexpect-text 1 / 3\n" + look("46-lobby-ladder") +
                         "tap 9995\nwait-idle 3000\nframes 5\nexpect-text 2 / 3\n"
                         "tap 9996\nwait-idle 3000\nframes 5\nexpect-text 1 / 3\n"
                         "tap 9990\nwait-idle 3000\nframes 5\n" + look("47-lobby-levels");
    for (int button : {9802, 9803, 9804, 9805, 9806, 9801})
        script += "tap " + std::to_string(button) + "\nwait-idle 3000\nframes 5\n";
    script += "tap 9994\nframes 5\ntap 9993\nframes 5\nexpect-text Enter a name or an e-mail address to search.\n"
              "focus 201\ntype Shu\ntap 9993\nwait-idle 3000\nframes 5\nexpect-text Choose an army to challenge.\n"
              "tap 9997\nframes 5\nexpect-scene 60\ntap 9998\nframes 5\nback\nframes 5\nexpect-scene 60\n";
    // Shu picked: the team of the online duel says he is ready; 9994 (friend)
    // befriends him, 9999 and Back return to the lobby.
    script += "tap 9998\nframes 5\ntap 9994\nframes 5\nfocus 201\ntype Shu\ntap 9993\nwait-idle 3000\nframes 5\n"
              "tap-text Shu\nframes 2\nexpect-scene 30\nwait-idle 3000\nframes 2\nexpect-text Shu is ready for a challenge.\n"
              "tap 9994\nwait-idle 3000\nframes 5\nexpect-text Shu is now your friend.\n" + look("48-team-duel") +
              "tap 9999\nframes 5\nexpect-scene 80\ntap 9999\nwait-idle 3000\nframes 5\nexpect-text Shu\n"
              "tap-text Shu\nframes 2\nexpect-scene 30\nwait-idle 3000\nframes 2\nback\nframes 5\nexpect-scene 80\n";
    // The first army of the first level, Shu again by 9990: the team joins,
    // 9997 asks for the fee (0 keeps the team screen, 1 pays and the duel
    // begins), and the duel is fought to its end, which lands in the lobby.
    script += "tap 9990\nwait-idle 3000\nframes 5\ntap 6001\nframes 2\nexpect-scene 30\nwait-idle 3000\nframes 2\n";
    for (int k = 0; k < 3; ++k) script += "tap 7001\nframes 40\ntap-text Join team\nframes 5\n";
    script += "tap 9997\n" + read() + "expect-text Challenge Shu for 30 gold and 5 grain?\n" + look("49-duel-fee") +
              "tap 0\nframes 5\nexpect-scene 30\ntap 9997\n" + read() +
              "tap 1\nwait-idle 3000\nframes 5\nexpect-scene 120\n" + fight(120) + "expect-scene 80\n";
    run = walk("a", script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/battlereport"), 1);
}

OV_TOUR_SIZES(TourLobbyTest);

}  // namespace
}  // namespace servertest
