// The two report lines of the team war, whole, and the reading of the answer:
// the normal and the province layout, short answers, unreadable numbers and
// ore kinds the game does not know.
#include <gtest/gtest.h>

#include "support/CoreTestSupport.h"
#include "game/battle/war/WarReport.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"

namespace {

// Checks both directions of the war report: the lines built from an Outcome, and the Answer read
// from a reply split at '^'. The fixture fills the environment and the global values with fixed
// data, so the expected lines can be written out whole. Replies are made from plain strings by
// answer(), so no network is involved. The province flag given to readAnswer decides whether the
// later reply fields are read at all.
class WarReportTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        writeEnv({{0, "font"}});
        VxFunc::initStatic();
        koVxEvn.setStringForKey("ARMY_EMAIL", "a@b.c");
        koVxEvn.setStringForKey("ARMY_PASS", "12345678");
        koVxEvn.setStringForKey("ARMY_NAME", "Wei");
        VxFunc::setGString(GString::InstallId, "119-7-20231114221320-00042");
        VxFunc::setGString(GString::OpponentKey, "Shu");
        VxFunc::setGString(GString::BattleReportKey, "lobby9");
        VxFunc::setGInt(GInt::TouchX, 140);
        VxFunc::setGInt(GInt::TouchY, 210);
        VxFunc::G_lnTotalExp = 12345678901LL;
        VxFunc::G_S_lnMaxExp = 900;
    }

    // Builds a reply as if the transfer had succeeded: ok is set whatever the body says, and the
    // result code comes from the first field. A refusal is therefore told by that code and not by
    // ok.
    static HttpAnswer answer(const std::string& body) {
        HttpAnswer a;
        a.fields = FieldSplit::split(body, '^');
        a.ok = true;
        a.resultCode = VxFunc::toInt(a.fields.empty() ? "" : a.fields[0]);
        return a;
    }
};

TEST_F(WarReportTest, NormalAndProvinceLinesWhole) {
    WarReport::Outcome o;
    o.result = 0;
    o.turns = 7;
    o.headCount = 9;
    o.headsTaken = 6;
    o.headsLost = 2;
    o.expOneBattle = 4321;
    o.province = 5;
    o.survivors = "24_27";
    // The twelve fields both layouts share, with the trailing '^' that opens the thirteenth. The
    // eighth is the result, and the total experience after it does not fit in 32 bits.
    const std::string head =
        "a@b.c^12345678^Wei^7^119-7-20231114221320-00042^119^Shu^0^12345678901^900^3^lobby9^";
    // The thirteenth field stays empty in the normal layout, hence the double '^', and the count
    // is 12 + 1 + 3 = 16. It carries headCount 9, where the province line carries headsTaken 6.
    EXPECT_EQ(WarReport::normalLine(o).str(), head + "^7^9^4321");
    EXPECT_EQ(WarReport::provinceLine(o).str(), head + "24_27^7^6^4321^5^2^140^210");
    // The survivors stay set in the outcome, so the empty field expected below comes from the
    // result alone.
    o.result = 2;
    EXPECT_EQ(WarReport::provinceLine(o).str(),
              head.substr(0, head.find("^0^")) + "^2^12345678901^900^3^lobby9^^7^6^4321^5^2^140^210")
        << "no survivors on a defeat";
    EXPECT_EQ(WarReport::normalLine(o).fieldCount(), 16u);
    EXPECT_EQ(WarReport::provinceLine(o).fieldCount(), 20u);
}

TEST_F(WarReportTest, AnswerFieldsByLayout) {
    // Fourteen fields, enough for both layouts. The factor 2 doubles experience (100 to 200) and
    // fame (20 to 40) but leaves the points, the ore and the equipment experience as sent.
    const HttpAnswer full = answer("0^x^100^20^1^2^5^3^11^12^3^5^40^0");
    const WarReport::Answer normal = WarReport::readAnswer(full, false, 2);
    EXPECT_TRUE(normal.accepted);
    EXPECT_EQ(normal.exp, 200);
    EXPECT_EQ(normal.fame, 40);
    EXPECT_EQ(normal.points1, 1);
    EXPECT_EQ(normal.points2, 2);
    EXPECT_EQ(normal.points5, 5);
    EXPECT_EQ(normal.extra, 3);
    EXPECT_EQ(normal.province1, 0) << "a normal war reads no province fields";
    EXPECT_EQ(normal.oreKind, 0);

    // The same reply with the flag set, so the differences come from the layout and not from the
    // data.
    const WarReport::Answer province = WarReport::readAnswer(full, true, 2);
    EXPECT_EQ(province.province1, 11);
    EXPECT_EQ(province.province2, 12);
    EXPECT_EQ(province.oreKind, 3);
    EXPECT_EQ(province.oreAmount, 5);
    EXPECT_EQ(province.equExp, 40);
}

TEST_F(WarReportTest, BadAnswersGiveWhatIsValid) {
    struct Case {
        const char* body;
        bool accepted;
        int exp, province1, oreKind, oreAmount;
    };
    // The flag is set and the factor is 1 for all rows. Province values are missing at 10 fields
    // and present at 13, while the ore needs the fourteenth field as well, even though its own
    // values stand earlier.
    const Case cases[] = {
        {"0", false, 0, 0, 0, 0},                            // fewer than two fields
        {"7^refused^100", false, 0, 0, 0, 0},                // a result code other than 0
        {"0^x", true, 0, 0, 0, 0},                           // short: what is missing reads 0
        {"0^x^abc^1^1^1^1^1^zz^12^x", true, 0, 0, 0, 0},     // unreadable numbers read 0
        {"0^x^5^1^1^1^1^1^8^9^9^5^0^x", true, 5, 8, 0, 0},   // ore kind 9 is no ore
        {"0^x^5^1^1^1^1^1^8^9^0^5^0^x", true, 5, 8, 0, 0},   // nor is kind 0
        {"0^x^5^1^1^1^1^1^8^9^8^-4^0^x", true, 5, 8, 8, 0},  // a negative amount adds nothing
        {"0^x^5^1^1^1^1^1^8^9", true, 5, 0, 0, 0},           // 10 fields: no province values yet
        {"0^x^5^1^1^1^1^1^8^9^3^5^0", true, 5, 8, 0, 0},     // 13 fields: no ore yet
    };
    for (const Case& c : cases) {
        const WarReport::Answer a = WarReport::readAnswer(answer(c.body), true, 1);
        EXPECT_EQ(a.accepted, c.accepted) << c.body;
        EXPECT_EQ(a.exp, c.exp) << c.body;
        EXPECT_EQ(a.province1, c.province1) << c.body;
        EXPECT_EQ(a.oreKind, c.oreKind) << c.body;
        EXPECT_EQ(a.oreAmount, c.oreAmount) << c.body;
    }
    HttpAnswer none;
    EXPECT_FALSE(WarReport::readAnswer(none, true, 1).accepted);
    // A number too large for an int stops at the largest int instead of wrapping round.
    EXPECT_EQ(WarReport::number("99999999999"), 2147483647);
    EXPECT_EQ(WarReport::number("-12"), -12);
    // One stray character voids the whole number; the leading 12 is not kept.
    EXPECT_EQ(WarReport::number("12x"), 0);
}

}  // namespace
