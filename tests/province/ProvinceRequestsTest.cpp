// The province war's request lines, whole, and its answer readers on the
// answers that decide a screen: short, refused, the field counts that switch
// a part on, and values beyond the display limits.
#include <gtest/gtest.h>

#include <map>

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"
#include "game/scenes/war/ProvinceRules.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

// The tactics line cannot be built on this head, since its province and tactic stand before the
// fourth field; that test spells its line out.
constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";
// 1200 and 300 are what SetUp stores in G_lnTotalExp and G_S_lnMaxExp, so both places have to
// change together.
constexpr const char* kTail = "1200^300^3";

// ok says that a non-empty first field arrived, not that the server agreed: "3^closed" gives ok
// with result code 3, which the province reader calls Refused. An empty line gives ok false, which
// it calls NoAnswer.
HttpAnswer answerOf(const std::string& line) {
    HttpAnswer a;
    a.fields = FieldSplit::split(line, '^');
    a.ok = true;
    a.resultCode = a.fields.empty() ? -1 : VxFunc::toInt(a.fields[0]);
    if (a.fields.empty() || a.fields[0].empty()) a.ok = false;
    return a;
}

// n fields: "0", then f1, f2, … as given, the rest filled with their number.
std::string fields(size_t n, const std::map<size_t, std::string>& set = {}) {
    // n includes the leading "0", so a key in set is the field's index after splitting: fields(4,
    // {{2, "x"}}) gives "0^1^x^3". Key 0 and keys from n upwards have no effect.
    std::string line = "0";
    for (size_t k = 1; k < n; ++k) {
        auto it = set.find(k);
        line += "^" + (it != set.end() ? it->second : std::to_string(k));
    }
    return line;
}

class ProvinceRequests : public PackTest {
protected:
    // The base set-up runs first, then the globals get fixed values so that whole lines can be
    // compared; 900, 40 and 2000 appear in the attack line in that order.
    void SetUp() override {
        PackTest::SetUp();
        ownRoles({91, 24, 26});
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
        VxFunc::G_S_lnTotalExpPlus = 900;
        VxFunc::G_S_lnTotalAbPlus = 40;
        VxFunc::G_lnTotalAb = 2000;
    }
};

TEST_F(ProvinceRequests, LinesAreWholeAsTheServerReadsThem) {
    using R = ProvinceRules;
    const std::string head = kHead;
    const std::string tail = kTail;
    EXPECT_EQ(R::statesLine().str(), head + "^" + tail);
    EXPECT_EQ(R::provinceLine(3, true).str(), head + "^3^" + tail + "^1");
    EXPECT_EQ(R::provinceLine(13, false).str(), head + "^13^" + tail + "^0");
    // The league layout: account, province, tactic, channel, install, version, tail.
    EXPECT_EQ(R::tacticsLine(3, 4).str(),
              "wei@example.org^12345678^Wei^3^4^7^119-7-20231114221320-00042^119^" + tail);
    EXPECT_EQ(R::armyLine("key777", 3).str(), head + "^" + tail + "^key777^3");
    // The team order {2, 1} is kept in "2-1" and in the role texts joined by '#'. The 22 fields
    // are 6 of the head, the key and the 2, 3 of the tail, 3 totals, the team, the role texts, an
    // empty field and the last 5.
    const std::string line = R::attackLine("key777", 3, {2, 1}, 3, 30, 60).str();
    EXPECT_EQ(line, head + "^key777^2^" + tail + "^900^40^2000^2-1^" + VxFunc::getRoleDataTxt(2) + "#" +
                        VxFunc::getRoleDataTxt(1) + "^^3^3^30^60^SN-0042");
    EXPECT_EQ(FieldSplit::split(line, '^').size(), 22u);
}

TEST_F(ProvinceRequests, StatesNeedThirteenEntries) {
    using R = ProvinceRules;
    // Twelve entries are one short, and a short list is dropped whole rather than padded.
    EXPECT_TRUE(R::readStates("1_1_1_1_1_1_1_1_1_1_1_1").empty());
    EXPECT_TRUE(R::readStates("").empty());
    const std::vector<int> s = R::readStates("1_0_2_1_1_1_1_1_1_1_1_1_1");
    ASSERT_EQ(s.size(), 13u);
    // Provinces count from 1, so entry 2 is the 0 and entry 3 the 2. Numbers 0 and 14 fall outside
    // the list and give 0 instead of reading past it.
    EXPECT_EQ(R::stateOf(s, 2), 0);
    EXPECT_EQ(R::stateOf(s, 3), 2);
    EXPECT_EQ(R::stateOf(s, 0), 0);
    EXPECT_EQ(R::stateOf(s, 14), 0);
}

TEST_F(ProvinceRequests, ProvinceAnswerSwitchesPartsOnByFieldCount) {
    using R = ProvinceRules;
    // The total count decides what is read: with 17 fields the 3 in field 16 is ignored. The news
    // also depends on its length, as the four letters of "Shrt" give none.
    const struct {
        std::string line;
        AnswerOutcome outcome;
        bool tactic;
        std::string news;
    } cases[] = {
        {"", AnswerOutcome::NoAnswer, false, ""},
        {"3^closed", AnswerOutcome::Refused, false, ""},
        {fields(15), AnswerOutcome::Malformed, false, ""},
        {fields(17, {{16, "3"}}), AnswerOutcome::Accepted, false, ""},
        // Exactly 18 fields: the tactic, but never the news.
        {fields(18, {{16, "3"}, {17, "Long news"}}), AnswerOutcome::Accepted, true, ""},
        {fields(19, {{16, "3"}, {17, "Long news"}}), AnswerOutcome::Accepted, true, "Long news"},
        {fields(19, {{16, "3"}, {17, "Shrt"}}), AnswerOutcome::Accepted, true, ""},
    };
    for (const auto& c : cases) {
        const R::ProvinceAnswer a = R::readProvince(answerOf(c.line));
        SCOPED_TRACE(c.line);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.hasTactic, c.tactic);
        EXPECT_EQ(a.news, c.news);
        if (c.tactic) {
            EXPECT_EQ(a.tactic, 3);
        }
    }
    // The fillers equal their index, so a value taken from a neighbouring field would show up as a
    // wrong number.
    const R::ProvinceAnswer a = R::readProvince(answerOf(fields(19, {{11, "k1_Cao_1"}, {16, "9"}})));
    EXPECT_EQ(a.values[R::V2], 2);
    EXPECT_EQ(a.values[R::V10], 10);
    EXPECT_EQ(a.values[R::V12], 12);
    EXPECT_EQ(a.values[R::V14], 14);
    EXPECT_EQ(a.values[R::V15], 15);
    EXPECT_EQ(a.offices, "k1_Cao_1");
    EXPECT_EQ(a.tactic, 0);  // no tactic 9
}

TEST_F(ProvinceRequests, BigValuesAreShownInTenThousands) {
    using R = ProvinceRules;
    // Above the limit the second text is used with the value divided by 10000, so 1000000 becomes
    // 100; a value equal to the limit is still printed in full with the first text.
    EXPECT_EQ(R::shown(1000000, 846, 847, 999999), VxFunc::formatEnv(847, 100));
    EXPECT_EQ(R::shown(999999, 846, 847, 999999), VxFunc::formatEnv(846, 999999));
    EXPECT_EQ(R::shown(100000, 846, 847, 99999), VxFunc::formatEnv(847, 10));
    // -99999999 is one below the lower limit and its division is cut toward zero, giving -9999;
    // -99999998 sits on the limit and stays in plain digits.
    EXPECT_EQ(R::shownPlain(-99999999, 848, 999999999, -99999998), VxFunc::formatEnv(848, -9999));
    EXPECT_EQ(R::shownPlain(-99999998, 848, 999999999, -99999998), "-99999998");
}

TEST_F(ProvinceRequests, OfficesKeepOnlyWellFormedHolders) {
    // Office n fills slot n - 1, so Cao lands in slot 0 and Sun in slot 9. "bad", office 11 and
    // office "x" are skipped without losing the entries around them.
    const auto offices = ProvinceRules::readOffices("key001_Cao_1#bad#key002_Sun_10#key003_Liu_11#key004_Ma_x");
    EXPECT_EQ(offices[0].key, "key001");
    EXPECT_EQ(offices[0].name, "Cao");
    EXPECT_EQ(offices[9].name, "Sun");
    for (size_t k = 1; k < 9; ++k) EXPECT_TRUE(offices[k].name.empty()) << k;
}

TEST_F(ProvinceRequests, ArmyAndAttackAnswersNeedTheirFields) {
    using R = ProvinceRules;
    EXPECT_EQ(R::readArmy(answerOf(fields(31))).outcome, AnswerOutcome::Malformed);
    EXPECT_EQ(R::readArmy(answerOf(fields(32))).outcome, AnswerOutcome::Accepted);
    // Field 19 has its '_' turned into line breaks, field 20 counts its '#' parts, and "0" in
    // field 21 means no team. number(7) reads an untouched filler.
    const R::ArmyAnswer army = R::readArmy(
        answerOf(fields(33, {{19, "a_b"}, {20, "x#y#z"}, {21, "0"}, {22, "5"}, {23, "7"}, {24, "Cao"}, {30, "1"}})));
    ASSERT_EQ(army.outcome, AnswerOutcome::Accepted);
    EXPECT_EQ(army.chronicle, "a\nb");
    EXPECT_EQ(army.listCount, 3);
    EXPECT_EQ(army.teamCount, 0);
    EXPECT_EQ(army.price1, 5);
    EXPECT_EQ(army.price2, 7);
    EXPECT_EQ(army.name, "Cao");
    EXPECT_TRUE(army.truce);
    EXPECT_EQ(army.number(7), 7);

    EXPECT_EQ(R::readAttack(answerOf(fields(17))).outcome, AnswerOutcome::Malformed);
    EXPECT_EQ(R::readAttack(answerOf("7^no money")).outcome, AnswerOutcome::Refused);
    // Field 2 holding "0" gives an empty team, and battle[1] is 13 because it comes from the
    // filler of field 13.
    const R::AttackAnswer attack = R::readAttack(answerOf(fields(19, {{2, "0"}, {11, "war-1"}, {17, "4"}})));
    ASSERT_EQ(attack.outcome, AnswerOutcome::Accepted);
    EXPECT_TRUE(attack.team.empty());
    EXPECT_EQ(attack.reportKey, "war-1");
    EXPECT_EQ(attack.battle[1], 13);
    EXPECT_EQ(attack.tactic, 4);
}

TEST_F(ProvinceRequests, HeadsSumLevelTenthsPlusOne) {
    const int levels[] = {5, 15, 30};
    // A role gives level / 10 + 1 heads in whole numbers: 5 gives 1, 15 gives 2 and 30 gives 4,
    // together 7. This array counts from 0 while headsOf counts from 1, so role 3 is the one at
    // level 30.
    for (int i = 0; i < 3; ++i) G_aRoleData[static_cast<size_t>(i)]->setValueByName("m_nLevel", levels[i]);
    EXPECT_EQ(ProvinceRules::headsOf({1, 2, 3}), 7);
    EXPECT_EQ(ProvinceRules::headsOf({3, 9}), 4);  // a role not owned counts nothing
}

}  // namespace
}  // namespace selecttest
