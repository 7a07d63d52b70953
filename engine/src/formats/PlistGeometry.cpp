// Readers and writers of the sheet geometry strings.
#include "engine/PlistGeometry.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "formats/TextScan.h"

namespace engine {
namespace {

// A cursor over the text; every step skips the blanks before it.
struct Scanner {
    std::string_view rest;

    void skipBlanks() {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    }
    bool expect(char c) {
        skipBlanks();
        if (rest.empty() || rest.front() != c) return false;
        rest.remove_prefix(1);
        return true;
    }
    bool number(float& out) {
        skipBlanks();
        if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
        double v = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        // A number beyond a float's range would not convert (and never
        // reads back), so it is refused like any other malformed number.
        if (ec != std::errc() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return false;
        rest.remove_prefix(size_t(end - rest.data()));
        out = static_cast<float>(v);
        return true;
    }
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipBlanks();
        return rest.empty();
    }
};

// Shortest text that reads back as the same float ("12", not "12.000000").
std::string formatFloat(float v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::optional<PlistPoint> parsePlistPoint(std::string_view text) {
    Scanner s{formats::trim(text)};
    PlistPoint p;
    if (!s.pair(p.x, p.y) || !s.atEnd()) return std::nullopt;
    return p;
}

std::optional<PlistRect> parsePlistRect(std::string_view text) {
    Scanner s{formats::trim(text)};
    PlistRect r;
    if (!s.expect('{') || !s.pair(r.x, r.y) || !s.expect(',') || !s.pair(r.width, r.height) || !s.expect('}') ||
        !s.atEnd())
        return std::nullopt;
    return r;
}

std::string formatPlistPoint(float x, float y) {
    return "{" + formatFloat(x) + "," + formatFloat(y) + "}";
}

std::string formatPlistRect(float x, float y, float width, float height) {
    return "{" + formatPlistPoint(x, y) + "," + formatPlistPoint(width, height) + "}";
}

}  // namespace engine
