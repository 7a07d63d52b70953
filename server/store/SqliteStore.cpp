// SQLite implementation of the store.
#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <thread>

#include "server/store/SqlStoreTx.h"

namespace server {
namespace {

// Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF is 5, SQLITE_BUSY. Comparing the whole code would miss it.
bool isConflict(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The type thrown decides what happens next: StoreConflict makes run() try again, a plain
// StoreError ends the request.
[[noreturn]] void fail(sqlite3* db, int rc) {
    if (isConflict(rc)) throw StoreConflict(sqlite3_errmsg(db));
    throw StoreError(sqlite3_errmsg(db));
}

}  // namespace

class SqliteSession : public SqlSession {
public:
    explicit SqliteSession(const std::string& path) {
        // NOMUTEX leaves out SQLite's lock on the connection, so only one thread at a time may use
        // a session; leasing it from the pool provides that.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the message, so the text is
            // copied before the close.
            std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + error);
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // Points, ore and items move here: a commit is on disk before the answer.
        exec("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection, so each session has to switch it on.
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteSession() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void exec(const std::string& sql) override {
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(db_, rc);
    }

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& values) override {
        sqlite3_stmt* stmt = prepared(sql);
        // A cached statement can be bound again only after a reset, and a reset keeps the old
        // values, hence the separate clearing.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        int index = 0;
        for (const SqlValue& v : values) {
            ++index;
            const int rc = std::holds_alternative<int64_t>(v)
                               ? sqlite3_bind_int64(stmt, index, std::get<int64_t>(v))
                               : sqlite3_bind_text(stmt, index, std::get<std::string>(v).data(),
                                                   static_cast<int>(std::get<std::string>(v).size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) fail(db_, rc);
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Ends the failed statement so that it does not stay active in the cache; rc
                // already holds the error.
                sqlite3_reset(stmt);
                fail(db_, rc);
            }
            SqlRow row;
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                // Numbers arrive as text too, and NULL becomes an empty string, so callers cannot
                // tell those two apart. The text is fetched before its byte count, which then
                // refers to the converted form.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.cells.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c)))
                                            : std::string());
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

private:
    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) fail(db_, rc);
        statements_.emplace(sql, stmt);
        return stmt;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

SqliteStore::SqliteStore(const std::string& path, int connections) {
    for (int k = 0; k < std::max(1, connections); ++k) {
        auto session = std::make_unique<SqliteSession>(path);
        // Only the first connection migrates, before the others open. The lock text is empty
        // because BEGIN IMMEDIATE already takes the write lock.
        if (k == 0) {
            SqlStoreTx::migrate(*session, "BEGIN IMMEDIATE", "", "INTEGER PRIMARY KEY AUTOINCREMENT");
        }
        pool_.add(std::move(session));
    }
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::transact(const std::function<void(StoreTx&)>& work) {
    // Deferred: reads (and the Argon2 run of a login) take no write lock;
    // a write after another's commit is a conflict and the work runs again.
    SqlStoreTx::run(*pool_.lease(), "BEGIN", 8, work);
}

bool SqliteStore::healthy() {
    return SqlStoreTx::answers(*this);
}

}  // namespace server
