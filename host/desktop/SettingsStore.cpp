// SQLite behind the settings store: a file is checked on a private copy before
// it is used, made whole under another name and renamed into place, written
// in WAL mode with full sync through bound parameters only.
#include "host/desktop/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// As SQLite keeps it in its schema table, so the check compares it exactly.
constexpr const char* kTable =
    "CREATE TABLE settings ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID";
// The key is the primary key, so writing a key again replaces its row, type included, and a key
// never has two rows. apply() binds the three parameters by these numbers.
constexpr const char* kWrite = "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kRead = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM settings";
// A store held by another program fails soon; the write is kept and retried.
constexpr int kBusyMilliseconds = 200;
// The journals that belong to a database file and go wherever it goes.
constexpr const char* kJournals[] = {"-wal", "-journal", "-shm"};

// Connections here report extended result codes, so the low byte has to be cut out before
// comparing: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which is SQLITE_BUSY.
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

// Keys and texts both go in as blobs, because SQLite never treats a text and a blob with the same
// bytes as equal; a key bound as text in one place would not be found from another. SQLite takes
// the length as an int, so larger sizes are refused before the cast.
int bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return SQLITE_TOOBIG;
    // A zero-length blob still binds as a blob, not as NULL.
    if (bytes.empty()) return sqlite3_bind_zeroblob(stmt, index, 0);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need not outlive this
    // call.
    return sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// One-row answer as text, or "" when it failed.
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement and dies with it, so it is copied before the finalize
        // below. Finalizing is also right after a failed prepare, when stmt is still null.
        if (const unsigned char* t = sqlite3_column_text(stmt, 0)) text = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(stmt);
    return text;
}

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string stampSql() {
    return "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) +
           ";PRAGMA user_version=" + std::to_string(SettingsStore::kSchemaVersion);
}

// Looks only for the journals that carry data; -shm is an index SQLite can rebuild from the WAL.
bool hasJournal(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(path + suffix, ec)) return true;
    }
    return false;
}

// A rename is durable only once its folder is synced, so makeFresh() calls this after moving the
// new store into place. It is best effort: a folder that cannot be opened is skipped. An empty
// path means the current folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id keeps running programs apart and the counter keeps stores within one process
// apart. Gives an empty path on failure, which callers must test before using it.
fs::path makeCopyFolder() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("ostrevale-store-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name, and its old
    // journals must not end up beside the new copy.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return ec ? fs::path() : dir;
}

enum class Kind { Ours, Unstamped, NotOurs };

// Looks at a copy of the file (with its journals): opening may replay a
// journal, and the original must stay as it was found whatever the copy shows.
Kind inspectCopy(const std::string& copy) {
    sqlite3* db = nullptr;
    Kind kind = Kind::NotOurs;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        int objects = 0;
        bool tableIsOurs = false;
        int code = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr);
        // Each row sets code back to SQLITE_OK to keep the loop going, so it ends with SQLITE_DONE
        // only when the whole schema was read. Any other final code is an error and makes the file
        // NotOurs.
        while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++objects;
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            tableIsOurs = name && sql && std::string_view(name) == "settings" && std::string_view(sql) == kTable;
            code = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        const bool readable = code == SQLITE_DONE && queryText(db, "PRAGMA quick_check") == "ok";
        // A WITHOUT ROWID table keeps its primary key in the table itself, with no index entry in
        // the schema, so our store has exactly one object. With that count enforced, tableIsOurs,
        // which each row overwrites, speaks for the single row.
        if (readable && objects == 1 && tableIsOurs) {
            const std::string id = queryText(db, "PRAGMA application_id");
            const std::string version = queryText(db, "PRAGMA user_version");
            if (id == std::to_string(SettingsStore::kApplicationId) &&
                version == std::to_string(SettingsStore::kSchemaVersion)) {
                kind = Kind::Ours;
            } else if (id == "0" && version == "0") {
                kind = Kind::Unstamped;  // written before stores carried the stamp
            }
        }
    }
    sqlite3_close(db);
    return kind;
}

// Copies the file and its journals into dir; false when one cannot be read.
bool copyWithJournals(const std::string& path, const fs::path& dir, std::string& copy) {
    std::error_code ec;
    // SQLite finds a journal by the database's name plus a suffix, so the copied journals must be
    // named after the copy. Without the WAL, commits not yet moved into the main file would be
    // missing from the copy.
    copy = (dir / "settings.db").string();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(path + suffix, ec)) {
            fs::copy_file(path + suffix, copy + suffix, fs::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, Mode mode) : path_(std::move(path)) {
    const std::string base = path_ + ".corrupt-" + timeStamp();
    asidePath_ = base;
    std::error_code ec;
    // Picks a name that is still free, so an earlier damaged file is not overwritten: if the base
    // name and "-1" are taken, "-2" is used. The name is settled at opening and setAside() uses it
    // later.
    for (int n = 1; fs::exists(asidePath_, ec); ++n) asidePath_ = base + "-" + std::to_string(n);
    if (mode == Mode::ReadWrite) {
        openReadWrite();
    } else {
        openReadOnly();
    }
}

// Touches no file: db_ stays null and state_ stays Closed, which is what makes reads fall back and
// writes fail.
SettingsStore::SettingsStore(std::string path, ClosedTag) : path_(std::move(path)) {}

// Uses new directly because the constructor is private and std::make_unique could not call it.
std::unique_ptr<SettingsStore> SettingsStore::closed(std::string path) {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(path), ClosedTag{}));
}

// Gives kept writes one last chance while the connection is still open, so this has to come before
// close().
SettingsStore::~SettingsStore() {
    if (!pending_.empty() && !retryPending())
        engine::log("settings: " + std::to_string(pending_.size()) + " writes could not be stored in " + path_);
    close();
}

// The statements go first, because sqlite3_close refuses to close a connection that still has
// unfinalized ones. The pointers are nulled so that a second call does nothing, which happens when
// openConnection() fails and its caller closes again. state_ is left to the caller.
void SettingsStore::close() {
    sqlite3_finalize(write_);
    sqlite3_finalize(read_);
    sqlite3_finalize(clear_);
    write_ = read_ = clear_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (!copyDir_.empty()) {
        std::error_code ec;
        fs::remove_all(copyDir_, ec);
        copyDir_.clear();
    }
}

// Decides state_ from what stands at path_ and opens the real file only after a copy of it has
// passed inspectCopy(). A failure to create the parent folder is not reported here; it shows when
// makeFresh() cannot build the store.
void SettingsStore::openReadWrite() {
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // symlink_status does not follow links, so a symbolic link at the path is not a regular file
    // and counts as Damaged, as a folder does.
    const fs::file_status status = fs::symlink_status(path_, ec);
    const bool exists = fs::exists(status);
    const bool empty = exists && fs::is_regular_file(status) && fs::file_size(path_, ec) == 0;
    if (exists && !fs::is_regular_file(status)) {
        state_ = State::Damaged;
    } else if (!exists || empty) {
        // No database can own these journals: they came from elsewhere.
        if (hasJournal(path_)) {
            state_ = State::Damaged;
        } else {
            state_ = !makeFresh() ? State::Unwritable : empty ? State::WasEmpty : State::Ready;
        }
    } else {
        const fs::path dir = makeCopyFolder();
        std::string copy;
        if (dir.empty() || !copyWithJournals(path_, dir, copy)) {
            // A failed copy says nothing about the contents, so the file is not called Damaged,
            // and setAside() will refuse to move it.
            state_ = State::Unwritable;
        } else {
            const Kind kind = inspectCopy(copy);
            state_ = kind == Kind::NotOurs ? State::Damaged : State::Ready;
            // An Unstamped store opens as Ready but leaves stamped_ false, so the first
            // transaction that commits also writes the stamp.
            stamped_ = kind == Kind::Ours;
        }
        if (!dir.empty()) fs::remove_all(dir, ec);
        if (state_ == State::Ready && !openConnection(path_, true)) state_ = State::Unwritable;
    }
    if (state_ == State::Damaged) engine::log("settings store " + path_ + " cannot be read or is not ours");
    if (state_ == State::Unwritable) engine::log("settings store " + path_ + " cannot be opened for writing");
    if (state_ == State::WasEmpty) engine::log("settings store " + path_ + " was an empty file");
    // openConnection() closes db_ whenever it fails, so a non-null db_ here means a connection
    // that passed the write checks.
    writable_ = db_ != nullptr;
}

// Opens a private copy that lives in copyDir_ until close(). writable_ stays false, so write() and
// begin() refuse even though the copy's own connection could write. A 0-byte file counts as
// Missing and is not replaced.
void SettingsStore::openReadOnly() {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path_, ec);
    if (!fs::exists(status) || (fs::is_regular_file(status) && fs::file_size(path_, ec) == 0)) {
        state_ = State::Missing;
        return;
    }
    // Damaged is assumed until the copy has been opened, so the failure paths below need not set
    // it.
    state_ = State::Damaged;
    if (!fs::is_regular_file(status)) return;
    // Every read goes to a private copy: even reading a WAL database writes
    // beside it.
    const fs::path dir = makeCopyFolder();
    std::string copy;
    if (dir.empty()) {
        state_ = State::Unwritable;
        return;
    }
    // Recorded before anything is copied, so that close() removes the folder on the failure path
    // too.
    copyDir_ = dir.string();
    if (!copyWithJournals(path_, dir, copy) || inspectCopy(copy) == Kind::NotOurs || !openConnection(copy, false)) {
        close();
        return;
    }
    state_ = State::Ready;
}

// Each step runs only while code is SQLITE_OK, so the first failure is the one examined at the
// end. Even a failed open can leave a handle in db_, and close() releases it. The handle is
// read-write for a read-only store too, since its copy may have a journal to replay.
bool SettingsStore::openConnection(const std::string& path, bool writable) {
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
        // A file we may not write is as good as lost for a settings store.
        if (writable && sqlite3_db_readonly(db_, "main") == 1) code = SQLITE_READONLY;
    }
    if (code == SQLITE_OK && writable) {
        // Taking the write lock once shows another program holding the file.
        code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The transaction must end before the next step, because SQLite cannot switch to WAL
        // inside one.
        if (code == SQLITE_OK) code = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK && queryText(db_, "PRAGMA journal_mode=WAL") != "wal") code = SQLITE_ERROR;
        // WAL mode is remembered in the file, but synchronous belongs to the connection and must
        // be set at every open. FULL syncs the WAL at each commit, so a reported write survives a
        // power loss.
        if (code == SQLITE_OK) code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, kWrite, -1, &write_, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, kRead, -1, &read_, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, kClear, -1, &clear_, nullptr);
    if (code != SQLITE_OK) {
        if (isBusy(code)) engine::log("settings store " + path + " is in use by another program");
        close();
        return false;
    }
    return true;
}

// Expects that no journals lie beside path_, since SQLite would take them for the new file's;
// openReadWrite() and setAside() see to that first. A 0-byte file at path_ is replaced by the
// rename.
bool SettingsStore::makeFresh() {
    // Made whole under another name and renamed: a store is never half made.
    const std::string building = path_ + ".new";
    std::error_code ec;
    fs::remove(building, ec);
    for (const char* suffix : kJournals) fs::remove(building + suffix, ec);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK;
    // Table and stamp are committed in one transaction, and the switch to WAL follows because it
    // cannot happen inside it. exec() stops at the first failing statement, and closing the
    // connection then rolls back.
    ok = ok && exec(db, "PRAGMA synchronous=FULL") &&
         exec(db, "BEGIN;" + stampSql() + ";" + kTable + ";COMMIT") &&
         queryText(db, "PRAGMA journal_mode=WAL") == "wal";
    // Closing the last connection moves the WAL into the main file, so the rename needs to carry
    // only one file.
    sqlite3_close(db);
    if (ok) {
        fs::rename(building, path_, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(building, ec);
        return false;
    }
    syncFolder(fs::path(path_).parent_path());
    stamped_ = true;
    return openConnection(path_, true);
}

// Works only in the Damaged state, so a store that is merely locked or not writable is never
// moved. The new store is made only after the journals are out of the way.
bool SettingsStore::setAside() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Damaged) return false;
    std::error_code ec;
    fs::rename(path_, asidePath_, ec);
    if (ec && fs::exists(fs::symlink_status(path_, ec))) {
        engine::log("settings store could not be moved aside: " + ec.message());
        return false;
    }
    // The journals belong to the bad file; a fresh file must not replay them.
    for (const char* suffix : kJournals) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, asidePath_ + suffix, ec);
        if (ec) {
            engine::log(std::string("settings journal could not be moved aside: ") + ec.message());
            return false;
        }
    }
    engine::log("settings store moved aside to " + asidePath_ + "; starting a fresh one");
    state_ = makeFresh() ? State::Ready : State::Unwritable;
    writable_ = db_ != nullptr;
    return state_ == State::Ready;
}

// Runs one op on the prepared statements and leaves the transaction to the caller.
bool SettingsStore::apply(const Op& op) {
    if (op.clear) {
        const bool ok = sqlite3_step(clear_) == SQLITE_DONE;
        sqlite3_reset(clear_);
        return ok;
    }
    int code = bindBytes(write_, 1, op.key);
    if (code == SQLITE_OK) code = sqlite3_bind_int(write_, 2, static_cast<int>(op.type));
    if (code == SQLITE_OK) {
        // The variant holds exactly one alternative, so just one of these three binds runs.
        if (const auto* i = std::get_if<int64_t>(&op.value)) code = sqlite3_bind_int64(write_, 3, *i);
        if (const auto* d = std::get_if<double>(&op.value)) code = sqlite3_bind_double(write_, 3, *d);
        if (const auto* s = std::get_if<std::string>(&op.value)) code = bindBytes(write_, 3, *s);
    }
    const bool ok = code == SQLITE_OK && sqlite3_step(write_) == SQLITE_DONE;
    // A statement must be reset before it can be bound and stepped again, after a failure as well.
    // Clearing the bindings releases the copied key and value.
    sqlite3_reset(write_);
    sqlite3_clear_bindings(write_);
    return ok;
}

// All of ops reach the file or none do. The caller must hold mutex_ and have no transaction open,
// and it keeps ops itself, since a failure does not change the list.
bool SettingsStore::runTransaction(const std::vector<Op>& ops) {
    // IMMEDIATE takes the write lock at the start, so a file held elsewhere fails here before any
    // op has run.
    if (!exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = stamped_ || exec(db_, stampSql());
    for (size_t i = 0; ok && i < ops.size(); ++i) ok = apply(ops[i]);
    ok = ok && exec(db_, "COMMIT");
    if (!ok) {
        engine::log(std::string("settings write failed: ") + sqlite3_errmsg(db_));
        // Some errors, such as a full disk, make SQLite roll back by itself. Autocommit is off
        // only while a transaction is still open, so ROLLBACK is sent only then. The message is
        // logged first because another call would replace it.
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return false;
    }
    stamped_ = true;
    return true;
}

// Outside a transaction the op joins the kept writes and all of them run together: with two kept,
// a third write runs three ops, and either all are stored and the list is emptied, or all three
// stay. A store that is not open for writing keeps nothing.
bool SettingsStore::write(Op op) {
    std::lock_guard lock(mutex_);
    if (!db_ || !writable_) return false;
    if (depth_ > 0) {
        // After one failure later ops are only recorded, not applied, so none can overtake the one
        // that failed. batch_ records every op, as commit() needs the full list if the transaction
        // fails.
        const bool applied = batchLive_ && !batchFailed_ && apply(op);
        if (batchLive_ && !applied) batchFailed_ = true;
        batch_.push_back(std::move(op));
        return applied;
    }
    pending_.push_back(std::move(op));
    if (!runTransaction(pending_)) return false;
    pending_.clear();
    return true;
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
    // The variant has one integer alternative, so ints are widened to int64_t here and bools are
    // stored as 1 or 0; the type field tells them apart when read.
    return write({false, std::string(key), Type::Int, int64_t{value}});
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return write({false, std::string(key), Type::String, std::string(value)});
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return write({false, std::string(key), Type::Bool, int64_t{value ? 1 : 0}});
}

bool SettingsStore::setDouble(std::string_view key, double value) {
    return write({false, std::string(key), Type::Double, value});
}

bool SettingsStore::clearAll() {
    return write({true, {}, Type::Int, int64_t{0}});
}

// On a writable store depth_ rises even when this returns false, so each call still needs its
// commit() or rollback(). Writes made after a failed start are collected in batch_ and become kept
// writes at commit().
bool SettingsStore::begin() {
    std::lock_guard lock(mutex_);
    if (!db_ || !writable_) return false;
    if (depth_++ > 0) return batchLive_ && !batchFailed_;
    batch_.clear();
    batchFailed_ = batchDropped_ = false;
    batchLive_ = exec(db_, "BEGIN IMMEDIATE");
    if (!batchLive_) {
        engine::log(std::string("settings transaction could not start: ") + sqlite3_errmsg(db_));
        return false;
    }
    // Writes kept from before go first, so the file sees them in order.
    bool ok = stamped_ || exec(db_, stampSql());
    for (size_t i = 0; ok && i < pending_.size(); ++i) ok = apply(pending_[i]);
    // A failed replay leaves the transaction open and marked as failed; the outermost commit() or
    // rollback() ends it. pending_ is cleared only after a successful COMMIT.
    batchFailed_ = !ok;
    return ok;
}

bool SettingsStore::commit() {
    std::lock_guard lock(mutex_);
    if (depth_ == 0) return false;
    // An inner commit stores nothing yet; it only reports whether the transaction has held up so
    // far.
    if (--depth_ > 0) return batchLive_ && !batchFailed_;
    bool ok = false;
    if (!batchDropped_) ok = batchLive_ && !batchFailed_ && exec(db_, "COMMIT");
    if (ok) {
        pending_.clear();
        stamped_ = true;
    } else {
        if (batchLive_ && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        if (!batchDropped_) {
            engine::log("settings transaction failed; its writes are kept and tried again");
            // The batch goes behind the older kept writes to preserve their order: one kept write
            // and a batch of two make a list of three, oldest first. A batch dropped by an inner
            // rollback() is not kept.
            for (Op& op : batch_) pending_.push_back(std::move(op));
        }
    }
    batch_.clear();
    batchLive_ = false;
    return ok;
}

void SettingsStore::rollback() {
    std::lock_guard lock(mutex_);
    if (depth_ == 0) return;
    // Set at any depth, so a rollback in an inner level makes the outermost commit() drop
    // everything and return false. Writes kept from before this transaction stay in pending_.
    batchDropped_ = true;
    if (--depth_ > 0) return;
    if (batchLive_ && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    batch_.clear();
    batchLive_ = false;
}

bool SettingsStore::retryPending() {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return true;
    // Cannot run inside an open transaction, because SQLite does not nest BEGIN; there begin() has
    // already replayed the kept writes.
    if (depth_ > 0 || !db_ || !writable_ || !runTransaction(pending_)) return false;
    pending_.clear();
    return true;
}

size_t SettingsStore::pendingWrites() const {
    return pending_.size();
}

// The caller must hold mutex_, since this steps the shared read_ statement. While a transaction is
// live the file is enough, because the same connection sees its own uncommitted writes.
std::optional<SettingsStore::Found> SettingsStore::find(std::string_view key) {
    // What the file does not have yet: kept writes, and a transaction's
    // writes once it has failed.
    const bool batchInFile = depth_ > 0 && batchLive_ && !batchFailed_;
    for (const std::vector<Op>* ops : {&batch_, &pending_}) {
        if (batchInFile) break;
        // Newest first, and batch_ before pending_, so the latest write wins. A clear hides
        // everything older, the file included: after a=1, clear, b=2, looking up b gives 2 and
        // looking up a gives nothing.
        for (auto op = ops->rbegin(); op != ops->rend(); ++op) {
            if (op->clear) return std::nullopt;
            if (op->key == key) return Found{op->type, op->value};
        }
    }
    if (!read_) return std::nullopt;
    std::optional<Found> found;
    if (bindBytes(read_, 1, key) == SQLITE_OK && sqlite3_step(read_) == SQLITE_ROW) {
        const int code = sqlite3_column_int(read_, 0);
        // The codes are the values of Type, 1 to 4; a row with any other code reads as a missing
        // key.
        if (code >= 1 && code <= 4) {
            const auto type = static_cast<Type>(code);
            Value value;
            if (type == Type::Int || type == Type::Bool) value = sqlite3_column_int64(read_, 1);
            if (type == Type::Double) value = sqlite3_column_double(read_, 1);
            if (type == Type::String) {
                const void* bytes = sqlite3_column_blob(read_, 1);
                const int size = sqlite3_column_bytes(read_, 1);
                // SQLite returns a null pointer for a zero-length blob, which here is a stored
                // empty string and not a missing one.
                value = bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                              : std::string();
            }
            found = Found{type, std::move(value)};
        }
    }
    // Ends the read on every path; a statement left on its row would hold its snapshot open and
    // keep the WAL from being fully checkpointed.
    sqlite3_reset(read_);
    return found;
}

int32_t SettingsStore::getInt(std::string_view key, int32_t fallback) {
    std::lock_guard lock(mutex_);
    const auto found = find(key);
    if (!found || (found->type != Type::Int && found->type != Type::Bool)) return fallback;
    const int64_t value = std::get<int64_t>(found->value);
    // setInt() stores only 32-bit values, so narrowing gives back what it wrote. A bool reads as
    // exactly 0 or 1.
    return found->type == Type::Bool ? (value != 0 ? 1 : 0) : static_cast<int32_t>(value);
}

bool SettingsStore::getBool(std::string_view key, bool fallback) {
    std::lock_guard lock(mutex_);
    const auto found = find(key);
    if (!found || (found->type != Type::Int && found->type != Type::Bool)) return fallback;
    return std::get<int64_t>(found->value) != 0;
}

double SettingsStore::getDouble(std::string_view key, double fallback) {
    std::lock_guard lock(mutex_);
    const auto found = find(key);
    // Numbers are not converted: a key stored with setInt() gives the fallback here.
    return found && found->type == Type::Double ? std::get<double>(found->value) : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(mutex_);
    const auto found = find(key);
    return found && found->type == Type::String ? std::get<std::string>(found->value) : std::string(fallback);
}

std::optional<SettingsStore::Type> SettingsStore::typeOf(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = find(key);
    return found ? std::optional<Type>(found->type) : std::nullopt;
}

}  // namespace host
