// The first hour of a new player, the real game against the real server on a
// free port with a fresh store: the terms, the first three stages with the
// team screen's hint, then an army founded from the home base, the first
// sign-in, a duel found in the lobby, a tool bought and used on a general, a
// weapon bought and worn, and a league another player founded joined. Each
// step is seen on its screen and in the save or the store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameAgainstServer.h"
#include "ServerTestSupport.h"
#include "game/net/FieldSplit.h"
#include "game/net/VxCodec.h"
#include "host/desktop/SettingsStore.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

constexpr long long kStart = 1766491200;
// Past the five minutes after which the home base syncs again.
constexpr long long kLater = 400;

// The game's own environment text of this number.
std::string env(int number) {
    std::ifstream in(std::string(OSTREVALE_SOURCE_DIR) + "/assets/tables/env.csv");
    const std::string key = std::to_string(number) + ",";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return "<env text " + std::to_string(number) + " missing>";
}

constexpr const char* kToStageList =
    "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 5\nexpect-scene 20\n";
constexpr const char* kToHub = "tap 9997\nframes 5\nexpect-scene 60\n";
// A dialog typed out.
constexpr const char* kRead = "frames 300\n";
const std::string kSynced =
    std::string("wait-idle 600\n") + kRead + "expect-text Your army's news is up to date.\ntap 1\nframes 2\n";
// From the hub of a device without an army: found one, read the first sync.
std::string foundArmy(const std::string& name) {
    return "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype " + name +
           "\ntap 101\nwait-idle 600\nframes 2\nexpect-scene 60\n" + kSynced;
}
// On a team screen: the first free general joins by the property layer's list button.
std::string firstFreeJoins(const std::string& caption) {
    return "tap 7001\nframes 31\ntap-text " + caption + "\nframes 5\n";
}

// One exchange of a stage duel, by touches a player would make: a line of
// talk moved on, the plain strike chosen (it costs no MP). Neither point lies
// on a button of the stage list while stage 7 is locked, and a duel's OK
// waits for its tap: exchanges beyond what a duel needs change nothing.
std::string exchanges(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "touch 240 290\nframes 30\ntouch 181 80\nframes 30\n";
    return out;
}
// A stage fought from the stage list with the team already chosen: each pair
// that ends (a foe or one of ours beaten, then the victory) waits for its OK.
std::string stage(int number, int endings) {
    std::string out = "tap " + std::to_string(6000 + number) + "\nframes 5\nexpect-scene 30\ntap 9997\nframes 200\n";
    for (int i = 0; i < endings; ++i) out += exchanges(30) + "tap 1\n";
    return out + "frames 30\nexpect-scene 20\n";
}

// The online duel played by touches where its buttons stand: a line of talk
// moves on, the plain strike is chosen, a result's OK is pressed. None of the
// three points lies on a button of the lobby the duel returns to.
std::string fightBlind(int rounds) {
    std::string out;
    for (int i = 0; i < rounds; ++i) out += "touch 240 205\nframes 40\ntouch 181 50\nframes 80\ntouch 415 46\nframes 40\n";
    return out;
}

// The attack the general's page showed in each dump of a run.
std::vector<int> attackShown(const std::string& output) {
    std::vector<int> out;
    const std::string mark = "Label tag=601 ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const size_t text = output.find("text=\"", at);
        if (text != std::string::npos) out.push_back(std::atoi(output.c_str() + text + 6));
    }
    return out;
}

class FirstHourEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("first-hour");
        startServer();
    }
    testsupport::ProgramRun play(const char* device, const std::string& script, long long epoch = kStart) {
        return GameAgainstServer::play(device, script, {"--time", std::to_string(epoch), "--seed", "7"});
    }
    // A field of the device's save environment.
    std::string saved(const char* device, size_t field) const {
        host::SettingsStore settings(GameAgainstServer::device(device) + "/settings.db");
        const std::vector<std::string> fields =
            FieldSplit::split(VxCodec::DecodeForHttp(settings.getString("VX_LINE_FIX")), '#');
        return field < fields.size() ? fields[field] : "<none>";
    }
};

TEST_F(FirstHourEndToEnd, FromTheTermsThroughTheFirstThreeStages) {
    // The title offers the terms; agreeing opens the stage list with only stage 1.
    std::string script = "frames 3\nwait-idle 600\nframes 2\nexpect-scene 10\nexpect-text " + env(681).substr(0, env(681).find('^')) +
                         "\nexpect-text " + env(682) + "\ntap 101\nframes 5\nexpect-scene 20\n"
                         "expect-text Peach Garden\n";
    // The team screen says what to do; the three brothers join.
    script += "tap 6001\nframes 5\nexpect-scene 30\nexpect-text " + env(1560) + "\n" + firstFreeJoins("Join team") +
              "expect-text Liu Bei\n" + firstFreeJoins("Join team") + firstFreeJoins("Join team");
    // The team is kept: each stage starts from the stage list and fights with it.
    script += "tap 9999\nframes 5\nexpect-scene 20\n";
    script += stage(1, 3) + "expect-text Qingzhou Relief\n";
    script += stage(2, 5) + stage(3, 4) + "expect-text Runan Remnants\n";
    // The stage list keeps stage 5 locked; the two generals the stages gave are free to choose.
    script += "tap 6004\nframes 5\nexpect-scene 30\nexpect-text Jian Yong\nexpect-text Zhou Cang\n"
              "tap 9999\nframes 5\nexpect-scene 20\ntap 6005\nframes 5\nexpect-scene 20\n";
    const testsupport::ProgramRun run = play("newcomer", script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(saved("newcomer", 5), "3") << "the highest stage won";
    EXPECT_EQ(saved("newcomer", 4), "5") << "the generals owned";
    EXPECT_EQ(saved("newcomer", 7), "1-2-3") << "the battle team";
}

TEST_F(FirstHourEndToEnd, OnlineFromTheArmyToALeague) {
    // Another player founds Shu, sets its guard and founds the league Oak.
    auto run = play("other", std::string(kToStageList) + kToHub + foundArmy("Shu") +
                                 "tap 9987\nframes 2\nexpect-scene 30\n" + firstFreeJoins("To guard") +
                                 "tap 9997\nwait-idle 600\nframes 2\nexpect-scene 60\n"
                                 "tap 9982\nwait-idle 600\nframes 2\nexpect-scene 200\n"
                                 "tap 9913\nwait-idle 600\nframes 2\nexpect-scene 210\n"
                                 "focus 901\ntype Oak\nfocus 902\ntype Hold the ford\ntap 101\n" + kRead +
                                 "frames 600\ntap 1\nwait-idle 600\n" + kRead +
                                 "expect-text The clan Oak has been founded!\ntap 1\nframes 5\nexpect-scene 60\n");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(storeRow("SELECT name FROM league"), "Oak");

    // The newcomer enlists from the home base and signs in for the first present.
    std::string script = std::string(kToStageList) + kToHub + "expect-text No army yet\n" + foundArmy("Wei") +
                         "expect-text Gold 5000\n"
                         "tap 9983\nwait-idle 600\nframes 40\nexpect-text Today's present: 200 gold.\n"
                         "tap 9\nframes 2\nexpect-text Gold 5200\n";
    // Duels: Shu found by name, challenged with Liu Bei, fought to its end; home
    // again, the army syncs what the duel changed.
    script += "tap 9998\nframes 2\nexpect-scene 80\ntap 9994\nframes 2\nfocus 201\ntype Shu\ntap 9993\n"
              "wait-idle 600\nframes 2\ntap-text Shu\nframes 2\nexpect-scene 30\nwait-idle 600\nframes 2\n"
              "expect-text Shu is ready for a challenge.\n" + firstFreeJoins("Join team") +
              "tap 9997\nframes 200\ntap 1\nwait-idle 600\nframes 5\nexpect-scene 120\n" + fightBlind(60) +
              "expect-scene 80\ntap 9997\nframes 5\nexpect-scene 60\n" + kSynced;
    // The tool shop says where a tool is used; a War Manual bought there is read by
    // Liu Bei. The home base syncs each change to a general when the player returns.
    script += tapAndWait(9996) + "expect-scene 80\nexpect-text " + env(1561) + "\n" +
              buyOffer(6001, "Buy it for 300 jade? You have 2000.", "Bought: War Manual.") + tapAndWait(9997) +
              "expect-scene 60\ntap 9986\nframes 2\nexpect-scene 30\ntap 6001\nframes 31\ndump\n"
              "tap-text Tools\nwait-idle 600\nframes 30\nexpect-text War Manual\n"
              "tap 6001\nframes 900\ntap 1\nwait-idle 600\nframes 300\n"
              "expect-text War Manual used on Liu Bei.\ntap 1\nframes 30\ntap-text Profile\nframes 2\ndump\ntap-text Back\nframes 30\n"
              "tap 9999\nwait-idle 600\nframes 5\nexpect-scene 60\n" + kSynced;
    // The armoury says where a piece is worn; an Iron Sword bought there is worn by
    // Guan Yu, who has no duty (Liu Bei fights in the battle team).
    script += tapAndWait(9994) + "expect-scene 80\nexpect-text " + env(1562) + "\n" +
              buyOffer(6001, "Attack +8", "Bought: Iron Sword. It waits in your armoury.") + tapAndWait(9997) +
              "expect-scene 60\ntap 9986\nframes 2\nexpect-scene 30\ntap 7001\nframes 31\n"
              "tap-text Gear\nframes 2\ntap 5001\nframes 31\nexpect-text Iron Sword\ntap 6000\n" + tapAndWait(5) +
              "tap-text Back\nframes 30\ntap 9999\nwait-idle 600\nframes 5\nexpect-scene 60\n";
    // The league list: Oak applied to.
    script += "tap 9982\nwait-idle 600\nframes 2\nexpect-scene 200\ntap 9901\nframes 2\nexpect-scene 220\n"
              "tap 9998\nwait-idle 600\nframes 2\ntap 6001\nframes 40\nwait-idle 600\nframes 2\nexpect-text Oak\n"
              "tap 8\nwait-idle 600\nframes 5\nexpect-text Your application to Oak has been sent.\n";
    run = play("newcomer", script, kStart + kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string wei = storeRow("SELECT army_id FROM army WHERE name = 'Wei'");
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM battle_session WHERE reported_at > 0 AND army_id = " + wei), "1");
    EXPECT_EQ(storeRow("SELECT count FROM owned_tool WHERE army_id = " + wei), "0");
    EXPECT_EQ(storeRow("SELECT roleid > 0 FROM owned_equipment WHERE army_id = " + wei), "1");
    // The War Manual's attack +5, on the general's page and on the server.
    const std::vector<int> attack = attackShown(run.output);
    ASSERT_EQ(attack.size(), 2u) << run.output;
    EXPECT_EQ(attack[1], attack[0] + 5);
    EXPECT_EQ(storeRow("SELECT substr(abilities, 1, instr(abilities, '_') - 1) FROM role_copy WHERE record_no = 1 "
                       "AND army_id = " + wei),
              std::to_string(attack[1]));

    // Shu's leader takes Wei in; Wei's league home then shows Oak.
    run = play("other", std::string(kToStageList) + kToHub + kSynced +
                            "tap 9982\nwait-idle 600\nframes 2\ntap 9904\nwait-idle 600\nframes 2\n"
                            "tap 9906\nwait-idle 600\nframes 2\ntap-text Wei\nframes 40\nwait-idle 600\nframes 2\n"
                            "tap 8\n" + kRead + "tap 1\nwait-idle 600\n" + kRead +
                            "expect-text Wei is now a member of your clan.\ntap 9\nframes 5\n",
               kStart + 2 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play("newcomer",
               std::string(kToStageList) + kToHub + kSynced +
                   "tap 9982\nwait-idle 600\nframes 2\nexpect-scene 200\nexpect-text Oak\nexpect-text Hold the ford\n",
               kStart + 3 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT league_code FROM league_member WHERE army_id = " + wei),
              storeRow("SELECT code FROM league"));
}

}  // namespace
}  // namespace servertest
