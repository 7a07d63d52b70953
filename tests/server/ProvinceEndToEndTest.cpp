// The real game, headless, against the real server on a free port with a
// fresh store: an army founded from the home base enters the battle centre,
// whose states come from the server, opens a province, saves a tactic there
// and finds it again on its next visit, as the server keeps it. Two players
// make war in a province: one guards it, the other finds the guard in the
// province lobby, pays the price, fights the team war to its end and reports
// it; both standings and the province's offices follow the result.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameAgainstServer.h"

namespace servertest {
namespace {

constexpr long long kDay1 = 1766491200;
constexpr const char* kToStageList = "frames 3\nwait-idle 2000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n";

// From the hub of a device without an army: found one, read the first sync,
// then the battle centre and province 3.
std::string foundArmyToProvince3(const std::string& name) {
    return "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype " + name +
           "\ntap 101\nwait-idle 2000\nframes 2\nexpect-scene 60\nwait-idle 2000\nframes 300\ntap 1\nframes 2\n"
           "tap 9995\nwait-idle 2000\nframes 5\nexpect-scene 140\ntap 8803\nwait-idle 2000\nframes 5\n"
           "expect-scene 150\n";
}
// On the list layer: the free roles join one after another (the first free
// row takes the next), then the list is saved and the layer closes.
std::string rolesJoinAndSave(const std::string& caption, int roles) {
    std::string out;
    for (int k = 0; k < roles; ++k) out += "tap 7001\nframes 31\ntap-text " + caption + "\nframes 2\n";
    return out + "tap 9997\nwait-idle 2000\nframes 40\nexpect-scene 150\n";
}

// The war played by touches where its buttons stand: the dialogs' OK, then
// for each of three roles the first skill and the first living enemy's
// target mark, then the strikes. None of the points lies on a button the
// province lobby the war returns to has enabled (its rows are still empty).
std::string fightWar(int turns) {
    const std::string marks = "touch 288 236\ntouch 276 200\ntouch 288 164\ntouch 336 224\ntouch 336 176\n";
    std::string out;
    for (int i = 0; i < turns; ++i) {
        out += "touch 365 92\nframes 60\ntouch 365 92\nframes 60\ntouch 365 92\nframes 60\n";
        for (int role = 0; role < 3; ++role) out += "touch 105 47\nframes 2\n" + marks + "frames 2\n";
        out += "frames 240\n";
    }
    return out;
}

// The office holders' names, office 1 first, of the province scene in the
// script's dump number `which` (each dump lists the office buttons in order).
std::vector<std::string> officeHolders(const std::string& output, int which) {
    std::vector<std::string> names;
    std::istringstream lines(output);
    std::string line;
    int dumps = -1;
    bool inOffice = false;
    while (std::getline(lines, line)) {
        if (line.find("VxZhouScene tag=") != std::string::npos) ++dumps;
        if (dumps != which) continue;
        if (line.find("MenuItemImage tag=95") != std::string::npos) {
            inOffice = true;
        } else if (inOffice && line.find("Label tag=1 ") != std::string::npos) {
            const size_t at = line.find("text=\"");
            if (at != std::string::npos) names.push_back(line.substr(at + 6, line.size() - at - 7));
            inOffice = false;
        }
    }
    return names;
}

class ProvinceEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("province-e2e");
        startServer();
    }
    testsupport::ProgramRun play(const std::string& script) const { return play("device", script); }
    testsupport::ProgramRun play(const std::string& device, const std::string& script) const {
        return GameAgainstServer::play(device, script, {"--time", std::to_string(kDay1), "--seed", "7"});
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

TEST_F(ProvinceEndToEnd, TwoPlayersMakeWarInAProvince) {
    const std::string toHub = std::string(kToStageList) + "tap 9997\nframes 5\nexpect-scene 60\n";
    // A guards province 3 with three roles and picks a tactic.
    auto run = play("a", toHub + foundArmyToProvince3("Wei") + "tap 9987\nframes 40\n" +
                             rolesJoinAndSave("To guard", 1) +
                             "tap 9985\nframes 40\ntap 7702\ntap 8\nwait-idle 2000\nframes 5\n"
                             "expect-text Strong first\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // B fills its attack list there.
    run = play("b", toHub + foundArmyToProvince3("Shu") + "tap 9986\nframes 40\n" + rolesJoinAndSave("Join team", 3));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/savelistzhou"), 2);

    // The operator sets the standings close: Shu holds the first office,
    // Wei the second, three merit behind; the defence a war gives 5 merit to
    // when it holds.
    const std::string wei = "(SELECT army_id FROM army WHERE name = 'Wei')";
    const std::string shu = "(SELECT army_id FROM army WHERE name = 'Shu')";
    const std::string standing = "SELECT standing_values FROM province_standing WHERE n = 3 AND army_id = ";
    ASSERT_TRUE(
        storeChange("UPDATE province_standing SET standing_values = '4997_0_0_0' WHERE n = 3 AND army_id = " + wei));
    ASSERT_TRUE(storeChange("INSERT INTO province_standing (army_id, n, standing_values) SELECT army_id, 3, "
                            "'5000_0_0_0' FROM army WHERE name = 'Shu' ON CONFLICT (army_id, n) DO UPDATE SET "
                            "standing_values = excluded.standing_values"));

    // B: battle centre, province 3, its lobby, Wei's information, the price paid, the war.
    run = play("b", toHub + "wait-idle 2000\nframes 300\ntap 1\nframes 2\n"
                    "tap 9995\nwait-idle 2000\nframes 5\nexpect-scene 140\ntap 8803\nwait-idle 2000\nframes 5\n"
                    "expect-scene 150\nexpect-text Shu in Xu: rank 1\ndump\n"
                    "tap 9998\nframes 5\nexpect-scene 160\ntap 9998\nwait-idle 2000\nframes 5\n"
                    "tap-text Wei\nframes 5\nexpect-scene 170\nwait-idle 2000\nframes 5\n"
                    "tap 9995\nframes 300\ntap 1\nwait-idle 2000\nframes 5\nexpect-scene 130\n" +
                    fightWar(40) + "expect-scene 160\ntap 9997\nwait-idle 2000\nframes 5\nexpect-scene 150\n"
                    "expect-text Shu in Xu: rank 2\nexpect-text 0 pts  1 pts\ndump\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // Shu's three level-1 roles fell to Wei's guard and the soldiers beside it.
    EXPECT_EQ(storeRow("SELECT result, heads_lost, survivors FROM battle_history"), "2,3,");
    EXPECT_EQ(served("vx/enemylistzhou"), 1);
    EXPECT_EQ(served("vx/armyinfo"), 1);
    EXPECT_EQ(served("vx/roleinfozhou"), 1);
    EXPECT_EQ(served("vx/battlereportzhou"), 1);
    // The price of three heads at Wei's level 1, and nothing earned back.
    EXPECT_EQ(storeRow("SELECT cost_p1, cost_p2, status FROM battle_session WHERE kind <> 0"), "30,6,1");
    EXPECT_EQ(storeRow("SELECT p1, p2 FROM army WHERE name = 'Shu'"), "4970,2994");
    // The defence held: Wei 5 merit and a win, Shu a loss; Wei takes the first office.
    EXPECT_EQ(storeRow(standing + wei), "5002_0_1_0");
    EXPECT_EQ(storeRow(standing + shu), "5000_0_0_1");
    const std::vector<std::string> before = officeHolders(run.output, 0), after = officeHolders(run.output, 1);
    ASSERT_GE(before.size(), 2u) << run.output;
    ASSERT_GE(after.size(), 2u) << run.output;
    EXPECT_EQ(std::vector<std::string>(before.begin(), before.begin() + 2), (std::vector<std::string>{"Shu", "Wei"}));
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 2), (std::vector<std::string>{"Wei", "Shu"}));
    EXPECT_EQ(std::vector<std::string>(before.begin() + 2, before.end()),
              std::vector<std::string>(after.begin() + 2, after.end()));

    // Wei's next visit shows its standing.
    run = play("a", toHub + "wait-idle 2000\nframes 300\ntap 1\nframes 2\n"
                    "tap 9995\nwait-idle 2000\nframes 5\nexpect-scene 140\ntap 8803\nwait-idle 2000\nframes 5\n"
                    "expect-scene 150\nexpect-text Wei in Xu: rank 1\nexpect-text 1 pts  0 pts\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace servertest
