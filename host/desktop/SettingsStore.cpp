// SQLite behind the settings store: WAL journal, full sync, bound parameters
// only, and a bad file kept aside rather than deleted.
#include "host/desktop/SettingsStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace host {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";
constexpr const char* kWrite = "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kRead = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM settings";

// One-row pragma answer as text, or "" when it failed.
std::string pragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(stmt, 0)) text = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(stmt);
    return text;
}

bool isBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

int bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return SQLITE_TOOBIG;
    // A zero-length blob still binds as a blob, not as NULL.
    if (bytes.empty()) return sqlite3_bind_zeroblob(stmt, index, 0);
    return sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    OpenResult result = openAt(path_);
    if (result == OpenResult::Bad) {
        engine::log("settings store " + path_ + " is corrupt or unreadable");
        if (moveAside()) {
            engine::log("settings store moved aside to " + setAsidePath_ + "; starting a fresh one");
            result = openAt(path_);
        }
    } else if (result == OpenResult::Busy) {
        engine::log("settings store " + path_ + " is in use by another program");
    }
    if (result != OpenResult::Ok) {
        engine::log("settings are kept in memory for this run only");
        inMemory_ = true;
        if (openAt(":memory:") != OpenResult::Ok) engine::log("settings store could not be created");
    }
}

SettingsStore::~SettingsStore() {
    close();
}

void SettingsStore::close() {
    sqlite3_finalize(write_);
    sqlite3_finalize(read_);
    sqlite3_finalize(clear_);
    write_ = read_ = clear_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SettingsStore::OpenResult SettingsStore::openAt(const std::string& path) {
    close();
    const bool memory = path == ":memory:";
    int code = sqlite3_open_v2(path.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code != SQLITE_OK) {
        close();
        return isBusy(code) ? OpenResult::Busy : OpenResult::Bad;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // A file we may not write is as good as lost for a settings store.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return OpenResult::Bad;
    }
    // Everything is checked before anything is written, so a file that is
    // set aside afterwards is kept exactly as it was found. The first read
    // fails on a file that is not a database at all.
    sqlite3_stmt* probe = nullptr;
    code = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", -1, &probe,
                              nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(probe);
    const bool hasTable = code == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
    sqlite3_finalize(probe);
    if (code != SQLITE_ROW) {
        close();
        return isBusy(code) ? OpenResult::Busy : OpenResult::Bad;
    }
    if (!memory && pragmaText(db_, "PRAGMA quick_check") != "ok") {
        close();
        return OpenResult::Bad;
    }
    if (hasTable) {
        // A settings table of another layout: the file is not ours.
        code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (code != SQLITE_OK) {
            close();
            return OpenResult::Bad;
        }
    }
    if (!memory) {
        if (pragmaText(db_, "PRAGMA journal_mode=WAL") != "wal") {
            code = sqlite3_errcode(db_);
            close();
            return isBusy(code) ? OpenResult::Busy : OpenResult::Bad;
        }
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    code = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, kWrite, -1, &write_, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, kRead, -1, &read_, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, kClear, -1, &clear_, nullptr);
    if (code != SQLITE_OK) {
        close();
        return isBusy(code) ? OpenResult::Busy : OpenResult::Bad;
    }
    return OpenResult::Ok;
}

bool SettingsStore::moveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path_ + ".corrupt-" + timeStamp();
    std::string target = base;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    if (!fs::exists(path_, ec)) return false;  // nothing there to set aside
    fs::rename(path_, target, ec);
    if (ec) {
        engine::log("settings store could not be moved aside: " + ec.message());
        return false;
    }
    // The journal files belong to the bad file; a fresh file must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
        if (ec) {
            engine::log(std::string("settings journal could not be moved aside: ") + ec.message());
            return false;
        }
    }
    setAsidePath_ = target;
    return true;
}

bool SettingsStore::write(std::string_view key, Type type,
                          const std::function<int(sqlite3_stmt*)>& bindValue) {
    std::lock_guard lock(mutex_);
    if (!write_) return false;
    bool ok = bindBytes(write_, 1, key) == SQLITE_OK &&
              sqlite3_bind_int(write_, 2, static_cast<int>(type)) == SQLITE_OK &&
              bindValue(write_) == SQLITE_OK && sqlite3_step(write_) == SQLITE_DONE;
    if (!ok) engine::log(std::string("settings write failed: ") + sqlite3_errmsg(db_));
    sqlite3_reset(write_);
    sqlite3_clear_bindings(write_);
    return ok;
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
    return write(key, Type::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return write(key, Type::String, [value](sqlite3_stmt* s) { return bindBytes(s, 3, value); });
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return write(key, Type::Bool,
                 [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value ? 1 : 0); });
}

bool SettingsStore::setDouble(std::string_view key, double value) {
    return write(key, Type::Double, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

bool SettingsStore::clearAll() {
    std::lock_guard lock(mutex_);
    if (!clear_) return false;
    bool ok = sqlite3_step(clear_) == SQLITE_DONE;
    if (!ok) engine::log(std::string("settings clear failed: ") + sqlite3_errmsg(db_));
    sqlite3_reset(clear_);
    return ok;
}

bool SettingsStore::find(std::string_view key) {
    if (!read_) return false;
    return bindBytes(read_, 1, key) == SQLITE_OK && sqlite3_step(read_) == SQLITE_ROW;
}

int32_t SettingsStore::getInt(std::string_view key, int32_t fallback) {
    std::lock_guard lock(mutex_);
    int32_t value = fallback;
    if (find(key)) {
        auto type = static_cast<Type>(sqlite3_column_int(read_, 0));
        if (type == Type::Int) value = static_cast<int32_t>(sqlite3_column_int64(read_, 1));
        if (type == Type::Bool) value = sqlite3_column_int64(read_, 1) != 0 ? 1 : 0;
    }
    sqlite3_reset(read_);
    return value;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) {
    std::lock_guard lock(mutex_);
    bool value = fallback;
    if (find(key)) {
        auto type = static_cast<Type>(sqlite3_column_int(read_, 0));
        if (type == Type::Int || type == Type::Bool) value = sqlite3_column_int64(read_, 1) != 0;
    }
    sqlite3_reset(read_);
    return value;
}

double SettingsStore::getDouble(std::string_view key, double fallback) {
    std::lock_guard lock(mutex_);
    double value = fallback;
    if (find(key) && static_cast<Type>(sqlite3_column_int(read_, 0)) == Type::Double) {
        value = sqlite3_column_double(read_, 1);
    }
    sqlite3_reset(read_);
    return value;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(mutex_);
    std::string value(fallback);
    if (find(key) && static_cast<Type>(sqlite3_column_int(read_, 0)) == Type::String) {
        const void* bytes = sqlite3_column_blob(read_, 1);
        const int size = sqlite3_column_bytes(read_, 1);
        value =
            bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
    }
    sqlite3_reset(read_);
    return value;
}

std::optional<SettingsStore::Type> SettingsStore::typeOf(std::string_view key) {
    std::lock_guard lock(mutex_);
    std::optional<Type> type;
    if (find(key)) {
        int code = sqlite3_column_int(read_, 0);
        if (code >= 1 && code <= 4) type = static_cast<Type>(code);
    }
    sqlite3_reset(read_);
    return type;
}

}  // namespace host
