// The checker itself: the strict table reader and the specifier parser must
// catch the faults a designer makes, or the data checks prove nothing.
#include <gtest/gtest.h>

#include "assets/FormatSignature.h"
#include "assets/SourceTable.h"

namespace {

TEST(SourceTableReader, AcceptsAWellFormedTable) {
    SourceTable t = SourceTable::parse("number,text\n0,Hello\n3,Two words here\n", "ok.csv");
    EXPECT_TRUE(t.faults().empty());
    ASSERT_EQ(t.rowCount(), 3u);
    EXPECT_EQ(t.cell(2, 1), "Two words here");
    EXPECT_EQ(t.number(1, 0), 0);
    EXPECT_FALSE(t.number(1, 1).has_value());
}

TEST(SourceTableReader, ReportsEveryKindOfFaultWithItsPlace) {
    struct Case {
        const char* text;
        const char* expected;  // part of the first fault
    };
    const Case cases[] = {
        {"a,b\n1,2,3\n", "bad.csv:1:3: has 3 cells"},  // stray comma
        {"a,b\n1\n", "bad.csv:1:1: has 1 cells"},      // missing column
        {"a,b\n1,2", "no line feed"},                  // no final line feed
        {"a,b\r\n1,2\r\n", "carriage return"},         // Windows line ends
        {"a,b\n\n1,2\n", "bad.csv:1:0: empty line"},   // an empty row
        {"a,b\n1,caf\xC3\xA9\n", "three-byte UTF-8"},  // two-byte character
        {"a,b\n1,x\ty\n", "control character"},        // tab inside a cell
        {"", "empty or missing"},
    };
    for (const Case& c : cases) {
        SourceTable t = SourceTable::parse(c.text, "bad.csv");
        ASSERT_FALSE(t.faults().empty()) << c.text;
        EXPECT_NE(t.faults().front().find(c.expected), std::string::npos) << t.faults().front();
    }
    // A three-byte character (the only kind the game's text operations know) is fine.
    EXPECT_TRUE(SourceTable::parse("a\n\xE2\x80\x94\n", "dash.csv").faults().empty());
}

TEST(SourceTableReader, StrictIntegersAndNumberLists) {
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger("-2"), -2);
    for (const char* bad : {"", "-", "4 2", "+4", "4a", " 4"})
        EXPECT_FALSE(parseInteger(bad).has_value()) << bad;
    EXPECT_EQ(parseNumberList("1\n2\n38\n"), (std::vector<long long>{1, 2, 38}));
    EXPECT_FALSE(parseNumberList("1\n2").has_value());
    EXPECT_FALSE(parseNumberList("1\n\n2\n").has_value());
}

TEST(FormatSignatureParser, ListsSpecifierTypesInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {"no specifier", {}},
        {"100%% sure", {}},
        {"Version %s", {"s"}},
        {"%d of %s", {"d", "s"}},
        {"%-5d|%05ld|%lld|%u|%lu", {"d", "ld", "lld", "u", "lu"}},
        {"%.2f and %6.1f", {"f", "f"}},
        {"Effect %d%%", {"d"}},
    };
    for (const Case& c : cases) {
        auto found = formatSignature(c.text);
        ASSERT_TRUE(found.has_value()) << c.text;
        EXPECT_EQ(*found, c.types) << c.text;
    }
}

TEST(FormatSignatureParser, RejectsWhatTheFormatterCannotDo) {
    for (const char* bad : {"%x", "50%", "%ls", "%.3s", "%lf", "%n", "%c", "%llld"})
        EXPECT_FALSE(formatSignature(bad).has_value()) << bad;
}

TEST(FormatSignatureParser, SplitsRecordedArgumentStrings) {
    EXPECT_EQ(splitArgumentTypes("sdlldldlu"), (std::vector<std::string>{"s", "d", "lld", "ld", "lu"}));
    EXPECT_EQ(splitArgumentTypes("f"), (std::vector<std::string>{"f"}));
    EXPECT_FALSE(splitArgumentTypes("dx").has_value());
    EXPECT_FALSE(splitArgumentTypes("l").has_value());
}

}  // namespace
