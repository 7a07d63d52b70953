// The two conversions, written out so that NUL and supplementary characters
// cross unchanged and bad input has one defined result.
#include "host/jni/Utf16.h"

namespace host::jni {
namespace {

// Converts text between UTF-8 and UTF-16 by way of single code points. Each direction walks its
// input once, checks a sequence while decoding it and hands the result to an encoder for the other
// form. Malformed input never stops a conversion: it puts this character in the output and reading
// goes on. Well-formed text therefore survives a round trip unchanged, while damaged text does
// not.
constexpr char16_t kReplacement = 0xFFFD;

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Expects a value up to U+10FFFF that is no surrogate, which the decoder's byte ranges ensure.
// U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200 give
// DE00.
void appendCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

// The lead byte's high bits state the length and each later byte carries six bits: U+20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit; four bytes make at most two.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // How many bytes follow, and the range the first of them must be in:
        // the narrow ranges rule out overlong forms, surrogates and values
        // past U+10FFFF.
        size_t more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t c = 0;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        if (inRange(lead, 0xC2, 0xDF)) {
            more = 1;
            c = lead & 0x1F;
        } else if (inRange(lead, 0xE0, 0xEF)) {
            more = 2;
            c = lead & 0x0F;
            // E0 A0 80 is U+0800, the first value that needs three bytes; ED 9F BF is U+D7FF, the
            // last before the surrogates.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (inRange(lead, 0xF0, 0xF4)) {
            more = 3;
            c = lead & 0x07;
            // Likewise F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // The lead is consumed before its followers are checked, so the loop advances even when
        // the first of them is wrong.
        ++i;
        bool whole = true;
        for (size_t k = 0; k < more; ++k) {
            const bool first = k == 0;
            // E2 82 41 gives one U+FFFD and then "A", since 41 is read afresh. ED A0 80 gives
            // three, as A0 and 80 are then strays.
            if (i >= utf8.size() ||
                !inRange(static_cast<unsigned char>(utf8[i]), first ? low : 0x80, first ? high : 0xBF)) {
                // The byte that broke the sequence starts the next one.
                whole = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
            ++i;
        }
        if (whole) appendCodePoint(out, c);
        else out += kReplacement;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 adds 0xF400 and 0x200 to 0x10000, which is U+1F600.
            appendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this unit is replaced; the one after it is judged on its own in the next round.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace host::jni
