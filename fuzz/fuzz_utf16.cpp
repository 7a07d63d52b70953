// The JNI host's text conversions on any bytes: the UTF-16 made from them
// never holds an unpaired surrogate and converts back to UTF-8 that reads
// the same again; text without a replacement is the input exactly. Bytes
// taken as UTF-16 units survive the trip to UTF-8 and back, surrogate pairs
// included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/jni/Utf16.h"

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool wellPaired(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1])) ++i;
        else if (isHigh(text[i]) || isLow(text[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = host::jni::utf8ToUtf16(bytes);
    FUZZ_CHECK(units.size() <= bytes.size());
    FUZZ_CHECK(wellPaired(units));
    const std::string back = host::jni::utf16ToUtf8(units);
    FUZZ_CHECK(host::jni::utf8ToUtf16(back) == units);
    if (units.find(u'\xFFFD') == std::u16string::npos) FUZZ_CHECK(back == bytes);

    std::u16string raw;
    for (size_t i = 0; i + 1 < size; i += 2) raw += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::u16string again = host::jni::utf8ToUtf16(host::jni::utf16ToUtf8(raw));
    FUZZ_CHECK(again.size() == raw.size());
    FUZZ_CHECK(wellPaired(again));
    if (wellPaired(raw)) FUZZ_CHECK(again == raw);
    return 0;
}
