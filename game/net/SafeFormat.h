// Type-checked formatting of texts that come from data files or the server.
// The text's conversions (%d %i %ld %lld %u %lu %llu %s %f with flags, width
// up to 999 and precision up to 999, and %%) are matched against typed
// arguments in order. On a mismatch the result still shows something sensible
// and the fault is reported for the log:
//  - an argument of the wrong integer type is printed with its real value;
//  - an argument of another kind is printed plainly (decimal, the shortest
//    form of a double, the text itself), ignoring flags and width;
//  - a conversion with no argument left, or one this formatter does not know,
//    stays in the text as written and takes no argument;
//  - arguments left over are dropped.
// The outside text never reaches printf as a format.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class FormatType {
    Int,
    Long,
    LongLong,
    Unsigned,
    UnsignedLong,
    UnsignedLongLong,
    Double,
    String,
    Unsupported
};

class FormatArg {
public:
    FormatArg(int v) : type_(FormatType::Int), signed_(v) {}
    FormatArg(long v) : type_(FormatType::Long), signed_(v) {}
    FormatArg(long long v) : type_(FormatType::LongLong), signed_(v) {}
    FormatArg(unsigned v) : type_(FormatType::Unsigned), unsigned_(v) {}
    FormatArg(unsigned long v) : type_(FormatType::UnsignedLong), unsigned_(v) {}
    FormatArg(unsigned long long v) : type_(FormatType::UnsignedLongLong), unsigned_(v) {}
    FormatArg(double v) : type_(FormatType::Double), double_(v) {}
    FormatArg(const char* v) : type_(FormatType::String), text_(v == nullptr ? "" : v) {}
    FormatArg(const std::string& v) : type_(FormatType::String), text_(v) {}
    FormatArg(std::string_view v) : type_(FormatType::String), text_(v) {}
    // A flag or a single character has no conversion of its own here.
    FormatArg(bool) = delete;
    FormatArg(char) = delete;

    FormatType type() const { return type_; }
    long long asSigned() const { return signed_; }
    unsigned long long asUnsigned() const { return unsigned_; }
    double asDouble() const { return double_; }
    std::string_view asText() const { return text_; }

private:
    FormatType type_;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    double double_ = 0;
    std::string_view text_;
};

struct FormatResult {
    std::string text;
    bool ok = true;     // every conversion had an argument of its type, none left over
    std::string fault;  // what did not match, for the log; empty when ok
};

FormatResult SafeFormatList(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
FormatResult SafeFormat(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return SafeFormatList(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return SafeFormatList(format, list);
    }
}

// The argument types a text asks for, in order; a conversion this formatter
// does not know gives Unsupported. "%%" asks for nothing.
std::vector<FormatType> formatSignature(std::string_view format);

// "int", "long", ... "unsupported": for fault messages and the data-pack check.
const char* formatTypeName(FormatType type);
