// The rules of team selection without the screen: reading stored lists of any
// quality, free roles, the list button, paging, the double-role pairs, the duel
// confirmation's button orders and the answers read into plain values.
#include <gtest/gtest.h>

#include "game/net/HttpAnswer.h"
#include "game/scenes/select/SelectRules.h"

namespace {

using Outcome = SelectRules::Outcome;
using List = std::vector<int>;

// Pieces are split at '-', so a minus can never be a sign: it only leaves an empty piece.
// Survivors keep the order of their first appearance, and a piece counts only if it is a number as
// a whole, so "3a" and "+4" are dropped rather than read as 3 and 4.
TEST(SelectRules, StoredListsAreReadClean) {
    const struct {
        const char* text;
        List expected;
    } cases[] = {
        {"", {}},
        {"3", {3}},
        {"1-2-3", {1, 2, 3}},
        {"1-9-2", {1, 2}},                   // beyond the eight owned roles
        {"2-2-3-2", {2, 3}},                 // repeats
        {"0-4-00-5", {4, 5}},                // zeros
        {"1--2-", {1, 2}},                   // empty pieces
        {"-x-3a-+4-7-", {7}},                // not numbers
        {"99999999999999-6", {6}},           // too long to be a role
        {"1-2-3-4-5-6-7", {1, 2, 3, 4, 5}},  // at most five
    };
    // The streamed text names the failing row, since EXPECT_EQ lets the loop go on to the other
    // rows.
    for (const auto& c : cases) EXPECT_EQ(SelectRules::readList(c.text, 8, false), c.expected) << c.text;
    // The last argument lifts the limit: the same text that stops at five entries with false gives
    // all seven with true.
    EXPECT_EQ(SelectRules::readList("1-2-3-4-5-6-7", 8, true), (List{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(SelectRules::joinList({4, 1, 7}), "4-1-7");
    EXPECT_EQ(SelectRules::joinList({}), "");
}

// The second argument is the number of owned roles, so the candidates run from 1 to that number.
// In "3-1--9-x" with four owned, 9 and x take nothing away, which leaves 2 and 4.
TEST(SelectRules, FreeRolesAreThoseNoListUses) {
    EXPECT_EQ(SelectRules::freeRolesOf("", 4), (List{1, 2, 3, 4}));
    EXPECT_EQ(SelectRules::freeRolesOf("3-1--9-x", 4), (List{2, 4}));
    EXPECT_EQ(SelectRules::freeRolesOf("1-2-3-4", 4), List{});
    EXPECT_EQ(SelectRules::freeRolesOf("1", 0), List{});
}

// One list runs through the steps, so their order matters. The third argument is the kind: under
// kind 2 the list fills up with 8 and refuses 9, then kind 6 takes that same 9 as its sixth entry.
TEST(SelectRules, TheListButtonAddsUpToFiveExceptInTheReserve) {
    List list;
    SelectRules::addRole(list, 4, 2);
    EXPECT_EQ(list, List{4});
    for (int n : {5, 6, 7, 8, 9}) SelectRules::addRole(list, n, 2);
    EXPECT_EQ(list, (List{4, 5, 6, 7, 8}));  // the sixth is refused
    SelectRules::addRole(list, 9, 6);
    EXPECT_EQ(list.size(), 6u);  // the reserve takes any number
    SelectRules::addRole(list, 9, 6);
    EXPECT_EQ(list.size(), 6u);  // but never a role twice

    // Removal goes by value, not by position, and takes out each copy.
    List same{3, 1, 3};
    SelectRules::removeRole(same, 3);
    EXPECT_EQ(same, List{1});
}

// Pages count from 1 and an empty list still has page 1, so a page number is valid even with
// nothing to show. fitPage takes the wanted page first, then the entry count, and clamps to the
// range from 1 to lastPage.
TEST(SelectRules, PagesOfFive) {
    EXPECT_EQ(SelectRules::lastPage(0), 1);
    EXPECT_EQ(SelectRules::lastPage(5), 1);
    EXPECT_EQ(SelectRules::lastPage(6), 2);
    EXPECT_EQ(SelectRules::fitPage(2, 6), 2);
    EXPECT_EQ(SelectRules::fitPage(2, 5), 1);  // the last one of page 2 went
    EXPECT_EQ(SelectRules::fitPage(4, 6), 2);
    EXPECT_EQ(SelectRules::fitPage(3, 0), 1);
    EXPECT_EQ(SelectRules::fitPage(0, 9), 1);
}

// In a province kind the last digit is the side and the digits before it are the province: 132 is
// side 2 of province 13. An empty key means the kind has no list, as for 33, whose side is neither
// 1 nor 2, and for 141, where province 14 is refused although 13 passes.
TEST(SelectRules, KindsMapToListsAndOpeningModes) {
    EXPECT_EQ(SelectRules::listKeyOf(0), "VxBattleList");
    EXPECT_EQ(SelectRules::listKeyOf(2), "VxBattleList");
    EXPECT_EQ(SelectRules::listKeyOf(5), "VxBattleList");
    EXPECT_EQ(SelectRules::listKeyOf(1), "VxDefenceList");
    EXPECT_EQ(SelectRules::listKeyOf(3), "VxShangYeList");
    EXPECT_EQ(SelectRules::listKeyOf(4), "VxNoneYeList");
    EXPECT_EQ(SelectRules::listKeyOf(6), "VX_SUNCE_LT");
    EXPECT_EQ(SelectRules::listKeyOf(31), "VX_ZHOU_DEF_3");
    EXPECT_EQ(SelectRules::listKeyOf(132), "VX_ZHOU_ATT_13");
    EXPECT_EQ(SelectRules::listKeyOf(33), "");
    EXPECT_EQ(SelectRules::listKeyOf(141), "");
    EXPECT_EQ(SelectRules::listKeyOf(7), "");
    // Indexed by kind. Mode 3 is absent because it belongs to a role already in the list, not to a
    // kind; a province kind is its own mode.
    const int modes[] = {2, 4, 5, 6, 7, 8, 9};
    for (int kind = 0; kind <= 6; ++kind) EXPECT_EQ(SelectRules::openingModeOf(kind), modes[kind]) << kind;
    EXPECT_EQ(SelectRules::openingModeOf(41), 41);
}

// The numbers here are identities, not positions among the owned roles. Partners need not be
// neighbours in the list: 46 and 24 are found with 91 between them.
TEST(SelectRules, IdentitiesThatRefuseEachOther) {
    EXPECT_FALSE(SelectRules::findDoubleRole({24}).found());
    EXPECT_FALSE(SelectRules::findDoubleRole({46, 91}).found());
    const SelectRules::Conflict pair = SelectRules::findDoubleRole({46, 91, 24});
    EXPECT_EQ(pair.first, 46);
    EXPECT_EQ(pair.second, 24);
    // The last found, entries in list order: 69 with 24 comes after 45 with 24.
    const SelectRules::Conflict last = SelectRules::findDoubleRole({45, 24, 69});
    EXPECT_EQ(last.first, 24);
    EXPECT_EQ(last.second, 69);
    // 24 stands before 45 in this list yet is reported second, so first and second do not tell
    // which one comes earlier.
    const SelectRules::Conflict later = SelectRules::findDoubleRole({24, 69, 45});
    EXPECT_EQ(later.first, 45);
    EXPECT_EQ(later.second, 24);
    // One role alone is never a pair with itself.
    EXPECT_FALSE(SelectRules::findDoubleRole({24, 24}).found());
}

// Without the third button the draw has no effect. With it, the draw picks one of the six orders
// of three buttons and wraps round, so 7 gives the same order as 1.
TEST(SelectRules, DuelConfirmationButtonOrders) {
    EXPECT_EQ(SelectRules::confirmButtons(false, 4), (List{684, 685}));
    const List orders[] = {
        {685, 684, 686}, {685, 686, 684}, {684, 685, 686}, {684, 686, 685}, {686, 684, 685}, {686, 685, 684},
    };
    for (int draw = 0; draw < 6; ++draw)
        EXPECT_EQ(SelectRules::confirmButtons(true, draw), orders[draw]) << draw;
    EXPECT_EQ(SelectRules::confirmButtons(true, 7), orders[1]);
}

// The fields are moved last because ok and resultCode are still read from them. The first field
// must be numeric, or std::stoi throws.
HttpAnswer answerOf(std::vector<std::string> fields) {
    HttpAnswer answer;
    answer.ok = !fields.empty();
    answer.resultCode = fields.empty() ? -1 : std::stoi(fields[0]);
    answer.fields = std::move(fields);
    return answer;
}

// A non-zero result code is judged before the field count: two fields are malformed after "0" but
// a proper refusal after "7", with the message in field 1.
TEST(SelectRules, FriendAnswers) {
    EXPECT_EQ(SelectRules::readFriendStatus(answerOf({"0", "", "1"})).flag, 1);
    EXPECT_EQ(SelectRules::readFriendStatus(answerOf({"0", "", "0"})).outcome, Outcome::Accepted);
    EXPECT_EQ(SelectRules::readFriendStatus(answerOf({"0", "x"})).outcome, Outcome::Malformed);
    const auto refused = SelectRules::readFriendStatus(answerOf({"7", "Not today"}));
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.message, "Not today");
    EXPECT_EQ(SelectRules::readFriendStatus(HttpAnswer{}).outcome, Outcome::NoAnswer);
    EXPECT_EQ(SelectRules::readSetFriend(answerOf({"0"})).outcome, Outcome::Accepted);
}

// Nine fields are the least an accepted start may have: the team in field 2 and six texts in
// fields 3 to 8.
TEST(SelectRules, DuelStartAnswersByFieldCount) {
    std::vector<std::string> fields = {"0", "", "0", "a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(SelectRules::readDuelStart(answerOf({"0", "", "t", "a", "b", "c", "d", "e"})).outcome,
              Outcome::Malformed);
    const auto nine = SelectRules::readDuelStart(answerOf(fields));
    ASSERT_EQ(nine.outcome, Outcome::Accepted);
    EXPECT_EQ(nine.team, "");  // "0" is no team
    EXPECT_EQ(nine.texts, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_FALSE(nine.hasExtra);
    EXPECT_EQ(nine.vip, 0);
    for (const char* extra : {"3", "s7", "s8"}) fields.push_back(extra);
    // Field 9 is the vip value and field 11 the report key. The grades count only as a pair, so
    // the lone "5" in field 12 leaves both at 0.
    for (size_t n : {12u, 13u}) {
        std::vector<std::string> f(fields.begin(), fields.begin() + 12);
        if (n == 13) f.push_back("5");
        const auto answer = SelectRules::readDuelStart(answerOf(f));
        EXPECT_EQ(answer.vip, 3) << n;
        EXPECT_EQ(answer.reportKey, "s8") << n;
        EXPECT_EQ(answer.playerGrade, 0) << n;
        EXPECT_EQ(answer.enemyGrade, 0) << n;
    }
    fields.push_back("4");
    fields.push_back("6");
    const auto fourteen = SelectRules::readDuelStart(answerOf(fields));
    EXPECT_EQ(fourteen.playerGrade, 4);
    EXPECT_EQ(fourteen.enemyGrade, 6);
    EXPECT_EQ(SelectRules::readDuelStart(answerOf({"12", "No"})).message, "No");
}

// Experience and fame sit in fields 10 and 11, p3 in field 4. How many fields are required depends
// on the kind and the last argument: five suffice for kind 3 but not for kind 4, and kind 2
// accepts a bare result code.
TEST(SelectRules, SaveAnswersReadWhatTheKindNeeds) {
    const std::vector<std::string> full = {"0", "", "", "", "30", "40", "", "", "", "", "25", "3"};
    const auto defence = SelectRules::readSaveList(answerOf(full), 1, true);
    EXPECT_EQ(defence.outcome, Outcome::Accepted);
    EXPECT_EQ(defence.exp, 25);
    EXPECT_EQ(defence.fame, 3);
    const auto trade = SelectRules::readSaveList(answerOf({"0", "", "", "", "30"}), 3, false);
    EXPECT_TRUE(trade.hasP3);
    EXPECT_EQ(trade.p3, 30);
    EXPECT_EQ(SelectRules::readSaveList(answerOf({"0", "", "", ""}), 3, false).outcome, Outcome::Malformed);
    EXPECT_EQ(SelectRules::readSaveList(answerOf({"0", "", "", "", "30"}), 4, false).outcome,
              Outcome::Malformed);
    EXPECT_EQ(SelectRules::readSaveList(answerOf({"0"}), 2, false).outcome, Outcome::Accepted);
    EXPECT_EQ(SelectRules::readSaveList(answerOf({"0", "", ""}), 1, true).outcome, Outcome::Malformed);
    const auto locked = SelectRules::readSaveList(answerOf({"8013", "At war"}), 11, true);
    EXPECT_EQ(locked.outcome, Outcome::Refused);
    EXPECT_EQ(locked.code, 8013);
    EXPECT_EQ(locked.message, "At war");
    // Among province kinds the side decides: 71 defends and is paid, 72 attacks and is not.
    EXPECT_TRUE(SelectRules::paysWorkReward(1));
    EXPECT_FALSE(SelectRules::paysWorkReward(2));
    EXPECT_TRUE(SelectRules::paysWorkReward(4));
    EXPECT_FALSE(SelectRules::paysWorkReward(6));
    EXPECT_TRUE(SelectRules::paysWorkReward(71));
    EXPECT_FALSE(SelectRules::paysWorkReward(72));
}

}  // namespace
