// Base64 of the wire format: the standard alphabet with "=" padding. The
// encoder's buffer is larger than the text and zero-filled, and the whole
// buffer goes on the wire, so its size is part of the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class VxBase64 {
public:
    // Buffer size for encoding n bytes: ((n - n % 3 + 3) * 4) / 3 + 1.
    static size_t encodedBufferSize(size_t n) { return ((n - n % 3 + 3) * 4) / 3 + 1; }
    // Buffer size for decoding a text of n characters: n * 3 / 4 + 1.
    static size_t decodedBufferSize(size_t n) { return n * 3 / 4 + 1; }

    // Writes exactly encodedBufferSize(n) bytes to out: the text, then zero
    // bytes. Returns that size.
    static size_t encodeInto(const uint8_t* data, size_t n, uint8_t* out);

    // Decodes as VxBase64Decode does into out, which holds at least
    // decodedBufferSize(n) bytes; the bytes after the decoded ones may hold
    // anything.
    // Returns the decoded length, or kDecodeError.
    static constexpr size_t kDecodeError = static_cast<size_t>(-1);
    static size_t decodeInto(const char* text, size_t n, uint8_t* out);
    // Same for a text that ends at its first zero byte, if it has one.
    static size_t decodeTextInto(const char* text, size_t n, uint8_t* out);

    // Fills buf with exactly encodedBufferSize(n) bytes: the text, then zero
    // bytes. Returns that size.
    static size_t VxBase64Encode(const uint8_t* data, size_t n, std::vector<uint8_t>& buf);

    // Characters outside the alphabet are skipped and decoding stops at the
    // first "=". A trailing incomplete group is kept only when the "=" is
    // there; a lone trailing character then is an error. Fills buf with
    // decodedBufferSize(n) zero-filled bytes and returns the decoded length;
    // on error buf is emptied and 0 returned.
    static size_t VxBase64Decode(const char* text, size_t n, std::vector<uint8_t>& buf);

    static size_t VxBase64Encode(const std::vector<uint8_t>& data, std::vector<uint8_t>& buf) {
        return VxBase64Encode(data.data(), data.size(), buf);
    }
    static size_t VxBase64Decode(std::string_view text, std::vector<uint8_t>& buf) {
        return VxBase64Decode(text.data(), text.size(), buf);
    }
};
