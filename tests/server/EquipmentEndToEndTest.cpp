// The real game, headless, against the real server on a free port with a
// fresh store: an army founded from the home base buys a tool, a weapon and
// ore, uses the tool on a general from the property layer (still there after
// a restart), wears the weapon from its slot, levels it up against the ore,
// takes it off, and meets the server's refusals with its menus back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"
#include "host/desktop/SettingsStore.h"
#include "server/core/RequestReader.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

constexpr long long kStart = 1798113600;  // 2026-12-24 12:00 UTC
// Later starts sync again at the home base (it waits five minutes between syncs).
constexpr long long kLater = kStart + 600;
constexpr long long kLatest = kStart + 1200;

// From the title to the stage list (the menu waits for the version check).
constexpr const char* kToStageList = "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n";
// The home base's sync and its news closed: the gear tab opens only after it.
constexpr const char* kSyncAtHome =
    "tap 9997\nframes 5\nexpect-scene 60\nwait-idle 600\nframes 300\n"
    "expect-text Your army's news is up to date.\ntap 1\nframes 2\n";
// The home base's battle list, the first general's property layer grown in.
constexpr const char* kOpenFirstGeneral = "tap 9986\nframes 2\nexpect-scene 30\ntap 7001\nframes 31\n";
// The weapon slot's list of the property layer opened on its gear tab.
constexpr const char* kOpenWeapons = "tap-text Gear\nframes 2\ntap 5001\nframes 31\n";
// A tap that asks the server, and its answer drawn.
std::string tapAndWait(int tag) { return "tap " + std::to_string(tag) + "\nframes 2\nwait-idle 600\nframes 30\n"; }

class EquipmentEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tempFolder("equipment-e2e");
        fs::create_directories(dir_ + "/device");
        store_ = dir_ + "/server.db";
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--store", "sqlite:" + store_, "--data", OSTREVALE_SERVER_DATA},
            dir_ + "/server.log");
        ASSERT_FALSE(server_->url().empty());
    }
    void TearDown() override {
        if (server_) {
            EXPECT_EQ(server_->stop(), 0);
        }
        fs::remove_all(dir_);
    }

    testsupport::ProgramRun play(long long epoch, const std::string& script) {
        const std::string file = dir_ + "/script.txt";
        std::ofstream(file) << script;
        return testsupport::runOstrevale({"--data", OSTREVALE_BINARY_DIR "/data", "--prefs", dir_ + "/device",
                                          "--script", file, "--time", std::to_string(epoch)},
                                         server_->url());
    }

    // A request as the army the game founded, with the e-mail and password it
    // keeps: the common head, own fields, T1-T3, then the fields after them.
    std::vector<std::string> asTheArmy(const std::string& path, const std::vector<std::string>& own,
                                       const std::vector<std::string>& after = {}) {
        std::vector<std::string> env;
        {
            host::SettingsStore settings(dir_ + "/device/settings.db");
            const std::string saved = VxCodec::DecodeForHttp(settings.getString("VX_LINE_FIX"));
            for (auto f : server::RequestReader::splitKeepingEmpty(saved, '#')) env.emplace_back(f);
        }
        if (env.size() < 4) return {};
        MessageLine line;
        line.add(env[3]).add(env[2]).add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
        for (const std::string& field : own) line.add(field);
        line.add(0LL).add(0LL).add(3);
        for (const std::string& field : after) line.add(field);
        TestConnection c("127.0.0.1", server_->port());
        const auto bytes = VxCodec::EncodeForHttp(line.str());
        const auto answer = c.request("POST", path, std::string(bytes.begin(), bytes.end()));
        HttpReply reply{true, answer.status, answer.status == 200, answer.body, {}, {}};
        return HttpAnswer::decode(reply, nullptr).fields;
    }

    // Runs one statement on the server's store; false when it failed.
    bool storeExec(const std::string& sql) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(store_.c_str(), &db) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 5000);
            ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) > 0;
        }
        sqlite3_close(db);
        return ok;
    }
    // One row of a query on the store, its columns joined by ",".
    std::string storeRow(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string row = "<none>";
        if (sqlite3_open_v2(store_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                row.clear();
                for (int k = 0; k < sqlite3_column_count(statement); ++k) {
                    const auto* text = sqlite3_column_text(statement, k);
                    row += (k ? "," : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return row;
    }

    std::string dir_;
    std::string store_;
    std::unique_ptr<ServerProcess> server_;
};

// The attack figures of the property layer in the order a run's dumps showed them.
std::vector<std::string> attackFigures(const std::string& output) {
    std::vector<std::string> out;
    const std::string label = "Label tag=601 ";
    for (size_t at = output.find(label); at != std::string::npos; at = output.find(label, at + 1)) {
        const size_t text = output.find("text=\"", at);
        const size_t end = output.find('\n', at);
        if (text == std::string::npos || text > end) continue;
        out.push_back(output.substr(text + 6, output.find('"', text + 6) - text - 6));
    }
    return out;
}

TEST_F(EquipmentEndToEnd, ToolWeaponAndOreFromBuyingToTheGeneral) {
    // The army founded from the home base.
    auto run = play(kStart, std::string(kToStageList) +
                                "tap 9997\nframes 5\nexpect-scene 60\n"
                                "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype Wei\ntap 101\n"
                                "wait-idle 600\nframes 2\nexpect-scene 60\nwait-idle 600\nframes 300\n"
                                "expect-text Your army's news is up to date.\ntap 1\nframes 2\n");
    ASSERT_EQ(run.status, 0) << run.output;

    // Its purchases: a War Manual (attack +5) for jade, an Iron Sword
    // (attack +8) and ten iron ore for silver.
    ASSERT_EQ(asTheArmy("/vx/toolbuy", {"t01"}).at(0), "0");
    ASSERT_EQ(asTheArmy("/vx/equbuy", {"1", "1"}).at(0), "0");
    ASSERT_EQ(asTheArmy("/vx/orebuy", {"2", "10"}).at(0), "0");
    ASSERT_EQ(storeRow("SELECT ore0, ore1 FROM ore"), "120,10");
    // Pieces gain experience only in province wars, which this server does not
    // serve yet: the sword is given more than two levels need.
    ASSERT_TRUE(storeExec("UPDATE owned_equipment SET exp = 1000"));

    // Liu Bei (attack 48) reads the War Manual: attack 53.
    std::string script = std::string(kToStageList) + kSyncAtHome + kOpenFirstGeneral + "dump\n" +
                         "tap-text Tools\nwait-idle 600\nframes 30\nexpect-text War Manual\nexpect-text x1\n" +
                         "tap 6001\nframes 900\ntap 1\nwait-idle 600\nframes 300\n"
                         "expect-text War Manual used on Liu Bei.\ntap 1\nframes 30\ntap-text Profile\nframes 2\ndump\n";
    // He wears the sword: attack 53+8.
    script += std::string(kOpenWeapons) + "expect-text Iron Sword\ntap 6000\n" + tapAndWait(5) +
              "tap-text Profile\nframes 2\ndump\n";
    // It levels up once against six iron ore (attack +9); the next level
    // needs seven of the four left, and the game says so without asking.
    script += std::string(kOpenWeapons) + tapAndWait(10) + "expect-text Level up this piece?\n" + tapAndWait(1) +
              "expect-text The piece rose to level 2.\n" + tapAndWait(10) +
              "expect-text more ore than you own\ntap 1\nframes 2\n"
              "tap 9\nframes 30\ntap-text Profile\nframes 2\ndump\n";
    // And he takes it off again.
    script += std::string(kOpenWeapons) + "tap 8\n" + tapAndWait(5) + "tap-text Profile\nframes 2\ndump\n";
    run = play(kLater, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(attackFigures(run.output), (std::vector<std::string>{"48", "53", "53+8", "53+9", "53"}));
    // The server kept the same.
    EXPECT_EQ(storeRow("SELECT count(*) FROM owned_tool WHERE count > 0"), "0");
    EXPECT_EQ(storeRow("SELECT lv, a, exp, roleid, roleidb FROM owned_equipment"), "2,9,900,0,91");
    EXPECT_EQ(storeRow("SELECT ore0, ore1 FROM ore"), "120,4");
    EXPECT_EQ(storeRow("SELECT substr(abilities, 1, 3) FROM role_copy WHERE record_no = 1"), "53_");

    // A second use of the one War Manual is refused with the server's text.
    const std::string role = storeRow("SELECT old_id, name, kind, skill_kind FROM role_copy WHERE record_no = 1");
    const auto fields = server::RequestReader::splitKeepingEmpty(role, ',');
    ASSERT_EQ(fields.size(), 4u) << role;
    const std::vector<std::string> refused = asTheArmy(
        "/vx/usetool", {"t01", "1", std::string(fields[1]), std::string(fields[0])},
        {std::string(fields[2]), std::string(fields[3]), "1"});
    ASSERT_GE(refused.size(), 2u);
    EXPECT_EQ(refused[0], "22");
    EXPECT_EQ(refused[1], "You have none of this tool left.");

    // After a restart from the same folder: the tool's attack stays, the
    // spent tool is gone from the list, and a piece at the table's top is
    // refused with the server's text, the menus back.
    ASSERT_TRUE(storeExec("UPDATE owned_equipment SET lv = 15"));
    script = std::string(kToStageList) + kSyncAtHome + kOpenFirstGeneral + "dump\n" +
             "tap-text Tools\nwait-idle 600\nframes 30\ndump\ntap-text Profile\nframes 2\n" + kOpenWeapons +
             "tap 6000\n" + tapAndWait(10) + "expect-text This piece is at its highest level.\n" +
             "tap 6\nframes 2\ntap 7\nframes 2\ntap 9\nframes 30\ntap-text Tools\nwait-idle 600\nframes 30\n";
    run = play(kLatest, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(attackFigures(run.output), (std::vector<std::string>{"53", "53"})) << run.output;
    EXPECT_EQ(run.output.find("War Manual"), std::string::npos) << run.output;
    EXPECT_EQ(storeRow("SELECT lv, a FROM owned_equipment"), "15,9");
}

}  // namespace
}  // namespace servertest
