// Byte-level decoders for the tile data of map files: Base64 and zlib/gzip.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::formats {

// Standard alphabet with padding; blanks and line breaks are skipped.
// False on any other character or a bad length.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);

// Inflates a zlib or gzip stream that must come to exactly expectedSize bytes:
// a short, long or damaged stream is a failure, and no more is ever allocated.
bool inflateExact(const std::vector<uint8_t>& in, size_t expectedSize, std::vector<uint8_t>& out);

}  // namespace engine::formats
