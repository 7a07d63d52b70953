// What the two stores have in common below the StoreTx: one connection that
// runs a parameterised statement ("?" marks each value; nothing from a
// request is ever spliced into the text) and returns its rows, and a pool of
// such connections handed out one per transaction.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<int64_t, std::string>;

struct SqlRow {
    std::vector<std::string> cells;  // every column as text; NULL as ""
    int64_t integer(size_t k) const;
    const std::string& text(size_t k) const { return cells.at(k); }
};

class SqlSession {
public:
    virtual ~SqlSession() = default;
    // Runs one statement; throws StoreConflict when another transaction got in
    // the way, StoreError for anything else.
    virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& values) = 0;
    virtual void exec(const std::string& sql) = 0;  // no values, no rows
};

template <typename Connection>
class ConnectionPool {
public:
    void add(std::unique_ptr<Connection> c) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
        ++size_;
    }
    int size() const { return size_; }

    // A connection for one transaction, back to the pool when the lease ends.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.giveBack(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> c_;
    };

    Lease lease() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !idle_.empty(); });
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }

private:
    void giveBack(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        available_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int size_ = 0;
};

}  // namespace server
