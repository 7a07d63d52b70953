// MD5 after its reference description: four rounds of sixteen steps over each
// 64-byte block, little-endian words, length in bits appended last.
#include "game/net/VxMD5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Compilers turn this into one load on little-endian machines.
inline uint32_t loadLE(const uint8_t* p) {
    // Each byte is widened to uint32_t before its shift; a plain uint8_t would be promoted to
    // signed int, and a top byte of 0x80 or more shifted by 24 would not fit. The bytes 78 56 34
    // 12 (hex) give 0x12345678.
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void storeLE(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The four auxiliary functions in the forms that need the fewest operations.
inline uint32_t f(uint32_t x, uint32_t y, uint32_t z) {
    // x chooses bit by bit: where it is 1 the two z terms cancel and y is left, where it is 0 the
    // result is z.
    return z ^ (x & (y ^ z));
}
inline uint32_t g(uint32_t x, uint32_t y, uint32_t z) {
    // The same choice with z as the selector: x where z is 1, y where z is 0.
    return y ^ (z & (x ^ y));
}
inline uint32_t h(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t i(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t t, int s) {
    // The sums must wrap modulo 2^32, which unsigned arithmetic guarantees. Only a is written; the
    // other three are passed by value.
    a = b + std::rotl(a + Fn(b, c, d) + x + t, s);
}

// G's two terms never share a bit, so they can be added one at a time: the
// first does not wait for b, which shortens the chain between steps.
template <>
inline void step<g>(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t t, int s) {
    a += x + t + (~d & c);
    a = b + std::rotl(a + (d & b), s);
}

}  // namespace

// The old bytes in pending_ may stay, because pendingSize_ decides how many of them count.
void VxMD5::reset() {
    state_ = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    pendingSize_ = 0;
    totalBytes_ = 0;
}

void VxMD5::block(const uint8_t* p) {
    uint32_t x[16];
    for (int k = 0; k < 16; ++k) x[k] = loadLE(p + 4 * k);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

    // Instead of moving the four values along after a step, the calls rotate the names: a, d, c
    // and b are updated in turn, and a step reads the result of the one before it. The order of
    // these lines is therefore part of the algorithm.
    step<f>(a, b, c, d, x[0], 0xd76aa478, 7);
    step<f>(d, a, b, c, x[1], 0xe8c7b756, 12);
    step<f>(c, d, a, b, x[2], 0x242070db, 17);
    step<f>(b, c, d, a, x[3], 0xc1bdceee, 22);
    step<f>(a, b, c, d, x[4], 0xf57c0faf, 7);
    step<f>(d, a, b, c, x[5], 0x4787c62a, 12);
    step<f>(c, d, a, b, x[6], 0xa8304613, 17);
    step<f>(b, c, d, a, x[7], 0xfd469501, 22);
    step<f>(a, b, c, d, x[8], 0x698098d8, 7);
    step<f>(d, a, b, c, x[9], 0x8b44f7af, 12);
    step<f>(c, d, a, b, x[10], 0xffff5bb1, 17);
    step<f>(b, c, d, a, x[11], 0x895cd7be, 22);
    step<f>(a, b, c, d, x[12], 0x6b901122, 7);
    step<f>(d, a, b, c, x[13], 0xfd987193, 12);
    step<f>(c, d, a, b, x[14], 0xa679438e, 17);
    step<f>(b, c, d, a, x[15], 0x49b40821, 22);

    // The second round takes word (1 + 5k) mod 16 at step k: 1, 6, 11, 0 and so on.
    step<g>(a, b, c, d, x[1], 0xf61e2562, 5);
    step<g>(d, a, b, c, x[6], 0xc040b340, 9);
    step<g>(c, d, a, b, x[11], 0x265e5a51, 14);
    step<g>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    step<g>(a, b, c, d, x[5], 0xd62f105d, 5);
    step<g>(d, a, b, c, x[10], 0x02441453, 9);
    step<g>(c, d, a, b, x[15], 0xd8a1e681, 14);
    step<g>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    step<g>(a, b, c, d, x[9], 0x21e1cde6, 5);
    step<g>(d, a, b, c, x[14], 0xc33707d6, 9);
    step<g>(c, d, a, b, x[3], 0xf4d50d87, 14);
    step<g>(b, c, d, a, x[8], 0x455a14ed, 20);
    step<g>(a, b, c, d, x[13], 0xa9e3e905, 5);
    step<g>(d, a, b, c, x[2], 0xfcefa3f8, 9);
    step<g>(c, d, a, b, x[7], 0x676f02d9, 14);
    step<g>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // Here the word is (5 + 3k) mod 16: 5, 8, 11, 14, 1.
    step<h>(a, b, c, d, x[5], 0xfffa3942, 4);
    step<h>(d, a, b, c, x[8], 0x8771f681, 11);
    step<h>(c, d, a, b, x[11], 0x6d9d6122, 16);
    step<h>(b, c, d, a, x[14], 0xfde5380c, 23);
    step<h>(a, b, c, d, x[1], 0xa4beea44, 4);
    step<h>(d, a, b, c, x[4], 0x4bdecfa9, 11);
    step<h>(c, d, a, b, x[7], 0xf6bb4b60, 16);
    step<h>(b, c, d, a, x[10], 0xbebfbc70, 23);
    step<h>(a, b, c, d, x[13], 0x289b7ec6, 4);
    step<h>(d, a, b, c, x[0], 0xeaa127fa, 11);
    step<h>(c, d, a, b, x[3], 0xd4ef3085, 16);
    step<h>(b, c, d, a, x[6], 0x04881d05, 23);
    step<h>(a, b, c, d, x[9], 0xd9d4d039, 4);
    step<h>(d, a, b, c, x[12], 0xe6db99e5, 11);
    step<h>(c, d, a, b, x[15], 0x1fa27cf8, 16);
    step<h>(b, c, d, a, x[2], 0xc4ac5665, 23);

    // The last round uses word 7k mod 16: 0, 7, 14, 5.
    step<i>(a, b, c, d, x[0], 0xf4292244, 6);
    step<i>(d, a, b, c, x[7], 0x432aff97, 10);
    step<i>(c, d, a, b, x[14], 0xab9423a7, 15);
    step<i>(b, c, d, a, x[5], 0xfc93a039, 21);
    step<i>(a, b, c, d, x[12], 0x655b59c3, 6);
    step<i>(d, a, b, c, x[3], 0x8f0ccc92, 10);
    step<i>(c, d, a, b, x[10], 0xffeff47d, 15);
    step<i>(b, c, d, a, x[1], 0x85845dd1, 21);
    step<i>(a, b, c, d, x[8], 0x6fa87e4f, 6);
    step<i>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    step<i>(c, d, a, b, x[6], 0xa3014314, 15);
    step<i>(b, c, d, a, x[13], 0x4e0811a1, 21);
    step<i>(a, b, c, d, x[4], 0xf7537e82, 6);
    step<i>(d, a, b, c, x[11], 0xbd3af235, 10);
    step<i>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    step<i>(b, c, d, a, x[9], 0xeb86d391, 21);

    // Adding to the old state, not replacing it, makes the digest depend on the blocks before this
    // one.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void VxMD5::update(const uint8_t* data, size_t n) {
    // An empty span may carry a null pointer, which must not reach memcpy even with length 0.
    if (n == 0) return;
    totalBytes_ += n;
    if (pendingSize_ > 0) {
        // Tops up a partial block first. With 60 bytes pending and 10 given, 4 complete the block
        // and the other 6 become the new pending bytes below.
        size_t take = std::min(n, pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, data, take);
        pendingSize_ += take;
        data += take;
        n -= take;
        if (pendingSize_ < pending_.size()) return;
        block(pending_.data());
        pendingSize_ = 0;
    }
    // Whole blocks are hashed straight from the caller's memory. Nothing is pending at this point,
    // so the byte order is kept.
    for (; n >= 64; n -= 64, data += 64) block(data);
    if (n > 0) {
        std::memcpy(pending_.data(), data, n);
        pendingSize_ = n;
    }
}

VxMD5::Digest VxMD5::finish() {
    // Taken before the padding goes through update, which would count it as message bytes.
    const uint64_t bits = totalBytes_ * 8;
    uint8_t tail[72] = {0x80};
    // Pads to 56 modulo 64, leaving 8 bytes for the length. 55 pending bytes need 1 byte of
    // padding; 56 need 64, the largest case, which with the length fills the 72-byte tail.
    size_t padding = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
    for (int k = 0; k < 8; ++k)
        tail[padding + static_cast<size_t>(k)] = static_cast<uint8_t>(bits >> (8 * k));
    // This ends exactly on a block boundary, so state_ has taken in the whole message when it is
    // read below.
    update(tail, padding + 8);
    Digest out{};
    for (size_t k = 0; k < 4; ++k) storeLE(out.data() + 4 * k, state_[k]);
    reset();
    return out;
}

// out needs room for 16 bytes. It is written after hashing has ended, so it may overlap data.
void VxMD5::getMD5(uint8_t* out, const uint8_t* data, size_t n) {
    Digest d = digest({data, n});
    std::memcpy(out, d.data(), d.size());
}

VxMD5::Digest VxMD5::digest(std::span<const uint8_t> data) {
    VxMD5 md5;
    md5.update(data.data(), data.size());
    return md5.finish();
}

std::string VxMD5::toHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '0');
    for (size_t k = 0; k < bytes.size(); ++k) {
        text[2 * k] = kDigits[bytes[k] >> 4];
        text[2 * k + 1] = kDigits[bytes[k] & 15];
    }
    return text;
}
