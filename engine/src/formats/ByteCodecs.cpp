// Base64 and zlib/gzip decoding for map tile data.
#include "formats/ByteCodecs.h"

#include <zlib.h>

#include <array>
#include <climits>

namespace engine::formats {
namespace {

// Decodes Base64 text into bytes, and inflates compressed bytes whose final size the caller
// already knows. The two steps are independent, but the vector filled by decodeBase64 has the form
// inflateExact takes as input. Both replace the contents of out. After a failure inflateExact
// leaves it empty, while decodeBase64 may leave the bytes decoded so far, so its result must be
// checked before out is used.
constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) table[uint8_t(alphabet[i])] = int8_t(i);
    return table;
}
constexpr auto kBase64 = makeBase64Table();

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;     // sextets in the current quad
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            ++count;
            // Padding may only fill the third and fourth place of a quad: "ab==" passes, "a==="
            // fails at its first '='.
            if (padding > 2 || count < 3) return false;
        } else {
            const int8_t v = kBase64[uint8_t(c)];
            if (v < 0 || padding > 0) return false;
            bits = (bits << 6) | uint32_t(v);
            ++count;
        }
        if (count == 4) {
            // Padding adds no bits, so the sextets are moved up to fill 24. "TWE=" gives 0x013584,
            // shifted by 6 to 0x4D6100, and yields the two bytes 4D 61.
            bits <<= 6 * padding;
            out.push_back(uint8_t(bits >> 16));
            if (padding < 2) out.push_back(uint8_t(bits >> 8));
            if (padding < 1) out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
            if (padding > 0) padding = 3;  // nothing may follow a padded quad
        }
    }
    // A quad left unfinished is an error; empty text is valid and gives no bytes.
    return count == 0;
}

bool inflateExact(const std::vector<uint8_t>& in, size_t expectedSize, std::vector<uint8_t>& out) {
    out.clear();
    // zlib counts in uInt. Refusing UINT_MAX itself leaves room for the spare byte.
    if (in.size() > UINT_MAX || expectedSize >= UINT_MAX) return false;
    // One spare byte tells a stream that runs long from one that fits.
    out.resize(expectedSize + 1);

    z_stream stream{};
    // 32 + MAX_WBITS: accept either a zlib or a gzip header.
    if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // All input and output space is given at once, so a single call must reach the end of the
    // stream.
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);

    if (status != Z_STREAM_END || produced != expectedSize) {
        out.clear();
        return false;
    }
    out.resize(expectedSize);
    return true;
}

}  // namespace engine::formats
