// Successful password checks remembered for a few minutes, so that the next
// requests of an army cost a digest instead of an Argon2 run. An entry is a
// digest keyed with a per-process random key over the stored hash and the
// password: it reveals neither, and a new password (a new hash) misses it.
// Only a cache: a second server process simply checks again.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class LoginCache {
public:
    explicit LoginCache(int64_t lifetimeSeconds = 300, size_t maxEntries = 100000);

    bool knows(int64_t armyId, const std::string& hash, std::string_view password, int64_t now);
    void remember(int64_t armyId, const std::string& hash, std::string_view password, int64_t now);
    void forget(int64_t armyId);

private:
    using Digest = std::array<unsigned char, 32>;
    struct Entry {
        Digest digest;
        int64_t expiresAt;
    };
    Digest digestOf(int64_t armyId, const std::string& hash, std::string_view password) const;

    int64_t lifetime_;
    size_t maxEntries_;
    std::array<unsigned char, 32> key_;
    std::mutex mutex_;
    std::unordered_map<int64_t, Entry> entries_;
};

}  // namespace server
