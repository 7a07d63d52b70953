// The scrambling cipher and the request envelope (scramble with the server key,
// then Base64). Static members, so the game's VxFunc inherits them by name.
// Scrambling works in place as well (in may equal out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class VxCodec {
public:
    // out[i] = in[i] - key[i % L] (Encode) or + key[i % L] (Decode), modulo
    // 256, for the key of the given type (1, 2 or 3). Returns L (40); an
    // unknown type leaves out untouched and returns 0.
    static int Encode(const uint8_t* in, uint8_t* out, size_t n, int type);
    static int Decode(const uint8_t* in, uint8_t* out, size_t n, int type);

    // Same, into a new buffer of the same length (empty for an unknown type).
    static std::vector<uint8_t> Encode(std::span<const uint8_t> in, int type);
    static std::vector<uint8_t> Decode(std::span<const uint8_t> in, int type);
    static std::string Encode(std::string_view in, int type);
    static std::string Decode(std::string_view in, int type);

    // The request body of a message line: the line up to its first zero byte,
    // scrambled with the server key and Base64-encoded into the full
    // zero-filled buffer (VxBase64::encodedBufferSize of the line's length).
    static std::vector<uint8_t> EncodeForHttp(std::string_view text);
    // Same into body, whose storage is reused; returns body's size.
    static size_t EncodeForHttp(std::string_view text, std::vector<uint8_t>& body);

    // The line carried by a body: the text up to its first zero byte is
    // Base64-decoded and unscrambled with the server key. Empty when the text
    // does not decode.
    static std::string DecodeForHttp(std::string_view text);
    // Same into line, whose storage is reused; false (and line empty) when the
    // text does not decode.
    static bool DecodeForHttp(std::string_view text, std::string& line);
};
