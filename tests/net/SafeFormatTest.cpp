// The checked formatter: printf's text when the arguments match, a safe text
// and a reported fault when they do not.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "game/net/SafeFormat.h"

namespace {

// Calls SafeFormat with matching and mismatched arguments and checks the text, the ok flag and the
// fault message it returns. Matching calls are held against snprintf or a fixed text. After a
// mismatch formatting goes on: a value of another type is shown in a form of its own, while a
// conversion that is unsupported or has no argument stays as written. formatSignature reads the
// same kind of format but returns the argument types it asks for.
TEST(SafeFormat, MatchingArgumentsGivePrintfText) {
    char expected[256];
    std::snprintf(expected, sizeof expected, "%d of %s, %ld/%lld %u %lu %.2f %5d|%-4s|%05.1f|%+d|%.3s|%%|%x",
                  -12, "Wei", 40L, -7LL, 3u, 9UL, 1.19, 42, "ab", 2.25, 8, "abcdef", 0x1f);
    // %x is not ours: compare everything before it.
    std::string want(expected);
    // Cuts off the 1f but keeps the bar before it, because the shorter format below ends in that
    // bar.
    want = want.substr(0, want.rfind('|') + 1);
    FormatResult r = SafeFormat("%d of %s, %ld/%lld %u %lu %.2f %5d|%-4s|%05.1f|%+d|%.3s|%%|", -12, "Wei",
                                40L, -7LL, 3u, 9UL, 1.19, 42, std::string("ab"), 2.25, 8, "abcdef");
    EXPECT_TRUE(r.ok) << r.fault;
    EXPECT_EQ(r.text, want);
    EXPECT_TRUE(r.fault.empty());
}

TEST(SafeFormat, VersionLineAndPlainTexts) {
    EXPECT_EQ(SafeFormat("Version %s", SafeFormat("%.2f", 1.19).text).text, "Version 1.19");
    FormatResult none = SafeFormat("no conversions, 100%% sure");
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.text, "no conversions, 100% sure");
    // INT_MIN has no positive counterpart in int, so a formatter that negated the value first
    // would go wrong here.
    EXPECT_EQ(SafeFormat("%i", INT_MIN).text, std::to_string(INT_MIN));
}

struct Mismatch {
    const char* name;
    // Each row makes its call while the table is built, which lets every row pass its own number
    // and types of arguments.
    FormatResult result;
    std::string text;
};

TEST(SafeFormat, MismatchesShowASafeTextAndReportTheFault) {
    // An unsupported conversion uses up no argument, so in "%x then %d" the 5 goes to %d. In
    // printf the space after a percent is a flag and "% o" an octal conversion; here it stays as
    // text and the 2 is left for %d. 4000000000 would read as -294967296 if squeezed into a 32-bit
    // int.
    const Mismatch cases[] = {
        {"fewer arguments: the conversion stays", SafeFormat("%s has %d gold", "Liu"), "Liu has %d gold"},
        {"more arguments: the rest is dropped", SafeFormat("%d left", 3, 4, "x"), "3 left"},
        {"text where a number is asked", SafeFormat("%d gold", "100"), "100 gold"},
        {"number where a text is asked", SafeFormat("[%s]", 7), "[7]"},
        {"double where an integer is asked", SafeFormat("%d", 2.5), "2.5"},
        {"integer where a double is asked", SafeFormat("%.2f", 3), "3"},
        {"int for %lld keeps flags and value", SafeFormat("%05lld", 42), "00042"},
        {"unsigned for %d shows its real value", SafeFormat("%d", 4000000000u), "4000000000"},
        {"negative for %u shows its real value", SafeFormat("%u", -1), "-1"},
        {"unknown conversion stays and takes nothing", SafeFormat("%x then %d", 5), "%x then 5"},
        {"%n never writes", SafeFormat("a%nb%s", "c"), "a%nbc"},
        {"star width is not read", SafeFormat("%*d", 3, 4), "%*d"},
        {"lone percent at the end", SafeFormat("50%", 1), "50%"},
        {"percent before a space", SafeFormat("50% off %d", 2), "50% off 2"},
        {"huge width is refused", SafeFormat("%99999d", 1), "%99999d"},
        {"%hd is not ours", SafeFormat("%hd", 1), "%hd"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.ok) << c.name;
        EXPECT_FALSE(c.result.fault.empty()) << c.name;
        EXPECT_EQ(c.result.text, c.text) << c.name;
    }
}

TEST(SafeFormat, SameSizedIntegerTypesMatch) {
    // long and long long are the same width here; a 64-bit number fits either spelling.
    if (sizeof(long) != sizeof(long long)) GTEST_SKIP();
    FormatResult r = SafeFormat("%lld/%ld", 5L, 6LL);
    EXPECT_TRUE(r.ok) << r.fault;
    EXPECT_EQ(r.text, "5/6");
}

TEST(SafeFormat, FaultNamesTheConversionAndTheText) {
    FormatResult r = SafeFormat("%s won %d", "Cao");
    EXPECT_NE(r.fault.find("%s won %d"), std::string::npos) << r.fault;
    // Conversions are counted from 1: Cao went to %s, which leaves number 2 without a value.
    EXPECT_NE(r.fault.find("conversion 2 (%d) has no argument"), std::string::npos) << r.fault;
}

TEST(SafeFormat, SignatureListsTheTypesInOrder) {
    using T = FormatType;
    EXPECT_EQ(formatSignature("%d of %s"), (std::vector<T>{T::Int, T::String}));
    // Width, precision and flags leave the type unchanged, and %% adds no entry.
    EXPECT_EQ(formatSignature("%ld %lld %u %lu %llu %.2f %-3s %%"),
              (std::vector<T>{T::Long, T::LongLong, T::Unsigned, T::UnsignedLong, T::UnsignedLongLong,
                              T::Double, T::String}));
    // An unsupported conversion keeps a place in the list, so this format differs from a plain
    // text, whose list is empty.
    EXPECT_EQ(formatSignature("50% off"), (std::vector<T>{T::Unsupported}));
    EXPECT_TRUE(formatSignature("plain 100%% text").empty());
}

}  // namespace
