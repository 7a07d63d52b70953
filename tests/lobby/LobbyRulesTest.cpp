// The lobbies' rules on their own: the whole request line of each lobby, the
// list answer in every shape, a record's look in each lobby and kind, the
// hidden text's way there and back, the search rule and the page figures.
#include <gtest/gtest.h>

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/lobby/LobbyRules.h"
#include "support/SelectTestSupport.h"

namespace selecttest {
namespace {

constexpr const char* kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";
constexpr const char* kTail = "1200^300^3";

HttpAnswer answerOf(std::vector<std::string> fields) {
    HttpAnswer a;
    a.ok = true;
    a.resultCode = fields.empty() ? -1 : VxFunc::toInt(fields[0]);
    a.fields = std::move(fields);
    return a;
}

class LobbyRulesTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
    }
};

TEST_F(LobbyRulesTest, RequestLinesOfBothLobbies) {
    const MessageLine open = LobbyRules::listLine(LobbyRules::openLobby(), 3, 2, "Shu", "a@b.c", 7);
    EXPECT_EQ(open.str(), std::string(kHead) + "^3^2^Shu^a@b.c^" + kTail);
    EXPECT_EQ(open.fieldCount(), 13u);
    // The province lobbies add the province after the tail; an empty box stays a field.
    const MessageLine zhou = LobbyRules::listLine(LobbyRules::provinceLobby(false), 1, 11, "", "", 7);
    EXPECT_EQ(zhou.str(), std::string(kHead) + "^1^11^^^" + kTail + "^7");
    EXPECT_EQ(zhou.fieldCount(), 14u);
    EXPECT_STREQ(LobbyRules::provinceLobby(false).tag, "vx_ko_enemylistzhou");
    EXPECT_STREQ(LobbyRules::provinceLobby(true).tag, "vx_ko_enemylistlg");
    EXPECT_EQ(LobbyRules::provinceLobby(true).pathText, 970);
}

TEST_F(LobbyRulesTest, ListAnswerInEveryShape) {
    struct Case {
        std::vector<std::string> fields;
        bool ok;
        AnswerOutcome outcome;
        std::string message;
        int total;
        std::string list;
        std::string info;
    };
    const std::vector<Case> cases = {
        {{"0", "ok", "11", "k1_A", "info", "x"}, true, AnswerOutcome::Accepted, "ok", 11, "k1_A", "info"},
        {{"0", "ok", "-4", "", "", "x"}, true, AnswerOutcome::Accepted, "ok", 0, "", ""},
        {{"0", "ok", "11", "k1_A", "info"}, true, AnswerOutcome::Malformed, "ok", 0, "", ""},
        {{"7", "no such army"}, true, AnswerOutcome::Refused, "no such army", 0, "", ""},
        {{"7", "busy", "", "", "come back", "x"}, true, AnswerOutcome::Refused, "busy", 0, "", "come back"},
        {{"0"}, true, AnswerOutcome::NoAnswer, "", 0, "", ""},
        {{"0", "ok", "1", "k", "i", "x"}, false, AnswerOutcome::NoAnswer, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        HttpAnswer a = answerOf(c.fields);
        a.ok = c.ok;
        const LobbyRules::ListAnswer r = LobbyRules::readList(a);
        SCOPED_TRACE(c.fields.size());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.total, c.total);
        EXPECT_EQ(r.list, c.list);
        EXPECT_EQ(r.info, c.info);
    }
}

TEST_F(LobbyRulesTest, RecordLooksInEachLobby) {
    const LobbyRules::Design open = LobbyRules::openLobby();
    const LobbyRules::Design zhou = LobbyRules::provinceLobby(true);
    const auto records = LobbyRules::readRecords(
        "k1_Shu_12_1_2_3_4_5_30_40_0_2_1#"
        "k2_Wu_8_0_0_0_0_0_0_0_3_9_0_t13_Coast_5_6#"
        "k3_Wei_1#"
        "k4_Clan_1_0_0_0_0_0_0_0_0_0_L9_t_Jade_1_2_1500000_-200000");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].cost1, 30);
    EXPECT_EQ(records[0].figures[4], 5);

    const engine::Color3B green{51, 153, 102}, blue{102, 204, 255}, orange{255, 102, 0}, white{255, 255, 255};
    // Open lobby: a friend in green, the level line; a VIP's line in orange.
    LobbyRules::Look l = LobbyRules::lookOf(records[0], open, 1, "Wei");
    EXPECT_EQ(l.nameColor, green);
    EXPECT_EQ(l.line, VxFunc::formatEnv(486, 12));
    EXPECT_EQ(l.lineColor, blue);
    EXPECT_EQ(l.state, env(867));
    EXPECT_EQ(l.stateColor, (engine::Color3B{255, 255, 0}));
    EXPECT_TRUE(l.pickable);
    l = LobbyRules::lookOf(records[1], open, 1, "Wei");
    EXPECT_EQ(l.nameColor, white);
    EXPECT_EQ(l.line, VxFunc::formatEnv(633, 8));
    EXPECT_EQ(l.lineColor, orange);
    EXPECT_EQ(l.state, "");  // state 9 shows nothing
    // The army's own entry, shown but not pickable.
    EXPECT_FALSE(LobbyRules::lookOf(records[2], open, 1, "Wei").pickable);

    // Province lobby: a VIP's name in orange, field 14 under it.
    l = LobbyRules::lookOf(records[1], zhou, 11, "Wei");
    EXPECT_EQ(l.nameColor, orange);
    EXPECT_EQ(l.line, "Coast");
    EXPECT_EQ(l.lineColor, blue);
    EXPECT_EQ(LobbyRules::lookOf(records[0], zhou, 11, "Wei").line, "");
    // The league list: the league's name, funds and score, large ones in ten-thousands.
    l = LobbyRules::lookOf(records[3], zhou, LobbyRules::kLeagueKind, "Wei");
    EXPECT_EQ(l.name, "Jade");
    EXPECT_EQ(l.nameColor, (engine::Color3B{255, 255, 153}));
    EXPECT_EQ(l.line, VxFunc::formatEnv(975, 150));
    EXPECT_EQ(l.state, VxFunc::formatEnv(976, -20));
    // Eighteen fields or fewer: both 0.
    l = LobbyRules::lookOf(records[1], zhou, LobbyRules::kLeagueKind, "Wei");
    EXPECT_EQ(l.line, VxFunc::formatEnv(973, 0));
    EXPECT_EQ(l.state, VxFunc::formatEnv(974, 0));

    // Only the first ten entries make a page.
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "k" + std::to_string(i) + "_N#";
    EXPECT_EQ(LobbyRules::readRecords(eleven).size(), 10u);
    EXPECT_TRUE(LobbyRules::readRecords("").empty());
}

TEST_F(LobbyRulesTest, HiddenTextCarriesWhatAPickNeeds) {
    const auto records = LobbyRules::readRecords(
        "k1_Shu_12_1_2_3_4_5_30_40_1_2_1#"
        "k4_Clan_1_0_0_0_0_0_0_0_0_0_L9_t_Jade_1_2#"
        "k5_Few_3_0_0_0_0_0_0_0_0_0_1_t");
    const LobbyRules::Design open = LobbyRules::openLobby();
    const LobbyRules::Design zhou = LobbyRules::provinceLobby(true);
    EXPECT_EQ(LobbyRules::hiddenText(records[0], open), "k1_12_30_40_1_2_3_4_5_1_2_1");
    const LobbyRules::Pick p = LobbyRules::readHidden(LobbyRules::hiddenText(records[0], open));
    EXPECT_EQ(p.key, "k1");
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.cost1, 30);
    EXPECT_EQ(p.cost2, 40);
    EXPECT_EQ(p.figures, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(p.mark, "1");
    EXPECT_FALSE(p.isLeague());
    // The province lobby keeps fields 13…16 the record has: 16 fields make a league.
    const LobbyRules::Pick league = LobbyRules::readHidden(LobbyRules::hiddenText(records[1], zhou));
    EXPECT_EQ(league.mark, "L9");
    EXPECT_TRUE(league.isLeague());
    EXPECT_FALSE(LobbyRules::readHidden(LobbyRules::hiddenText(records[2], zhou)).isLeague());
    EXPECT_FALSE(LobbyRules::readHidden(LobbyRules::hiddenText(records[1], open)).isLeague());
    EXPECT_EQ(LobbyRules::readHidden("").key, "");
}

TEST_F(LobbyRulesTest, SearchInputRule) {
    struct Case {
        std::string name;
        std::string mail;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"", "", false},
        {"Shu", "", true},
        {"", "a@b.c", true},
        {"Shu", "a@b.c", true},
        {"ShuHan", "", false},                       // six characters
        {"\xE8\x9C\x80\xE6\xB1\x89\xE5\x90\xB4", "", true},  // three characters, nine bytes
        {"Sh^u", "", false},
        {"", "a b@c", false},
        {"", std::string(51, 'a'), false},
        {"Shu", "bad mail", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LobbyRules::searchAllowed(c.name, c.mail), c.allowed) << c.name << " / " << c.mail;
}

TEST_F(LobbyRulesTest, PageFigures) {
    EXPECT_FALSE(LobbyRules::hasNextPage(1, 10));
    EXPECT_TRUE(LobbyRules::hasNextPage(1, 11));
    EXPECT_FALSE(LobbyRules::hasNextPage(2, 11));
    EXPECT_FALSE(LobbyRules::hasNextPage(1, 0));
    EXPECT_EQ(LobbyRules::pageCount(0), 0);
    EXPECT_EQ(LobbyRules::pageCount(10), 1);
    EXPECT_EQ(LobbyRules::pageCount(11), 2);
}

}  // namespace
}  // namespace selecttest
