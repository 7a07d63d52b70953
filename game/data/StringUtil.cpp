// StringUtil: the shared instance, its split and the lenient number reading.
#include "game/data/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/net/FieldSplit.h"

// Hands out one shared instance for splitting, and reads numbers leniently: bad text gives 0 and
// large values stop at the type's limits. toInt is toInt64 with a narrower clamp.
StringUtil* StringUtil::sharedStrUtil() {
    static StringUtil instance;
    return &instance;
}

std::vector<std::string> StringUtil::split(std::string_view text, char sep) const {
    return FieldSplit::split(text, sep);
}

int64_t StringUtil::toInt64(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    // from_chars takes no plus sign. It is skipped only before a digit, so "+-5" reads as 0 and
    // not as -5.
    if (i + 1 < text.size() && text[i] == '+' && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // The sign picks which limit an overflowing number stops at.
        return i < text.size() && text[i] == '-' ? std::numeric_limits<int64_t>::min()
                                                 : std::numeric_limits<int64_t>::max();
    }
    return ec == std::errc() ? value : 0;
}

int32_t StringUtil::toInt(std::string_view text) {
    // Clamped before the cast, so "3000000000" gives 2147483647 instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(toInt64(text), std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
