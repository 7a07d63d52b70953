// The ostrevale-server program itself: it prints its address first, answers
// the game's requests, takes the operator's admin commands on the same
// store, reads settings from a config file < the environment < flags, and
// exits 0 on SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "server/core/RequestReader.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder for store, logs and settings. The ServerProcess objects are locals
// of the test bodies, so they are destroyed before TearDown deletes the folder.
class Program : public ::testing::Test {
protected:
    void SetUp() override { dir_ = tempFolder("program"); }
    void TearDown() override { fs::remove_all(dir_); }
    // The server and the admin commands are given this same address, so they work on one database
    // file from separate processes.
    std::string store() const { return "sqlite:" + dir_ + "/server.db"; }
    std::string dir_;
};

TEST_F(Program, ServesTakesAdminCommandsAndStopsCleanly) {
    ServerProcess server({"--store", store(), "--data", OSTREVALE_SERVER_DATA}, dir_ + "/server.log");
    // Without a printed address there is no port to post to, so the test stops here.
    ASSERT_FALSE(server.url().empty()) << "no address printed";
    EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");

    // Set by a second process while the server is running. The next version check must already
    // carry it in field 3, so the notice can't be something read just once at the start.
    const auto notice = runServerCommand({"--store", store(), "admin", "notice", "Welcome to the spring campaign!"});
    ASSERT_EQ(notice.status, 0) << notice.output;
    const auto answer = postTo(server.port(), "/vx/chk_ver", versionLine("", "", "", ""));
    ASSERT_GE(answer.size(), 7u);
    EXPECT_EQ(answer[3], "Welcome to the spring campaign!");

    const auto created = postTo(server.port(), "/vx/createarmy", registerLine("Wei"));
    ASSERT_EQ(created.at(0), "0");
    const auto shown = runServerCommand({"--store", store(), "admin", "show", "Wei"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.output.find("name Wei"), std::string::npos) << shown.output;
    // The operator's view of an army must not print its password hash, which would show the
    // algorithm's name.
    EXPECT_EQ(shown.output.find("argon2"), std::string::npos);

    EXPECT_EQ(runServerCommand({"--store", store(), "admin", "block", "Wei"}).status, 0);
    // The same request with the right password is refused with 9 while blocked and accepted once
    // unblocked, both without a restart.
    EXPECT_EQ(postTo(server.port(), "/vx/message", helpLine("Wei", kPassword, 25)).at(0), "9");
    EXPECT_EQ(runServerCommand({"--store", store(), "admin", "unblock", "Wei"}).status, 0);
    EXPECT_EQ(postTo(server.port(), "/vx/message", helpLine("Wei", kPassword, 25)).at(0), "0");

    // The operator's code hands over the latest full backup.
    EXPECT_EQ(runServerCommand({"--store", store(), "admin", "code", "Wei"}).status, 1) << "no full backup yet";
    // This version check carries the army's env and roles texts, which gives the server the full
    // backup that the code command lacked a moment ago.
    postTo(server.port(), "/vx/chk_ver", versionLine("Wei", kPassword, envText("Wei", kPassword, 3), rolesText(3)));
    const auto code = runServerCommand({"--store", store(), "admin", "code", "Wei"});
    ASSERT_EQ(code.status, 0) << code.output;
    // The code is the first line of the output; whatever follows is cut off before it is sent as
    // the player would type it.
    const std::string takeOver = code.output.substr(0, code.output.find('\n'));
    const auto taken = postTo(server.port(), "/vx/useincode", useCodeLine("Wei", takeOver));
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0], "0") << taken[1];

    // Commands that can't be carried out must exit with 1, so that a script can notice.
    EXPECT_EQ(runServerCommand({"--store", store(), "admin", "version", "--kind", "7"}).status, 1);
    EXPECT_EQ(runServerCommand({"--store", store(), "admin", "show", "Nobody"}).status, 1);

    // Stopped before the log is read, so that all the server wrote is in the file by then.
    EXPECT_EQ(server.stop(), 0);
    std::ifstream log(dir_ + "/server.log");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logText.find("vx/createarmy status=200 result=0"), std::string::npos) << logText;
    // The requests above carried the password in plain form, so this shows the log doesn't copy
    // request contents that hold it.
    EXPECT_EQ(logText.find(kPassword), std::string::npos);
}

// The test clock: the running server reads the day from the file at every
// request, so two sign-ins a file rewrite apart fall on two days; a grant
// made meanwhile arrives with the next sync.
TEST_F(Program, ClockFileMovesTheRunningServerToTheNextDay) {
    const std::string clock = dir_ + "/clock";
    // The temporary stream closes at the end of the statement, so the time is in the file before
    // the server starts and looks for it.
    std::ofstream(clock) << "1798113600\n";  // 2026-12-24 12:00 UTC
    ServerProcess server({"--store", store(), "--data", OSTREVALE_SERVER_DATA, "--clock-file", clock},
                         dir_ + "/server.log");
    ASSERT_FALSE(server.url().empty()) << "no address printed";
    ASSERT_EQ(postTo(server.port(), "/vx/createarmy", registerLine("Wei")).at(0), "0");
    // One line serves for all the sign-ins, so a differing answer can only come from the clock
    // file.
    MessageLine signIn;
    signIn.add(kEmail).add(kPassword).add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
    signIn.add(600LL).add(90LL).add(3);

    // Field 6 counts the sign-in days. A second sign-in on the same day is refused with 13 and
    // must not move the count, which is 2 on the next day.
    EXPECT_EQ(postTo(server.port(), "/vx/signin", signIn).at(6), "1");
    EXPECT_EQ(postTo(server.port(), "/vx/signin", signIn).at(0), "13");
    // 86400 seconds later than the first time, exactly one day.
    std::ofstream(clock) << "1798200000\n";  // the next day
    const auto second = postTo(server.port(), "/vx/signin", signIn);
    ASSERT_EQ(second.size(), 19u);
    EXPECT_EQ(second[0], "0");
    EXPECT_EQ(second[6], "2");
    EXPECT_EQ(second[3], "3300");  // 3000 + the second day's 300 grain

    // Granted by a separate process; the running server holds no copy that would hide it, and the
    // sync's field 6 brings the 40 points.
    const auto granted = runServerCommand({"--store", store(), "admin", "grant", "--army", "Wei", "--points", "P5=40"});
    ASSERT_EQ(granted.status, 0) << granted.output;
    MessageLine sync;
    sync.add(kEmail).add(kPassword).add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
    sync.add(600LL).add(90LL).add(3).add(1).add("").add("").add("").add("SN").add(0).add(0);
    const auto synced = postTo(server.port(), "/vx/armysync", sync);
    ASSERT_EQ(synced.size(), 15u);
    EXPECT_EQ(synced[6], "40");

    // A clock file that holds no time refuses the request, not the server.
    std::ofstream(clock) << "tomorrow\n";
    // The clock is read per request, so the bad text costs just this answer, and the server still
    // stops with 0 afterwards. At the start the same file is fatal, as the second process shows.
    EXPECT_EQ(postTo(server.port(), "/vx/signin", signIn).at(0), "10");
    EXPECT_EQ(server.stop(), 0);
    ServerProcess refused({"--store", store(), "--data", OSTREVALE_SERVER_DATA, "--clock-file", clock},
                          dir_ + "/refused.log");
    EXPECT_TRUE(refused.url().empty()) << "a bad clock file stops the start";
}

// Each run writes a notice and so creates the database its settings lead to. Which file appears in
// the folder tells which setting won.
TEST_F(Program, ConfigFileThenEnvironmentThenFlags) {
    const std::string config = dir_ + "/server.ini";
    std::ofstream(config) << "store=sqlite:" << dir_ << "/from-config.db\n";
    // Puts the config file first, the flags under test next and the admin command last.
    auto notice = [&](std::vector<std::string> args, std::vector<std::string> env) {
        args.insert(args.begin(), {"--config", config});
        args.insert(args.end(), {"admin", "notice", "hello there"});
        return runServerCommand(args, env).status;
    };
    EXPECT_EQ(notice({}, {}), 0);
    EXPECT_TRUE(fs::exists(dir_ + "/from-config.db"));
    EXPECT_EQ(notice({}, {"OSTREVALE_SERVER_STORE=sqlite:" + dir_ + "/from-env.db"}), 0);
    EXPECT_TRUE(fs::exists(dir_ + "/from-env.db"));
    // All three sources name a store here. The environment gets the new name from-env2.db because
    // from-env.db already exists from the run before, and its absence would prove nothing.
    EXPECT_EQ(notice({"--store", "sqlite:" + dir_ + "/from-flag.db"},
                     {"OSTREVALE_SERVER_STORE=sqlite:" + dir_ + "/from-env2.db"}),
              0);
    EXPECT_TRUE(fs::exists(dir_ + "/from-flag.db"));
    EXPECT_FALSE(fs::exists(dir_ + "/from-env2.db"));
}

// Two players on one running server: one saves a defence list, the other
// finds it in the lobby, befriends it, duels it and reports; a restart keeps
// the computer-run armies as they were.
TEST_F(Program, TwoPlayersMeetInTheLobbyAndDuel) {
    // Splits field 3 of a lobby answer into records at # and fields at _. Empty fields are kept so
    // that the indexes stay put. A short answer or an empty list gives no records, so the size
    // checks below fail cleanly on a refusal.
    auto records = [](const std::vector<std::string>& answer) {
        std::vector<std::vector<std::string>> out;
        if (answer.size() < 6 || answer[3].empty()) return out;
        for (std::string_view r : server::RequestReader::splitKeepingEmpty(answer[3], '#')) {
            out.emplace_back();
            for (std::string_view f : server::RequestReader::splitKeepingEmpty(r, '_')) out.back().emplace_back(f);
        }
        return out;
    };
    // Declared outside the blocks because the total has to outlive the first server. The blocks
    // end one process before the next opens the same store.
    std::string ladderTotal, weiKey;
    {
        ServerProcess server({"--store", store(), "--data", OSTREVALE_SERVER_DATA}, dir_ + "/server.log");
        ASSERT_FALSE(server.url().empty()) << "no address printed";
        const unsigned short port = server.port();
        ASSERT_EQ(postTo(port, "/vx/createarmy", registerLine("Wei")).at(0), "0");
        ASSERT_EQ(postTo(port, "/vx/createarmy", registerLine("Shu")).at(0), "0");
        const std::string defence = workEntry(1, 91) + "#" + workEntry(2, 24);
        ASSERT_EQ(postTo(port, "/vx/savelist", saveListLine("Wei", 1, "1-2", defence)).at(0), "0");

        const auto found = records(postTo(port, "/vx/enemylist", lobbyLine("Shu", 1, 2, "we")));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0][1], "Wei");
        weiKey = found[0][0];
        ASSERT_EQ(postTo(port, "/vx/setfriend", friendLine("Shu", weiKey, 1)).at(0), "0");
        // Mode 1 only asks about the opponent, and field 2 says whether it is a friend. Mode 2
        // below starts the duel, and there field 2 is the defence list exactly as Wei saved it.
        EXPECT_EQ(postTo(port, "/vx/roleinfo", roleInfoLine("Shu", weiKey, 1)).at(2), "1");
        const auto friends = records(postTo(port, "/vx/enemylist", lobbyLine("Shu", 1, 1)));
        ASSERT_EQ(friends.size(), 1u);
        EXPECT_EQ(friends[0][12], "1");

        const auto started = postTo(port, "/vx/roleinfo", roleInfoLine("Shu", weiKey, 2));
        ASSERT_EQ(started.size(), 14u);
        ASSERT_EQ(started[0], "0") << started[1];
        EXPECT_EQ(started[2], defence);
        DuelReport lost;
        lost.opponent = weiKey;
        lost.result = 2;
        // Field 11 of the start answer goes back with the report and ties it to this duel.
        const auto report = postTo(port, "/vx/battlereport", reportLine("Shu", started[11], lost));
        ASSERT_EQ(report.at(0), "0") << report.at(1);
        // A repeated report gets the same answer again and must not be booked twice; the points
        // checked at the end would differ if it were.
        EXPECT_EQ(postTo(port, "/vx/battlereport", reportLine("Shu", started[11], lost)), report);
        ladderTotal = postTo(port, "/vx/enemylist", lobbyLine("Shu", 1, 10)).at(2);
        EXPECT_EQ(server.stop(), 0);
    }
    {
        ServerProcess again({"--store", store(), "--data", OSTREVALE_SERVER_DATA}, dir_ + "/server2.log");
        ASSERT_FALSE(again.url().empty());
        // The total counts the computer-run armies too, so it would grow if a restart created them
        // again.
        EXPECT_EQ(postTo(again.port(), "/vx/enemylist", lobbyLine("Shu", 1, 10)).at(2), ladderTotal);
        EXPECT_EQ(again.stop(), 0);
    }
    // Shu paid 30 gold and 5 grain and lost; Wei held and took half the gold.
    const auto store = server::openStore(this->store(), 1);
    // Read straight from the store after both servers have stopped. Half of the 30 gold makes 15
    // for Wei, and the 1 in points[4] stands for one duel held, although the report was sent
    // twice.
    store->transact([&](server::StoreTx& tx) {
        const auto wei = tx.armyByName("Wei"), shu = tx.armyByName("Shu");
        EXPECT_EQ(shu->points[0], 5000 - 30);
        EXPECT_EQ(shu->points[1], 3000 - 5);
        EXPECT_EQ(wei->points[0], 5000 + 15);
        EXPECT_EQ(wei->points[4], 1);
    });
}

}  // namespace
}  // namespace servertest
