// Any text used as a format: the checked formatter never crashes, a text that
// needs nothing it was not given comes out unchanged, and the signature agrees
// with what formatting reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/net/SafeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    FormatResult none = SafeFormat(format);
    if (format.find('%') == std::string_view::npos) {
        FUZZ_CHECK(none.ok && none.text == format);
    }
    FormatResult some = SafeFormat(format, 42, "Wei", 1.19, -7LL, 3000000000u, std::string("Shu"), 5L);
    const std::vector<FormatType> signature = formatSignature(format);
    // long and long long match each other where they have the same width.
    auto wide = [](FormatType t, FormatType arg) {
        return t == arg ||
               (sizeof(long) == sizeof(long long) && (t == FormatType::Long || t == FormatType::LongLong));
    };
    const bool matches = signature.size() == 7 && signature[0] == FormatType::Int &&
                         signature[1] == FormatType::String && signature[2] == FormatType::Double &&
                         wide(signature[3], FormatType::LongLong) && signature[4] == FormatType::Unsigned &&
                         signature[5] == FormatType::String && wide(signature[6], FormatType::Long);
    FUZZ_CHECK(some.ok == matches);
    FUZZ_CHECK(none.ok == signature.empty());
    return 0;
}
