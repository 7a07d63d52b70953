// Request-line reader.
#include "server/core/RequestReader.h"

#include <charconv>

#include "server/core/Refusal.h"

namespace server {
namespace {

// Splits a request line at "^" once, then converts fields when asked; a missing or unreadable
// field throws out of malformed() instead of returning a value.
[[noreturn]] void malformed() { throw Refusal{ResultCode::Malformed, "malformed"}; }

// "%d" and "%lld" print an optional minus and digits, nothing else.
template <typename T>
T parseDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+') malformed();
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops the parse before the end, and a number too big for T sets ec; both are refused.
    if (ec != std::errc() || end != text.data() + text.size()) malformed();
    return value;
}

}  // namespace

RequestReader::RequestReader(std::string line) : line_(std::move(line)) {
    // The views point into line_, so it must stay unchanged as long as they are used.
    fields_ = splitKeepingEmpty(line_, '^');
}

std::vector<std::string_view> RequestReader::splitKeepingEmpty(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // "a^^b" gives "a", "" and "b"; the piece after the last separator is added below.
    for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void RequestReader::expectCount(size_t n) const {
    if (fields_.size() != n) malformed();
}

std::string_view RequestReader::text(size_t k) const {
    if (k >= fields_.size()) malformed();
    return fields_[k];
}

int32_t RequestReader::int32(size_t k) const { return parseDecimal<int32_t>(text(k)); }

int64_t RequestReader::int64(size_t k) const { return parseDecimal<int64_t>(text(k)); }

}  // namespace server
