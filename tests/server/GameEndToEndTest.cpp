// The real game, headless, against the real server on a free port (given to
// the game with --server): the title passes with the operator's notice, and
// an army's daily backup reaches the server once a day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"
#include "host/desktop/SettingsStore.h"
#include "server/core/RequestReader.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Plays the headless game three times against one server and checks which backup the store then
// holds. The first run has no army. Before the second, the test registers one over HTTP and writes
// its name into the game's saved settings, so that run sends a backup, and the third must leave it
// as it was. The runs share one preference folder, which carries the save from one to the next.
// stored gives text the form the settings keep: encoded, and cut at the first zero byte.
std::string stored(const std::string& text) {
    const auto buffer = VxCodec::EncodeForHttp(text);
    return std::string(buffer.begin(), std::find(buffer.begin(), buffer.end(), uint8_t{0}));
}

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tempFolder("e2e");
        fs::create_directories(dir_ + "/prefs");
    }
    void TearDown() override { fs::remove_all(dir_); }

    CommandResult playTitle(const std::string& url, const std::string& notice) {
        const std::string script = dir_ + "/title.txt";
        // The notice is looked for before the tap. If it is not on the screen the run fails, which
        // the callers see in the exit status.
        std::ofstream(script) << "frames 3\nwait-idle 600\nframes 2\nexpect-scene 10\nexpect-text " << notice
                              << "\ntap 0\nframes 5\n";
        // SDL's dummy drivers let the game start on a machine without a display or a sound device.
        return runCommand(OSTREVALE_BINARY_DIR "/host/desktop/ostrevale",
                          {"--headless", "--data", OSTREVALE_BINARY_DIR "/data", "--server", url, "--prefs",
                           dir_ + "/prefs", "--script", script},
                          {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    }
    // Reads the store from the test's own process while the server has it open. The result is
    // empty for an unknown name as well as for an army without a backup.
    std::optional<server::Backup> latestBackup(const std::string& store, const std::string& name) {
        auto s = server::openStore(store, 1);
        std::optional<server::Backup> backup;
        s->transact([&](server::StoreTx& tx) {
            if (const auto army = tx.armyByName(name)) backup = tx.latestBackup(army->id);
        });
        return backup;
    }

    std::string dir_;
};

TEST_F(GameEndToEnd, TitlePassesWithTheOperatorsNoticeAndTheBackupArrivesOnceADay) {
    const std::string store = "sqlite:" + dir_ + "/server.db";
    ServerProcess server({"--store", store, "--data", OSTREVALE_SERVER_DATA}, dir_ + "/server.log");
    ASSERT_FALSE(server.url().empty());
    const std::string notice = "Welcome to the spring campaign, generals!";
    ASSERT_EQ(runServerCommand({"--store", store, "admin", "notice", notice}).status, 0);

    // A first start: no army, the notice is shown over the title.
    const auto first = playTitle(server.url(), notice);
    ASSERT_EQ(first.status, 0) << first.output;

    // Found an army for this save, as the army creation screen would.
    std::vector<std::string> env;
    std::string roles;
    {
        // The enclosing block ends the life of this object before the second run opens the same
        // settings file.
        host::SettingsStore settings(dir_ + "/prefs/settings.db");
        const std::string saved = VxCodec::DecodeForHttp(settings.getString("VX_LINE_FIX"));
        for (auto f : server::RequestReader::splitKeepingEmpty(saved, '#')) env.emplace_back(f);
        ASSERT_EQ(env.size(), 57u);
        // env[4] is the number of roles. Role k is kept under "VXRD" and k, so with three roles
        // the decoded VXRD1, VXRD2 and VXRD3 are joined by "#".
        for (int k = 1; k <= std::stoi(env[4]); ++k)
            roles += (k > 1 ? "#" : "") + VxCodec::DecodeForHttp(settings.getString("VXRD" + std::to_string(k)));
        MessageLine line;
        // env[2] is the save's password. Registering with the save's own login lets the server
        // accept what the game sends later.
        line.add(env[3]).add(env[2]).add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
        line.add(0LL).add(0LL).add(3).add(0).add(0).add(roles).add("Desktop");
        TestConnection c("127.0.0.1", server.port());
        const auto bytes = VxCodec::EncodeForHttp(line.str());
        const auto answer = c.request("POST", "/vx/createarmy", std::string(bytes.begin(), bytes.end()));
        HttpReply reply{true, answer.status, true, answer.body, {}, {}};
        ASSERT_EQ(HttpAnswer::decode(reply, nullptr).fields.at(0), "0");
        // The save must name the army that the server has just registered.
        env[1] = "Wei";
        std::string text;
        for (size_t k = 0; k < env.size(); ++k) text += (k ? "#" : "") + env[k];
        ASSERT_TRUE(settings.setString("VX_LINE_FIX", stored(text)));
    }

    // The next start sends the day's backup with the version check.
    const auto second = playTitle(server.url(), notice);
    ASSERT_EQ(second.status, 0) << second.output;
    const auto backup = latestBackup(store, "Wei");
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->source, "chk_ver");
    EXPECT_EQ(backup->rolesText, roles);
    // The "#" on both sides makes this match a whole field, not a part of a longer one.
    EXPECT_NE(backup->envText.find("#Wei#"), std::string::npos);
    EXPECT_EQ(backup->envText.find("#" + env[2] + "#"), std::string::npos) << "no password in the backup";

    // Later the same day: no second backup.
    const auto third = playTitle(server.url(), notice);
    ASSERT_EQ(third.status, 0) << third.output;
    // An unchanged time of receipt shows that no newer backup has taken the first one's place.
    EXPECT_EQ(latestBackup(store, "Wei")->receivedAt, backup->receivedAt);
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace servertest
