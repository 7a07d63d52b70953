// Scrambling with a 40-byte repeating key. The key is laid out over a whole
// number of vector-sized blocks so the inner loop has no modulo and vectorises.
#include "game/net/VxCodec.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/net/CodecSettings.h"
#include "game/net/VxBase64.h"

namespace {

// 160 bytes = lcm(40, 32): the key repeated four times.
constexpr size_t kSpan = 160;

struct KeyStripe {
    std::array<uint8_t, kSpan> bytes{};
    size_t length = 0;  // length of the key itself
};

std::array<KeyStripe, 3> makeStripes() {
    std::array<KeyStripe, 3> s{};
    for (int t = 1; t <= 3; ++t) {
        const std::string& key = CodecSettings::key(t);
        KeyStripe& k = s[static_cast<size_t>(t - 1)];
        k.length = key.size();
        for (size_t i = 0; i < kSpan; ++i) k.bytes[i] = static_cast<uint8_t>(key[i % key.size()]);
    }
    return s;
}

// Small enough to inline into every scrambling call; the stripes are made once.
inline const KeyStripe* stripeFor(int type) {
    static const std::array<KeyStripe, 3> stripes = makeStripes();
    if (!CodecSettings::isValidKeyType(type)) return nullptr;
    return &stripes[static_cast<size_t>(type - 1)];
}

template <bool kAdd>
int apply(const uint8_t* in, uint8_t* out, size_t n, int type) {
    const KeyStripe* key = stripeFor(type);
    if (key == nullptr) return 0;
    const uint8_t* k = key->bytes.data();
    size_t i = 0;
    for (; i + kSpan <= n; i += kSpan) {
        for (size_t j = 0; j < kSpan; ++j) {
            out[i + j] = static_cast<uint8_t>(kAdd ? in[i + j] + k[j] : in[i + j] - k[j]);
        }
    }
    for (size_t j = 0; i + j < n; ++j) {
        out[i + j] = static_cast<uint8_t>(kAdd ? in[i + j] + k[j] : in[i + j] - k[j]);
    }
    return static_cast<int>(key->length);
}

std::string_view untilZero(std::string_view text) {
    size_t end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

int VxCodec::Encode(const uint8_t* in, uint8_t* out, size_t n, int type) {
    return apply<false>(in, out, n, type);
}

int VxCodec::Decode(const uint8_t* in, uint8_t* out, size_t n, int type) {
    return apply<true>(in, out, n, type);
}

std::vector<uint8_t> VxCodec::Encode(std::span<const uint8_t> in, int type) {
    if (!CodecSettings::isValidKeyType(type)) return {};
    std::vector<uint8_t> out(in.size());
    Encode(in.data(), out.data(), in.size(), type);
    return out;
}

std::vector<uint8_t> VxCodec::Decode(std::span<const uint8_t> in, int type) {
    if (!CodecSettings::isValidKeyType(type)) return {};
    std::vector<uint8_t> out(in.size());
    Decode(in.data(), out.data(), in.size(), type);
    return out;
}

std::string VxCodec::Encode(std::string_view in, int type) {
    if (!CodecSettings::isValidKeyType(type)) return {};
    std::string out(in.size(), '\0');
    Encode(reinterpret_cast<const uint8_t*>(in.data()), reinterpret_cast<uint8_t*>(out.data()), in.size(),
           type);
    return out;
}

std::string VxCodec::Decode(std::string_view in, int type) {
    if (!CodecSettings::isValidKeyType(type)) return {};
    std::string out(in.size(), '\0');
    Decode(reinterpret_cast<const uint8_t*>(in.data()), reinterpret_cast<uint8_t*>(out.data()), in.size(),
           type);
    return out;
}

std::vector<uint8_t> VxCodec::EncodeForHttp(std::string_view text) {
    std::vector<uint8_t> body;
    EncodeForHttp(text, body);
    return body;
}

size_t VxCodec::EncodeForHttp(std::string_view text, std::vector<uint8_t>& body) {
    text = untilZero(text);
    body.resize(VxBase64::encodedBufferSize(text.size()));
    // Scrambled a stack chunk at a time, so no second buffer is allocated. A
    // chunk is whole Base64 groups and whole keys, so each starts afresh; the
    // zero tail written after a chunk is overwritten by the next one.
    constexpr size_t kChunk = 480;
    static_assert(kChunk % 3 == 0 && kChunk % kSpan == 0);
    uint8_t scrambled[kChunk];
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    uint8_t* out = body.data();
    for (size_t done = 0;;) {
        const size_t n = std::min(kChunk, text.size() - done);
        apply<false>(in + done, scrambled, n, CodecSettings::kServerKey);
        VxBase64::encodeInto(scrambled, n, out);
        done += n;
        if (done == text.size()) break;
        out += kChunk / 3 * 4;
    }
    return body.size();
}

std::string VxCodec::DecodeForHttp(std::string_view text) {
    std::string line;
    DecodeForHttp(text, line);
    return line;
}

bool VxCodec::DecodeForHttp(std::string_view text, std::string& line) {
    // Room for the whole text; the decoder ends at its zero byte.
    line.resize(VxBase64::decodedBufferSize(text.size()));
    auto* bytes = reinterpret_cast<uint8_t*>(line.data());
    const size_t n = VxBase64::decodeTextInto(text.data(), text.size(), bytes);
    if (n == VxBase64::kDecodeError) {
        line.clear();
        return false;
    }
    apply<true>(bytes, bytes, n, CodecSettings::kServerKey);
    line.resize(n);
    return true;
}
