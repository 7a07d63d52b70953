// The shops' answer readers apart from their scenes: which answers and
// offers are accepted, and the ore packs built from base prices.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/net/HttpAnswer.h"
#include "game/scenes/shop/ShopTrade.h"
#include "game/scenes/shop/VxHelpText.h"
#include "support/SelectTestSupport.h"

namespace {

using Outcome = AnswerOutcome;

using selecttest::answerOf;

// Feeds single answer lines through answerOf into the readers of ShopTrade and VxHelpText and
// compares what comes back, so no scene is opened. In these lines ^ parts the fields of an answer,
// # the entries of a list and _ the parts of an entry. The list and buy tests run tables of such
// lines per shop kind, while the ore and page tests call the rules directly with numbers.
class ShopTrades : public selecttest::PackTest {};

// The total and the offers are separate results. For tools and equipment the total is the server's
// own number, so it stays 3 when only one entry could be read. Ore rows expect no offers at all,
// only a total of three packs per kind: 20_30 gives 6, and eight prices, cut to seven, give 21.
TEST_F(ShopTrades, ListAnswers) {
    struct Case {
        ShopKind kind;
        std::string line;
        Outcome outcome;
        int32_t balance;
        int32_t total;
        size_t offers;
    };
    // Six parts make a whole tool entry. The t02 entry below stops after five, and the price of
    // t03 is written with two letters O instead of zeros.
    const std::string tool = "t01_Manual_1_300_tl01.png_Attack +5.";
    const Case cases[] = {
        {ShopKind::Tools, "0^ok^900^3^" + tool + "#" + tool, Outcome::Accepted, 900, 3, 2},
        // An entry short of a field or with a price that is no number is left out.
        {ShopKind::Tools, "0^ok^900^3^t02_Drill_2_300_tl02.png#" + tool + "#t03_Scroll_3_3OO_tl03.png_x", Outcome::Accepted,
         900, 3, 1},
        {ShopKind::Tools, "0^ok^900^0^", Outcome::Accepted, 900, 0, 0},
        {ShopKind::Tools, "0^ok^900", Outcome::Malformed, 0, 0, 0},
        {ShopKind::Tools, "0^ok^nine^3^" + tool, Outcome::Malformed, 0, 0, 0},
        {ShopKind::Tools, "0^ok^900^^" + tool, Outcome::Malformed, 0, 0, 0},
        {ShopKind::Tools, "6^Sign in again.", Outcome::Refused, 0, 0, 0},
        {ShopKind::Tools, "", Outcome::NoAnswer, 0, 0, 0},
        // A tool entry is no piece of equipment: it lacks the level and values.
        {ShopKind::Equipment, "0^ok^900^1^" + tool, Outcome::Accepted, 900, 1, 0},
        {ShopKind::Equipment, "0^ok^900^1^1_Sword_1_200_eq001.png_A sword._1_8_0_0_0_0_0_0_0_0_x", Outcome::Accepted,
         900, 1, 0},
        {ShopKind::Ore, "0^ok^900^20_30", Outcome::Accepted, 900, 6, 0},
        // More than seven kinds: the eighth is not sold.
        {ShopKind::Ore, "0^ok^900^1_1_1_1_1_1_1_1", Outcome::Accepted, 900, 21, 0},
        {ShopKind::Ore, "0^ok^900", Outcome::Malformed, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ShopTrade::ListAnswer read = ShopTrade::readList(c.kind, answerOf(c.line));
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.balance, c.balance);
        EXPECT_EQ(read.total, c.total);
        EXPECT_EQ(read.offers.size(), c.offers);
        // The one refused row carries this text, so another refused row needs the same message or
        // a column of its own.
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(read.message, "Sign in again.");
        }
    }
}

// How much must follow the balance depends on the shop: ore needs nothing more, tools need further
// fields, and equipment also needs the field with the new piece's id. If that field is missing the
// answer is malformed; if it is there but no number, the purchase counts and ownedId is 0.
TEST_F(ShopTrades, BuyAnswers) {
    struct Case {
        ShopKind kind;
        const char* line;
        Outcome outcome;
        int32_t balance;
        int32_t ownedId;
    };
    const Case cases[] = {
        {ShopKind::Tools, "0^ok^200^Manual^1", Outcome::Accepted, 200, 0},
        {ShopKind::Tools, "0^ok^200", Outcome::Malformed, 0, 0},
        {ShopKind::Equipment, "0^ok^200^Sword^1^31", Outcome::Accepted, 200, 31},
        // The piece cannot be placed, but the purchase happened.
        {ShopKind::Equipment, "0^ok^200^Sword^1^none", Outcome::Accepted, 200, 0},
        {ShopKind::Equipment, "0^ok^200^Sword^1", Outcome::Malformed, 0, 0},
        {ShopKind::Ore, "0^ok^820", Outcome::Accepted, 820, 0},
        {ShopKind::Ore, "0^ok^-", Outcome::Malformed, 0, 0},
        {ShopKind::Ore, "5^Not enough silver.", Outcome::Refused, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ShopTrade::BuyAnswer read = ShopTrade::readBuy(c.kind, answerOf(c.line));
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.balance, c.balance);
        EXPECT_EQ(read.ownedId, c.ownedId);
    }
}

TEST_F(ShopTrades, OrePacksFollowTheBasePrices) {
    const std::vector<std::string> names{"Iron", "Copper", "Tin"};
    const std::vector<ShopOffer> offers =
        ShopTrade::oreOffers({20, 0, std::numeric_limits<int32_t>::max() / 10, 7}, names);
    ASSERT_EQ(offers.size(), 12u);
    const int32_t big = std::numeric_limits<int32_t>::max() / 10;
    // One row per pack size, four kinds in each: the base price times 1, 9 and 42, so 7 gives 7,
    // 63 and 294. Nine times big is 1932735276 and still fits an int32_t; 42 times does not, so
    // that price becomes 0.
    const int32_t prices[] = {20, 0, big, 7, 180, 0, big * 9, 63, 840, 0, 0, 294};
    for (size_t d = 0; d < offers.size(); ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(offers[d].price, prices[d]);  // a pack whose price does not fit is not for sale
        EXPECT_EQ(offers[d].oreKind, static_cast<int32_t>(d % 4) + 2);
        EXPECT_EQ(offers[d].packSize, ShopTrade::kPackSizes[d / 4]);
    }
    EXPECT_EQ(offers[3].picture, "o005.png");
    EXPECT_EQ(offers[2].name, "Tin");
    EXPECT_EQ(offers[3].name, "");  // no name given for the fourth kind
    // Index 6 is the third kind in the second pack: 6 % 4 + 2 is kind 4, and 6 / 4 is pack 1,
    // which holds 10.
    EXPECT_EQ(offers[6].text, "4_Tin_" + std::to_string(prices[6]) + "_10");
}

// Accepted text and a refusal's message are both shown as they came. An accepted answer without
// its text field and an empty answer fall back to the same stock line.
TEST_F(ShopTrades, HelpAnswers) {
    EXPECT_EQ(VxHelpText::shown(VxHelpText::read(answerOf("0^ok^Ore forges."))), "Ore forges.");
    EXPECT_EQ(VxHelpText::shown(VxHelpText::read(answerOf("2^No such text."))), "No such text.");
    EXPECT_EQ(VxHelpText::shown(VxHelpText::read(answerOf("0^ok"))), env(508));
    EXPECT_EQ(VxHelpText::shown(VxHelpText::read(answerOf(""))), env(508));
}

// Ten entries fill a page, so 11 need a second one, and an empty list still has page 1.
TEST_F(ShopTrades, PageRules) {
    struct Case {
        int total;
        int page;
        int last;
        bool next;
    };
    for (const Case& c : {Case{0, 1, 1, false}, Case{10, 1, 1, false}, Case{11, 1, 2, true}, Case{11, 2, 2, false}}) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(ShopTrade::lastPage(c.total), c.last);
        EXPECT_EQ(ShopTrade::hasNextPage(c.total, c.page), c.next);
    }
}

}  // namespace
