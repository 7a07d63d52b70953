// SQLite implementation of the store.
#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <thread>

#include "server/store/Schema.h"

namespace server {
namespace {

bool isConflict(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A prepared statement of one connection, reset for each use.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void start() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        index_ = 0;
    }
    void bind(int64_t value) { check(sqlite3_bind_int64(stmt_, ++index_, value)); }
    void bind(int value) { bind(static_cast<int64_t>(value)); }
    void bind(std::string_view text) {
        check(sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void bind(const std::string& text) { bind(std::string_view(text)); }

    // True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        lastError_ = sqlite3_extended_errcode(db_);
        sqlite3_reset(stmt_);
        if (isConflict(rc)) throw StoreConflict(sqlite3_errmsg(db_));
        throw StoreError(sqlite3_errmsg(db_));
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    int lastError() const { return lastError_; }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("bind: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
    int lastError_ = 0;
};

constexpr const char* kArmyColumns =
    "army_id, army_key, name, email, password_hash, install_id, device_desc, serial, channel, language, "
    "client_version, created_at, last_seen_at, level, vip_level, vip_status, p1, p2, p3, p4, p5, p6, p7, p8, p9, "
    "policy_agreed, army_grade, info_text, truce_until, blocked";

Army readArmy(const Statement& s) {
    Army a;
    a.id = s.integer(0);
    a.key = s.text(1);
    a.name = s.text(2);
    a.email = s.text(3);
    a.passwordHash = s.text(4);
    a.installId = s.text(5);
    a.deviceDesc = s.text(6);
    a.serial = s.text(7);
    a.channel = static_cast<int>(s.integer(8));
    a.language = static_cast<int>(s.integer(9));
    a.clientVersion = static_cast<int>(s.integer(10));
    a.createdAt = s.integer(11);
    a.lastSeenAt = s.integer(12);
    a.level = static_cast<int>(s.integer(13));
    a.vipLevel = static_cast<int>(s.integer(14));
    a.vipStatus = static_cast<int>(s.integer(15));
    for (int k = 0; k < 9; ++k) a.points[static_cast<size_t>(k)] = s.integer(16 + k);
    a.policyAgreed = static_cast<int>(s.integer(25));
    a.armyGrade = static_cast<int>(s.integer(26));
    a.infoText = s.text(27);
    a.truceUntil = s.integer(28);
    a.blocked = s.integer(29) != 0;
    return a;
}

template <size_t N>
std::string joinNumbers(const std::array<int, N>& values) {
    std::string out;
    for (size_t k = 0; k < N; ++k) out += (k ? "_" : "") + std::to_string(values[k]);
    return out;
}

template <size_t N>
std::array<int, N> splitNumbers(const std::string& text) {
    std::array<int, N> values{};
    size_t k = 0, start = 0;
    while (k < N && start <= text.size()) {
        const size_t end = std::min(text.find('_', start), text.size());
        values[k++] = std::atoi(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    return values;
}

}  // namespace

class SqliteConnection : public StoreTx {
public:
    explicit SqliteConnection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + error);
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // Points, ore and items move here: a commit is on disk before the answer.
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteConnection() override {
        statements_.clear();
        sqlite3_close(db_);
    }

    void exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string text = error ? error : "error";
            sqlite3_free(error);
            if (isConflict(rc)) throw StoreConflict(text);
            throw StoreError(text);
        }
    }

    void migrate() {
        exec("BEGIN IMMEDIATE");
        try {
            exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
            int64_t current = 0;
            Statement& s = run("SELECT COALESCE(MAX(version), 0) FROM schema_version");
            if (s.step()) current = s.integer(0);
            s.start();
            for (const Migration& m : schemaMigrations()) {
                if (m.version <= current) continue;
                for (const std::string& statement : m.statements)
                    exec(forDialect(statement, "INTEGER PRIMARY KEY AUTOINCREMENT"));
                run("INSERT INTO schema_version (version) VALUES (?)", int64_t{m.version}).step();
            }
            exec("COMMIT");
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

    // The cached statement for sql with the arguments bound, ready to step.
    template <typename... Args>
    Statement& run(const std::string& sql, const Args&... args) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) it = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
        Statement& s = *it->second;
        s.start();
        (s.bind(args), ...);
        return s;
    }
    template <typename... Args>
    void write(const std::string& sql, const Args&... args) {
        run(sql, args...).step();
    }
    int changes() const { return sqlite3_changes(db_); }

    // StoreTx

    std::optional<Army> armyByName(std::string_view name) override {
        return oneArmy(run(std::string("SELECT ") + kArmyColumns + " FROM army WHERE name = ?", name));
    }
    std::optional<Army> armyById(int64_t id) override {
        return oneArmy(run(std::string("SELECT ") + kArmyColumns + " FROM army WHERE army_id = ?", id));
    }
    std::optional<int64_t> insertArmy(const Army& a) override {
        Statement& s = run(
            "INSERT INTO army (army_key, name, email, password_hash, install_id, device_desc, serial, channel, "
            "language, client_version, created_at, last_seen_at, level, vip_level, vip_status, "
            "p1, p2, p3, p4, p5, p6, p7, p8, p9, policy_agreed, army_grade, info_text, truce_until, blocked) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            a.key, a.name, a.email, a.passwordHash, a.installId, a.deviceDesc, a.serial, a.channel, a.language,
            a.clientVersion, a.createdAt, a.lastSeenAt, a.level, a.vipLevel, a.vipStatus, a.points[0], a.points[1],
            a.points[2], a.points[3], a.points[4], a.points[5], a.points[6], a.points[7], a.points[8],
            a.policyAgreed, a.armyGrade, a.infoText, a.truceUntil, int64_t{a.blocked ? 1 : 0});
        try {
            s.step();
        } catch (const StoreConflict&) {
            throw;
        } catch (const StoreError&) {
            if (s.lastError() == SQLITE_CONSTRAINT_UNIQUE) return std::nullopt;
            throw;
        }
        const int64_t id = sqlite3_last_insert_rowid(db_);
        write("INSERT INTO army_consistency (army_id) VALUES (?)", id);
        return id;
    }
    void recordSeen(int64_t id, const ArmySeen& v) override {
        write("UPDATE army SET install_id = ?, device_desc = ?, channel = ?, language = ?, client_version = ?, "
              "last_seen_at = ? WHERE army_id = ?",
              v.installId, v.deviceDesc, v.channel, v.language, v.clientVersion, v.seenAt, id);
        write("INSERT INTO army_seen (army_id, stages_cleared, roles_exp, roles_owned, wins, fails, vip_reported, "
              "top_old_id, top_exp, seen_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT (army_id) DO UPDATE SET stages_cleared = excluded.stages_cleared, "
              "roles_exp = excluded.roles_exp, roles_owned = excluded.roles_owned, wins = excluded.wins, "
              "fails = excluded.fails, vip_reported = excluded.vip_reported, top_old_id = excluded.top_old_id, "
              "top_exp = excluded.top_exp, seen_at = excluded.seen_at",
              id, v.stagesCleared, v.rolesExp, v.rolesOwned, v.wins, v.fails, v.vipReported, v.topOldId, v.topExp,
              v.seenAt);
        write("UPDATE army_consistency SET total_exp = ?, max_exp = ? WHERE army_id = ?", v.totalExp, v.maxExp, id);
    }
    void setPasswordHash(int64_t id, const std::string& hash) override {
        write("UPDATE army SET password_hash = ? WHERE army_id = ?", hash, id);
    }
    void setInstall(int64_t id, const std::string& installId, int channel, int language) override {
        write("UPDATE army SET install_id = ?, channel = ?, language = ? WHERE army_id = ?", installId, channel,
              language, id);
    }
    void setBlocked(int64_t id, bool blocked) override {
        write("UPDATE army SET blocked = ? WHERE army_id = ?", int64_t{blocked ? 1 : 0}, id);
    }

    void putBackup(int64_t id, const Backup& b) override {
        write("INSERT INTO backup (army_id, backup_date, env_text, roles_text, device_desc, source, received_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (army_id, backup_date) DO UPDATE SET "
              "env_text = excluded.env_text, roles_text = excluded.roles_text, device_desc = excluded.device_desc, "
              "source = excluded.source, received_at = excluded.received_at",
              id, b.backupDate, b.envText, b.rolesText, b.deviceDesc, b.source, b.receivedAt);
        // A month of days is enough to undo a bad day.
        write("DELETE FROM backup WHERE army_id = ? AND backup_date NOT IN "
              "(SELECT backup_date FROM backup WHERE army_id = ? ORDER BY backup_date DESC LIMIT 30)",
              id, id);
    }
    std::optional<Backup> latestBackup(int64_t id) override {
        Statement& s = run(
            "SELECT env_text, roles_text, device_desc, source, received_at, backup_date FROM backup "
            "WHERE army_id = ? ORDER BY backup_date DESC LIMIT 1",
            id);
        if (!s.step()) return std::nullopt;
        Backup b{s.text(0), s.text(1), s.text(2), s.text(3), s.integer(4), static_cast<int>(s.integer(5))};
        s.start();
        return b;
    }
    int backupCount(int64_t id) override {
        Statement& s = run("SELECT COUNT(*) FROM backup WHERE army_id = ?", id);
        s.step();
        const int n = static_cast<int>(s.integer(0));
        s.start();
        return n;
    }
    void replaceRoleCopies(int64_t id, const std::vector<RoleCopy>& roles) override {
        write("DELETE FROM role_copy WHERE army_id = ?", id);
        for (const RoleCopy& r : roles)
            write("INSERT INTO role_copy (army_id, record_no, old_id, name, level, kind, skill_kind, exp, fame, "
                  "abilities, waza, wins, fails, kami_token) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  id, r.recordNo, r.oldId, r.name, r.level, r.kind, r.skillKind, r.exp, r.fame,
                  joinNumbers(r.abilities), joinNumbers(r.waza), r.wins, r.fails, r.kamiToken);
    }
    std::vector<RoleCopy> roleCopies(int64_t id) override {
        std::vector<RoleCopy> roles;
        Statement& s = run(
            "SELECT record_no, old_id, name, level, kind, skill_kind, exp, fame, abilities, waza, wins, fails, "
            "kami_token FROM role_copy WHERE army_id = ? ORDER BY record_no",
            id);
        while (s.step()) {
            RoleCopy r;
            r.recordNo = static_cast<int>(s.integer(0));
            r.oldId = static_cast<int>(s.integer(1));
            r.name = s.text(2);
            r.level = static_cast<int>(s.integer(3));
            r.kind = static_cast<int>(s.integer(4));
            r.skillKind = static_cast<int>(s.integer(5));
            r.exp = s.integer(6);
            r.fame = s.integer(7);
            r.abilities = splitNumbers<9>(s.text(8));
            r.waza = splitNumbers<12>(s.text(9));
            r.wins = static_cast<int>(s.integer(10));
            r.fails = static_cast<int>(s.integer(11));
            r.kamiToken = s.text(12);
            roles.push_back(std::move(r));
        }
        return roles;
    }

    int64_t issueTransferCode(const TransferCode& c) override {
        write("UPDATE transfer_code SET revoked_at = ? WHERE army_id = ? AND used_at = 0 AND revoked_at = 0",
              c.issuedAt, c.armyId);
        write("INSERT INTO transfer_code (army_id, code_hash, env_text, roles_text, issued_at, expires_at) "
              "VALUES (?, ?, ?, ?, ?, ?)",
              c.armyId, c.codeHash, c.envText, c.rolesText, c.issuedAt, c.expiresAt);
        return sqlite3_last_insert_rowid(db_);
    }
    std::optional<TransferCode> liveTransferCode(int64_t armyId, int64_t now) override {
        Statement& s = run(
            "SELECT code_id, army_id, code_hash, env_text, roles_text, issued_at, expires_at, used_at, attempts "
            "FROM transfer_code WHERE army_id = ? AND used_at = 0 AND revoked_at = 0 AND expires_at > ? "
            "ORDER BY code_id DESC LIMIT 1",
            armyId, now);
        if (!s.step()) return std::nullopt;
        TransferCode c{s.integer(0), s.integer(1), s.text(2), s.text(3), s.text(4),
                       s.integer(5), s.integer(6), s.integer(7), static_cast<int>(s.integer(8))};
        s.start();
        return c;
    }
    bool useTransferCode(int64_t codeId, int64_t now) override {
        write("UPDATE transfer_code SET used_at = ? WHERE code_id = ? AND used_at = 0 AND revoked_at = 0", now,
              codeId);
        return changes() == 1;
    }
    int failTransferCode(int64_t codeId) override {
        write("UPDATE transfer_code SET attempts = attempts + 1 WHERE code_id = ?", codeId);
        Statement& s = run("SELECT attempts FROM transfer_code WHERE code_id = ?", codeId);
        const int attempts = s.step() ? static_cast<int>(s.integer(0)) : 0;
        s.start();
        return attempts;
    }
    void revokeTransferCode(int64_t codeId, int64_t now) override {
        write("UPDATE transfer_code SET revoked_at = ? WHERE code_id = ? AND revoked_at = 0", now, codeId);
    }

    VersionConfig versionConfig() override {
        Statement& s = run(
            "SELECT newest_version, update_kind, update_message, notice, share_text, value4, text7, value8, text14 "
            "FROM version_config WHERE singleton = 1");
        VersionConfig c;
        if (s.step()) {
            c.newestVersion = static_cast<int>(s.integer(0));
            c.updateKind = static_cast<int>(s.integer(1));
            c.updateMessage = s.text(2);
            c.notice = s.text(3);
            c.shareText = s.text(4);
            c.value4 = static_cast<int>(s.integer(5));
            c.text7 = s.text(6);
            c.value8 = static_cast<int>(s.integer(7));
            c.text14 = s.text(8);
            s.start();
        }
        return c;
    }
    void setVersionConfig(const VersionConfig& c) override {
        write("UPDATE version_config SET newest_version = ?, update_kind = ?, update_message = ?, notice = ?, "
              "share_text = ?, value4 = ?, text7 = ?, value8 = ?, text14 = ? WHERE singleton = 1",
              c.newestVersion, c.updateKind, c.updateMessage, c.notice, c.shareText, c.value4, c.text7, c.value8,
              c.text14);
    }

    std::optional<std::string> helpText(int number, int language) override {
        // The player's language first, then any.
        Statement& s = run(
            "SELECT text FROM help_text WHERE number = ? ORDER BY (language = ?) DESC, language LIMIT 1", number,
            language);
        if (!s.step()) return std::nullopt;
        std::string text = s.text(0);
        s.start();
        return text;
    }
    void putHelpText(int number, int language, const std::string& text) override {
        write("INSERT INTO help_text (number, language, text) VALUES (?, ?, ?) "
              "ON CONFLICT (number, language) DO UPDATE SET text = excluded.text",
              number, language, text);
    }

    int64_t postMessage(const Message& m) override {
        write("INSERT INTO message (category, language, army_id, title, body, published_at) VALUES (?, ?, ?, ?, ?, ?)",
              m.category, m.language, m.armyId, m.title, m.body, m.publishedAt);
        return sqlite3_last_insert_rowid(db_);
    }
    int messageCount(int category, int64_t armyId) override {
        Statement& s = run("SELECT COUNT(*) FROM message WHERE category = ? AND (army_id = 0 OR army_id = ?)",
                           category, armyId);
        s.step();
        const int n = static_cast<int>(s.integer(0));
        s.start();
        return n;
    }

private:
    std::optional<Army> oneArmy(Statement& s) {
        if (!s.step()) return std::nullopt;
        Army a = readArmy(s);
        s.start();
        return a;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

SqliteStore::SqliteStore(const std::string& path, int connections) {
    if (connections < 1) connections = 1;
    for (int k = 0; k < connections; ++k) {
        auto connection = std::make_unique<SqliteConnection>(path);
        if (k == 0) connection->migrate();
        all_.push_back(connection.get());
        idle_.push_back(std::move(connection));
    }
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteConnection> SqliteStore::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void SqliteStore::release(std::unique_ptr<SqliteConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

void SqliteStore::transact(const std::function<void(StoreTx&)>& work) {
    auto connection = acquire();
    struct Return {
        SqliteStore& store;
        std::unique_ptr<SqliteConnection>& connection;
        ~Return() { store.release(std::move(connection)); }
    } giveBack{*this, connection};

    // A failed statement may already have ended the transaction.
    auto rollback = [&] {
        try {
            connection->exec("ROLLBACK");
        } catch (const StoreError&) {
        }
    };
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        try {
            connection->exec("BEGIN");
            work(*connection);
            connection->exec("COMMIT");
            return;
        } catch (const StoreConflict&) {
            rollback();
            if (attempt == kAttempts) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
        } catch (...) {
            rollback();
            throw;
        }
    }
}

bool SqliteStore::healthy() {
    try {
        bool ok = false;
        transact([&](StoreTx& tx) { ok = tx.versionConfig().newestVersion > 0; });
        return ok;
    } catch (const StoreError&) {
        return false;
    }
}

std::unique_ptr<Store> openStore(const std::string& spec, int connections) {
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0)
        throw StoreError("this build has no PostgreSQL store yet");
    std::string path = spec.rfind("sqlite:", 0) == 0 ? spec.substr(7) : spec;
    if (path.empty()) throw StoreError("no SQLite file named in " + spec);
    return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace server
