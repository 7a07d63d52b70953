// The desktop's persistent key-value store: one SQLite file in the preference
// folder, typed values, every write its own transaction, so a crash never loses
// or half-writes a key. Keys and texts are stored as raw bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SettingsStore {
public:
    enum class Type { Int = 1, String = 2, Bool = 3, Double = 4 };

    // Always gives a working store. A file that is corrupt or cannot be used
    // is moved aside (path.corrupt-<time>) and a fresh one is made; if even
    // that fails the store lives in memory for this run. Both are logged.
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Each returns false when the write did not reach the file.
    bool setInt(std::string_view key, int32_t value);
    bool setString(std::string_view key, std::string_view value);
    bool setBool(std::string_view key, bool value);
    bool setDouble(std::string_view key, double value);
    bool clearAll();

    // A missing key gives the fallback. Int and bool read each other (nonzero
    // is true); any other type mismatch gives the fallback.
    int32_t getInt(std::string_view key, int32_t fallback = 0);
    std::string getString(std::string_view key, std::string_view fallback = {});
    bool getBool(std::string_view key, bool fallback = false);
    double getDouble(std::string_view key, double fallback = 0.0);
    std::optional<Type> typeOf(std::string_view key);

    const std::string& path() const { return path_; }
    // Where a bad file was moved at opening; empty when none was.
    const std::string& setAsidePath() const { return setAsidePath_; }
    bool inMemory() const { return inMemory_; }

private:
    enum class OpenResult { Ok, Bad, Busy };
    OpenResult openAt(const std::string& path);
    void close();
    bool moveAside();
    // bindValue binds the value as parameter 3 and returns an SQLite code.
    bool write(std::string_view key, Type type, const std::function<int(sqlite3_stmt*)>& bindValue);
    // Positions `read_` on the key's row; the caller resets it.
    bool find(std::string_view key);

    std::string path_;
    std::string setAsidePath_;
    bool inMemory_ = false;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
};

}  // namespace host
