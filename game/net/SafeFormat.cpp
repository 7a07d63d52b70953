// The checked formatter. Conversions are parsed into their parts; printf is
// only ever called with a format rebuilt here from those checked parts.
#include "game/net/SafeFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Formats in one pass: SafeFormatList copies plain text, has parse() turn each "%..." into a
// Conversion, and pairs it with the next argument. The kinds of the two sides then choose the
// path: integers and doubles go through printfPart, texts are cut and padded by hand, and
// mismatched kinds fall back to plain(). Faults are collected along the way and never stop the
// output. formatSignature uses the same parse(), so both read a text alike.
enum class Kind { Signed, Unsigned, Double, String, None };

Kind kindOf(FormatType type) {
    switch (type) {
        case FormatType::Int:
        case FormatType::Long:
        case FormatType::LongLong:
            return Kind::Signed;
        case FormatType::Unsigned:
        case FormatType::UnsignedLong:
        case FormatType::UnsignedLongLong:
            return Kind::Unsigned;
        case FormatType::Double:
            return Kind::Double;
        case FormatType::String:
            return Kind::String;
        case FormatType::Unsupported:
            break;
    }
    return Kind::None;
}

// Lets integer types of different names but equal width count as the same; which ones do depends
// on the platform, as long has 4 bytes on some and 8 on others.
size_t sizeOf(FormatType type) {
    switch (type) {
        case FormatType::Int:
        case FormatType::Unsigned:
            return sizeof(int);
        case FormatType::Long:
        case FormatType::UnsignedLong:
            return sizeof(long);
        case FormatType::LongLong:
        case FormatType::UnsignedLongLong:
            return sizeof(long long);
        default:
            return 0;
    }
}

bool isInteger(Kind k) {
    return k == Kind::Signed || k == Kind::Unsigned;
}

// One "%..." of the text. A conversion we do not know covers only its "%",
// which is then shown as it stands.
struct Conversion {
    size_t length = 1;  // characters of the text it covers
    bool percent = false;
    FormatType type = FormatType::Unsupported;
    std::string flags;
    // For width and precision -1 means not given, which differs from 0: "%.0f" drops the decimals,
    // "%f" prints six.
    int width = -1;
    int precision = -1;
};

// Three digits keep both numbers within 999, which the fixed buffer in printfPart relies on and
// which rules out overflow in readNumber.
constexpr size_t kMaxDigits = 3;
constexpr size_t kMaxFlags = 5;

// No digits at all is accepted as 0, so "%.f" means precision 0, as in printf. More than three
// digits fail, and the caller then drops the whole conversion.
bool readNumber(std::string_view text, size_t& at, int& value) {
    size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at - start > kMaxDigits) return false;
    value = 0;
    for (size_t k = start; k < at; ++k) value = value * 10 + (text[k] - '0');
    return true;
}

// Any refusal returns the untouched unknown, whose length of 1 makes the caller go on right after
// the "%". In "%q %d" the "%" stays, "q " is copied as plain text and "%d" is still converted.
Conversion parse(std::string_view text, size_t start) {
    Conversion unknown;
    Conversion c;
    size_t at = start + 1;
    if (at < text.size() && text[at] == '%') {
        c.percent = true;
        c.length = 2;
        return c;
    }
    // A leading 0 is taken here as a flag, so "%05d" gives flag 0 and width 5.
    while (at < text.size() && std::string_view("-+ #0").find(text[at]) != std::string_view::npos) {
        c.flags.push_back(text[at++]);
    }
    if (c.flags.size() > kMaxFlags) return unknown;
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (!readNumber(text, at, c.width)) return unknown;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!readNumber(text, at, c.precision)) return unknown;
    }
    int longs = 0;
    // Counting goes up to three so that "%llld" is seen as too long and refused below.
    while (at < text.size() && text[at] == 'l' && longs < 3) {
        ++longs;
        ++at;
    }
    if (at >= text.size()) return unknown;
    switch (text[at]) {
        case 'd':
        case 'i':
            if (longs > 2) return unknown;
            c.type = longs == 0 ? FormatType::Int : longs == 1 ? FormatType::Long : FormatType::LongLong;
            break;
        case 'u':
            if (longs > 2) return unknown;
            c.type = longs == 0   ? FormatType::Unsigned
                     : longs == 1 ? FormatType::UnsignedLong
                                  : FormatType::UnsignedLongLong;
            break;
        case 'f':
            // "%lf" is the same as "%f", as in printf.
            if (longs > 1) return unknown;
            c.type = FormatType::Double;
            break;
        case 's':
            if (longs > 0) return unknown;
            c.type = FormatType::String;
            break;
        default:
            return unknown;
    }
    // at stands on the conversion letter: for "%-5d" starting at 3 it is 6, so the length is 4.
    c.length = at + 1 - start;
    return c;
}

// printf with a format made of checked parts only.
std::string printfPart(const Conversion& c, bool allowHash, const char* lengthAndLetter, auto value) {
    std::string format = "%";
    for (char f : c.flags) {
        // C leaves "#" undefined for decimal integers, so only the double path lets it through.
        if (f != '#' || allowHash) format.push_back(f);
    }
    if (c.width >= 0) format += std::to_string(c.width);
    if (c.precision >= 0) {
        format += '.';
        format += std::to_string(c.precision);
    }
    format += lengthAndLetter;
    // Width and precision are at most 999, so 2048 bytes hold any result.
    char out[2048];
    int n = std::snprintf(out, sizeof out, format.c_str(), value);
    if (n < 0) return {};
    // snprintf returns the length it wanted to write, so the cap keeps the copy inside the buffer.
    return std::string(out, std::min(static_cast<size_t>(n), sizeof out - 1));
}

// Done without printf because a view need not end in a zero byte. Precision cuts first, then width
// pads with spaces: "%-6.3s" with "abcdef" gives "abc" and three spaces. Both count bytes, not
// characters.
std::string formatText(const Conversion& c, std::string_view text) {
    if (c.precision >= 0 && text.size() > static_cast<size_t>(c.precision)) {
        text = text.substr(0, static_cast<size_t>(c.precision));
    }
    std::string out(text);
    if (c.width > 0 && out.size() < static_cast<size_t>(c.width)) {
        std::string pad(static_cast<size_t>(c.width) - out.size(), ' ');
        out = c.flags.find('-') != std::string::npos ? out + pad : pad + out;
    }
    return out;
}

// The argument's signedness picks the letter, not the conversion's, and the value is already 64
// bits wide: "%d" given the unsigned 3000000000 prints 3000000000, and "%u" given -1 prints -1.
std::string formatInteger(const Conversion& c, const FormatArg& arg) {
    if (kindOf(arg.type()) == Kind::Signed) return printfPart(c, false, "lld", arg.asSigned());
    return printfPart(c, false, "llu", arg.asUnsigned());
}

std::string plain(const FormatArg& arg) {
    switch (kindOf(arg.type())) {
        case Kind::Signed:
            return std::to_string(arg.asSigned());
        case Kind::Unsigned:
            return std::to_string(arg.asUnsigned());
        case Kind::Double: {
            char out[64];
            auto [end, ec] = std::to_chars(out, out + sizeof out, arg.asDouble());
            return ec == std::errc() ? std::string(out, end) : std::string();
        }
        case Kind::String:
            return std::string(arg.asText());
        case Kind::None:
            break;
    }
    return {};
}

}  // namespace

const char* formatTypeName(FormatType type) {
    switch (type) {
        case FormatType::Int:
            return "int";
        case FormatType::Long:
            return "long";
        case FormatType::LongLong:
            return "long long";
        case FormatType::Unsigned:
            return "unsigned";
        case FormatType::UnsignedLong:
            return "unsigned long";
        case FormatType::UnsignedLongLong:
            return "unsigned long long";
        case FormatType::Double:
            return "double";
        case FormatType::String:
            return "text";
        case FormatType::Unsupported:
            break;
    }
    return "unsupported";
}

// next and number drift apart on purpose: an unknown conversion is counted for the messages but
// takes no argument. In "%q %d" with 7, "%d" is conversion 2 and gets argument 0.
FormatResult SafeFormatList(std::string_view format, std::span<const FormatArg> args) {
    FormatResult result;
    std::string faults;
    auto fault = [&](const std::string& what) {
        faults += faults.empty() ? "" : "; ";
        faults += what;
    };
    size_t next = 0;    // next argument
    size_t number = 0;  // conversions seen, for the messages
    size_t at = 0;
    while (at < format.size()) {
        size_t percent = format.find('%', at);
        if (percent == std::string_view::npos) {
            result.text.append(format.substr(at));
            break;
        }
        result.text.append(format.substr(at, percent - at));
        Conversion c = parse(format, percent);
        std::string_view written = format.substr(percent, c.length);
        // Moved on before the branches below, so each continue resumes after this conversion.
        at = percent + c.length;
        if (c.percent) {
            result.text.push_back('%');
            continue;
        }
        ++number;
        if (c.type == FormatType::Unsupported) {
            result.text.append(written);
            fault("unknown conversion at offset " + std::to_string(percent));
            continue;
        }
        if (next >= args.size()) {
            result.text.append(written);
            fault("conversion " + std::to_string(number) + " (" + std::string(written) + ") has no argument");
            continue;
        }
        // The argument is used up even when its type is wrong, which keeps the later pairs in
        // step.
        const FormatArg& arg = args[next++];
        Kind want = kindOf(c.type);
        Kind have = kindOf(arg.type());
        bool exact =
            c.type == arg.type() || (want == have && isInteger(want) && sizeOf(c.type) == sizeOf(arg.type()));
        if (!exact) {
            fault("conversion " + std::to_string(number) + " (" + std::string(written) + ") was given " +
                  formatTypeName(arg.type()));
        }
        // Must come before the kind test: signed and unsigned are different kinds, and would
        // otherwise go to plain() and lose flags and width.
        if (isInteger(want) && isInteger(have)) {
            result.text += formatInteger(c, arg);
        } else if (want != have) {
            result.text += plain(arg);
        } else if (want == Kind::Double) {
            result.text += printfPart(c, true, "f", arg.asDouble());
        } else {
            result.text += formatText(c, arg.asText());
        }
    }
    if (next < args.size()) fault(std::to_string(args.size() - next) + " argument(s) left over");
    if (!faults.empty()) {
        result.ok = false;
        result.fault = "format \"" + std::string(format) + "\": " + faults;
    }
    return result;
}

// "%d %% %q %s" gives Int, Unsupported, String. The unknown entry takes no argument in
// SafeFormatList, so positions here match arguments only when there is none. A length of at least
// 1 keeps the loop moving.
std::vector<FormatType> formatSignature(std::string_view format) {
    std::vector<FormatType> types;
    size_t at = 0;
    while ((at = format.find('%', at)) != std::string_view::npos) {
        Conversion c = parse(format, at);
        at += c.length;
        if (!c.percent) types.push_back(c.type);
    }
    return types;
}
