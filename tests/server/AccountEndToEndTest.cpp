// The real game, headless, against the real server on a free port with a
// fresh store, through real taps and typed text: an army registered on one
// device, its transfer code issued in the settings, the army taken over on
// another device and found there on the next start; and the refusals a
// player meets on the way (a taken name, a wrong code, a used code, an army
// whose data come damaged).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GameAgainstServer.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "game/net/FieldSplit.h"
#include "game/net/VxCodec.h"
#include "host/desktop/SettingsStore.h"
#include "support/ProgramSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// From the title to the settings (the menu waits for the version check).
constexpr const char* kToSettings =
    "frames 3\nwait-idle 600\nframes 2\ntap 101\nframes 2\nexpect-scene 20\ntap 9998\nframes 2\nexpect-scene "
    "40\n";
// From the settings of a device without an army into army creation.
constexpr const char* kToCreateArmy = "tap 9997\nframes 400\ntap 1\nframes 2\nexpect-scene 70\n";

// A device: its own preference folder, the settings the program left there.
struct Device {
    std::string prefs;

    std::string setting(const std::string& key) const {
        host::SettingsStore store(prefs + "/settings.db");
        return store.typeOf(key) == host::SettingsStore::Type::String ? store.getString(key) : std::string();
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [key, value] : snapshot()) out.push_back(key);
        return out;
    }
    // The save environment's fields and the roles text, as the backup texts hold them.
    std::vector<std::string> env() const {
        return FieldSplit::split(VxCodec::DecodeForHttp(setting("VX_LINE_FIX")), '#');
    }
    std::string roles() const {
        const std::vector<std::string> fields = env();
        std::string text;
        for (int k = 1; fields.size() > 4 && k <= std::stoi(fields[4]); ++k)
            text += (k > 1 ? "#" : "") + VxCodec::DecodeForHttp(setting("VXRD" + std::to_string(k)));
        return text;
    }
    // Every stored key with its type and value, read from the file itself.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> all;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((prefs + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM settings", -1, &rows, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(rows) == SQLITE_ROW) {
                    all[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                        std::to_string(sqlite3_column_int(rows, 1)) + ":" +
                        reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
                }
            }
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        return all;
    }
};

class AccountEndToEnd : public GameAgainstServer {
protected:
    void SetUp() override {
        makeFolder("account-e2e");
        startServer();
    }

    Device device(const char* name) const { return Device{GameAgainstServer::device(name)}; }
    testsupport::ProgramRun play(const Device& d, const std::string& script) {
        return GameAgainstServer::play(std::filesystem::path(d.prefs).filename().string(), script);
    }
    // Registers the name on a device that has no army yet: a new army goes
    // on to the home base, a refused name shows the server's text.
    testsupport::ProgramRun enlist(const Device& d, const std::string& name, const std::string& refusal = {}) {
        return play(d, std::string(kToSettings) + kToCreateArmy + "focus 201\ntype " + name +
                           "\ntap 101\nwait-idle 2000\nframes 2\n" +
                           (refusal.empty() ? "expect-scene 60\n" : "expect-text " + refusal + "\n"));
    }
    // Issues a transfer code in the settings; the code, or empty.
    std::string issueCode(const Device& d) {
        const testsupport::ProgramRun run =
            play(d, std::string(kToSettings) +
                        "tap 9997\nframes 40\ntap 1\nwait-idle 600\nframes 1200\n"
                        "expect-text Transfer code:\ndump\ntap 0\nexpect-end\n");
        EXPECT_EQ(run.status, 0) << run.output;
        std::smatch found;
        return std::regex_search(run.output, found, std::regex("Transfer code: ([A-Za-z0-9._,=@~-]+)"))
                   ? found[1].str()
                   : std::string();
    }
    // A take-over typed on a device without an army; what the screen then shows.
    testsupport::ProgramRun takeOver(const Device& d, const std::string& name, const std::string& code,
                                     const std::string& expected, bool ends) {
        return play(d, std::string(kToSettings) + kToCreateArmy + "tap 102\nfocus 201\ntype " + name +
                           "\nfocus 202\ntype " + code +
                           "\ntap 101\nframes 40\ntap 1\nwait-idle 2000\nframes 400\n" + "expect-text " +
                           expected + "\n" + (ends ? "tap 0\nexpect-end\n" : "expect-scene 70\n"));
    }
    void damageStoredRoles(const std::string& roles) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE transfer_code SET roles_text = ? WHERE used_at = 0", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(statement, 1, roles.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        EXPECT_GT(sqlite3_changes(db), 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

};

TEST_F(AccountEndToEnd, AnArmyMovesToAnotherDevice) {
    const Device a = device("a");
    const Device b = device("b");
    const Device c = device("c");

    // Device A enlists "Wei": the server's level and points come back.
    auto run = enlist(a, "Wei");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> enlisted = a.env();
    ASSERT_EQ(enlisted.size(), 57u);
    EXPECT_EQ(enlisted[1], "Wei");
    EXPECT_GE(std::stoi(enlisted[11]), 1) << "ARMY_LV";
    // Device B has an army of its own, and "Wei" is taken.
    run = enlist(b, "Wei", "That army name is already taken.");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(b.env()[1], "");
    const auto bBefore = b.snapshot();

    // A issues a transfer code: its save is cleared, the game ends.
    const std::string armyEnv = VxCodec::DecodeForHttp(a.setting("VX_LINE_FIX"));
    const std::string armyRoles = a.roles();
    const std::string code = issueCode(a);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(a.keys(), std::vector<std::string>{"VX_AGREE_POLICY"});

    // A wrong code is refused with the server's text; B's army stays.
    run = takeOver(b, "Wei", code + "x", "do not match a waiting transfer", false);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(b.snapshot(), bBefore);

    // The right code brings the army; the game ends, the next start has it.
    run = takeOver(b, "Wei", code, "Your army has arrived!", true);
    ASSERT_EQ(run.status, 0) << run.output;
    run = play(b, std::string(kToSettings) + "tap 9999\nexpect-scene 20\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(b.roles(), armyRoles);
    const std::vector<std::string> sent = FieldSplit::split(armyEnv, '#');
    const std::vector<std::string> came = b.env();
    ASSERT_EQ(came.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        if (i == 2) continue;  // a new password: the old copy no longer signs in
        EXPECT_EQ(came[i], sent[i]) << "field " << i;
    }
    EXPECT_NE(came[2], sent[2]);

    // The code is used up: device C cannot take the army again.
    run = takeOver(c, "Wei", code, "do not match a waiting transfer", false);
    ASSERT_EQ(run.status, 0) << run.output;

    // B, now the army's home, issues a code with the new password; the army
    // data the server then hands out come damaged, and C keeps its own army.
    const std::string second = issueCode(b);
    ASSERT_FALSE(second.empty());
    const auto cBefore = c.snapshot();
    damageStoredRoles("1_2_3#4_5_6");
    run = takeOver(c, "Wei", second, "The army on this device is as it was.", true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(c.snapshot(), cBefore);
}

TEST_F(AccountEndToEnd, WrongCodesAreThrottled) {
    const Device a = device("a");
    const Device b = device("b");
    const auto enlisted = enlist(a, "Shu");
    ASSERT_EQ(enlisted.status, 0) << enlisted.output;
    const std::string code = issueCode(a);
    ASSERT_FALSE(code.empty());
    // Five wrong codes in one sitting: each typed letter makes the next wrong one.
    std::string script = std::string(kToSettings) + kToCreateArmy + "tap 102\nfocus 201\ntype Shu\n";
    for (int attempt = 0; attempt < 5; ++attempt)
        script +=
            "focus 202\ntype z\ntap 101\nframes 40\ntap 1\nwait-idle 2000\nframes 2\n"
            "expect-text do not match a waiting transfer\n";
    const auto wrong = play(b, script);
    ASSERT_EQ(wrong.status, 0) << wrong.output;
    // After that even the right code no longer works.
    const auto right = takeOver(b, "Shu", code, "do not match a waiting transfer", false);
    EXPECT_EQ(right.status, 0) << right.output;
    EXPECT_EQ(b.env()[1], "");
}

}  // namespace
}  // namespace servertest
