// Number and text scanners of the file-format readers.
#include "formats/TextScan.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::formats {

// Turns whole text fields into numbers and doubles back into text. A parser accepts a field only
// when the conversion consumes it all; surrounding space has to go through trim first.
std::string_view trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

bool parseInteger(std::string_view s, int64_t& out) {
    // std::from_chars takes a minus sign but no leading plus, so the plus is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseInt(std::string_view s, int& out) {
    int64_t v = 0;
    // Parsing in 64 bits first lets a value such as 3000000000 be refused here instead of wrapping
    // in the cast.
    if (!parseInteger(s, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseReal(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string formatReal(double v) {
    // The shortest form of a double needs at most 24 characters, so 32 are enough.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace engine::formats
