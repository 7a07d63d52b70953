// The one-character split used on every text form of the game, behind the
// process-wide instance the game code reaches it through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class StringUtil {
public:
    static StringUtil* sharedStrUtil();

    // Cuts text at every sep; the piece before each sep counts even when
    // empty, the rest after the last one only when not empty.
    std::vector<std::string> split(std::string_view text, char sep) const;
};
