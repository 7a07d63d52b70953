// Typed-text checks of the client.
#include "server/core/InputRules.h"

#include <algorithm>

namespace server {
namespace {

// Decides which typed texts are accepted, by two independent means: lists of rejected characters
// and a strict walk over the UTF-8 bytes. The list checks alone accept an empty text, and the
// second and third also let control bytes and broken sequences through. isValidName() therefore
// combines list and walk, and isMessageText() runs the walk line by line. The lists are plain
// character sets, so the leading "[^]" is three rejected characters and no pattern.
constexpr std::string_view kRejected1 = "[^]#%;\\/()><+?*'!&$:{}|`\"";
constexpr std::string_view kRejected2 = "[^]#%;\\/()><*+'?&@!}${.-:_|`\"";
constexpr std::string_view kRejected3 = "[^]#%;\\/()><*+'?&!}${-:_|`\"";

// Compares single bytes. The rejected characters are all ASCII, so they cannot match inside a
// multi-byte UTF-8 character.
bool noneOf(std::string_view s, std::string_view rejected) {
    return s.find_first_of(rejected) == std::string_view::npos;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool isCanInput(std::string_view s) {
    const bool printable = std::all_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x21 && b <= 0x7E;
    });
    return printable && noneOf(s, kRejected1);
}

bool isCanInput2(std::string_view s) { return noneOf(s, kRejected2); }

bool isCanInput3(std::string_view s) { return noneOf(s, kRejected3); }

std::optional<size_t> clientCharCount(std::string_view s) {
    size_t count = 0;
    for (size_t k = 0; k < s.size(); ++count) {
        const auto b = static_cast<unsigned char>(s[k]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) return std::nullopt;
            ++k;
            continue;
        }
        // Only a 3-byte lead passes, and the length test keeps the two reads below inside the
        // text. "A" followed by one such character is 4 bytes and counts as 2.
        if ((b & 0xF0) != 0xE0 || k + 3 > s.size()) return std::nullopt;
        const auto b1 = static_cast<unsigned char>(s[k + 1]);
        const auto b2 = static_cast<unsigned char>(s[k + 2]);
        if (!isContinuation(b1) || !isContinuation(b2)) return std::nullopt;
        // Overlong forms and UTF-16 surrogates are not characters.
        if (b == 0xE0 && b1 < 0xA0) return std::nullopt;
        if (b == 0xED && b1 >= 0xA0) return std::nullopt;
        k += 3;
    }
    return count;
}

bool isValidName(std::string_view s, size_t maxChars) {
    const auto count = clientCharCount(s);
    return count && *count >= 1 && *count <= maxChars && isCanInput2(s);
}

bool isMessageText(std::string_view s) {
    if (s.find_first_of("^#%") != std::string_view::npos) return false;
    for (size_t start = 0;;) {
        // Line feeds are cut out first because clientCharCount() refuses control bytes. Empty
        // lines count as 0 characters and pass, as does an empty text.
        const size_t end = std::min(s.find('\n', start), s.size());
        if (!clientCharCount(s.substr(start, end - start))) return false;
        if (end == s.size()) return true;
        start = end + 1;
    }
}

}  // namespace server
