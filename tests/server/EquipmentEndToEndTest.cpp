// The real game, headless, against the real server on a free port with a
// fresh store: an army founded from the home base buys a tool, a weapon and
// ore, uses the tool on a general from the property layer (still there after
// a restart), wears the weapon from its slot, levels it up against the ore,
// takes it off, and meets the server's refusals with its menus back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameAgainstServer.h"
#include "ServerTestSupport.h"
#include "game/net/VxCodec.h"
#include "host/desktop/SettingsStore.h"
#include "server/core/RequestReader.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

constexpr long long kStart = 1798113600;  // 2026-12-24 12:00 UTC
// Later starts sync again at the home base (it waits five minutes between syncs).
constexpr long long kLater = kStart + 600;
constexpr long long kLatest = kStart + 1200;

// From the title to the stage list (the menu waits for the version check).
constexpr const char* kToStageList =
    "frames 3\nwait-idle 3000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n";
// From the title to the home base.
const std::string kToHome = std::string(kToStageList) + "tap 9997\nframes 5\nexpect-scene 60\n";
// The home base's news of its sync, closed.
constexpr const char* kHomeNews =
    "wait-idle 3000\nframes 900\nexpect-text Your army's news is up to date.\ntap 1\nframes 2\n";
// The home base's battle list, the first general's property layer grown in.
constexpr const char* kOpenFirstGeneral = "tap 9986\nframes 2\nexpect-scene 30\ntap 7001\nframes 31\n";
// The weapon slot's list of the property layer opened on its gear tab.
constexpr const char* kOpenWeapons = "tap-text Gear\nframes 2\ntap 5001\nframes 31\n";

class EquipmentEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("equipment-e2e");
        startServer();
    }
    testsupport::ProgramRun play(long long epoch, const std::string& script) const {
        return GameAgainstServer::play("device", script, {"--time", std::to_string(epoch)});
    }

    // A request as the army the game founded, with the e-mail and password it
    // keeps: the common head, own fields, T1-T3, then the fields after them.
    std::vector<std::string> asTheArmy(const std::string& path, const std::vector<std::string>& own,
                                       const std::vector<std::string>& after = {}) {
        std::vector<std::string> env;
        {
            host::SettingsStore settings(device("device") + "/settings.db");
            const std::string saved = VxCodec::DecodeForHttp(settings.getString("VX_LINE_FIX"));
            for (auto f : server::RequestReader::splitKeepingEmpty(saved, '#')) env.emplace_back(f);
        }
        if (env.size() < 4) return {};
        MessageLine line;
        line.add(env[3]).add(env[2]).add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
        for (const std::string& field : own) line.add(field);
        line.add(0LL).add(0LL).add(3);
        for (const std::string& field : after) line.add(field);
        return postTo(server_->port(), path, line);
    }
};

// In the order a run's dumps showed them, the texts of the labels on the
// line after a label with this caption (a figure beside its name), only
// those whose line holds mark when one is given.
std::vector<std::string> beside(const std::string& output, const std::string& name,
                                const std::string& mark = "") {
    std::vector<std::string> out;
    const std::string caption = "text=\"" + name + "\"\n";
    for (size_t at = output.find(caption); at != std::string::npos; at = output.find(caption, at + 1)) {
        const size_t line = at + caption.size();
        const std::string next = output.substr(line, output.find('\n', line) - line);
        const size_t text = next.find("text=\"");
        if (text == std::string::npos || next.find(mark) == std::string::npos) continue;
        out.push_back(next.substr(text + 6, next.find('"', text + 6) - text - 6));
    }
    return out;
}
// The dumped states of the buttons showing this caption: "on" or "off".
std::vector<std::string> buttons(const std::string& output, const std::string& name) {
    std::vector<std::string> out;
    const std::string caption = "text=\"" + name + "\"\n";
    for (size_t at = output.find(caption); at != std::string::npos; at = output.find(caption, at + 1)) {
        // The button's own line is above its pictures and the label.
        size_t end = output.rfind('\n', at);
        for (int up = 0; up < 4 && end != std::string::npos && end > 0; ++up) {
            const size_t start = output.rfind('\n', end - 1) + 1;
            const std::string line = output.substr(start, end - start);
            if (line.find("MenuItem") != std::string::npos) {
                out.push_back(line.find("disabled") == std::string::npos ? "on" : "off");
                break;
            }
            end = start - 1;
        }
    }
    return out;
}

TEST_F(EquipmentEndToEnd, ToolWeaponAndOreFromBuyingToTheGeneral) {
    // The army founded from the home base buys in its shops: a War Manual
    // (attack +5) for jade, an Iron Sword (attack +8) and ten iron ore for silver.
    std::string script = std::string(kToStageList) +
                         "tap 9997\nframes 5\nexpect-scene 60\n"
                         "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype Wei\ntap 101\n"
                         "wait-idle 3000\nframes 2\nexpect-scene 60\nwait-idle 3000\nframes 900\n"
                         "expect-text Your army's news is up to date.\ntap 1\nframes 2\n";
    script += tapAndWait(9996) + "expect-scene 80\nexpect-text Jade 2000\n" +
              buyOffer(6001, "Buy it for 300 jade? You have 2000.", "Bought: War Manual.") + tapAndWait(9997);
    script += tapAndWait(9994) + "expect-scene 80\nexpect-text Silver 500\n" +
              buyOffer(6001, "Attack +8", "Bought: Iron Sword. It waits in your armoury.");
    // The ore shop is one step on from the owned ore.
    script += tapAndWait(8902) + "expect-scene 230\n" + tapAndWait(9999) + "expect-scene 80\n" +
              buyOffer(6008, "Buy it for 180 silver? You have 300.", "Bought Iron ore x10.") +
              tapAndWait(9997);
    auto run = play(kStart, script);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(storeRow("SELECT ore0, ore1 FROM ore"), "120,10");
    // Pieces gain experience only from province wars: the sword is given more
    // than two levels need.
    ASSERT_TRUE(storeChange("UPDATE owned_equipment SET exp = 1000"));

    // Liu Bei (attack 48) reads the War Manual: attack 53.
    script = kToHome + kHomeNews + kOpenFirstGeneral + "dump\n" +
             "tap-text Tools\nwait-idle 3000\nframes 30\nexpect-text War Manual\nexpect-text x1\n" +
             "tap 6001\nframes 900\ntap 1\nwait-idle 3000\nframes 300\n"
             "expect-text War Manual used on Liu Bei.\ntap 1\nframes 30\ntap-text Profile\nframes 2\ndump\n";
    // He wears the sword: attack 53+8.
    script += std::string(kOpenWeapons) + "expect-text Iron Sword\ntap 6000\n" + tapAndWait(5) +
              "tap-text Profile\nframes 2\ndump\n";
    // It levels up once against six iron ore (attack +9); the next level
    // needs seven of the four left, and the game says so without asking.
    script += std::string(kOpenWeapons) + tapAndWait(10) + "expect-text Level up this piece?\n" +
              tapAndWait(1) + "expect-text The piece rose to level 2.\n" + tapAndWait(10) +
              "expect-text more ore than you own\ntap 1\nframes 2\n"
              "tap 9\nframes 30\ntap-text Profile\nframes 2\ndump\n";
    // And he takes it off again.
    script += std::string(kOpenWeapons) + "tap 8\n" + tapAndWait(5) + "tap-text Profile\nframes 2\ndump\n";
    // The owned ore shows the four iron ore left.
    // Back at the home base, which syncs again after the changes.
    script += std::string("back\nframes 30\nback\nframes 30\nexpect-scene 60\n") + kHomeNews +
              tapAndWait(9981) + "expect-scene 230\ndump\n";
    run = play(kLater, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(beside(run.output, "Attack", "tag=601 "),
              (std::vector<std::string>{"48", "53", "53+8", "53+9", "53"}))
        << run.output;
    EXPECT_EQ(beside(run.output, "Silver"), (std::vector<std::string>{"120"})) << run.output;
    EXPECT_EQ(beside(run.output, "Iron ore"), (std::vector<std::string>{"4"})) << run.output;
    // The server kept the same.
    EXPECT_EQ(storeRow("SELECT count(*) FROM owned_tool WHERE count > 0"), "0");
    EXPECT_EQ(storeRow("SELECT lv, a, exp, roleid, roleidb FROM owned_equipment"), "2,9,900,0,91");
    EXPECT_EQ(storeRow("SELECT ore0, ore1 FROM ore"), "120,4");
    EXPECT_EQ(storeRow("SELECT substr(abilities, 1, 3) FROM role_copy WHERE record_no = 1"), "53_");

    // A second use of the one War Manual is refused with the server's text.
    const std::string role =
        storeRow("SELECT old_id, name, kind, skill_kind FROM role_copy WHERE record_no = 1");
    const auto fields = server::RequestReader::splitKeepingEmpty(role, ',');
    ASSERT_EQ(fields.size(), 4u) << role;
    const std::vector<std::string> refused =
        asTheArmy("/vx/usetool", {"t01", "1", std::string(fields[1]), std::string(fields[0])},
                  {std::string(fields[2]), std::string(fields[3]), "1"});
    ASSERT_GE(refused.size(), 2u);
    EXPECT_EQ(refused[0], "22");
    EXPECT_EQ(refused[1], "You have none of this tool left.");

    // After a restart from the same folder: the tool's attack stays, the
    // spent tool is gone from the list, and a piece at the table's top is
    // refused with the server's text, the menus back.
    ASSERT_TRUE(storeChange("UPDATE owned_equipment SET lv = 15"));
    script = kToHome + kHomeNews + kOpenFirstGeneral + "dump\n" +
             "tap-text Tools\nwait-idle 3000\nframes 30\ndump\ntap-text Profile\nframes 2\n" + kOpenWeapons +
             "tap 6000\n" + tapAndWait(10) + "expect-text This piece is at its highest level.\n" +
             "tap 6\nframes 2\ndump\ntap 9\nframes 30\ntap-text Tools\nwait-idle 3000\nframes 30\ndump\n";
    run = play(kLatest, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(beside(run.output, "Attack", "tag=601 "), (std::vector<std::string>(4, "53"))) << run.output;
    EXPECT_EQ(run.output.find("War Manual"), std::string::npos) << run.output;
    // The list's filter and then the layer's tabs took taps again.
    EXPECT_EQ(buttons(run.output, "Usable"), (std::vector<std::string>{"off"})) << run.output;
    EXPECT_EQ(buttons(run.output, "Tools"), (std::vector<std::string>{"on", "off", "on", "off"}))
        << run.output;
    EXPECT_EQ(storeRow("SELECT lv, a FROM owned_equipment"), "15,9");
}

}  // namespace
}  // namespace servertest
