// The one-character split used on every text form of the game, behind the
// process-wide instance the game code reaches it through, and the lenient
// reading of a number from a stored text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StringUtil {
public:
    static StringUtil* sharedStrUtil();

    // Cuts text at every sep; the piece before each sep counts even when
    // empty, the rest after the last one only when not empty.
    std::vector<std::string> split(std::string_view text, char sep) const;

    // The leading decimal integer of a text after blanks (0 when there is
    // none), saturated at the type's limits.
    static int64_t toInt64(std::string_view text);
    static int32_t toInt(std::string_view text);
};
