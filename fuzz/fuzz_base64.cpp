// Base64 decoding of any text: the buffer rules hold and whatever decodes
// encodes and decodes back to the same bytes; any bytes survive the round trip.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/net/VxBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<uint8_t> bytes;
    size_t n = VxBase64::VxBase64Decode(text, size, bytes);
    if (bytes.empty()) {
        FUZZ_CHECK(n == 0);
    } else {
        FUZZ_CHECK(bytes.size() == VxBase64::decodedBufferSize(size));
        FUZZ_CHECK(n < bytes.size());
        for (size_t k = n; k < bytes.size(); ++k) FUZZ_CHECK(bytes[k] == 0);
    }

    std::vector<uint8_t> encoded;
    FUZZ_CHECK(VxBase64::VxBase64Encode(bytes.data(), n, encoded) == VxBase64::encodedBufferSize(n));
    std::vector<uint8_t> again;
    size_t m = VxBase64::VxBase64Decode(reinterpret_cast<const char*>(encoded.data()), encoded.size(), again);
    FUZZ_CHECK(m == n);
    for (size_t k = 0; k < n; ++k) FUZZ_CHECK(again[k] == bytes[k]);

    VxBase64::VxBase64Encode(data, size, encoded);
    m = VxBase64::VxBase64Decode(reinterpret_cast<const char*>(encoded.data()), encoded.size(), again);
    FUZZ_CHECK(m == size);
    for (size_t k = 0; k < size; ++k) FUZZ_CHECK(again[k] == data[k]);
    return 0;
}
