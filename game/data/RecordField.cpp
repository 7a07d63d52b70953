// RecordField: the strict number reader of server records.
#include "game/data/RecordField.h"

#include <charconv>

// Parses into a local and copies it out only if the whole text was consumed, so "12a" and
// "2147483648" both fail and leave value alone.
bool RecordField::toInt32(std::string_view text, int32_t& value) {
    if (text.empty() || text.front() == '+') return false;
    int32_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}
