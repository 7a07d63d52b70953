// The real game against the real server: a fresh folder with a fresh SQLite
// store, ostrevale-server on a free port, and the headless game run with a
// script on a device (a preference folder of its own).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "support/ProgramSupport.h"

namespace servertest {

class GameAgainstServer : public ::testing::Test {
protected:
    // Call from SetUp: a fresh folder (dir_) and store, then the server on
    // them; extra arguments follow the store and the data folder.
    void makeFolder(const std::string& tag);
    void startServer(const std::vector<std::string>& extra = {});
    void TearDown() override;

    // The device's preference folder, made on first use.
    std::string device(const std::string& name) const;
    // The script run on that device; extra arguments follow the script's.
    testsupport::ProgramRun play(const std::string& device, const std::string& script,
                                 const std::vector<std::string>& extra = {}) const;
    // `ostrevale-server --store … admin ARGS`, which must succeed.
    void admin(const std::vector<std::string>& args) const;
    // Requests of that path served so far (one access-log line each).
    int served(const std::string& path) const;
    // The first row of a query on the store, its columns joined by ","; "<none>" when none.
    std::string storeRow(const std::string& sql) const;
    // Runs one statement on the store; false when it failed or changed no row.
    bool storeChange(const std::string& sql) const;

    std::string dir_;
    std::string dbPath_;  // the SQLite file
    std::string store_;   // "sqlite:" and the file, as the server is given it
    std::string data_ = OSTREVALE_SERVER_DATA;  // the server's data folder; a test may give its own
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace servertest
