// Answer-line builder.
#include "server/core/AnswerLine.h"

#include <charconv>

namespace server {
namespace {

// Builds an answer line field by field: add and text first call separate, then append their value
// and note whether the field is empty, which str needs to finish the line. Texts go through clean,
// which uses the two UTF-8 helpers to decide what may stay.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes of a well-formed 3-byte UTF-8 character at k, or 0.
size_t threeByteAt(std::string_view s, size_t k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xF0) != 0xE0 || k + 3 > s.size()) return 0;
    const auto b1 = static_cast<unsigned char>(s[k + 1]);
    const auto b2 = static_cast<unsigned char>(s[k + 2]);
    if (!isContinuation(b1) || !isContinuation(b2)) return 0;
    // E0 with a second byte below A0 is an overlong form of a character under U+0800, and ED with
    // A0 or more is a surrogate half; neither is well-formed UTF-8.
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0)) return 0;
    return 3;
}

}  // namespace

void AnswerLine::separate() {
    // Counting fields instead of testing line_ keeps an empty first field: "" and then 5 give
    // "^5".
    if (fields_++ > 0) line_.push_back('^');
}

AnswerLine& AnswerLine::add(int64_t value) {
    separate();
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;  // 24 characters hold any 64-bit number
    line_.append(digits, end);
    lastEmpty_ = false;
    return *this;
}

std::string AnswerLine::clean(std::string_view value, std::string_view forbidden) {
    std::string out;
    out.reserve(value.size());
    for (size_t k = 0; k < value.size();) {
        const char c = value[k];
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            if (const size_t n = threeByteAt(value, k)) {
                out.append(value.substr(k, n));
                k += n;
            } else {
                // Skip the rest of the broken or unsupported sequence.
                out.push_back('?');
                ++k;
                while (k < value.size() && isContinuation(static_cast<unsigned char>(value[k]))) ++k;
            }
            continue;
        }
        const bool separator = c == '^' || c == '\0' || forbidden.find(c) != std::string_view::npos;
        out.push_back(separator ? ' ' : c);
        ++k;
    }
    return out;
}

AnswerLine& AnswerLine::text(std::string_view value, std::string_view forbidden) {
    separate();
    line_ += clean(value, forbidden);
    // Testing the raw value is enough, since clean never turns a non-empty text into an empty one.
    lastEmpty_ = value.empty();
    return *this;
}

std::string AnswerLine::str() const {
    if (fields_ == 0 || !lastEmpty_) return line_;
    // Fields 5 and "" make "5^", which leaves as "5^^0": the empty field stays and an extra 0
    // closes the line.
    return line_ + "^0";
}

}  // namespace server
