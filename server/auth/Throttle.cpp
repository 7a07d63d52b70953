// Per-key failure windows.
#include "server/auth/Throttle.h"

namespace server {

// Counts failures per key in a window that starts with the first failure and is not extended by
// later ones. refuses only reads the count, so the caller must report each failure through fail.
Throttle::Throttle(int limit, int64_t windowSeconds, size_t maxKeys)
    : limit_(limit), window_(windowSeconds), maxKeys_(maxKeys) {}

bool Throttle::refuses(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(key);
    if (it == windows_.end()) return false;
    if (now - it->second.start >= window_) {
        windows_.erase(it);
        return false;
    }
    return it->second.failures >= limit_;
}

void Throttle::fail(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= maxKeys_)
        std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.start >= window_; });
    auto [it, fresh] = windows_.try_emplace(key, Window{now, 0});
    // try_emplace leaves an existing window untouched, so one that has passed is restarted here
    // and this failure counts as its first.
    if (!fresh && now - it->second.start >= window_) it->second = Window{now, 0};
    ++it->second.failures;
}

void Throttle::clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    windows_.erase(key);
}

}  // namespace server
