// The home base's requests apart from their screens: each whole request
// line, each answer read by position and stored, the level-up checks, the
// five-minute sync rule and the information scene's page buttons.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/base/VxArmyLevelUp.h"
#include "game/scenes/base/VxArmySync.h"
#include "game/scenes/base/VxBaseArea.h"
#include "game/scenes/base/VxMessagePage.h"
#include "game/scenes/base/VxSignIn.h"
#include "game/scenes/start/VxVersionCheck.h"
#include "support/SelectTestSupport.h"

namespace {

using Outcome = AnswerOutcome;
using selecttest::answerOf;

// Six fields that open each expected request; the fifth joins its parts with hyphens, so it still
// counts as one field between carets.
const std::string kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119";
// The first two numbers are what SetUp puts into G_lnTotalExp and G_S_lnMaxExp, so a change there
// must be made here too.
const std::string kTail = "1200^300^3";
// Twelve fields of a sync with points 100…500, level 3 and VIP level 0.
const std::string kSync = "0^Synced.^100^200^300^400^500^3^0^Army Wei-3 generals^LEAD0001^CLAN0002";

class HomeRequests : public selecttest::PackTest {
protected:
    // The base class prepares its state first and the roles and globals are set on top of it; in
    // the other order the base could overwrite them.
    void SetUp() override {
        PackTest::SetUp();
        ownRoles({91, 21});
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
        VxFunc::setGString(GString::DeviceInfo, "Desk Phone 2");
    }
};

// Expected lines are compared whole, so a field that moves or goes missing fails even if every
// value is still present somewhere.
TEST_F(HomeRequests, EachRequestLineWhole) {
    VxFunc::setGInt(GInt::PolicyAgreed, 1);
    VxFunc::setGInt(GInt::Backup, BackupState::kDone);
    VxFunc::G_setOreNum(0, -1);
    VxFunc::setGInt(GInt::EquListReceived, 0);
    // With the backup done, the three places for game data, roles and device stay empty but keep
    // their carets, so SN-0042 and the two flags hold their positions. Both flags read 1 here,
    // while ore 0 is -1 and the list flag is 0.
    EXPECT_EQ(VxArmySync::requestLine().str(), kHead + "^" + kTail + "^1^^^^SN-0042^1^1");
    // A backup due goes along whole; the run has ore and the catalogue now.
    VxFunc::setGInt(GInt::Backup, BackupState::kDue);
    VxFunc::G_setOreNum(0, 0);
    VxFunc::setGInt(GInt::EquListReceived, 1);
    // Both texts come from the game's own functions, so the expected line follows the test data
    // instead of repeating a long save text.
    const std::string envText = VxFunc::getVirDataTxt();
    const std::string roles = VxFunc::getAllRoleDataTxt();
    EXPECT_EQ(VxArmySync::requestLine().str(),
              kHead + "^" + kTail + "^1^" + envText + "^" + roles + "^Desk Phone 2^SN-0042^0^0");
    // Building the line does not settle the backup. It stays due until an accepted answer is
    // applied, so a lost request sends the data again next time.
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kDue);
    // Due without a name: nothing to back up, and the state says so.
    koVxEvn.setStringForKey("ARMY_NAME", "");
    // The third field is empty but its caret remains, and the three backup places are empty as
    // well although the state was kDue.
    EXPECT_EQ(VxArmySync::requestLine().str(),
              "wei@example.org^12345678^^7^119-7-20231114221320-00042^119^" + kTail + "^1^^^^SN-0042^0^0");
    // requestLine has a side effect here: with no army name it moves the state from kDue to
    // kNoArmy itself, before anything is sent.
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kNoArmy);
    // The name has to be back before the next checks, since kHead contains it.
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");

    // Level-up and sign-in send identical text, so the line alone does not tell the two requests
    // apart.
    EXPECT_EQ(VxArmyLevelUp::requestLine().str(), kHead + "^" + kTail);
    EXPECT_EQ(VxSignIn::requestLine().str(), kHead + "^" + kTail);
    // The first argument follows the head and the page number closes the line, after the common
    // tail.
    EXPECT_EQ(VxMessagePage::requestLine(27, 2).str(), kHead + "^27^0^" + kTail + "^2");
}

// Reading goes in stages. Without a numeric code and a message there is no answer; a code other
// than 0 is a refusal; then twelve fields with whole numbers and a level of at least 1 are needed.
// What follows the twelfth field is optional and cannot make the answer malformed.
TEST_F(HomeRequests, SyncAnswers) {
    struct Case {
        std::string line;
        Outcome outcome;
        bool ore;
        bool equipment;
    };
    const std::string ore = "^1_2_3_4_5_6_7_8";
    // Ore and equipment are judged separately. Seven ore numbers, or an x among eight, only drop
    // the ore, and the lists behind seven numbers are still taken. A ninth number does no harm.
    const Case cases[] = {
        {"", Outcome::NoAnswer, false, false},
        {"0", Outcome::NoAnswer, false, false},
        {"x^Synced.", Outcome::NoAnswer, false, false},
        {"4^Synced.", Outcome::Refused, false, false},
        {"0^Synced.^100^200^300^400^500^3^0^info^LEAD0001", Outcome::Malformed, false, false},  // 11 fields
        {"0^Synced.^100^200^300^400^500^0^0^info^a^b", Outcome::Malformed, false, false},        // level 0
        {"0^Synced.^100^2x0^300^400^500^3^0^info^a^b", Outcome::Malformed, false, false},
        {"0^Synced.^100^200^300^400^500^3^^info^a^b", Outcome::Malformed, false, false},
        {kSync, Outcome::Accepted, false, false},
        {kSync + ore, Outcome::Accepted, true, false},                      // 13 fields
        {kSync + ore + "^catalogue", Outcome::Accepted, true, false},       // 14: no lists yet
        {kSync + ore + "^cat^owned", Outcome::Accepted, true, true},        // 15
        {kSync + "^1_2_3_4_5_6_7" + "^cat^owned", Outcome::Accepted, false, true},
        {kSync + "^1_2_3_4_x_6_7_8", Outcome::Accepted, false, false},
        {kSync + "^1_2_3_4_5_6_7_8_9", Outcome::Accepted, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const VxArmySync::Answer answer = VxArmySync::read(answerOf(c.line));
        EXPECT_EQ(answer.outcome, c.outcome);
        // Refused and malformed answers keep the server's text; it is blank only when there was no
        // usable answer at all.
        EXPECT_EQ(answer.message, c.outcome == Outcome::NoAnswer ? "" : "Synced.");
        EXPECT_EQ(answer.hasOre, c.ore);
        EXPECT_EQ(answer.hasEquipment, c.equipment);
    }
    const VxArmySync::Answer answer = VxArmySync::read(answerOf(kSync + ore));
    EXPECT_EQ(answer.points, (std::array<int32_t, 5>{100, 200, 300, 400, 500}));
    EXPECT_EQ(answer.level, 3);
    // The tenth field uses a hyphen for a line break, and reading turns it into a newline.
    EXPECT_EQ(answer.info, "Army Wei\n3 generals");
    EXPECT_EQ(answer.leagueLed, "LEAD0001");
    EXPECT_EQ(answer.leagueJoined, "CLAN0002");
    EXPECT_EQ(answer.ore, (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Starts from a known catalogue and old values, then applies several answers in a row, so each
// check also depends on what the earlier ones stored.
TEST_F(HomeRequests, SyncStoresWhatCameAndKeepsShortEquipmentLists) {
    const std::string catalogue = "10_1_1_Sword_eq10.png_0#11_1_8_Mail_eq11.png_0";
    VxFunc::readEquListFromSync(catalogue, "");
    // The baseline of two entries matters: the later checks tell kept lists from replaced ones by
    // this count alone.
    ASSERT_EQ(G_aEquDataM.size(), 2u);
    // Both keys start at 0, so the 2 found in each of them below must come from the single VIP
    // field of the answer.
    koVxEvn.setIntegerForKey("ARMY_VIPLV", 0);
    koVxEvn.setIntegerForKey("VxKorro_VPNO", 0);
    VxFunc::setGInt(GInt::Backup, BackupState::kDue);
    VxFunc::setStringForKey(VxVersionCheck::kLastBackupKey, "20200101");

    // Lists of five characters or fewer leave the stored ones as they are.
    VxArmySync::apply(VxArmySync::read(
        answerOf("0^Synced.^100^200^300^400^500^3^2^A-B^LEAD0001^CLAN0002^1_2_3_4_5_6_7_8^12345^")));
    EXPECT_EQ(G_aEquDataM.size(), 2u);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P5"), 500);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_LV"), 3);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_VIPLV"), 2);
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_VPNO"), 2);
    EXPECT_EQ(VxFunc::getGString(GString::ArmySummary), "A\nB");
    EXPECT_EQ(VxFunc::getGString(GString::LeagueId2), "CLAN0002");
    // Ore kinds count from 0, so index 7 holds the last of the eight numbers.
    EXPECT_EQ(VxFunc::G_getOreNum(7), 8);
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kDone);
    // Both sides use the game's own date, so the check needs no fixed day; the old 2020 value
    // proves that the key was rewritten.
    EXPECT_EQ(VxFunc::getStringForKey(VxVersionCheck::kLastBackupKey),
              VxVersionCheck::dateText(VxFunc::getDateVX()));
    // A second VxEnv reads the save back, which shows that apply wrote it out and did not only
    // change koVxEvn in memory.
    VxEnv stored;
    ASSERT_EQ(stored.readSaveData(), 0);
    EXPECT_EQ(stored.getIntegerForKey("ARMY_P1"), 100);

    // Fourteen fields carry no lists, fifteen replace them.
    VxArmySync::apply(VxArmySync::read(answerOf(kSync + "^1_2_3_4_5_6_7_8^10_1_1_Sword_eq10.png_0")));
    EXPECT_EQ(G_aEquDataM.size(), 2u);
    VxArmySync::apply(VxArmySync::read(
        answerOf(kSync + "^1_2_3_4_5_6_7_8^10_1_1_Sword_eq10.png_0^501_10_1_0_0_0_1_2_3_4_5_6_7_8_9_10")));
    ASSERT_EQ(G_aEquDataM.size(), 1u);
    // Asserted rather than expected, because the next line uses element 0.
    ASSERT_EQ(G_aEquData.size(), 1u);
    EXPECT_EQ(G_aEquData[0]->getEqIndex(), 0);
    // A refusal stores nothing.
    VxArmySync::apply(VxArmySync::read(answerOf("4^No.^1^1^1^1^1^1^1^x^y^z")));
    // The refused line has all twelve fields and a 1 in each number, so storing it by mistake
    // would show 1 here instead of 100.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 100);
}

// The elapsed seconds must be more than 300, so exactly 300 is not due and 301 is. As an unsigned
// number, a difference of -1 becomes huge, and a clock set back leads to a sync instead of a long
// wait.
TEST_F(HomeRequests, TheSyncWaitsFiveMinutesCountedUnsigned) {
    const int64_t now = 1766448000;
    EXPECT_FALSE(VxBaseArea::syncDue(now, now));
    EXPECT_FALSE(VxBaseArea::syncDue(now + 300, now));
    EXPECT_TRUE(VxBaseArea::syncDue(now + 301, now));
    EXPECT_TRUE(VxBaseArea::syncDue(now - 1, now));  // the clock went back
    // A last time of 0 makes the difference the whole clock value, so 0 serves as the way to force
    // a sync.
    EXPECT_TRUE(VxBaseArea::syncDue(now, 0));
}

// The merit in p5 is checked before p1 and p2. The amounts in these rows are the level squared
// times 1000, 500 and 200: level 3 needs 9000, 4500 and 1800, level 8 needs 64000, 32000 and
// 12800.
TEST_F(HomeRequests, LevelUpNeedsItsPointsFirst) {
    struct Case {
        int level;
        int64_t p1, p2, p5;
        std::string message;
    };
    // The first three rows are each one short in a different value. A shortage of p1 and one of p2
    // give the same text 465, which names both amounts.
    const Case cases[] = {
        {3, 9000, 4500, 1799, VxFunc::formatEnv(464, 4, 1800)},
        {3, 8999, 4500, 1800, VxFunc::formatEnv(465, 4, 9000, 4500)},
        {3, 9000, 4499, 1800, VxFunc::formatEnv(465, 4, 9000, 4500)},
        {3, 9000, 4500, 1800, VxFunc::formatEnv(466, 9000, 4500, 4)},
        {1, 1000, 500, 200, VxFunc::formatEnv(466, 1000, 500, 2)},
        {8, 64000, 32000, 12799, VxFunc::formatEnv(464, 9, 12800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const VxArmyLevelUp::Offer offer = VxArmyLevelUp::offer(c.level, c.p1, c.p2, c.p5);
        EXPECT_EQ(offer.message, c.message);
        // Text 466 is the question whether to raise; the other two only explain what is lacking,
        // so raising must be impossible with them.
        EXPECT_EQ(offer.canRaise(), offer.text == 466);
    }
    // The caret in the text is its line break and is still there after formatting; turning it into
    // a newline is left to the display.
    EXPECT_EQ(VxFunc::formatEnv(464, 4, 1800), "Army level 4 needs 1800 merit.^Win more battles and come back!");

    struct Answer {
        std::string line;
        Outcome outcome;
    };
    // An accepted answer needs five whole fields, the last being the new level, and a level of 0
    // is refused as malformed.
    const Answer answers[] = {
        {"", Outcome::NoAnswer},          {"3^Not enough gold.", Outcome::Refused},
        {"0^ok^10^20", Outcome::Malformed}, {"0^ok^10^20^0", Outcome::Malformed},
        {"0^ok^1x^20^4", Outcome::Malformed}, {"0^ok^10^20^4", Outcome::Accepted},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.line);
        EXPECT_EQ(VxArmyLevelUp::read(answerOf(a.line)).outcome, a.outcome);
    }
    koVxEvn.setIntegerForKey("ARMY_P5", 1800);
    VxArmyLevelUp::apply(VxArmyLevelUp::read(answerOf("0^ok^10^20^4")));
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P1"), 10);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P2"), 20);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_LV"), 4);
    // The answer has no field for merit, so the 1800 set above must survive.
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P5"), 1800);
}

// Answers come in several lengths. Eight fields are enough; from the eleventh on come two more
// numbers, three message lines, the presents, the days and the colour. The calendar needs eighteen
// fields and the colour nineteen.
TEST_F(HomeRequests, SignInAnswers) {
    // This holds ten fields, the eight required ones and two more, so adding ^6^7^Extra makes
    // thirteen.
    const std::string eight = "0^ok^1^2^3^4^5^100^0^0";
    // The two numbers are the seventh and eighth fields of the answer, here 5 and 100.
    const std::string signedText = VxFunc::formatEnv(463, 5, 100);
    struct Case {
        std::string line;
        Outcome outcome;
        std::string message;
        bool calendar;
        bool colour;
    };
    const Case cases[] = {
        {"", Outcome::NoAnswer, "", false, false},
        {"1^Signed in already today.", Outcome::Refused, "Signed in already today.", false, false},
        {"0^ok^1^2^3^4^5", Outcome::Malformed, "ok", false, false},
        {"0^ok^1^2^3^4^5^x", Outcome::Malformed, "ok", false, false},
        {"0^ok^1^2^3^4^5^100", Outcome::Accepted, signedText, false, false},
        {eight + "^6^7^Extra", Outcome::Accepted, signedText + "\nExtra", false, false},        // 13 fields
        {eight + "^6^x^Extra", Outcome::Malformed, "ok", false, false},
        {eight + "^6^7^Extra^^More^-", Outcome::Accepted, signedText + "\nExtra\nMore", false, false},  // 16
        {eight + "^6^7^E^M^N^Cap#Sword^3^9", Outcome::Accepted, signedText + "\nE\nM\nN", true, false},  // 18
        {eight + "^6^7^E^M^N^Cap#Sword^3^2^-", Outcome::Accepted, signedText + "\nE\nM\nN", true, true},  // 19
        {eight + "^6^7^E^M^N^Cap#Sword^three^2^-", Outcome::Malformed, "ok", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const VxSignIn::Answer answer = VxSignIn::read(answerOf(c.line));
        EXPECT_EQ(answer.outcome, c.outcome);
        // An accepted answer's own message is just "ok", so the composed text is compared there
        // and the raw message in the other cases.
        EXPECT_EQ(c.outcome == Outcome::Accepted ? VxSignIn::signedMessage(answer) : answer.message, c.message);
        EXPECT_EQ(answer.hasCalendar, c.calendar);
        EXPECT_EQ(answer.hasColour, c.colour);
    }

    // Eighteen fields: the calendar and the days, the colour kind kept.
    VxFunc::setGInt(GInt::SignInColour, 1);
    VxSignIn::apply(VxSignIn::read(answerOf(eight + "^6^7^E^M^N^Cap#Sword^3^9")));
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P4"), 4);
    EXPECT_EQ(koVxEvn.getIntegerForKey("ARMY_P6"), 7);
    EXPECT_EQ(VxFunc::getGString(GString::SignInPresents), "Cap#Sword");
    EXPECT_EQ(VxFunc::getGInt(GInt::SignInDays), 3);
    EXPECT_EQ(VxFunc::getGString(GString::SignInMessage), signedText + "\nE\nM\nN");
    // The 9 in the eighteenth field is not taken as a colour, because the nineteenth is absent;
    // the 1 set before stays.
    EXPECT_EQ(VxFunc::getGInt(GInt::SignInColour), 1);
    VxSignIn::apply(VxSignIn::read(answerOf(eight + "^6^7^E^M^N^Cap#Sword^0^2^-")));
    EXPECT_EQ(VxFunc::getGInt(GInt::SignInColour), 2);
    // With 0 days there is nothing to tick, so the calendar stays closed although the presents did
    // arrive.
    EXPECT_FALSE(VxSignIn::read(answerOf(eight + "^6^7^E^M^N^Cap#Sword^0^2^-")).opensCalendar());
    VxEnv stored;
    ASSERT_EQ(stored.readSaveData(), 0);
    EXPECT_EQ(stored.getIntegerForKey("ARMY_P5"), 6);
}

// The title is the text before the first full stop and the content is what follows, with its
// leading space kept. Without a full stop the whole text serves as both. A total that is missing,
// unreadable or negative counts as 0.
TEST_F(HomeRequests, MessagePagesAndTheirButtons) {
    struct Case {
        std::string line;
        bool answered;
        std::string title;
        std::string content;
        int total;
    };
    // A bare code is no answer, while a refusal counts as answered and puts its text in the title.
    const Case cases[] = {
        {"", false, "", "", 0},
        {"0", false, "", "", 0},
        {"2^Not for you.", true, "Not for you.", "", 0},
        {"0^ok^Heading. A sentence. Another.^11", true, "Heading", " A sentence. Another.", 11},
        {"0^ok^No full stop^3", true, "No full stop", "No full stop", 3},
        {"0^ok^.Leading stop", true, "", "Leading stop", 0},
        {"0^ok^A.B^x", true, "A", "B", 0},
        {"0^ok^A.B^-4", true, "A", "B", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const VxMessagePage::Answer answer = VxMessagePage::read(answerOf(c.line));
        EXPECT_EQ(answer.answered, c.answered);
        EXPECT_EQ(answer.title, c.title);
        EXPECT_EQ(answer.content, c.content);
        EXPECT_EQ(answer.total, c.total);
    }

    struct Buttons {
        int total, page;
        bool on, visible, previous, next;
    };
    // A page holds five messages, so 11 fill three pages and 10 exactly two, which leaves no next
    // on page 2. With on false the buttons stay visible but dead; with a total of 0 they are
    // hidden.
    const Buttons buttons[] = {
        {11, 1, true, true, false, true},  {11, 2, true, true, true, true},  {11, 3, true, true, true, false},
        {10, 2, true, true, true, false},  {11, 2, false, true, false, false}, {0, 1, true, false, false, false},
    };
    for (const Buttons& b : buttons) {
        SCOPED_TRACE(std::to_string(b.total) + " messages, page " + std::to_string(b.page));
        const VxMessagePage::PageButtons got = VxMessagePage::pageButtons(b.total, b.page, b.on);
        EXPECT_EQ(got.visible, b.visible);
        EXPECT_EQ(got.previous, b.previous);
        EXPECT_EQ(got.next, b.next);
    }
}

}  // namespace
