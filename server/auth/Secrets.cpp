// libsodium behind the server's secrets.
#include "server/auth/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace server {
namespace {

// The OWASP floor for Argon2id: 19 MiB, 2 passes, one lane.
constexpr unsigned long long kPasses = 2;
constexpr size_t kMemory = 19u * 1024u * 1024u;

}  // namespace

void Secrets::init() {
    // sodium_init returns 1 when the library is already running, so only a negative value is a
    // failure and a second init does not throw.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// The returned string carries its own salt and cost settings, so verifyPassword needs nothing but
// it and the password, and hashing one password twice gives different strings.
std::string Secrets::hashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), kPasses, kMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool Secrets::verifyPassword(const std::string& hash, std::string_view password) {
    // A libsodium hash string fits into crypto_pwhash_STRBYTES with its terminator, so a longer
    // one cannot be valid.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string Secrets::codeDigest(std::string_view code) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(code.data()), code.size(),
                       nullptr, 0);
    // Two hex digits per byte and the terminator: 32 * 2 + 1 = 65, giving a text of 64 characters.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool Secrets::sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // An empty view may have a null data pointer, so it is settled before sodium_memcmp.
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Secrets::randomText(size_t n, std::string_view alphabet) {
    std::string out(n, ' ');
    // randombytes_uniform avoids the bias of a plain modulo; alphabet must not be empty.
    for (char& c : out) c = alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    return out;
}

}  // namespace server
