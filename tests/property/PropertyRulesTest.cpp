// The property layer's rules without the layer: the list button by opening
// mode, values with equipment bonuses, head grades, reading the tools list,
// the page after a use and the two answers.
#include <gtest/gtest.h>

#include "game/net/HttpAnswer.h"
#include "game/ui/VxProperty.h"

namespace {

// Calls the static functions of VxProperty directly, with no scene, role or network, so a failure
// here points at a rule and not at the layer's drawing. The first tests pin values around the
// limits; the later ones feed raw entries and answers to the readers and check which fields may be
// absent. answerOf builds the parsed answers those readers take.
TEST(PropertyRules, TheListButtonOfEachMode) {
    const struct {
        int mode;
        int text;
        const char* key;
    } cases[] = {
        {1, 84, ""},
        {2, 381, "VxBattleList"},
        {3, 382, ""},
        {4, 457, "VxDefenceList"},
        {5, 381, "VxBattleList"},
        {6, 458, "VxShangYeList"},
        {7, 459, "VxNoneYeList"},
        {8, 381, "VxBattleList"},
        {9, 873, "VX_SUNCE_LT"},
        {31, 457, "VxDefenceList"},
        {132, 381, "VxBattleList"},
        {13, 0, ""},
        {0, 0, ""},
        {-1, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VxProperty::listButtonText(c.mode), c.text) << c.mode;
        EXPECT_EQ(VxProperty::listKeyOfMode(c.mode), c.key) << c.mode;
        // The limit of five applies to the modes that have a list key, with mode 9 excepted.
        const bool listed = std::string(c.key).size() > 0;
        // Five roles already in the list hide it, except in the reserve.
        EXPECT_EQ(VxProperty::isListButtonHidden(c.mode, 5), listed && c.mode != 9) << c.mode;
        EXPECT_FALSE(VxProperty::isListButtonHidden(c.mode, 4)) << c.mode;
    }
}

TEST(PropertyRules, ValuesAndHeads) {
    EXPECT_EQ(VxProperty::valueWithBonus(120, 8), "120+8");
    // A negative bonus brings its own sign, so no plus is put in front, and a bonus of 0 adds no
    // text.
    EXPECT_EQ(VxProperty::valueWithBonus(120, -8), "120-8");
    EXPECT_EQ(VxProperty::valueWithBonus(120, 0), "120");
    EXPECT_EQ(VxProperty::headGrade(9), 1);
    // The grade changes at 10 and again at 30.
    EXPECT_EQ(VxProperty::headGrade(10), 2);
    EXPECT_EQ(VxProperty::headGrade(29), 2);
    EXPECT_EQ(VxProperty::headGrade(30), 3);
}

TEST(PropertyRules, ToolListEntries) {
    // Entries are split at # and their fields at _. Of the five entries here the third stops
    // before its key and the fourth, between the two #, is empty; both are dropped, so three
    // remain.
    const auto tools = VxProperty::readToolList(
        "1_War Manual_1_300_tl01.png_Attack +5. A manual._t01_7#2_Drill_2_300_tl02.png_Defence +5_t02#"
        "3_Short_3_300_tl03.png_no key##4_Big_4_1_tl04.png_Lots. Of them._t04_1500");
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].name(), "War Manual");
    EXPECT_EQ(tools[0].picture(), "tl01.png");
    EXPECT_EQ(tools[0].key(), "t01");
    EXPECT_EQ(tools[0].count, 7);
    // The description is cut at the first period; the second tool's text has none and is taken
    // whole.
    EXPECT_EQ(tools[0].shortDescription(), "Attack +5");
    EXPECT_EQ(tools[0].text(), "1_War Manual_1_300_tl01.png_Attack +5. A manual._t01_7");
    EXPECT_EQ(tools[1].count, 0);  // no count field
    EXPECT_EQ(tools[1].shortDescription(), "Defence +5");
    // Written back, a missing count becomes an explicit 0.
    EXPECT_EQ(tools[1].text(), "2_Drill_2_300_tl02.png_Defence +5_t02_0");
    // The reader keeps 1500; the limit of 999 belongs to the button's label.
    EXPECT_EQ(tools[2].count, 1500);
    EXPECT_TRUE(VxProperty::readToolList("").empty());
}

// A page holds four tools, so 4 tools end on page 1, 5 on page 2 and 9 on page 3. After a use the
// page stays unless the total no longer reaches it, and it does not fall below 1.
TEST(PropertyRules, PagesAfterAUse) {
    EXPECT_EQ(VxProperty::pageAfterUse(2, 4), 1);  // the last tool of page 2 went
    EXPECT_EQ(VxProperty::pageAfterUse(2, 5), 2);
    EXPECT_EQ(VxProperty::pageAfterUse(1, 0), 1);
    EXPECT_EQ(VxProperty::lastToolPage(0), 1);
    EXPECT_EQ(VxProperty::lastToolPage(8), 2);
    EXPECT_EQ(VxProperty::lastToolPage(9), 3);
}

HttpAnswer answerOf(std::vector<std::string> fields) {
    HttpAnswer answer;
    answer.ok = !fields.empty();
    // The first field is the result code and must be a number, or stoi throws.
    answer.resultCode = fields.empty() ? -1 : std::stoi(fields[0]);
    // Moved last, since the lines above still read the fields.
    answer.fields = std::move(fields);
    return answer;
}

TEST(PropertyRules, ToolsAnswers) {
    const auto full = VxProperty::readMyTools(answerOf({"0", "", "", "6", "list", "1"}));
    EXPECT_TRUE(full.ok);
    EXPECT_EQ(full.total, 6);
    EXPECT_EQ(full.list, "list");
    EXPECT_EQ(full.divine, 1);
    // The sixth field is optional and counts as 0 when absent, but without the fifth, the list,
    // the answer is not accepted.
    EXPECT_EQ(VxProperty::readMyTools(answerOf({"0", "", "", "6", "list"})).divine, 0);
    EXPECT_FALSE(VxProperty::readMyTools(answerOf({"0", "", "", "6"})).ok);
    const auto refused = VxProperty::readMyTools(answerOf({"8007", "Divine already", "1"}));
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.message, "Divine already");
    EXPECT_EQ(refused.divine, 1);
    EXPECT_EQ(VxProperty::readMyTools(answerOf({"8007", "x"})).divine, 0);
    // With code 5 the same third field is ignored, while 8007 lets it report a divine role.
    EXPECT_EQ(VxProperty::readMyTools(answerOf({"5", "x", "1"})).divine, 0);
    EXPECT_FALSE(VxProperty::readMyTools(HttpAnswer{}).refused);

    // A successful use has its message at index 2, followed by kind, value, total and list; a
    // refusal has its message at index 1.
    const auto used = VxProperty::readUseTool(answerOf({"0", "", "Done", "1", "5", "3", "rest"}));
    EXPECT_EQ(used.outcome, VxProperty::kUseDone);
    EXPECT_EQ(used.message, "Done");
    EXPECT_EQ(used.kind, 1);
    EXPECT_EQ(used.value, 5);
    EXPECT_EQ(used.total, 3);
    EXPECT_EQ(used.list, "rest");
    EXPECT_EQ(VxProperty::readUseTool(answerOf({"0", "", "Done", "1", "5", "3"})).list, "");
    // Code 0 is not enough: without the total the use counts as unanswered.
    EXPECT_EQ(VxProperty::readUseTool(answerOf({"0", "", "Done", "1", "5"})).outcome,
              VxProperty::kUseNoAnswer);
    const auto refusedUse = VxProperty::readUseTool(answerOf({"3", "No more"}));
    EXPECT_EQ(refusedUse.outcome, VxProperty::kUseRefused);
    EXPECT_EQ(refusedUse.message, "No more");
    EXPECT_EQ(VxProperty::readUseTool(HttpAnswer{}).outcome, VxProperty::kUseNoAnswer);
}

}  // namespace
