// The store for several server processes: PostgreSQL through libpq, a small
// pool of connections, every request one SERIALIZABLE transaction that runs
// again when PostgreSQL reports a serialization failure or a deadlock.
// Statements are prepared once per connection; values go as parameters.
#pragma once

#include <memory>
#include <string>

#include "server/store/SqlSession.h"
#include "server/store/Store.h"

namespace server {

class PostgresSession;

class PostgresStore : public Store {
public:
    // conninfo: a libpq connection URI ("postgresql://...").
    PostgresStore(const std::string& conninfo, int connections);
    ~PostgresStore() override;

    void transact(const std::function<void(StoreTx&)>& work) override;
    bool healthy() override;
    int connections() const override { return pool_.size(); }

private:
    ConnectionPool<PostgresSession> pool_;
};

}  // namespace server
