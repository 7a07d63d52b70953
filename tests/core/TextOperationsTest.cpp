// Character-wise UTF-8 operations: counting, cutting, wrapping and replacing,
// with the buffer limits.
#include <gtest/gtest.h>

#include "game/core/VxFunc.h"

namespace {

const std::string kCao = "\xE6\x9B\xB9";   // a three-byte character
const std::string kZhuo = "\xE6\x93\x8D";  // another one

// Joins n copies of s; an n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Characters are counted by lead byte: the first text has 3 + 3 + 1 = 7 bytes and must count as 3.
TEST(TextOperations, LengthCountsCharactersNotBytes) {
    EXPECT_EQ(VxFunc::GetLenUnicode(kCao + kZhuo + "A"), 3);
    EXPECT_EQ(VxFunc::GetLenUnicode(""), 0);
    EXPECT_EQ(VxFunc::GetLenUnicode("abc"), 3);
    EXPECT_EQ(VxFunc::GetLenUnicode("A\xE6"), 2) << "a cut-off character still counts once";
    EXPECT_EQ(VxFunc::GetLenUnicode("\xC3\xA9t\xC3\xA9"), 3) << "two-byte characters as the lead byte says";
}

// Arguments are the first character and a count. A count past the end is clipped, while a start at
// the end, or a count of zero or less, gives an empty text.
TEST(TextOperations, SubstringByCharacterIndex) {
    const std::string s = kCao + kZhuo + "A";
    EXPECT_EQ(VxFunc::substrUnicode(s, 1, 2), kZhuo + "A");
    EXPECT_EQ(VxFunc::substrUnicode(s, 0, 1), kCao);
    EXPECT_EQ(VxFunc::substrUnicode(s, 2, 10), "A");
    EXPECT_EQ(VxFunc::substrUnicode(s, 3, 1), "");
    EXPECT_EQ(VxFunc::substrUnicode(s, 0, 0), "");
    EXPECT_EQ(VxFunc::substrUnicode(s, 1, -1), "");
    // At most 1023 bytes, never half a character.
    const std::string cut = VxFunc::substrUnicode(repeat(kCao, 400), 0, 400);
    // 341 characters of three bytes fill the 1023 bytes exactly; a 342nd would need 1026.
    EXPECT_EQ(cut, repeat(kCao, 341));
}

TEST(TextOperations, ReturnCharsWrapLines) {
    struct Case {
        std::string text;
        int n;
        std::string expected;
    };
    // '^' becomes a line feed and '#' a tab, and both restart the count: in "abc#defg" with width
    // 3, "def" still fits after the tab. A '^' right after a full line gives one line feed, not
    // two, and a width of 0 turns wrapping off.
    const Case cases[] = {
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"abcdefgh", 4, "abcd\nefgh"},
        {"abcdefgh^ij", 4, "abcd\nefgh\nij"},
        {"ab^cd#ef", 10, "ab\ncd\tef"},
        {"abc^defg", 3, "abc\ndef\ng"},
        {"abc#defg", 3, "abc\tdef\ng"},
        {repeat(kCao, 5), 2, repeat(kCao, 2) + "\n" + repeat(kCao, 2) + "\n" + kCao},
        {"abc", 0, "abc"},
        {"", 4, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VxFunc::addReturnChar(c.text, c.n), c.expected) << c.text;
    // The width equals the length, so no break is due and only the byte limit shortens the text.
    EXPECT_EQ(VxFunc::addReturnChar(repeat("a", 2000), 2000).size(), 1023u);
}

TEST(TextOperations, ReplaceTouchesOnlySingleByteCharacters) {
    EXPECT_EQ(VxFunc::replaceChar("a^b^", '^', '\n'), "a\nb\n");
    EXPECT_EQ(VxFunc::replaceChar("x`y", '`', '\n'), "x\ny");
    // 0x9B is the middle byte of this character; a byte-wise replace would break it.
    EXPECT_EQ(VxFunc::replaceChar(kCao, '\x9B', 'x'), kCao);
    EXPECT_EQ(VxFunc::replaceChar(repeat("a", 3000), 'a', 'b'), repeat("b", 2047));
}

TEST(TextOperations, ReplaceDeliCleansEverySeparator) {
    const std::string delimiters = "^,#;%/\\)(<>+*?'\"&!$_}{-`:|";
    // Guards the list itself, since the next check expects exactly 26 replacements.
    ASSERT_EQ(delimiters.size(), 26u);
    EXPECT_EQ(VxFunc::replaceDeli(delimiters + "ab c.@=~[]" + kCao, ' '),
              std::string(26, ' ') + "ab c.@=~[]" + kCao);
    EXPECT_EQ(VxFunc::replaceDeli(repeat("#", 2100), 'x'), repeat("x", 2047));
}

}  // namespace
