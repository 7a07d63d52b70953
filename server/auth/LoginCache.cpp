// Keyed digest cache of successful logins.
#include "server/auth/LoginCache.h"

#include <sodium.h>

namespace server {

// Keeps one digest per army of the last login given to remember, under a random key drawn here, so
// digests of another process never match. remember stores what it gets without checking it, so the
// password must have been verified first; knows then recognises the same army, hash and password
// until the entry expires. Digests are computed before the mutex is taken, which keeps the locked
// part short.
LoginCache::LoginCache(int64_t lifetimeSeconds, size_t maxEntries)
    : lifetime_(lifetimeSeconds), maxEntries_(maxEntries) {
    randombytes_buf(key_.data(), key_.size());
}

LoginCache::Digest LoginCache::digestOf(int64_t armyId, const std::string& hash, std::string_view password) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), 32);
    // The id goes in at its fixed width, so it needs no terminator to stay apart from the hash.
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&armyId), sizeof armyId);
    // The hash string has no zero byte, so the split between the two is unambiguous.
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(hash.c_str()), hash.size() + 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    Digest digest;
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

bool LoginCache::knows(int64_t armyId, const std::string& hash, std::string_view password, int64_t now) {
    const Digest digest = digestOf(armyId, hash, password);
    std::lock_guard lock(mutex_);
    auto it = entries_.find(armyId);
    // Remembered at 1000 with a lifetime of 300, an entry counts at 1299 but not at 1300.
    if (it == entries_.end() || it->second.expiresAt <= now) return false;
    return sodium_memcmp(it->second.digest.data(), digest.data(), digest.size()) == 0;
}

void LoginCache::remember(int64_t armyId, const std::string& hash, std::string_view password, int64_t now) {
    const Digest digest = digestOf(armyId, hash, password);
    std::lock_guard lock(mutex_);
    if (entries_.size() >= maxEntries_) {
        std::erase_if(entries_, [&](const auto& entry) { return entry.second.expiresAt <= now; });
        // When nothing had expired the whole map is dropped, which bounds memory at the price of a
        // full password check for each army's next request.
        if (entries_.size() >= maxEntries_) entries_.clear();
    }
    entries_[armyId] = Entry{digest, now + lifetime_};
}

void LoginCache::forget(int64_t armyId) {
    std::lock_guard lock(mutex_);
    entries_.erase(armyId);
}

}  // namespace server
