// MD5 message digest, used to check the shipped data files against their
// digest table. Incremental (update/finish) or in one call (getMD5).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class VxMD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    VxMD5() { reset(); }
    void reset();
    void update(const uint8_t* data, size_t n);
    // The digest of everything given since the last reset; the object is reset afterwards.
    Digest finish();

    // Writes the 16-byte digest of n bytes of data into out.
    static void getMD5(uint8_t* out, const uint8_t* data, size_t n);
    static Digest digest(std::span<const uint8_t> data);
    // Two lower-case hexadecimal digits per byte.
    static std::string toHex(std::span<const uint8_t> bytes);
    static std::string hexDigest(std::span<const uint8_t> data) { return toHex(digest(data)); }

private:
    void block(const uint8_t* p);

    std::array<uint32_t, 4> state_{};
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t totalBytes_ = 0;
};
