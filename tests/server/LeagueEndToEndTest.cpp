// The real game, headless, against the real server on a free port with a
// fresh store, three devices: one founds a league, two others find it and
// apply, and its leader accepts one and turns the other down; then edits the
// notice, gives the member a gift from the funds and removes it; the member
// applies again, is taken back and leaves. Each step seen on the screens and
// in the store. A stranger finds the league in the lobby of a province at
// league war and looks at it there, without a way to join or manage it.
#include <gtest/gtest.h>

#include <sstream>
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

// The nodes under the first "VxLgInfo" line of a script's dump: each line's
// class and tag ("MenuItemImage tag=9") and the texts shown there.
struct PopupDump {
    std::vector<std::string> items;
    std::vector<std::string> texts;
};
PopupDump infoPopup(const std::string& output) {
    PopupDump dump;
    std::istringstream lines(output);
    size_t depth = std::string::npos;
    for (std::string line; std::getline(lines, line);) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        if (depth == std::string::npos) {
            if (line.compare(indent, 9, "VxLgInfo ") == 0) depth = indent;
            continue;
        }
        if (indent <= depth) break;
        if (line.compare(indent, 13, "MenuItemImage") == 0)
            dump.items.push_back(line.substr(indent, line.find(' ', line.find("tag=")) - indent));
        const size_t text = line.find(" text=\"");
        if (text != std::string::npos) dump.texts.push_back(line.substr(text + 7, line.size() - text - 8));
    }
    return dump;
}
bool shows(const PopupDump& dump, const std::string& text) {
    for (const std::string& t : dump.texts)
        if (t == text) return true;
    return false;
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
                   "expect-text Founding a clan costs 2000 gold\nframes 600\ntap 1\nwait-idle 600\n" + kRead +
                   "expect-text The clan Oak has been founded!\ntap 1\nframes 5\nexpect-scene 60\n",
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
                   "expect-text Shu is now a member of your clan.\ntap 9\nframes 5\n"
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
                   "expect-text Shu is now a member of your clan.\ntap 9\nframes 5\n",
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

TEST_F(LeagueEndToEnd, AStrangerLooksAtTheLeagueFromAProvinceAtLeagueWar) {
    auto run = play("a", std::string(kToHub) + foundArmy("Wei"), kStart);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("a",
               std::string(kToHub) + kSynced + kToLeague +
                   "tap 9913\nwait-idle 600\nframes 2\nfocus 901\ntype Oak\nfocus 902\ntype Hold the ford\ntap 101\n" +
                   kRead + "frames 600\ntap 1\nwait-idle 600\n" + kRead + "tap 1\nframes 5\nexpect-scene 60\n",
               kStart + kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    // The operator opens a league war in province 5.
    ASSERT_TRUE(storeChange("UPDATE province SET state = 2 WHERE n = 5"));

    // Shu: battle centre, province 5, one general on the attack list, its lobby,
    // the league list of the war, the league.
    run = play("b",
               std::string(kToHub) + foundArmy("Shu") +
                   "tap 9995\nwait-idle 600\nframes 5\nexpect-scene 140\ntap 8805\nwait-idle 600\nframes 5\n"
                   "expect-scene 150\ntap 9986\nframes 40\ntap 7001\nframes 31\ntap-text Join team\nframes 2\n"
                   "tap 9997\nwait-idle 600\nframes 40\nexpect-scene 150\n"
                   "tap 9998\nframes 5\nexpect-scene 160\n"
                   // By level, and there the league war's own list.
                   "tap 9990\nwait-idle 600\nframes 5\ntap 9802\nwait-idle 600\nframes 5\n"
                   "expect-text Choose a clan to view its notice.\ncheck-layout\n"
                   "tap-text Oak\nframes 40\nwait-idle 600\nframes 2\ncheck-layout\ndump\n"
                   // Closed, the lobby is usable again: another list, then back to the province.
                   "tap 9\nframes 5\nexpect-scene 160\ntap 9801\nwait-idle 600\nframes 5\n"
                   "expect-text No clan war is running.\ntap 9997\nframes 5\nexpect-scene 150\n",
               kStart + kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    const PopupDump popup = infoPopup(run.output);
    EXPECT_TRUE(shows(popup, "Oak")) << run.output;
    EXPECT_TRUE(shows(popup, "Wei")) << run.output;
    EXPECT_TRUE(shows(popup, "Hold the ford")) << run.output;
    EXPECT_TRUE(shows(popup, "1")) << run.output;  // members
    // To look at only: the close button and nothing to apply or manage with.
    EXPECT_EQ(popup.items, std::vector<std::string>{"MenuItemImage tag=9"}) << run.output;
    EXPECT_EQ(served("vx/enemylistlg"), 3);
    EXPECT_EQ(served("vx/enemylistzhou"), 0);
    EXPECT_EQ(served("vx/lginfo"), 2);  // Wei's league home, then the popup
    EXPECT_EQ(served("vx/lgmember"), 0);
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_application"), "0");
}

}  // namespace
}  // namespace servertest
