// The real game, headless, against the real server on a free port with a
// fresh store, three devices: one founds a league, two others find it and
// apply, and its leader accepts one and turns the other down; then edits the
// notice, gives the member a gift from the funds and removes it; the member
// applies again, is taken back and leaves. Each step seen on the screens and
// in the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameAgainstServer.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

constexpr long long kStart = 1766491200;
// Past the five minutes after which the hub syncs again.
constexpr long long kLater = 400;

constexpr const char* kToHub =
    "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 2\nexpect-scene 20\ntap 9997\nframes 5\nexpect-scene 60\n";
// A dialog typed out.
constexpr const char* kRead = "frames 300\n";
// The hub's sync read and closed.
const std::string kSynced = std::string("wait-idle 600\n") + kRead +
                            "expect-text Your army's news is up to date.\ntap 1\nframes 2\n";
// From the hub of a device without an army: found one, read the first sync.
std::string foundArmy(const std::string& name) {
    return std::string("tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype ") + name +
           "\ntap 101\nwait-idle 600\nframes 2\nexpect-scene 60\n" + kSynced;
}
// From the hub to the league home.
constexpr const char* kToLeague = "tap 9982\nwait-idle 600\nframes 2\nexpect-scene 200\n";
// On the league list: the first row's information, applied to.
std::string applyTo(const std::string& league) {
    return "tap 6001\nframes 40\nwait-idle 600\nframes 2\nexpect-text " + league +
           "\ntap 8\nwait-idle 600\nframes 5\nexpect-text Your application to " + league + " has been sent.\n";
}

class LeagueEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("league-e2e");
        startServer();
    }

    testsupport::ProgramRun play(const char* device, const std::string& script, long long epoch) {
        return GameAgainstServer::play(device, script, {"--time", std::to_string(epoch), "--seed", "7"});
    }
    std::string armyId(const std::string& name) const {
        return storeRow("SELECT army_id FROM army WHERE name = '" + name + "'");
    }
};

TEST_F(LeagueEndToEnd, ALeagueFoundedJoinedRewardedAndLeft) {
    // A founds Wei; the operator adds gold; the founding takes 2000 of it.
    auto run = play("a", std::string(kToHub) + foundArmy("Wei"), kStart);
    ASSERT_EQ(run.status, 0) << run.output;
    admin({"grant", "--army", "Wei", "--points", "P1=1000"});
    run = play("a",
               std::string(kToHub) + kSynced + "expect-text Gold 6000\n" + kToLeague +
                   "tap 9913\nwait-idle 600\nframes 2\nexpect-scene 210\n"
                   "focus 901\ntype Oak\nfocus 902\ntype Hold the ford\ntap 101\n" + kRead +
                   "expect-text Founding a league costs 2000 gold\nframes 600\ntap 1\nwait-idle 600\n" + kRead +
                   "expect-text The league Oak has been founded!\ntap 1\nframes 5\nexpect-scene 60\n",
               kStart + kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string wei = armyId("Wei");
    EXPECT_EQ(storeRow("SELECT name, notice, leader_army_id FROM league"), "Oak,Hold the ford," + wei);
    EXPECT_EQ(storeRow("SELECT p1 FROM army WHERE name = 'Wei'"), "4000");

    // B finds it by a search, C in the list of all; both apply.
    run = play("b", std::string(kToHub) + foundArmy("Shu") + kToLeague +
                        "tap 9901\nframes 2\nexpect-scene 220\nfocus 901\ntype Oa\ntap 9993\nwait-idle 600\n"
                        "frames 2\nexpect-text Oak\n" + applyTo("Oak"),
               kStart + kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("c", std::string(kToHub) + foundArmy("Wu") + kToLeague +
                        "tap 9901\nframes 2\nexpect-scene 220\ntap 9998\nwait-idle 600\nframes 2\n" + applyTo("Oak"),
               kStart + kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_application WHERE state = 0"), "2");

    // The leader sees both, accepts Shu and turns Wu down.
    run = play("a",
               std::string(kToHub) + kSynced + kToLeague +
                   "tap 9904\nwait-idle 600\nframes 2\ntap 9906\nwait-idle 600\nframes 2\n"
                   "expect-text Shu\nexpect-text Wu\n"
                   "tap-text Shu\nframes 40\nwait-idle 600\nframes 2\ntap 8\n" + kRead + "tap 1\nwait-idle 600\n" + kRead +
                   "expect-text Shu is now a member of your league.\ntap 9\nframes 5\n"
                   "tap 9906\nwait-idle 600\nframes 2\nexpect-text Wu\n"
                   "tap-text Wu\nframes 40\nwait-idle 600\nframes 2\ntap 10\n" + kRead + "tap 1\nwait-idle 600\n" + kRead +
                   "expect-text The application of Wu has been turned down.\ntap 9\nframes 5\n"
                   "tap 9905\nwait-idle 600\nframes 2\nexpect-text Shu\n",
               kStart + 2 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT league_code FROM league_member WHERE army_id = " + armyId("Shu")),
              storeRow("SELECT code FROM league"));
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_member WHERE army_id = " + armyId("Wu")), "0");
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_application WHERE state = 0"), "0");

    // Shu's league home shows the league after its next sync.
    run = play("b", std::string(kToHub) + kSynced + kToLeague + "expect-text Oak\nexpect-text Hold the ford\n",
               kStart + 2 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;

    // The leader edits the notice, gives Shu 500 gold from the funds, then removes Shu.
    run = play("a",
               std::string(kToHub) + kSynced + kToLeague +
                   "tap 9904\nwait-idle 600\nframes 2\nfocus 902\ntype  now\ntap 9913\n" + kRead +
                   "tap 1\nwait-idle 600\nframes 5\nexpect-text The notice has been saved.\n"
                   "tap 9905\nwait-idle 600\nframes 2\ntap-text Shu\nframes 40\nwait-idle 600\nframes 2\n"
                   "tap 10\nframes 40\nwait-idle 600\nframes 2\nfocus 901\ntype 500\nfocus 902\ntype 0\ntap 8\n" + kRead +
                   "tap 1\nwait-idle 600\nframes 5\nexpect-text Shu has received the gift of\ntap 9\nframes 5\n"
                   "tap 8\n" + kRead + "tap 1\nwait-idle 600\nframes 5\n"
                   "expect-text Shu is no longer a member of Oak.\ntap 9\nframes 5\n",
               kStart + 3 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT notice, funds FROM league"), "Hold the ford now,1500");
    EXPECT_EQ(storeRow("SELECT p1 FROM army WHERE name = 'Shu'"), "5500");
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_member WHERE army_id = " + armyId("Shu")), "0");

    // Shu applies again and is taken back, then leaves by its own hand.
    run = play("b", std::string(kToHub) + kSynced + kToLeague + "tap 9901\nframes 2\nfocus 901\ntype Oak\n"
                        "tap 9993\nwait-idle 600\nframes 2\n" + applyTo("Oak"),
               kStart + 3 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("a",
               std::string(kToHub) + kSynced + kToLeague +
                   "tap 9904\nwait-idle 600\nframes 2\ntap 9906\nwait-idle 600\nframes 2\n"
                   "tap-text Shu\nframes 40\nwait-idle 600\nframes 2\ntap 8\n" + kRead + "tap 1\nwait-idle 600\n" + kRead +
                   "expect-text Shu is now a member of your league.\ntap 9\nframes 5\n",
               kStart + 4 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("b",
               std::string(kToHub) + kSynced + kToLeague + "expect-text Oak\ntap 9902\n" + kRead +
                   "tap 1\nwait-idle 600\nframes 5\nexpect-scene 60\n",
               kStart + 4 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_member WHERE army_id = " + armyId("Shu")), "0");
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_member"), "1");
}

}  // namespace
}  // namespace servertest
