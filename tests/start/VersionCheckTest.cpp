// The version check apart from the screen: the daily backup decision, the
// request line field by field, the answer by position and what follows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/CoreTestSupport.h"
#include "engine/Log.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/scenes/start/VxVersionCheck.h"

namespace {

using Next = VxVersionCheck::Next;

class VersionCheckTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        writeEnv({{0, "DejaVuSans.ttf"}});
        VxFunc::initStatic();
    }

    static VxRoleData* addRole(int oldId, int exp, int wins, int defeats) {
        VxRoleData* role = VxRoleData::create();
        role->setValueByName("m_nOldID", oldId);
        role->setValueByName("m_nExp", exp);
        role->setValueByName("m_nWin", wins);
        role->setValueByName("m_nFail", defeats);
        role->setName("R" + std::to_string(oldId));
        G_aRoleData.emplace_back(role);
        koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int64_t>(G_aRoleData.size()));
        return role;
    }
};

TEST_F(VersionCheckTest, BackupIsDueOncePerDayAndOnlyForAnArmy) {
    EXPECT_EQ(VxVersionCheck::backupState("", "", 20231114), BackupState::kNoArmy);
    EXPECT_EQ(VxVersionCheck::backupState("", "20231113", 20231114), BackupState::kNoArmy);
    EXPECT_EQ(VxVersionCheck::backupState("Wei", "", 20231114), BackupState::kDue);
    EXPECT_EQ(VxVersionCheck::backupState("Wei", "20231113", 20231114), BackupState::kDue);
    EXPECT_EQ(VxVersionCheck::backupState("Wei", "20231114", 20231114), BackupState::kDone);
}

TEST_F(VersionCheckTest, RequestLineCarriesTheArmyInWireOrder) {
    addRole(91, 300, 4, 1);
    addRole(24, 900, 7, 2);
    addRole(26, 900, 1, 0);   // same experience: the first one stays the top role
    addRole(50, 5000, 9, 9);  // not owned: beyond "VxKorro_PlayerNum"
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 3);
    koVxEvn.setIntegerForKey("VxKorro_PassNum", 6);
    koVxEvn.setIntegerForKey("ARMY_LV", 4);
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    koVxEvn.setStringForKey("ARMY_EMAIL", "a@b.c");
    koVxEvn.setStringForKey("ARMY_PASS", "12345678");
    VxFunc::setGString(GString::InstallId, "119-7-20231114221320-00042");
    VxFunc::G_S_lnMaxExp = 77;

    EXPECT_EQ(
        VxVersionCheck::requestLine(BackupState::kDone).str(),
        "7^6^2100^3^12^3^119^4^24^900^119-7-20231114221320-00042^77^Wei^a@b.c^12345678^3^^^Desk Phone 2");

    // A due backup sends the environment text and the three role texts.
    const std::string due = VxVersionCheck::requestLine(BackupState::kDue).str();
    const std::string saves = VxFunc::getVirDataTxt() + "^" + VxFunc::getAllRoleDataTxt() + "^Desk Phone 2";
    ASSERT_GT(due.size(), saves.size());
    EXPECT_EQ(due.substr(due.size() - saves.size()), saves);
    const std::string roles = VxFunc::getAllRoleDataTxt();
    EXPECT_EQ(std::count(roles.begin(), roles.end(), '#'), 2);
}

TEST_F(VersionCheckTest, NoRolesSendZeroForTheTopRole) {
    const std::string line = VxVersionCheck::requestLine(BackupState::kNoArmy).str();
    EXPECT_EQ(line.substr(0, line.find("^^")), "7^0^0^0^0^0^119^0^0^0");
}

TEST_F(VersionCheckTest, AnswerFieldsByPosition) {
    const VxVersionCheck::Answer shortAnswer = VxVersionCheck::parseAnswer({"120", "1", "m", "n", "5", "x"});
    EXPECT_FALSE(shortAnswer.usable);
    EXPECT_EQ(shortAnswer.version, 0);
    EXPECT_TRUE(shortAnswer.notice1.empty());

    const auto seven = VxVersionCheck::parseAnswer({"121", "2", "Update!", "Notice", "44", "-", "share me"});
    EXPECT_TRUE(seven.usable);
    EXPECT_EQ(seven.version, 121);
    EXPECT_EQ(seven.kind, 2);
    EXPECT_EQ(seven.notice1, "Update!");
    EXPECT_EQ(seven.notice2, "Notice");
    EXPECT_EQ(seven.field4, 44);
    EXPECT_EQ(seven.share, "share me");
    EXPECT_FALSE(seven.hasExtra);
    EXPECT_FALSE(seven.hasField14);

    // Field 7 and 8 count only with more than 8 fields, field 14 with more than 14.
    EXPECT_FALSE(VxVersionCheck::parseAnswer({"1", "0", "", "", "0", "", "s", "t"}).hasExtra);
    const auto fifteen = VxVersionCheck::parseAnswer(
        {"x", "0", "", "", "zz", "", "s", "fifteen", "8", "9", "10", "11", "12", "13", "thirteen"});
    EXPECT_EQ(fifteen.version, 0);  // not a number
    EXPECT_EQ(fifteen.field4, 0);
    EXPECT_TRUE(fifteen.hasExtra);
    EXPECT_EQ(fifteen.field7, "fifteen");
    EXPECT_EQ(fifteen.field8, 8);
    EXPECT_TRUE(fifteen.hasField14);
    EXPECT_EQ(fifteen.field14, "thirteen");
}

TEST_F(VersionCheckTest, AnAnswerOfSixFieldsIsRefusedAndLogged) {
    // A mandatory update whose share text was left empty: the split leaves six fields.
    const std::vector<std::string> full = {"120", "1", "Update now", "", "0", "-", ""};
    const std::string logged = "version check: refused an answer of 6 fields";
    struct Case {
        size_t fields;
        bool usable;
        bool logs;
    };
    const Case cases[] = {
        {0, false, false}, {1, false, false}, {5, false, false}, {6, false, true}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        engine::LogCapture capture;
        const auto answer =
            VxVersionCheck::parseAnswer(std::vector<std::string>(full.begin(), full.begin() + c.fields));
        EXPECT_EQ(answer.usable, c.usable);
        EXPECT_EQ(capture.contains(logged), c.logs);
        EXPECT_EQ(capture.contains("version 120, kind 1"), c.logs);
        EXPECT_EQ(VxVersionCheck::nextStep(answer), c.usable ? Next::MustUpdate : Next::Menu);
    }
    // The fields are the server's bytes: logged escaped, never raw.
    engine::LogCapture capture;
    VxVersionCheck::parseAnswer({"120\x1b[2J", std::string(1000, 'k'), "", "", "", ""});
    ASSERT_TRUE(capture.contains(logged));
    for (const std::string& line : capture.lines()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos);
        EXPECT_LT(line.size(), 500u);
    }
}

TEST_F(VersionCheckTest, WhatFollowsTheAnswer) {
    struct Case {
        int version;
        int kind;
        const char* notice2;
        Next next;
    };
    const Case cases[] = {
        {120, 0, "", Next::Update},
        {120, 2, "a long notice", Next::Update},
        {120, 1, "", Next::MustUpdate},
        {120, 3, "a long notice", Next::Nothing},
        {120, -1, "", Next::Nothing},
        {119, 1, "", Next::Menu},
        {119, 0, "123456", Next::Menu},
        {119, 0, "1234567", Next::Notice},
        {0, 0, "a long notice", Next::Notice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << "/" << c.kind << "/" << c.notice2);
        VxVersionCheck::Answer answer;
        answer.usable = true;
        answer.version = c.version;
        answer.kind = c.kind;
        answer.notice2 = c.notice2;
        EXPECT_EQ(VxVersionCheck::nextStep(answer), c.next);
    }
    EXPECT_EQ(VxVersionCheck::nextStep(VxVersionCheck::parseAnswer({})), Next::Menu);
}

TEST_F(VersionCheckTest, AUsableAnswerKeepsItsValuesAndRecordsADueBackup) {
    const auto answer = VxVersionCheck::parseAnswer(
        {"119", "0", "", "", "44", "-", "share me", "fifteen", "8", "9", "10", "11", "12", "13", "thirteen"});

    // A failed answer changes nothing, not even a due backup.
    VxFunc::setGInt(GInt::Backup, BackupState::kDue);
    VxVersionCheck::applyAnswer(VxVersionCheck::parseAnswer({"119"}));
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kDue);
    EXPECT_EQ(host.store.count("VX_LASD"), 0u);

    VxVersionCheck::applyAnswer(answer);
    EXPECT_EQ(VxFunc::getGInt(GInt::VersionField4), 44);
    EXPECT_EQ(VxFunc::getGString(GString::ShareText), "share me");
    EXPECT_EQ(VxFunc::getGString(GString::VersionText7), "fifteen");
    EXPECT_EQ(VxFunc::getGInt(GInt::VersionField8), 8);
    EXPECT_EQ(VxFunc::getGString(GString::VersionText14), "thirteen");
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kDone);
    EXPECT_EQ(VxFunc::getStringForKey("VX_LASD"), "20231114");

    // Without a due backup the date stays as it was.
    VxFunc::setStringForKey("VX_LASD", "20231101");
    VxFunc::setGInt(GInt::Backup, BackupState::kNoArmy);
    VxVersionCheck::applyAnswer(answer);
    EXPECT_EQ(VxFunc::getStringForKey("VX_LASD"), "20231101");
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kNoArmy);
}

}  // namespace
