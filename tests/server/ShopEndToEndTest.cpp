// The shops against the real server on a free port with a fresh store: the
// real game, headless, from the home base through every button of the three
// shops and the owned-ore scene, buying in each and finding the purchases on
// the server; and two devices of one army buying at once with jade for one
// purchase, over HTTP to one server on SQLite and to two servers sharing one
// PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameAgainstServer.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "ThrowawayPostgres.h"
#include "game/net/FieldSplit.h"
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

// The common layout of the army registered by registerLine, with its own fields.
template <typename... Fields>
MessageLine shopLine(const Fields&... own) {
    MessageLine line;
    line.add(kEmail).add(kPassword).add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
    (line.add(own), ...);
    return line.add(600LL).add(90LL).add(3);
}

class ShopEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("shop-e2e");
        startServer();
    }

    testsupport::ProgramRun play(const std::string& script) { return GameAgainstServer::play("a", script); }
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

TEST_F(ShopEndToEnd, BuyingInEveryShopChangesWhatTheServerKeeps) {
    std::string script = kEnlist;
    // The tool shop: two pages of the catalogue, and the War Manual bought
    // until the jade (2000 for a new army) runs short.
    script += tapAndWait(9996) +
              "expect-scene 80\nexpect-text Jade 2000\nexpect-text War Manual\nexpect-text 300 jade\n"
              "expect-text 1 / 2\n" +
              tapAndWait(9995) + "expect-text 2 / 2\nexpect-text Hero Annals\n" + tapAndWait(9996) +
              "expect-text 1 / 2\n";
    script += buyOffer(6001, "Buy it for 300 jade? You have 2000.", "Bought: War Manual.") + "expect-text Jade 1700\n";
    for (int k = 0; k < 5; ++k) script += "tap 6001\nframes 30\n" + tapAndWait(1);
    script += "expect-text Jade 200\ntap 6001\nframes 30\nexpect-text It costs 300 jade but you have only 200.\n"
              "tap 0\nframes 20\nexpect-text Jade 200\n";
    script += tapAndWait(9997) + "expect-scene 60\n";

    // The armoury: a sword for silver (500 for a new army).
    script += tapAndWait(9994) + "expect-scene 80\nexpect-text Silver 500\nexpect-text Iron Sword\n";
    script += buyOffer(6001, "Attack +8", "Bought: Iron Sword. It waits in your armoury.") + "expect-text Silver 300\n";
    script += tapAndWait(8902) + "expect-scene 230\nexpect-text 300\n";

    // The ore shop: seven kinds in three packs, paged here.
    script += tapAndWait(9999) + "expect-scene 80\nexpect-text Silver 300\nexpect-text 1 / 3\n" + "tap 9995\nframes 5\n" +
              "expect-text 2 / 3\ntap 9996\nframes 5\nexpect-text 1 / 3\n";
    script += buyOffer(6008, "Buy it for 180 silver? You have 300.", "Bought Iron ore x10.") + "expect-text Silver 120\n";
    script += tapAndWait(9997) + "expect-scene 60\n" + tapAndWait(9981) + "expect-scene 230\nexpect-text 120\n";

    const testsupport::ProgramRun run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    // The server kept what the screens showed.
    EXPECT_EQ(storeRow("SELECT jade FROM tool_balance"), "200");
    EXPECT_EQ(storeRow("SELECT tool_key, count FROM owned_tool"), "t01,6");
    EXPECT_EQ(storeRow("SELECT ore0, ore1 FROM ore"), "120,10");
    EXPECT_EQ(storeRow("SELECT count(*), min(eqid), min(lv), min(a), min(roleid) FROM owned_equipment"), "1,1,1,8,0");
}

// Two devices of one army, one request each at the same moment.
class TwoDevices : public ::testing::TestWithParam<std::string> {};

TEST_P(TwoDevices, BuyingAtOnceWithJadeForOneGetOneSuccess) {
    const std::string dir = tempFolder("shop-race");
    std::string uri = "sqlite:" + dir + "/server.db";
    if (GetParam() == "postgres") {
        std::string why;
        uri = freshPostgres(why);
        ASSERT_FALSE(uri.empty()) << why;
    }
    ServerProcess a({"--store", uri, "--data", OSTREVALE_SERVER_DATA}, dir + "/a.log");
    ASSERT_FALSE(a.url().empty());
    // On PostgreSQL the second device reaches a second server on the same database.
    std::unique_ptr<ServerProcess> b;
    if (GetParam() == "postgres") {
        b = std::make_unique<ServerProcess>(std::vector<std::string>{"--store", uri, "--data", OSTREVALE_SERVER_DATA},
                                            dir + "/b.log");
        ASSERT_FALSE(b->url().empty());
    }
    const unsigned short portB = b ? b->port() : a.port();

    ASSERT_EQ(postTo(a.port(), "/vx/createarmy", registerLine("Wei")).at(0), "0");
    // 2000 jade less five War Manuals leaves 500: one Veteran Tale.
    for (int k = 0; k < 5; ++k) ASSERT_EQ(postTo(a.port(), "/vx/toolbuy", shopLine("t01")).at(0), "0");
    ASSERT_EQ(postTo(a.port(), "/vx/toollist", shopLine(1, 0)).at(2), "500");

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> ready{0};
        std::vector<std::string> first, second;
        auto go = [&](unsigned short port, std::vector<std::string>& out) {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            out = postTo(port, "/vx/toolbuy", shopLine("t10"));
        };
        std::thread one(go, a.port(), std::ref(first));
        std::thread two(go, portB, std::ref(second));
        one.join();
        two.join();
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        std::vector<std::string> results{first[0], second[0]};
        std::sort(results.begin(), results.end());
        if (round == 0) {
            EXPECT_EQ(results, (std::vector<std::string>{"0", "20"}));
            const std::vector<std::string>& refused = first[0] == "0" ? second : first;
            EXPECT_EQ(refused.at(1), "You do not have enough jade for this.");  // what the player reads
        } else {
            EXPECT_EQ(results, (std::vector<std::string>{"20", "20"}));  // nothing left to pay with
        }
        EXPECT_EQ(postTo(a.port(), "/vx/toollist", shopLine(1, 0)).at(2), "0");
    }
    // One Veteran Tale came, for the one payment.
    const std::vector<std::string> tools = postTo(portB, "/vx/mytools", shopLine(1, 0).add(1).add(91));
    ASSERT_GE(tools.size(), 5u);
    int veteranTales = 0;
    for (const std::string& entry : FieldSplit::split(tools[4], '#')) {
        const std::vector<std::string> fields = FieldSplit::split(entry, '_');
        if (fields.size() >= 8 && fields[6] == "t10") veteranTales = std::stoi(fields[7]);
    }
    EXPECT_EQ(veteranTales, 1);
    if (b) {
        EXPECT_EQ(b->stop(), 0);
    }
    EXPECT_EQ(a.stop(), 0);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Stores, TwoDevices, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
