// The embedded store: one SQLite file in WAL mode with full sync, a busy
// time-out, and a small pool of connections (one per worker). Statements are
// prepared once per connection and only ever get values bound.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace server {

class SqliteConnection;

class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, int connections);
    ~SqliteStore() override;

    void transact(const std::function<void(StoreTx&)>& work) override;
    bool healthy() override;
    int connections() const override { return static_cast<int>(all_.size()); }

private:
    std::unique_ptr<SqliteConnection> acquire();
    void release(std::unique_ptr<SqliteConnection> connection);

    std::vector<SqliteConnection*> all_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace server
