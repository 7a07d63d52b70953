// The embedded store: one SQLite file in WAL mode with full sync, a busy
// time-out, and a small pool of connections (one per worker). Statements are
// prepared once per connection and only ever get values bound.
#pragma once

#include <memory>
#include <string>

#include "server/store/SqlSession.h"
#include "server/store/Store.h"

namespace server {

class SqliteSession;

class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, int connections);
    ~SqliteStore() override;

    void transact(const std::function<void(StoreTx&)>& work) override;
    bool healthy() override;
    int connections() const override { return pool_.size(); }

private:
    ConnectionPool<SqliteSession> pool_;
};

}  // namespace server
