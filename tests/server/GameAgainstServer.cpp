// The fixture shared by the game's end-to-end tests.
#include "GameAgainstServer.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "ServerTestSupport.h"

namespace servertest {

namespace fs = std::filesystem;

// Runs a real server process and the headless game around one temporary folder, which holds the
// SQLite store, the server's log and a subfolder for a device. makeFolder has to come first, since
// startServer, play, admin and the store helpers take their paths from the strings it sets. A test
// then plays scripts with play, acts as the operator with admin, and checks the outcome by
// counting log lines or by SQL on the store file itself.
void GameAgainstServer::makeFolder(const std::string& tag) {
    dir_ = tempFolder(tag);
    dbPath_ = dir_ + "/server.db";
    store_ = "sqlite:" + dbPath_;
}

void GameAgainstServer::startServer(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--store", store_, "--data", data_};
    args.insert(args.end(), extra.begin(), extra.end());
    server_ = std::make_unique<ServerProcess>(args, dir_ + "/server.log");
    ASSERT_FALSE(server_->url().empty());
}

void GameAgainstServer::TearDown() {
    if (server_) {
        EXPECT_EQ(server_->stop(), 0);
    }
    // Comes after the server has stopped, because its store and log lie in this folder.
    if (!dir_.empty()) fs::remove_all(dir_);
}

std::string GameAgainstServer::device(const std::string& name) const {
    const std::string prefs = dir_ + "/" + name;
    fs::create_directories(prefs);
    return prefs;
}

testsupport::ProgramRun GameAgainstServer::play(const std::string& name, const std::string& script,
                                                const std::vector<std::string>& extra) const {
    const std::string prefs = device(name);
    const std::string file = prefs + "/script.txt";
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // the game starts. A second run on the same device overwrites it.
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--data", OSTREVALE_BINARY_DIR "/data", "--prefs", prefs, "--script", file};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::runOstrevale(args, server_->url());
}

void GameAgainstServer::admin(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"--store", store_, "admin"};
    all.insert(all.end(), args.begin(), args.end());
    const CommandResult result = runServerCommand(all);
    ASSERT_EQ(result.status, 0) << result.output;
}

int GameAgainstServer::served(const std::string& path) const {
    std::ifstream log(dir_ + "/server.log");
    int count = 0;
    // The bool adds 0 or 1, so a line counts once however often the path is in it. The match is a
    // plain substring: "vx/sign" would count "vx/signin" lines too.
    for (std::string line; std::getline(log, line);) count += line.find(path) != std::string::npos;
    return count;
}

std::string GameAgainstServer::storeRow(const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string row = "<none>";
    if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            row.clear();
            for (int k = 0; k < sqlite3_column_count(statement); ++k) {
                const unsigned char* text = sqlite3_column_text(statement, k);
                // SQL NULL comes back as a null pointer and is written as empty text: the row 1,
                // NULL, 3 reads "1,,3".
                row += (k ? "," : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
}

bool GameAgainstServer::storeChange(const std::string& sql) const {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, 5000);  // the server may be writing
        // An UPDATE whose WHERE matches no row succeeds in SQLite, so the count of changed rows is
        // needed to report it as false.
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) > 0;
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace servertest
