// The real game, headless, against the real server on a free port with a
// fresh store: one player founds an army and sets a guard; another finds it in
// the lobby (the ladder paged, a refused search, a search by name), befriends
// it, picks it, fights the online duel to its end and reports it; after the
// next sync both armies show what the duel did to their points. Two copies
// of one army starting duels at the same time: one opens, one is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GameAgainstServer.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

constexpr long long kStart = 1766491200;

constexpr const char* kToHub =
    "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 2\nexpect-scene 20\ntap 9997\nframes 5\nexpect-scene 60\n";
// A dialog typed out.
constexpr const char* kRead = "frames 300\n";
// From the hub of a device without an army: found one, read the first sync.
std::string foundArmy(const std::string& name) {
    return std::string("tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype ") + name +
           "\ntap 101\nwait-idle 600\nframes 2\nexpect-scene 60\nwait-idle 600\n" + kRead +
           "expect-text Your army's news is up to date.\ntap 1\nframes 2\n";
}
// On the team selection: the first free role joins the list, by the
// property panel's list button (its caption says which list).
std::string firstRoleJoins(const std::string& caption) {
    return "tap 7001\nframes 31\ntap-text " + caption + "\nframes 2\n";
}

// The duel played by touches where its buttons stand: a line of talk moves
// on, the plain strike (it costs no MP) is chosen, a result's OK is pressed.
// None of the three points lies on a button of the lobby the duel returns to.
std::string fightBlind(int rounds) {
    std::string out;
    for (int i = 0; i < rounds; ++i) out += "touch 240 205\nframes 40\ntouch 181 50\nframes 80\ntouch 415 46\nframes 40\n";
    return out;
}

class LobbyEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("lobby-e2e");
        startServer();
    }

    testsupport::ProgramRun play(const char* device, const std::string& script, long long epoch = kStart) {
        return GameAgainstServer::play(device, script, {"--time", std::to_string(epoch), "--seed", "7"});
    }
    // Point 1 of an army as the server keeps it.
    long long gold(const std::string& name) const {
        const std::string row = storeRow("SELECT p1 FROM army WHERE name = '" + name + "'");
        return row == "<none>" ? -1 : std::stoll(row);
    }
    // The hub after a sync, showing this much gold.
    std::string syncShowsGold(long long value) const {
        return std::string(kToHub) + "wait-idle 600\n" + kRead +
               "expect-text Your army's news is up to date.\ntap 1\nframes 2\nexpect-text Gold " +
               std::to_string(value) + "\n";
    }
};

TEST_F(LobbyEndToEnd, TwoPlayersMeetInTheLobbyAndFight) {
    // A founds Wei and sets its guard from the hub.
    auto run = play("a", std::string(kToHub) + foundArmy("Wei") +
                             "tap 9987\nframes 2\nexpect-scene 30\n" + firstRoleJoins("To guard") +
                             "tap 9997\nwait-idle 600\nframes 2\nexpect-scene 60\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/savelist"), 1);

    // B founds Shu and opens the lobby: nothing is asked until a kind or a search.
    run = play("b", std::string(kToHub) + foundArmy("Shu") +
                        "tap 9998\nframes 2\nexpect-scene 80\n"
                        // The ladder: 20 computer-run armies and the two players, three pages.
                        "tap 9991\nwait-idle 600\nframes 2\nexpect-text 1 / 3\n"
                        "tap 9995\nwait-idle 600\nframes 2\nexpect-text 2 / 3\n"
                        // A search needs a box filled by the input rules.
                        "tap 9994\nframes 2\ntap 9993\nframes 2\n"
                        "expect-text Enter a name or an e-mail address to search.\n"
                        "focus 201\ntype W;i\ntap 9993\nframes 2\n"
                        "expect-text Enter a name or an e-mail address to search.\n"
                        // Another kind and back empties the boxes.
                        "tap 9999\nwait-idle 600\nframes 2\ntap 9994\nframes 2\n"
                        "focus 201\ntype Wei\ntap 9993\nwait-idle 600\nframes 2\n"
                        "expect-text Choose an army to challenge.\n"
                        // Picked: the team selection of the online duel asks whether Wei is a friend.
                        "tap-text Wei\nframes 2\nexpect-scene 30\nwait-idle 600\nframes 2\n"
                        "expect-text Wei is ready for a challenge.\n"
                        "tap 9994\nwait-idle 600\nframes 2\nexpect-text Wei is now your friend.\n" +
                        firstRoleJoins("Join team") +
                        "tap 9997\nframes 200\ntap 1\nwait-idle 600\nframes 5\nexpect-scene 120\n"
                        + fightBlind(90) + "expect-scene 80\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/roleinfo"), 2);
    EXPECT_EQ(served("vx/setfriend"), 1);
    EXPECT_EQ(served("vx/battlereport"), 1);

    // The next sync brings each army the server's figures: Wei took half of
    // Shu's fee of 30 gold, Shu paid it and got what the duel earned.
    EXPECT_EQ(gold("Wei"), 5015);
    const long long shu = gold("Shu");
    EXPECT_NE(shu, 5000);
    run = play("a", syncShowsGold(5015), kStart + 400);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("b", syncShowsGold(shu), kStart + 400);
    ASSERT_EQ(run.status, 0) << run.output;
}

TEST_F(LobbyEndToEnd, TwoCopiesOfOneArmyStartDuelsAtOnce) {
    // Wei stands guard so that the ladder lists a player; Shu's battle list is ready.
    auto run = play("a", std::string(kToHub) + foundArmy("Wei") + "tap 9987\nframes 2\nexpect-scene 30\n" +
                             firstRoleJoins("To guard") + "tap 9997\nwait-idle 600\nframes 2\nexpect-scene 60\n");
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("b", std::string(kToHub) + foundArmy("Shu") + "tap 9986\nframes 2\nexpect-scene 30\n" +
                        firstRoleJoins("Join team") + "tap 9997\nwait-idle 600\nframes 2\nexpect-scene 60\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // The second device holds the same save.
    fs::copy_file(device("b") + "/settings.db", device("c") + "/settings.db");

    const std::string toDuel = std::string(kToHub) + "wait-idle 600\n" + kRead +
                               "tap 1\nframes 2\ntap 9998\nframes 2\nfocus 201\ntype Wei\ntap 9993\n"
                               "wait-idle 600\nframes 2\ntap-text Wei\nframes 2\nexpect-scene 30\n"
                               "wait-idle 600\nframes 2\ntap 9997\nframes 200\ntap 1\nwait-idle 600\n"
                               "frames 5\ndump\n";
    auto first = std::async(std::launch::async, [&] { return play("b", toDuel, kStart + 400); });
    auto second = std::async(std::launch::async, [&] { return play("c", toDuel, kStart + 400); });
    const testsupport::ProgramRun one = first.get();
    const testsupport::ProgramRun other = second.get();
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(other.status, 0) << other.output;
    const auto inDuel = [](const testsupport::ProgramRun& r) {
        return r.output.find("VxTeamBattle tag=1") != std::string::npos;
    };
    const auto refused = [](const testsupport::ProgramRun& r) {
        return r.output.find("A battle of this army is already under way.") != std::string::npos;
    };
    EXPECT_NE(inDuel(one), inDuel(other)) << one.output << other.output;
    EXPECT_EQ(refused(one), !inDuel(one)) << one.output;
    EXPECT_EQ(refused(other), !inDuel(other)) << other.output;
    EXPECT_EQ(served("vx/roleinfo"), 4);
}

}  // namespace
}  // namespace servertest
