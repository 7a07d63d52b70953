// Starting and stopping the tests' PostgreSQL.
#include "ThrowawayPostgres.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace servertest {
namespace {

namespace fs = std::filesystem;

// The path is fixed to this version; without initdb there, the constructor gives up with a reason.
const char* kBin = "/usr/lib/postgresql/15/bin";

// Owns the folder and the running server. The constructor does not throw: on failure it stores a
// reason in why and leaves uri empty.
class Instance {
public:
    Instance() {
        if (!fs::exists(std::string(kBin) + "/initdb")) {
            why = std::string("no PostgreSQL 15 in ") + kBin + " (Debian package postgresql)";
            return;
        }
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/ov-pg-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            why = "cannot make a temporary folder";
            return;
        }
        dir = pattern;
        std::string as;
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (user == nullptr) {
                why = "running as root and there is no postgres user to run PostgreSQL as";
                return;
            }
            // mkdtemp makes a folder only its owner may enter, so it must belong to the user
            // PostgreSQL runs as.
            if (::chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
                why = "cannot hand " + dir + " to the postgres user";
                return;
            }
            as = "runuser -u postgres -- ";
        }
        // Only our own folder names go into these commands.
        const std::string data = dir + "/data";
        const std::string init = as + kBin + "/initdb -D " + data +
                                 " -A trust -U postgres -E UTF8 --locale=C --no-sync > " + dir + "/initdb.log 2>&1";
        // -w waits up to 60 seconds until the server accepts connections; -F skips syncing to
        // disk, which throwaway data does not need.
        const std::string start = as + kBin + "/pg_ctl -D " + data + " -l " + dir + "/server.log -w -t 60 -o \"-k " +
                                  dir + " -c listen_addresses='' -c shared_buffers=16MB -c max_connections=30 -F\" start > " + dir + "/pg_ctl.log 2>&1";
        if (std::system(init.c_str()) != 0) {
            why = "initdb failed, see " + dir + "/initdb.log";
            return;
        }
        if (std::system(start.c_str()) != 0) {
            why = "PostgreSQL did not start, see " + dir + "/server.log";
            return;
        }
        // Set only after a successful start, so the destructor never tries to stop a server that
        // is not running.
        stop = as + kBin + "/pg_ctl -D " + data + " -m immediate stop > /dev/null 2>&1";
        uri = "postgresql:///postgres?host=" + dir + "&user=postgres";
    }
    ~Instance() {
        if (!stop.empty()) (void)std::system(stop.c_str());
        // After a failure the folder stays, because why points to the logs in it.
        if (!dir.empty() && why.empty()) fs::remove_all(dir);
    }

    std::string dir, uri, why, stop;
};

Instance& instance() {
    // Started by the first call and shared until the process ends; a failed start is remembered,
    // not retried.
    static Instance pg;
    return pg;
}

}  // namespace

std::string freshPostgres(std::string& why) {
    Instance& pg = instance();
    if (pg.uri.empty()) {
        why = pg.why;
        return {};
    }
    PGconn* conn = PQconnectdb(pg.uri.c_str());
    const bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        // Dropping the schema removes the previous test's tables without a new server start.
        PGresult* r = PQexec(conn, "DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
        PQclear(r);
    } else {
        why = PQerrorMessage(conn);
    }
    // libpq needs this even for a connection that failed.
    PQfinish(conn);
    return ok ? pg.uri : std::string();
}

}  // namespace servertest
