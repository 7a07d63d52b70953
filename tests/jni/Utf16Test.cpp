// The conversions between UTF-8 and UTF-16 the JNI host relies on: exact for
// every character, one defined result for any bad input.
#include <gtest/gtest.h>

#include <string>

#include "host/jni/Utf16.h"

namespace {

using namespace std::string_literals;
using host::jni::utf16ToUtf8;
using host::jni::utf8ToUtf16;

TEST(Utf16, WellFormedTextGoesBothWaysUnchanged) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"a\0b"s, u"a\0b"s},
        {"\x7F\xC2\x80\xDF\xBF", u"\u007f\u0080\u07ff"},
        {"\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uffff"},
        {"\xED\x9F\xBF\xEE\x80\x80", u"\ud7ff\ue000"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF0\x9F\x98\x80 x", u"\U0001F600 x"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16, EachBadPieceOfUtf8BecomesOneReplacementCharacter) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\x80", u"\ufffd"},                                     // a stray continuation byte
        {"a\xFF" "b", u"a\ufffdb"},                              // a byte that is never UTF-8
        {"\xC0\xAF", u"\ufffd\ufffd"},                           // overlong: no lead at all
        {"\xE0\x80\xAF", u"\ufffd\ufffd\ufffd"},                 // overlong three bytes
        {"\xE4\xB8", u"\ufffd"},                                 // cut short at the end
        {"\xE4\xB8x", u"\ufffdx"},                               // cut short by a plain byte
        {"\xF0\x9F\x98", u"\ufffd"},                             // four bytes cut to three
        {"\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},                 // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},       // past U+10FFFF
        {"\xF5\x80", u"\ufffd\ufffd"},
        {"\xC3\xC3\xA9", u"\ufffd\u00e9"},                       // a new lead restarts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(utf16ToUtf8(u"\xD83D" "a"s), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(utf16ToUtf8(u"\xDE00\xD83D"s), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(u"x\xD83D"s), "x\xEF\xBF\xBD");
}

}  // namespace
