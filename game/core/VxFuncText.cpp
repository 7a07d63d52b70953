// VxFunc: character-wise operations on UTF-8 texts. A character is the run of
// bytes its lead byte announces (the game's own texts are three-byte CJK and
// ASCII); results are cut at a character boundary to the buffer sizes the
// labels were laid out for.
#include <algorithm>

#include "game/core/VxFunc.h"

namespace {

constexpr size_t kShortLimit = 1023;  // substrUnicode, addReturnChar
constexpr size_t kLongLimit = 2047;   // replaceChar, replaceDeli
constexpr std::string_view kDelimiters = "^,#;%/\\)(<>+*?'\"&!$_}{-`:|";

// Byte length of the character starting at s[i], never past the end.
size_t charLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF7)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    return std::min(n, s.size() - i);
}

// Appends a character unless the result would pass the limit; false when full.
bool appendLimited(std::string& out, std::string_view ch, size_t limit) {
    if (out.size() + ch.size() > limit) return false;
    out += ch;
    return true;
}

template <typename Map>
std::string mapSingleBytes(std::string_view s, size_t limit, Map map) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = charLength(s, i);
        std::string ch(s.substr(i, n));
        if (n == 1) ch[0] = map(ch[0]);
        if (!appendLimited(out, ch, limit)) break;
        i += n;
    }
    return out;
}

}  // namespace

int VxFunc::GetLenUnicode(std::string_view s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); i += charLength(s, i)) ++count;
    return count;
}

std::string VxFunc::substrUnicode(std::string_view s, int start, int count) {
    std::string out;
    if (count <= 0) return out;
    const int64_t end = int64_t{start} + count;
    int64_t index = 0;
    for (size_t i = 0; i < s.size() && index < end; ++index) {
        const size_t n = charLength(s, i);
        if (index >= start && !appendLimited(out, s.substr(i, n), kShortLimit)) break;
        i += n;
    }
    return out;
}

std::string VxFunc::addReturnChar(std::string_view s, int n) {
    std::string out;
    int column = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t len = charLength(s, i);
        std::string_view ch = s.substr(i, len);
        i += len;
        if (ch == "^" || ch == "#" || ch == "\n") {
            if (!appendLimited(out, ch == "#" ? "\t" : "\n", kShortLimit)) break;
            column = 0;
            continue;
        }
        // The break goes between the n-th and the next character, so a full
        // line does not end in an empty one.
        if (n > 0 && column == n) {
            if (!appendLimited(out, "\n", kShortLimit)) break;
            column = 0;
        }
        if (!appendLimited(out, ch, kShortLimit)) break;
        ++column;
    }
    return out;
}

std::string VxFunc::replaceChar(std::string_view s, char a, char b) {
    return mapSingleBytes(s, kLongLimit, [a, b](char c) { return c == a ? b : c; });
}

std::string VxFunc::replaceDeli(std::string_view s, char c) {
    return mapSingleBytes(s, kLongLimit,
                          [c](char x) { return kDelimiters.find(x) == std::string_view::npos ? x : c; });
}
