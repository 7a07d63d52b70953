// PostgreSQL implementation of the store.
#include "server/store/PostgresStore.h"

#include <libpq-fe.h>

#include <chrono>
#include <map>
#include <thread>

#include "server/store/SqlStoreTx.h"

namespace server {
namespace {

// Serialization failure, deadlock, and a unique key another transaction took
// first: running the work again sees the other's result.
bool isConflict(const char* state) {
    // There is no state when libpq returned no result or the error carries no SQLSTATE, as with a
    // lost connection; check() then throws StoreError.
    if (state == nullptr) return false;
    const std::string s = state;
    return s == "40001" || s == "40P01" || s == "23505";
}

// "?" placeholders in the order they appear become $1, $2, ...
std::string numbered(const std::string& sql) {
    std::string out;
    int n = 0;
    for (char c : sql) {
        // "a = ? AND b = ?" becomes "a = $1 AND b = $2". Quoting is not parsed, so a statement
        // must not hold a literal "?" in its text.
        if (c == '?')
            out += "$" + std::to_string(++n);
        else
            out.push_back(c);
    }
    return out;
}

// Owns one PGresult and clears it on every way out, including when check() throws. Copying is
// deleted because two owners would clear the same result twice.
struct Result {
    explicit Result(PGresult* r) : res(r) {}
    ~Result() { PQclear(res); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* res;
};

}  // namespace

class PostgresSession : public SqlSession {
public:
    explicit PostgresSession(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
            // The message is copied first because libpq's text belongs to the connection that
            // PQfinish frees. PQfinish is needed here since a throwing constructor never reaches
            // the destructor.
            const std::string error = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            // The connection text may hold a password: it is not repeated here.
            throw StoreError("cannot connect to PostgreSQL: " + error);
        }
        exec("SET client_min_messages = warning");
    }
    ~PostgresSession() override { PQfinish(conn_); }

    void exec(const std::string& sql) override {
        Result r(PQexec(conn_, sql.c_str()));
        check(r.res);
    }

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& values) override {
        const std::string& name = prepared(sql, values.size());
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const SqlValue& v : values)
            texts.push_back(std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                               : std::get<std::string>(v));
        std::vector<const char*> params;
        // The pointers refer into texts, so they are taken only once texts is complete and will
        // not grow again.
        for (const std::string& t : texts) params.push_back(t.c_str());
        Result r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), params.data(), nullptr,
                                nullptr, 0));
        check(r.res);
        std::vector<SqlRow> rows;
        const int n = PQntuples(r.res), columns = PQnfields(r.res);
        for (int i = 0; i < n; ++i) {
            SqlRow row;
            // Cells are built with their length from libpq. An SQL NULL reads as an empty string,
            // so callers cannot tell it from empty text.
            for (int c = 0; c < columns; ++c)
                row.cells.emplace_back(PQgetvalue(r.res, i, c), static_cast<size_t>(PQgetlength(r.res, i, c)));
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // Names run "s1", "s2" and so on, one per distinct SQL text on this connection. The name is
    // recorded only after PQprepare succeeds, and the returned reference stays valid because map
    // entries do not move.
    const std::string& prepared(const std::string& sql, size_t count) {
        auto it = names_.find(sql);
        if (it != names_.end()) return it->second;
        const std::string name = "s" + std::to_string(names_.size() + 1);
        Result r(PQprepare(conn_, name.c_str(), numbered(sql).c_str(), static_cast<int>(count), nullptr));
        check(r.res);
        return names_.emplace(sql, name).first->second;
    }

    void check(PGresult* res) {
        const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        const std::string message = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
        // A conflict gets its own exception type so that work worth repeating can be told from a
        // plain failure.
        if (isConflict(state)) throw StoreConflict(message);
        throw StoreError(message);
    }

    PGconn* conn_;
    std::map<std::string, std::string> names_;
};

PostgresStore::PostgresStore(const std::string& conninfo, int connections) {
    // A count of zero or less still opens one connection, and the first one migrates the schema
    // before the others connect.
    for (int k = 0; k < std::max(1, connections); ++k) {
        auto session = std::make_unique<PostgresSession>(conninfo);
        if (k == 0) {
            // Two processes starting at once: one migrates, the other waits.
            SqlStoreTx::migrate(*session, "BEGIN", "SELECT pg_advisory_xact_lock(7317)", "BIGSERIAL PRIMARY KEY");
        }
        pool_.add(std::move(session));
    }
}

// Defined here because the pool's destructor needs the complete PostgresSession, which the header
// only declares.
PostgresStore::~PostgresStore() = default;

void PostgresStore::transact(const std::function<void(StoreTx&)>& work) {
    // The work may run several times before it commits, so it must not leave effects outside the
    // transaction.
    SqlStoreTx::run(*pool_.lease(), "BEGIN ISOLATION LEVEL SERIALIZABLE", 10, work);
}

bool PostgresStore::healthy() {
    return SqlStoreTx::answers(*this);
}

}  // namespace server
