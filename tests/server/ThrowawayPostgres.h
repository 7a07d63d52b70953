// A PostgreSQL 15 of the test process's own: initdb into a temporary folder
// (as the postgres user when the tests run as root, since PostgreSQL refuses
// root), listening only on a Unix socket in that folder, stopped and removed
// when the process ends. A machine where it cannot start fails the tests
// that need it.
#pragma once

#include <string>

namespace servertest {

// The connection URI of a database emptied for the calling test; empty (with
// the reason in why) when PostgreSQL cannot be started.
std::string freshPostgres(std::string& why);

}  // namespace servertest
