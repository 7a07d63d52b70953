// The desktop's persistent key-value store: one SQLite file in the preference
// folder, stamped as ours, typed values, every write (or every transaction of
// several) committed whole. A file it cannot use is left exactly as found
// until the caller decides; keys and texts are stored as raw bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SettingsStore {
public:
    enum class Type { Int = 1, String = 2, Bool = 3, Double = 4 };
    enum class Mode { ReadWrite, ReadOnly };
    // What opening found.
    enum class State {
        Ready,       // ours, or new, and open
        WasEmpty,    // a 0-byte file stood there: a fresh store replaced it
        Missing,     // read-only: there is no store
        Damaged,     // not a database, corrupt, or another program's: untouched
        Unwritable,  // held by another program, or the file or folder refuses writes
        Closed,      // never opened (another copy of the game holds the folder)
    };
    // The stamp that tells our file from any other SQLite file.
    static constexpr int32_t kApplicationId = 0x4f565354;
    static constexpr int32_t kSchemaVersion = 1;

    // Read-only opens the store without changing a byte of the folder.
    explicit SettingsStore(std::string path, Mode mode = Mode::ReadWrite);
    // A store that stays closed: every read gives the fallback, every write fails.
    static std::unique_ptr<SettingsStore> closed(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    State state() const { return state_; }
    bool isOpen() const { return db_ != nullptr; }
    // Damaged only: moves the file and its journals to asidePath() and makes
    // a fresh store in their place.
    bool setAside();
    // Where a damaged file is (or would be) kept.
    const std::string& asidePath() const { return asidePath_; }

    // Each returns false when the write did not reach the file. A write that
    // failed on a working store is kept and tried again with the next write,
    // by retryPending() and at closing; reads see it meanwhile.
    bool setInt(std::string_view key, int32_t value);
    bool setString(std::string_view key, std::string_view value);
    bool setBool(std::string_view key, bool value);
    bool setDouble(std::string_view key, double value);
    bool clearAll();

    // Writes between begin() and commit() reach the file together or not at
    // all; transactions nest, the outermost commit counts. rollback() drops
    // the writes of the whole transaction.
    bool begin();
    bool commit();
    void rollback();
    bool retryPending();
    size_t pendingWrites() const;

    // A missing key gives the fallback. Int and bool read each other (nonzero
    // is true); any other type mismatch gives the fallback.
    int32_t getInt(std::string_view key, int32_t fallback = 0);
    std::string getString(std::string_view key, std::string_view fallback = {});
    bool getBool(std::string_view key, bool fallback = false);
    double getDouble(std::string_view key, double fallback = 0.0);
    std::optional<Type> typeOf(std::string_view key);

    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int64_t, double, std::string>;
    // One write, or (without a key) the erasing of every key.
    struct Op {
        bool clear = false;
        std::string key;
        Type type = Type::Int;
        Value value;
    };
    struct Found {
        Type type;
        Value value;
    };

    struct ClosedTag {};
    SettingsStore(std::string path, ClosedTag);
    void openReadWrite();
    void openReadOnly();
    bool openConnection(const std::string& path, bool writable);
    bool makeFresh();
    void close();
    // The operations on the open connection, without the overlay.
    bool apply(const Op& op);
    bool runTransaction(const std::vector<Op>& ops);
    bool write(Op op);
    std::optional<Found> find(std::string_view key);

    std::string path_;
    std::string asidePath_;
    std::string copyDir_;  // read-only: the private copy that is read
    bool writable_ = false;
    State state_ = State::Closed;
    bool stamped_ = false;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    // Written but not yet in the file, oldest first.
    std::vector<Op> pending_;
    // The open transaction: its depth, its writes, whether the file has them.
    int depth_ = 0;
    std::vector<Op> batch_;
    bool batchLive_ = false;
    bool batchFailed_ = false;
    bool batchDropped_ = false;
    bool pendingInBatch_ = false;
};

}  // namespace host
