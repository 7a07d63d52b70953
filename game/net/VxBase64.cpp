// Table-driven Base64: a whole group of four characters is looked up at once
// and only groups holding padding or foreign characters take the slow path.
#include "game/net/VxBase64.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for every 12-bit value.
constexpr std::array<uint16_t, 4096> makePairTable() {
    std::array<uint16_t, 4096> t{};
    for (size_t v = 0; v < 4096; ++v) {
        auto hi = static_cast<uint8_t>(kAlphabet[v >> 6]);
        auto lo = static_cast<uint8_t>(kAlphabet[v & 63]);
        // Stored in memory order: first character at the lower address.
        if constexpr (std::endian::native == std::endian::little) {
            t[v] = static_cast<uint16_t>(hi | (lo << 8));
        } else {
            t[v] = static_cast<uint16_t>((hi << 8) | lo);
        }
    }
    return t;
}
constexpr auto kPairs = makePairTable();

constexpr int8_t kSkip = -1;
constexpr int8_t kPad = -2;

constexpr std::array<int8_t, 256> makeValueTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kSkip;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    t['='] = kPad;
    return t;
}
constexpr auto kValues = makeValueTable();

// The value of a character shifted into place for position 0..3 of a group;
// anything outside the alphabet sets bit 24 so one test spots it.
constexpr uint32_t kBad = 0x01000000;
constexpr std::array<std::array<uint32_t, 256>, 4> makeGroupTables() {
    std::array<std::array<uint32_t, 256>, 4> t{};
    for (size_t pos = 0; pos < 4; ++pos) {
        for (size_t c = 0; c < 256; ++c) {
            int8_t v = kValues[c];
            t[pos][c] = v < 0 ? kBad : static_cast<uint32_t>(v) << (18 - 6 * pos);
        }
    }
    return t;
}
constexpr auto kGroup = makeGroupTables();

inline void put3(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 16);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v);
}

// Three bytes of v in one store; the fourth byte written is 0 and is either
// overwritten by the next group or part of the zero tail.
inline void put3Wide(uint8_t* out, uint32_t v) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t word = __builtin_bswap32(v << 8);
    std::memcpy(out, &word, 4);
#else
    put3(out, v);
    out[3] = 0;
#endif
}

inline uint64_t loadBigEndian64(const uint8_t* in) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t w;
    std::memcpy(&w, in, 8);
    return __builtin_bswap64(w);
#else
    uint64_t w = 0;
    for (size_t k = 0; k < 8; ++k) w = (w << 8) | in[k];
    return w;
#endif
}

inline uint32_t group(const uint8_t* in) {
    return kGroup[0][in[0]] | kGroup[1][in[1]] | kGroup[2][in[2]] | kGroup[3][in[3]];
}

}  // namespace

size_t VxBase64::encodeInto(const uint8_t* data, size_t n, uint8_t* out) {
    const size_t size = encodedBufferSize(n);
    uint8_t* const begin = out;
    size_t i = 0;
    // Six bytes a step from one eight-byte load, eight characters in one store.
    for (; i + 8 <= n; i += 6) {
        const uint64_t w = loadBigEndian64(data + i);
        const auto a = static_cast<uint32_t>(w >> 40);
        const auto b = static_cast<uint32_t>(w >> 16) & 0xFFFFFF;
        const uint16_t chars[4] = {kPairs[a >> 12], kPairs[a & 0xFFF], kPairs[b >> 12], kPairs[b & 0xFFF]};
        std::memcpy(out, chars, 8);
        out += 8;
    }
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        std::memcpy(out, &kPairs[v >> 12], 2);
        std::memcpy(out + 2, &kPairs[v & 0xFFF], 2);
        out += 4;
    }
    const size_t rest = n - i;
    if (rest > 0) {
        uint32_t v = uint32_t{data[i]} << 16;
        if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
        out[0] = static_cast<uint8_t>(kAlphabet[(v >> 18) & 63]);
        out[1] = static_cast<uint8_t>(kAlphabet[(v >> 12) & 63]);
        out[2] = rest == 2 ? static_cast<uint8_t>(kAlphabet[(v >> 6) & 63]) : '=';
        out[3] = '=';
        out += 4;
    }
    std::memset(out, 0, static_cast<size_t>(begin + size - out));
    return size;
}

size_t VxBase64::VxBase64Encode(const uint8_t* data, size_t n, std::vector<uint8_t>& buf) {
    // A reused buffer of the right size is not cleared twice: encodeInto writes every byte.
    buf.resize(encodedBufferSize(n));
    return encodeInto(data, n, buf.data());
}

namespace {

// A zero byte is outside the alphabet, so the fast paths already stop at it;
// only the character loop tells skipping it from ending there.
template <bool kEndAtZero>
size_t decode(const char* text, size_t n, uint8_t* out) {
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    size_t length = 0;
    uint32_t acc = 0;
    int pending = 0;  // characters of the group collected so far
    bool padded = false;
    size_t i = 0;
    while (i < n) {
        if (pending == 0 && n - i >= 4) {
            // Two clean groups at a time while they last.
            for (; n - i >= 8; i += 8, length += 6) {
                uint32_t a = group(in + i), b = group(in + i + 4);
                if (((a | b) & kBad) != 0) break;
                put3Wide(out + length, a);
                put3Wide(out + length + 3, b);
            }
            if (n - i >= 4) {
                uint32_t v = group(in + i);
                if ((v & kBad) == 0) {
                    put3(out + length, v);
                    length += 3;
                    i += 4;
                    continue;
                }
                // A padded group, as most envelopes end: decoding stops at its "=".
                const uint32_t two = kGroup[0][in[i]] | kGroup[1][in[i + 1]];
                if ((two & kBad) == 0 && in[i + 2] == '=') {
                    out[length] = static_cast<uint8_t>(two >> 16);
                    return length + 1;
                }
                const uint32_t three = two | kGroup[2][in[i + 2]];
                if ((three & kBad) == 0 && in[i + 3] == '=') {
                    out[length] = static_cast<uint8_t>(three >> 16);
                    out[length + 1] = static_cast<uint8_t>(three >> 8);
                    return length + 2;
                }
            }
            if (i >= n) break;
        }
        if (kEndAtZero && in[i] == 0) break;
        int8_t v = kValues[in[i++]];
        if (v >= 0) {
            acc = (acc << 6) | static_cast<uint32_t>(v);
            if (++pending == 4) {
                put3(out + length, acc);
                length += 3;
                acc = 0;
                pending = 0;
            }
        } else if (v == kPad) {
            padded = true;
            break;
        }
    }
    if (padded && pending > 0) {
        if (pending == 1) return VxBase64::kDecodeError;
        acc <<= 6 * (4 - pending);
        out[length++] = static_cast<uint8_t>(acc >> 16);
        if (pending == 3) out[length++] = static_cast<uint8_t>(acc >> 8);
    }
    return length;
}

}  // namespace

size_t VxBase64::decodeInto(const char* text, size_t n, uint8_t* out) {
    return decode<false>(text, n, out);
}

size_t VxBase64::decodeTextInto(const char* text, size_t n, uint8_t* out) {
    return decode<true>(text, n, out);
}

size_t VxBase64::VxBase64Decode(const char* text, size_t n, std::vector<uint8_t>& buf) {
    const size_t size = decodedBufferSize(n);
    buf.resize(size);
    const size_t length = decodeInto(text, n, buf.data());
    if (length == kDecodeError) {
        buf.clear();
        buf.shrink_to_fit();
        return 0;
    }
    std::memset(buf.data() + length, 0, size - length);
    return length;
}
