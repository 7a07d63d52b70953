// The account requests apart from their screens: each whole request line,
// each answer read by position, the input check and the settings' page and
// button rules.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"
#include "game/scenes/start/SetScene.h"
#include "game/scenes/start/VxCreateArmy.h"
#include "game/scenes/start/VxRegistration.h"
#include "game/scenes/start/VxTakeOver.h"
#include "game/scenes/start/VxTransferCode.h"
#include "support/SelectTestSupport.h"

namespace {

using Outcome = AnswerOutcome;

using selecttest::answerOf;

// These tests call the static request builders, answer readers and input rules directly, with no
// screen opened and nothing sent. The fixture fills the global army and role state with known
// numbers, and the request tests compare the text built from it with a whole expected line. The
// reader tests feed lines through answerOf and check the outcome, the message and the fields taken
// out. The last two tests use plain functions of their arguments and do without the fixture.
class AccountRequests : public selecttest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // Old IDs 21 and 43 become records 2 and 3.
        ownRoles({91, 21, 43});
        // The two totals differ from each other, so a request line that swapped them would not
        // match.
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
    }
};

TEST_F(AccountRequests, EachRequestLineWhole) {
    const std::string roles = VxFunc::getAllRoleDataTxt();
    // Two separators mean three role records, so the lines below really carry a list and not a
    // single role.
    ASSERT_EQ(std::count(roles.begin(), roles.end(), '#'), 2);
    // The 2 and 3 before the role text are the record numbers of the roles set up above. The role
    // text comes from the live function, so this pins its place in the line and not its format.
    EXPECT_EQ(VxRegistration::requestLine("Liu").str(),
              "wei@example.org^12345678^Liu^7^119-7-20231114221320-00042^119^1200^300^3^2^3^" + roles +
                  "^Desk Phone 2");
    EXPECT_EQ(VxTakeOver::requestLine("Cao", "k2-x9").str(),
              "Cao^k2-x9^7^119-7-20231114221320-00042^119^1200^300^3");
    // Unlike the take-over line, which opens with the typed name and code, this one carries both
    // save texts, because here the device hands its army out.
    EXPECT_EQ(VxTransferCode::requestLine().str(), "wei@example.org^12345678^Wei^" + VxFunc::getVirDataTxt() +
                                                       "^" + roles +
                                                       "^7^119-7-20231114221320-00042^119^1200^300^3");
    // Without the two reported roles their record numbers are 0.
    G_aRoleData.erase(G_aRoleData.begin() + 1, G_aRoleData.end());
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 1);
    // The 3 in front stays although one role is left, so it is not a count of the list; just the
    // two record numbers drop to 0.
    EXPECT_NE(VxRegistration::requestLine("Liu").str().find("^3^0^0^" + VxFunc::getAllRoleDataTxt() + "^"),
              std::string::npos);
}

TEST_F(AccountRequests, RegistrationAnswers) {
    // A good answer has 14 fields: status, message, name, level, VIP level and nine points.
    const std::string good = "0^Welcome, Liu!^Liu^1^0^100^200^3^4^5^6^7^8^9";
    struct Case {
        std::string line;
        Outcome outcome;
        const char* message;
    };
    // The status decides first. A missing or non-numeric one, or one with nothing after it, is no
    // answer and leaves the message empty. Any number but 0, negative ones too, is a refusal and
    // needs just its message. With 0 the army itself must be complete, and a malformed one still
    // hands back the message. Fields after the fourteenth are ignored.
    const Case cases[] = {
        {"", Outcome::NoAnswer, ""},
        {"0", Outcome::NoAnswer, ""},
        {"x^Welcome", Outcome::NoAnswer, ""},
        {"3^That name is taken.", Outcome::Refused, "That name is taken."},
        {"-1^Try later", Outcome::Refused, "Try later"},
        {"0^ok^Liu^1^0^100^200^3^4^5^6^7^8", Outcome::Malformed, "ok"},    // 13 fields
        {"0^ok^Liu^0^0^100^200^3^4^5^6^7^8^9", Outcome::Malformed, "ok"},  // level 0
        {"0^ok^Liu^1^0^100^2o0^3^4^5^6^7^8^9", Outcome::Malformed, "ok"},
        {"0^ok^Li#u^1^0^100^200^3^4^5^6^7^8^9", Outcome::Malformed, "ok"},  // breaks the save
        {"0^ok^^1^0^100^200^3^4^5^6^7^8^9", Outcome::Malformed, "ok"},
        {"0^ok^Liu^1^^100^200^3^4^5^6^7^8^9", Outcome::Malformed, "ok"},
        {good, Outcome::Accepted, "Welcome, Liu!"},
        {good + "^more", Outcome::Accepted, "Welcome, Liu!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const VxRegistration::Answer answer = VxRegistration::read(answerOf(c.line));
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.message, c.message);
    }
    const VxRegistration::Answer answer = VxRegistration::read(answerOf(good));
    EXPECT_EQ(answer.name, "Liu");
    EXPECT_EQ(answer.level, 1);
    EXPECT_EQ(answer.vipLevel, 0);
    // The points start at the sixth field. No two are equal, so a reader that is off by one place
    // or swaps two of them is caught.
    const std::array<int32_t, 9> points{100, 200, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(answer.points, points);
}

TEST_F(AccountRequests, TakeOverAndCodeAnswers) {
    struct Case {
        std::string line;
        Outcome takeOver;
        Outcome code;
    };
    const std::string fifty(50, 'k');
    // Both readers need a text in the third and fourth fields. The take-over takes any content
    // there, while the code reader also checks the fourth as a code: at most 50 characters from a
    // limited set. So 51 letters pass one reader and fail the other.
    const Case cases[] = {
        {"", Outcome::NoAnswer, Outcome::NoAnswer},
        {"0", Outcome::NoAnswer, Outcome::NoAnswer},
        {"5^Wrong code.", Outcome::Refused, Outcome::Refused},
        {"0^ok^text", Outcome::Malformed, Outcome::Malformed},
        {"0^ok^text^ab-c_9.=@~,", Outcome::Accepted, Outcome::Accepted},
        {"0^ok^text^" + fifty, Outcome::Accepted, Outcome::Accepted},
        // Codes the other device could not type: no code, the save stays.
        {"0^ok^text^", Outcome::Malformed, Outcome::Malformed},  // the empty last field is none
        {"0^ok^text^" + fifty + "k", Outcome::Accepted, Outcome::Malformed},
        {"0^ok^text^ab cd", Outcome::Accepted, Outcome::Malformed},
        {"0^ok^text^ab\xc3\xa9", Outcome::Accepted, Outcome::Malformed},
        {"0^ok^text^a#b", Outcome::Accepted, Outcome::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(VxTakeOver::read(answerOf(c.line)).outcome, c.takeOver);
        EXPECT_EQ(VxTransferCode::read(answerOf(c.line)).outcome, c.code);
    }
    EXPECT_EQ(VxTakeOver::read(answerOf("5^Wrong code.")).message, "Wrong code.");
    EXPECT_EQ(VxTransferCode::read(answerOf("5^Wrong code.")).message, "Wrong code.");
    // Only the caret splits an answer. The # signs inside the two texts belong to the save format
    // and must come through untouched.
    const VxTakeOver::Answer army = VxTakeOver::read(answerOf("0^ok^119#Cao#x^r1#r2^extra"));
    EXPECT_EQ(army.envText, "119#Cao#x");
    EXPECT_EQ(army.rolesText, "r1#r2");
    const VxTransferCode::Answer code = VxTransferCode::read(answerOf("0^ok^Keep it safe.^k2x9"));
    EXPECT_EQ(code.text, "Keep it safe.");
    EXPECT_EQ(code.code, "k2x9");
}

TEST(CreateArmyInput, NamesAndCodesTheServerCanTake) {
    using Mode = VxCreateArmy::Mode;
    struct Case {
        Mode mode;
        const char* name;
        const char* code;
        int text;
    };
    // The result is the number of the text to show, or 0 when the input can go out: 442 complains
    // about the name, 532 about the code. The sets differ, since _ @ and . are refused in a name
    // but allowed in a code, and a name may hold characters outside ASCII where a code may not.
    const Case cases[] = {
        {Mode::Register, "", "", 442},
        {Mode::Register, "Liu", "", 0},
        {Mode::Register, "Liu", "ab cd", 0},  // the code counts only when taking over
        {Mode::Register, "a_b", "", 442},
        {Mode::Register, "a@b", "", 442},
        {Mode::Register, "a.b", "", 442},
        {Mode::Register, "\xe5\x88\x98\xe5\xa4\x87", "", 0},
        {Mode::Register, "Liu B", "", 0},
        {Mode::TakeOver, "", "k2x9", 442},
        {Mode::TakeOver, "Cao", "", 532},
        {Mode::TakeOver, "Cao", "ab cd", 532},
        {Mode::TakeOver, "Cao", "ab\xc3\xa9", 532},
        {Mode::TakeOver, "Cao", "a#b", 532},
        {Mode::TakeOver, "Cao", "ab-c_9.=@~,", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / " << c.code);
        EXPECT_EQ(VxCreateArmy::checkInput(c.mode, c.name, c.code), c.text);
    }
}

TEST(SetSceneRules, TipPagesWrapAndButtonsShareTheRow) {
    // Five rows: a header and tips 1 to 4.
    EXPECT_EQ(SetScene::wrapPage(5, 5), 1);
    // Row 0 is the header and no page, so stepping back from page 1 gives 0, which wraps to the
    // last row, 5 - 1 = 4.
    EXPECT_EQ(SetScene::wrapPage(0, 5), 4);
    EXPECT_EQ(SetScene::wrapPage(4, 5), 4);
    EXPECT_EQ(SetScene::wrapPage(1, 5), 1);
    EXPECT_EQ(SetScene::wrapPage(2, 2), 1);  // one tip only
    // Width 76 gives a step of 86, a gap of 10, and the fifth button ends at 30 + 344 + 76 = 450.
    // At width 80 the gap shrinks to 5 and the row ends at 450 again.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SetScene::buttonX(i, 76), 30 + 86 * i) << i;
    EXPECT_EQ(SetScene::buttonX(4, 80), 30 + 4 * 85);
    // Five buttons of 90 are 30 too wide for the 420 between 30 and 450. Shared over four gaps
    // that is -7 when cut toward zero; rounding down would give -8.
    EXPECT_EQ(SetScene::buttonX(1, 90), 30 + 90 - 7);  // wider buttons overlap a little
}

}  // namespace
