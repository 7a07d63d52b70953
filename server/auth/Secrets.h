// Passwords, take-over codes and keys: Argon2id hashing, keyed digests and
// random texts, all from libsodium. Nothing here keeps a secret in clear
// longer than the call that received it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

class Secrets {
public:
    // Throws std::runtime_error when libsodium cannot start.
    static void init();

    // An Argon2id string ("$argon2id$..."), 2 passes over 19 MiB at least.
    static std::string hashPassword(std::string_view password);
    // Constant time in the password; false for a hash that does not read.
    static bool verifyPassword(const std::string& hash, std::string_view password);

    // Hex digest of a take-over code (unkeyed BLAKE2b: a code has enough
    // entropy that a digest cannot be reversed by guessing).
    static std::string codeDigest(std::string_view code);
    // Equal-length compare in constant time.
    static bool sameText(std::string_view a, std::string_view b);

    // n characters drawn uniformly from alphabet with the system's CSPRNG.
    static std::string randomText(size_t n, std::string_view alphabet);
    static std::string randomDigits(size_t n) { return randomText(n, "0123456789"); }
    // A take-over code: 12 characters a player can copy by hand (no 0/o, 1/l).
    static std::string newTransferCode() { return randomText(12, "abcdefghijkmnpqrstuvwxyz23456789"); }
};

}  // namespace server
