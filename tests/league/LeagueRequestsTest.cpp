// The league requests apart from their screens: every whole request line in
// both layouts, the answers read by position (what counts as accepted,
// refused, unreadable or no answer), the list entries, ranks, pages, the
// text cleaning and the reward amounts.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/league/VxGiveBonus.h"
#include "game/scenes/league/VxLeague.h"
#include "support/SelectTestSupport.h"

namespace {

using Outcome = AnswerOutcome;
using selecttest::answerOf;

// The first two numbers of kTail are the G_lnTotalExp and G_S_lnMaxExp that SetUp stores, so a
// change to one side needs the same change on the other.
const std::string kAccount = "wei@example.org^12345678^Wei";
const std::string kIdentity = "7^119-7-20231114221320-00042";
const std::string kTail = "1200^300^3";
// The common layout around own fields, and the league layout.
std::string common(const std::string& own) {
    // Empty own fields add no separator of their own: common("") runs "119^1200^300^3", without an
    // empty field between.
    return kAccount + "^" + kIdentity + "^119^" + (own.empty() ? "" : own + "^") + kTail;
}
std::string league(const std::string& own) {
    // The own fields come before the identity here and always bring their separator, so a line
    // with nothing in one of them must spell out the empty field itself, as homeLine does with
    // "^Wei^0".
    return kAccount + "^" + own + "^" + kIdentity + "^119^" + kTail;
}

class LeagueRequests : public selecttest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
        // Each code differs from the others, so an expected line shows which stored value it was
        // built from: managing takes LEAD0001, leaving CLAN0002, and applying or asking for
        // details PICK0003.
        VxFunc::setGString(GString::LeagueId1, "LEAD0001");
        VxFunc::setGString(GString::LeagueId2, "CLAN0002");
        VxFunc::setGString(GString::LeagueName, "Oak");
        VxFunc::setGString(GString::ChosenLeague, "PICK0003");
        VxFunc::setGString(GString::OpponentKey, "Shu");
    }
};

TEST_F(LeagueRequests, EachRequestLineWhole) {
    EXPECT_EQ(VxLeague::homeLine().str(), league("^Wei^0"));
    EXPECT_EQ(VxLeague::manageLine().str(), league("LEAD0001^^2"));
    EXPECT_EQ(VxLeague::infoLine().str(), league("PICK0003^^2"));
    // Leaving, applying and deciding share one shape: army, league code, action number. The army
    // stays empty when the player acts for himself, and the numbers are 1 apply, 2 accept, 4
    // leave, 5 remove.
    EXPECT_EQ(VxLeague::leaveLine().str(), league("^CLAN0002^4"));
    EXPECT_EQ(VxLeague::applyLine().str(), league("^PICK0003^1"));
    EXPECT_EQ(VxLeague::decideLine(VxLeague::kAccept).str(), league("Shu^LEAD0001^2"));
    EXPECT_EQ(VxLeague::decideLine(VxLeague::kRemove).str(), league("Shu^LEAD0001^5"));
    // Creating and editing differ in the first field, 0 against 2. The new name comes in as an
    // argument, while an edit takes the stored LeagueName, here "Oak".
    EXPECT_EQ(VxLeague::createLine(VxLeague::kCreate, "Elm", "Be brave").str(), league("0^Elm^Be brave^0^0"));
    EXPECT_EQ(VxLeague::editLine("New words").str(), league("2^Oak^New words^0^0"));
    // The league code stands before the army here, the reverse of the order in decideLine.
    EXPECT_EQ(VxLeague::giveLine(0, 5).str(), league("LEAD0001^Shu^0^5^0"));

    // Page, kind of list and league code, in that order; kApplicants goes out as 1.
    EXPECT_EQ(VxLeague::armyListLine(3, VxLeague::kApplicants, "LEAD0001").str(), common("3^1^LEAD0001"));
    // The own part ends in a separator, and common() adds another, so an empty field stands
    // between the search text and the tail. Without a search text there are two empty fields in a
    // row, as in the next line.
    EXPECT_EQ(VxLeague::leagueListLine(1, 2, "Oa").str(), common("1^2^Oa^"));
    EXPECT_EQ(VxLeague::leagueListLine(2, 0, "").str(), common("2^0^^"));
    EXPECT_EQ(VxLeague::messageLine().str(), common("25^0"));
    // Nothing of its own before the tail, the army after it.
    EXPECT_EQ(VxLeague::armyInfoLine().str(), common("") + "^Shu");
    // A typed "^" cannot shift the fields the server reads.
    EXPECT_EQ(VxLeague::leagueListLine(1, 2, "a^b").str(), common("1^2^a b^"));
}

TEST_F(LeagueRequests, TheLeagueAnswerByItsFields) {
    // Thirteen fields, counted from 0: code 2, level 3, name 4, notice 5, text 7, rank 8, members
    // 9, funds 12. The x at 6, 10 and 11 shows that words there do not spoil the reading.
    const std::string whole = "0^ok^CLAN0002^2^Oak^Hold the ford^x^Steady^1^4^x^x^900";
    const VxLeague::Detail d = VxLeague::readDetail(answerOf(whole));
    ASSERT_EQ(d.outcome, Outcome::Accepted);
    EXPECT_EQ(d.code, "CLAN0002");
    EXPECT_TRUE(d.exists());
    EXPECT_EQ(d.name, "Oak");
    EXPECT_EQ(d.notice, "Hold the ford");
    EXPECT_EQ(d.text, "Steady");
    EXPECT_EQ(d.rank, 1);
    EXPECT_EQ(d.members, 4);
    EXPECT_EQ(d.funds, 900);

    struct Case {
        const char* line;
        Outcome outcome;
    };
    // A lone "0" has no second field and counts as no answer. A refusal needs just its number and
    // text, so the thirteen fields are demanded of a line starting with 0 and not of "31^Not in a
    // clan".
    const Case cases[] = {
        {"", Outcome::NoAnswer},
        {"0", Outcome::NoAnswer},
        {"31^Not in a clan", Outcome::Refused},
        {"0^ok^CLAN0002^2^Oak^n^x^t^1^4^x^x", Outcome::Malformed},  // twelve fields
        {"0^ok^CLAN0002^two^Oak^n^x^t^1^4^x^x^9", Outcome::Malformed},
        // Not a member: level 0 reads, and the unused fields need not be numbers.
        {"0^ok^^0^^^^^^^^^0", Outcome::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const VxLeague::Detail r = VxLeague::readDetail(answerOf(c.line));
        EXPECT_EQ(r.outcome, c.outcome);
        // One refused line is in the table, so its text can be fixed here; another refused case
        // would need its own expected text.
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(r.message, "Not in a clan");
        }
        // The accepted line in the table is the one without a league; the full answer above covers
        // exists() being true.
        if (c.outcome == Outcome::Accepted) {
            EXPECT_FALSE(r.exists());
        }
    }
}

TEST_F(LeagueRequests, PagesCreationEditsRepliesAndArmies) {
    // Five fields make a page. The total of 7 counts the whole list and not the two entries sent,
    // and the entries stay one raw string that members() or leagues() splits later.
    const VxLeague::Page page = VxLeague::readPage(answerOf("0^ok^7^a_b_c_d_e_f#g_h_i_j_k_l^x"));
    ASSERT_EQ(page.outcome, Outcome::Accepted);
    EXPECT_EQ(page.total, 7);
    EXPECT_EQ(page.entries, "a_b_c_d_e_f#g_h_i_j_k_l");
    EXPECT_EQ(VxLeague::readPage(answerOf("0^ok^7^list")).outcome, Outcome::Malformed);
    // A total below zero is a number but still makes the page unreadable.
    EXPECT_EQ(VxLeague::readPage(answerOf("0^ok^-1^list^x")).outcome, Outcome::Malformed);

    // The server's text is field 1 here, where other answers carry "ok", and the new code is field
    // 2.
    const VxLeague::Created made = VxLeague::readCreated(answerOf("0^Founded.^LEAD0009"));
    EXPECT_EQ(made.outcome, Outcome::Accepted);
    EXPECT_EQ(made.code, "LEAD0009");
    EXPECT_EQ(made.message, "Founded.");
    EXPECT_EQ(VxLeague::readCreated(answerOf("0^Founded.")).outcome, Outcome::Malformed);
    // A code that names no league is not stored as the led one.
    EXPECT_EQ(VxLeague::readCreated(answerOf("0^Founded.^SHORT6")).outcome, Outcome::Malformed);
    EXPECT_EQ(VxLeague::readCreated(answerOf("45^Name taken.")).outcome, Outcome::Refused);

    // An edit needs a third field but takes any text there, as "x" shows, while readCreated wants
    // a usable code. A plain reply is complete with two fields.
    EXPECT_EQ(VxLeague::readEdited(answerOf("0^Posted.^x")).outcome, Outcome::Accepted);
    EXPECT_EQ(VxLeague::readEdited(answerOf("0^Posted.")).outcome, Outcome::Malformed);
    EXPECT_EQ(VxLeague::readReply(answerOf("0^Applied.")).outcome, Outcome::Accepted);
    EXPECT_EQ(VxLeague::readReply(answerOf("40^Already applied.")).message, "Already applied.");
    // The text comes from field 2, after "ok", unlike readReply, which takes field 1.
    EXPECT_EQ(VxLeague::readMessage(answerOf("0^ok^Founding costs 100 gold.")).message, "Founding costs 100 gold.");
    EXPECT_EQ(VxLeague::readMessage(answerOf("0^ok")).outcome, Outcome::Malformed);

    // Also thirteen fields: gold 2, grain 3, merit 6, level 7, vip 8, name 9, rank 10, truce 11.
    // The closing x has to be there although nothing is read from it: the last check below drops
    // it and gets Malformed.
    const VxLeague::Army army = VxLeague::readArmy(answerOf("0^ok^1000000^999999^3^4^100000^5^1^Shu^3^1^x"));
    ASSERT_EQ(army.outcome, Outcome::Accepted);
    EXPECT_EQ(army.gold, 1000000);
    EXPECT_EQ(army.grain, 999999);
    EXPECT_EQ(army.merit, 100000);
    EXPECT_EQ(army.level, 5);
    EXPECT_TRUE(army.vip);
    EXPECT_EQ(army.name, "Shu");
    EXPECT_EQ(army.rank, 3);
    EXPECT_TRUE(army.truce);
    EXPECT_EQ(VxLeague::readArmy(answerOf("0^ok^gold^1^3^4^5^5^1^Shu^3^1^x")).outcome, Outcome::Malformed);
    EXPECT_EQ(VxLeague::readArmy(answerOf("0^ok^1^1^3^4^5^5^1^Shu^3^1")).outcome, Outcome::Malformed);
}

TEST_F(LeagueRequests, EntriesRanksAndPages) {
    // "#" parts the entries and "_" their six parts: army, shown name, figure, vip, rank, mark. An
    // entry with fewer parts is kept; "bare" gets rank -1 because 0 is a real rank.
    const auto members = VxLeague::members("shu1_Shu_4_0_3_0#wu2_Wu_7_1_0_1#bare");
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].army, "shu1");
    EXPECT_EQ(members[0].shown, "Shu");
    EXPECT_EQ(members[0].figure, 4);
    EXPECT_FALSE(members[0].vip);
    EXPECT_EQ(members[0].rank, 3);
    EXPECT_FALSE(members[0].marked);
    EXPECT_EQ(members[1].figure, 7);
    EXPECT_TRUE(members[1].vip);
    EXPECT_TRUE(members[1].marked);
    EXPECT_EQ(members[2].army, "bare");
    EXPECT_EQ(members[2].rank, -1);
    EXPECT_TRUE(VxLeague::members("").empty());

    // The member count is the fourth part, 12, and not the 2 before it.
    const auto leagues = VxLeague::leagues("LEAD0001_Oak_2_12_Hold fast_0");
    ASSERT_EQ(leagues.size(), 1u);
    EXPECT_EQ(leagues[0].code, "LEAD0001");
    EXPECT_EQ(leagues[0].name, "Oak");
    EXPECT_EQ(leagues[0].members, 12);
    EXPECT_EQ(leagues[0].line, "Hold fast");

    // The text numbers do not follow the rank order, so they are listed by rank. The second
    // argument of rankText is the text for a rank outside 0 to 3, and 0 there gives an empty
    // string.
    const int texts[] = {854, 866, 867, 855};
    for (int rank = 0; rank < 4; ++rank) EXPECT_EQ(VxLeague::rankText(rank, 832), env(texts[rank]));
    EXPECT_EQ(VxLeague::rankText(4, 832), env(832));
    EXPECT_EQ(VxLeague::rankText(-1, 0), "");
    EXPECT_EQ(VxLeague::rankColour(2, {1, 2, 3}), (engine::Color3B{255, 102, 0}));
    // Without a rank, the colour of the values beside it: white would vanish on parchment.
    EXPECT_EQ(VxLeague::rankColour(-1, {1, 2, 3}), (engine::Color3B{1, 2, 3}));

    // The pack has a text for one member and one for any other count.
    EXPECT_EQ(VxLeague::membersText(1), "1 member");
    // Zero takes the plural text, so the singular must be chosen on exactly 1 and not on "less
    // than 2".
    EXPECT_EQ(VxLeague::membersText(0), "0 members");
    EXPECT_EQ(VxLeague::membersText(20), "20 members");

    EXPECT_EQ(VxLeague::pageText(0, 1, 5), "");
    // Pages are rounded up: 5 entries at 5 a page make 1 page, 6 make 2. An exactly full page
    // therefore has no next one.
    EXPECT_EQ(VxLeague::pageText(5, 1, 5), VxFunc::formatEnv(400, 1, 1));
    EXPECT_EQ(VxLeague::pageText(6, 2, 5), VxFunc::formatEnv(400, 2, 2));
    EXPECT_FALSE(VxLeague::hasNext(5, 1, 5));
    EXPECT_TRUE(VxLeague::hasNext(6, 1, 5));

    // Six characters or fewer name no league.
    VxFunc::setGString(GString::LeagueId1, "ABCDEF");
    VxFunc::setGString(GString::LeagueId2, "ABCDEFG");
    // leads() goes by LeagueId1 and belongs() by LeagueId2, with the limit between the six
    // characters of one and the seven of the other.
    EXPECT_FALSE(VxLeague::leads());
    EXPECT_TRUE(VxLeague::belongs());
}

TEST_F(LeagueRequests, TextsAreCleanedBeforeTheyAreChecked) {
    std::string clean;
    EXPECT_TRUE(VxLeague::cleanText("Oak", clean));
    EXPECT_EQ(clean, "Oak");
    // Only delimiters: a row of dots, which the character rule lets through.
    EXPECT_TRUE(VxLeague::cleanText("^#_", clean));
    EXPECT_EQ(clean, "...");
    // Brackets are no delimiters and stay refused.
    EXPECT_FALSE(VxLeague::cleanText("[Oak]", clean));
    // An empty text is refused, although one made up of delimiters passes as dots.
    EXPECT_FALSE(VxLeague::cleanText("", clean));
    EXPECT_TRUE(VxLeague::cleanText("Hold_fast", clean));
    EXPECT_EQ(clean, "Hold.fast");
}

TEST_F(LeagueRequests, RewardAmounts) {
    struct Case {
        const char* first;
        const char* second;
        bool ok;
    } cases[] = {{"0", "0", false}, {"0", "5", true}, {"-1", "5", false}, {"", "5", false},
                 {"7", "", false},  {"12", "3", true}, {"x", "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        int32_t a = 0, b = 0;
        EXPECT_EQ(VxGiveBonus::readAmounts(c.first, c.second, a, b), c.ok);
    }
}

}  // namespace
