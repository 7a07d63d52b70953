// Choosing the store from its name.
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace server {

// Picks PostgreSQL for a connection URI and SQLite for everything else, handing each the requested
// connection count.
std::unique_ptr<Store> openStore(const std::string& spec, int connections) {
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(spec, connections);
    // "sqlite:" is 7 characters, so "sqlite:game.db" gives "game.db"; a spec without the prefix is
    // the path itself.
    const std::string path = spec.rfind("sqlite:", 0) == 0 ? spec.substr(7) : spec;
    if (path.empty()) throw StoreError("no SQLite file named in " + spec);
    return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace server
