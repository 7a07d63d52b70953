// The server's schema as numbered migrations, shared by both stores. A
// migration is applied once, in order, in one transaction; a store records the
// last one applied in schema_version. "{ID}" stands for the dialect's
// auto-numbered primary key.
#pragma once

#include <string>
#include <vector>

namespace server {

struct Migration {
    int version;
    std::vector<std::string> statements;
};

const std::vector<Migration>& schemaMigrations();

// statement with "{ID}" replaced by idColumn.
std::string forDialect(const std::string& statement, const std::string& idColumn);

}  // namespace server
