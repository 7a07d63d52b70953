// Request lines: the exact text the printf-style field lists produce.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>

#include "game/net/MessageLine.h"

namespace {

// Builds request lines with chained add calls and compares them with snprintf output or literal
// text. Every add writes one field, with ^ between fields, so the order of the calls is the layout
// of the line. A separator or zero byte inside a text becomes a space, and the index of that field
// is kept for the fault report.
TEST(MessageLine, CommonLayoutMatchesThePrintfLine) {
    const char* email = "army@example.org";
    const char* pass = "pass1234";
    const char* name = "Ostrevale";
    const int channel = 7;
    const std::string install = "119-7-20240501093000-04211";
    const int64_t totalExp = 123456789012LL, maxExp = -5;
    char expected[256];
    std::snprintf(expected, sizeof expected, "%s^%s^%s^%d^%s^%d^%s^%lld^%lld^%d", email, pass, name, channel,
                  install.c_str(), 119, "own", static_cast<long long>(totalExp),
                  static_cast<long long>(maxExp), 3);
    MessageLine line;
    line.add(email)
        .add(pass)
        .add(name)
        .add(channel)
        .add(install)
        .add(119)
        .add("own")
        .add(totalExp)
        .add(maxExp)
        .add(3);
    EXPECT_EQ(line.str(), expected);
    EXPECT_EQ(line.fieldCount(), 10u);
    EXPECT_FALSE(line.hasFault());
}

TEST(MessageLine, NumbersAtTheirLimitsAndEmptyFields) {
    MessageLine line;
    // Empty texts still count as fields, so the two at the end leave a trailing ^^.
    line.add(INT_MIN).add(LONG_MAX).add(LLONG_MIN).add(0u).add(ULONG_MAX).add("").add(std::string());
    char expected[160];
    std::snprintf(expected, sizeof expected, "%d^%ld^%lld^%u^%lu^^", INT_MIN, LONG_MAX, LLONG_MIN, 0u,
                  ULONG_MAX);
    EXPECT_EQ(line.str(), expected);
    EXPECT_EQ(MessageLine().str(), "");
    // A null text counts as an empty field, so the separator before 1 remains.
    EXPECT_EQ(MessageLine().add(static_cast<const char*>(nullptr)).add(1).str(), "^1");
}

TEST(MessageLine, SeparatorInsideATextCannotShiftTheFields) {
    MessageLine line;
    // The explicit length 3 keeps the zero byte and the d behind it in the text.
    line.add("a^b").add(5).add(std::string("c\0d", 3)).add("ok");
    EXPECT_EQ(line.str(), std::string("a b^5^c d^ok"));
    EXPECT_EQ(line.cleanedFields(), (std::vector<size_t>{0, 2}));
    EXPECT_TRUE(line.hasFault());
    EXPECT_NE(line.faultText().find("fields 0, 2"), std::string::npos) << line.faultText();
}

}  // namespace
