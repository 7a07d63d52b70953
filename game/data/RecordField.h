// Strict reading of the number fields of records that come from the server:
// an optional minus sign and decimal digits within 32 bits, nothing else, so
// that a damaged field rejects its record instead of quietly reading as 0.
#pragma once

#include <cstdint>
#include <string_view>

class RecordField {
public:
    // False (value untouched) for an empty text, any other character or a
    // number outside the 32-bit range.
    static bool toInt32(std::string_view text, int32_t& value);
};
