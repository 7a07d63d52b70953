// The account requests from request line to answer line: registration, the
// password login every request goes through, the title's version check with
// its daily backup, take-over codes and help texts.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "game/scenes/start/VxVersionCheck.h"
#include "server/auth/Secrets.h"
#include "server/core/InputRules.h"
#include "server/core/Refusal.h"
#include "server/core/RequestReader.h"

namespace servertest {
namespace {

using server::ResultCode;

// Answers carry their result as decimal text in field 0, so the expected ResultCode is put in the
// same form for comparing.
std::string code(ResultCode c) { return std::to_string(static_cast<int>(c)); }

// Each test runs once per store named in the instantiation at the end. Tests act through post,
// which returns the answer split into fields, and look behind the answer through army and
// store_->transact. now_ is the clock they move forward to reach the end of a throttle window, a
// day or a code's lifetime.
class Accounts : public OnBothStores<> {
protected:
    // Filled inside the transaction and returned after it. The army must already be registered,
    // because the lookup is dereferenced without a check.
    int backups(const std::string& name) {
        int n = 0;
        store_->transact([&](server::StoreTx& tx) { n = tx.backupCount(army(name)->id); });
        return n;
    }
    // Issues a code for Wei and returns the answer.
    std::vector<std::string> issueCode(int roles = 4) {
        // One role count feeds both the env text and the roles text, as the two must agree:
        // TakeOverCodeRefusals sends 5 against 3 and gets BadSnapshot. On success the code is in
        // field 3.
        return post("vx/incode", issueCodeLine("Wei", kPassword, envText("Wei", kPassword, roles), rolesText(roles)));
    }
};

TEST_P(Accounts, RegistrationAnswersTheNewArmyWithServerValues) {
    const auto answer = post("vx/createarmy", registerLine("曹操"));
    // Stops the test on a short answer, such as a two-field refusal, before the fixed indexes
    // below run past its end.
    ASSERT_EQ(answer.size(), 14u);
    EXPECT_EQ(answer[0], "0");
    EXPECT_NE(answer[1].find("曹操"), std::string::npos);
    EXPECT_EQ(answer[2], "曹操");
    // A level below 1 would leave the client without an army.
    EXPECT_EQ(answer[3], std::to_string(data_->newArmy().level));
    // The comparison above would still pass if the data file itself gave level 0, so the lower
    // bound is checked separately.
    EXPECT_GE(std::stoi(answer[3]), 1);
    EXPECT_EQ(answer[5], std::to_string(data_->newArmy().points[0]));

    const auto stored = army("曹操");
    ASSERT_TRUE(stored);
    // The marker opens the usual encoded form of an Argon2id hash. Searching for it, not comparing
    // the start, allows the stored text to hold something in front.
    EXPECT_NE(stored->passwordHash.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(stored->passwordHash.find(kPassword), std::string::npos);
    EXPECT_GE(stored->key.size(), 6u);
    // The prefix "of" marks the keys of computer-run armies, whose table refuses other keys (see
    // NpcTable in DuelTest.cpp), so a player's key must not begin with it.
    EXPECT_NE(stored->key.substr(0, 2), "of");
    EXPECT_TRUE(server::isCanInput(stored->key));
}

// Wei is registered first only to make the name taken. The other lines use names that are never
// registered, so an accepted one would change the answer.
TEST_P(Accounts, RegistrationRefusals) {
    registerArmy("Wei");
    // Builds a complete registration line by hand so that the channel can be text that is no
    // number. Both "seven" and an empty channel must be Malformed, so an empty field is not read
    // as 0.
    auto withChannel = [](const char* channel) {
        MessageLine line;
        line.add(kEmail).add(kPassword).add("Shu").add(channel).add("id").add(119).add(0LL).add(0LL).add(3);
        line.add(0).add(0).add(rolesText(3)).add("Desktop");
        return line;
    };
    MessageLine short_;
    short_.add(kEmail).add(kPassword).add("Shu");
    // Each line departs from a good registration in one respect, so the expected code points at
    // one rule. The byte pair C3 A9 is a Latin letter with an accent in UTF-8; it is refused
    // although the Chinese name in the test above is accepted. The snapshot cases include an empty
    // one and one that has role 2 without role 1.
    const std::vector<std::pair<MessageLine, ResultCode>> cases = {
        {registerLine("Wei"), ResultCode::NameTaken},
        {registerLine(""), ResultCode::BadName},
        {registerLine("Shu123"), ResultCode::BadName},
        {registerLine("a_b"), ResultCode::BadName},
        {registerLine("a@b"), ResultCode::BadName},
        {registerLine("ca\xC3\xA9"), ResultCode::BadName},
        {registerLine("Shu", "12 4"), ResultCode::LoginFailed},
        {registerLine("Shu", "123"), ResultCode::LoginFailed},
        {registerLine("Shu", kPassword, ""), ResultCode::BadSnapshot},
        {registerLine("Shu", kPassword, roleText(1, 91) + "#" + roleText(2, 91)), ResultCode::BadSnapshot},
        {registerLine("Shu", kPassword, roleText(2, 91)), ResultCode::BadSnapshot},
        {registerLine("Shu", kPassword, roleText(1, 91, 0)), ResultCode::BadSnapshot},
        {withChannel("seven"), ResultCode::Malformed},
        {withChannel(""), ResultCode::Malformed},
        {short_, ResultCode::Malformed},
    };
    // A refusal has exactly two fields, the code and a message that may not be empty. The request
    // line is printed on failure to show which case broke.
    for (const auto& [line, expected] : cases) {
        const auto answer = post("vx/createarmy", line);
        ASSERT_EQ(answer.size(), 2u) << line.str();
        EXPECT_EQ(answer[0], code(expected)) << line.str();
        EXPECT_FALSE(answer[1].empty());
    }
    // Most cases ask for the name Shu, so one look afterwards shows that none of them left an army
    // behind.
    EXPECT_FALSE(army("Shu"));
}

TEST_P(Accounts, LoginRefusesUnknownAndWrongAlikeThenThrottles) {
    registerArmy("Wei");
    const auto unknown = post("vx/message", helpLine("Shu", kPassword, 25));
    const auto wrong = post("vx/message", helpLine("Wei", "11111111", 25));
    ASSERT_EQ(unknown.size(), 2u);
    // The whole answers are compared, message included, so a player cannot tell from either field
    // whether the name exists.
    EXPECT_EQ(unknown, wrong);
    EXPECT_EQ(wrong[0], code(ResultCode::LoginFailed));

    // The right password works; after enough failures even it waits out the window.
    EXPECT_EQ(post("vx/message", helpLine("Wei", kPassword, 25)).at(0), "0");
    // Starts at 1 because the wrong login above already counts: with a limit of 5 this adds four.
    // The success in between must not clear the count, or the limit would not be reached. These
    // failures come from another address than the next login, so the refusal follows the army and
    // not the sender.
    for (int k = 1; k < settings_.armyFailLimit; ++k) post("vx/message", helpLine("Wei", "11111111", 25), "198.51.100.1");
    EXPECT_EQ(post("vx/message", helpLine("Wei", kPassword, 25)).at(0), code(ResultCode::Throttled));
    // Moves the clock by exactly one window, so the refusal must already have ended at the
    // boundary.
    now_ += settings_.failWindowSeconds;
    EXPECT_EQ(post("vx/message", helpLine("Wei", kPassword, 25)).at(0), "0");
}

TEST_P(Accounts, BlockedArmyIsRefused) {
    registerArmy("Wei");
    // The flag is set straight in the store. The password sent afterwards is right, so the answer
    // Blocked can only come from the flag.
    store_->transact([&](server::StoreTx& tx) { tx.setBlocked(army("Wei")->id, true); });
    EXPECT_EQ(post("vx/message", helpLine("Wei", kPassword, 25)).at(0), code(ResultCode::Blocked));
}

TEST_P(Accounts, HelpTextsByNumber) {
    registerArmy("Wei");
    const auto answer = post("vx/message", helpLine("Wei", kPassword, 25));
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(answer[0], "0");
    const auto& help = data_->helpTexts();
    // Looks the text up by its number and not by its position, since the order of the help table
    // is no part of the rule.
    const auto founding = std::find_if(help.begin(), help.end(), [](const auto& h) { return h.number == 25; });
    // Without this stop, a table lacking number 25 would make the next line dereference the end
    // iterator.
    ASSERT_NE(founding, help.end());
    EXPECT_EQ(answer[2], founding->text);
    EXPECT_EQ(post("vx/message", helpLine("Wei", kPassword, 99)).at(0), code(ResultCode::UnknownText));
}

TEST_P(Accounts, VersionCheckAnswersTheClientWithoutAnArmy) {
    // Reads the configuration, changes one field and writes it back whole, so the other fields
    // keep their values. The same pattern is used for the update below.
    store_->transact([](server::StoreTx& tx) {
        auto config = tx.versionConfig();
        config.notice = "Spring festival: double merit all week.";
        tx.setVersionConfig(config);
    });
    const auto answer = post("vx/chk_ver", versionLine("", "", "", ""));
    ASSERT_GE(answer.size(), 15u);
    // The answer is read by the game's own parser, so the test fails when server and client
    // disagree on the order of fields.
    const VxVersionCheck::Answer read = VxVersionCheck::parseAnswer(answer);
    EXPECT_TRUE(read.usable);
    EXPECT_EQ(read.version, 119);
    EXPECT_EQ(read.notice2, "Spring festival: double merit all week.");
    EXPECT_EQ(VxVersionCheck::nextStep(read), VxVersionCheck::Next::Notice);
    EXPECT_EQ(read.share, data_->text("share_text"));

    // The notice from the first half is still stored, because only the update fields are changed
    // here. The next step must therefore be Update although a notice is waiting too.
    store_->transact([](server::StoreTx& tx) {
        auto config = tx.versionConfig();
        config.newestVersion = 120;
        config.updateKind = 2;
        config.updateMessage = "Version 1.20 is out.";
        tx.setVersionConfig(config);
    });
    const VxVersionCheck::Answer update = VxVersionCheck::parseAnswer(post("vx/chk_ver", versionLine("", "", "", "")));
    EXPECT_EQ(VxVersionCheck::nextStep(update), VxVersionCheck::Next::Update);
    // The two texts travel in different fields: the update message arrives as notice1, the general
    // notice as notice2.
    EXPECT_EQ(update.notice1, "Version 1.20 is out.");
}

TEST_P(Accounts, DailyBackupIsKeptOncePerDayAndOnlyForTheRightPassword) {
    registerArmy("Wei");
    // Taken as a base instead of a fixed number, so the checks below count only what the version
    // checks add.
    const int atStart = backups("Wei");  // registration keeps the first roles
    const std::string env = envText("Wei", kPassword, 3);
    // This request puts the newest version in field 0 where others put the result code, so success
    // reads "119" and not "0".
    EXPECT_EQ(post("vx/chk_ver", versionLine("Wei", kPassword, env, rolesText(3))).at(0), "119");
    EXPECT_EQ(post("vx/chk_ver", versionLine("Wei", kPassword, env, rolesText(3))).at(0), "119");
    EXPECT_EQ(backups("Wei"), atStart);  // today's backup replaced registration's day
    now_ += 24 * 3600;
    post("vx/chk_ver", versionLine("Wei", kPassword, env, rolesText(3)));
    // A new day adds a backup beside the old one, while the two checks on the first day shared
    // one.
    EXPECT_EQ(backups("Wei"), atStart + 1);

    // A wrong password or a broken save still gets the version, but stores nothing.
    now_ += 24 * 3600;
    const auto wrong = post("vx/chk_ver", versionLine("Wei", "11111111", env, rolesText(3)));
    EXPECT_EQ(wrong.at(0), "119");
    // The env text speaks of three roles but only two are sent. The next line sends Shu's env text
    // under Wei's name and password.
    post("vx/chk_ver", versionLine("Wei", kPassword, env, rolesText(2)));
    post("vx/chk_ver", versionLine("Wei", kPassword, envText("Shu", kPassword, 3), rolesText(3)));
    // The clock stands on a day without a backup, so storing any of the three lines would have
    // raised the count to atStart + 2.
    EXPECT_EQ(backups("Wei"), atStart + 1);

    std::optional<server::Backup> latest;
    store_->transact([&](server::StoreTx& tx) { latest = tx.latestBackup(army("Wei")->id); });
    ASSERT_TRUE(latest);
    // The env text was sent with the password in it, so the server must take it out before
    // storing.
    EXPECT_EQ(latest->envText.find(kPassword), std::string::npos) << "no password in a stored backup";
}

TEST_P(Accounts, TakeOverMovesTheArmyWithANewPassword) {
    registerArmy("Wei");
    const auto issued = issueCode();
    ASSERT_EQ(issued.size(), 4u);
    ASSERT_EQ(issued[0], "0") << issued[1];
    const std::string takeOverCode = issued[3];
    // A player has to type the code on the new device, so it must pass the input check and stay
    // within 50 characters.
    EXPECT_TRUE(server::isCanInput(takeOverCode));
    EXPECT_LE(takeOverCode.size(), 50u);

    const auto taken = post("vx/useincode", useCodeLine("Wei", takeOverCode, "119-7-20261225080000-77777"));
    ASSERT_EQ(taken.size(), 4u);
    ASSERT_EQ(taken[0], "0") << taken[1];
    // Empty fields are kept, as dropping one would shift the fixed positions read below.
    const auto env = server::RequestReader::splitKeepingEmpty(taken[2], '#');
    ASSERT_EQ(env.size(), 57u);
    EXPECT_EQ(env[1], "Wei");
    EXPECT_EQ(env[3], kEmail);
    EXPECT_EQ(env[11], std::to_string(data_->newArmy().level));
    EXPECT_EQ(env[13], std::to_string(data_->newArmy().points[0]));
    // Field 2 of the env text is the only place where this test learns the new password, which the
    // later logins need.
    const std::string newPassword(env[2]);
    EXPECT_NE(newPassword, kPassword);
    // The roles come back as they were sent when the code was issued, four by the default of
    // issueCode.
    EXPECT_EQ(taken[3], rolesText(4));
    EXPECT_EQ(army("Wei")->installId, "119-7-20261225080000-77777");

    // The old device's password is gone; the code works once.
    EXPECT_EQ(post("vx/message", helpLine("Wei", kPassword, 25)).at(0), code(ResultCode::LoginFailed));
    EXPECT_EQ(post("vx/message", helpLine("Wei", newPassword, 25)).at(0), "0");
    EXPECT_EQ(post("vx/useincode", useCodeLine("Wei", takeOverCode)).at(0), code(ResultCode::CodeRefused));
}

TEST_P(Accounts, TakeOverCodeRefusals) {
    registerArmy("Wei");
    // Shu must exist, so that refusing Wei's code for Shu below shows the binding to an army and
    // not an unknown name.
    registerArmy("Shu");
    // Not this army's snapshot, or not a save at all.
    EXPECT_EQ(post("vx/incode", issueCodeLine("Wei", kPassword, envText("Shu", kPassword, 3), rolesText(3))).at(0),
              code(ResultCode::BadSnapshot));
    EXPECT_EQ(post("vx/incode", issueCodeLine("Wei", kPassword, envText("Wei", kPassword, 5), rolesText(3))).at(0),
              code(ResultCode::BadSnapshot));
    // The snapshot is good here and only the password of the request is wrong, which gives
    // LoginFailed and not BadSnapshot.
    EXPECT_EQ(post("vx/incode", issueCodeLine("Wei", "11111111", envText("Wei", kPassword, 3), rolesText(3))).at(0),
              code(ResultCode::LoginFailed));

    const std::string first = issueCode().at(3);
    const std::string second = issueCode().at(3);
    // A new code revokes the old; a code is bound to its army; codes expire.
    EXPECT_EQ(post("vx/useincode", useCodeLine("Wei", first)).at(0), code(ResultCode::CodeRefused));
    EXPECT_EQ(post("vx/useincode", useCodeLine("Shu", second)).at(0), code(ResultCode::CodeRefused));
    // A code with characters that cannot be typed is answered like any wrong code, not as
    // Malformed; that is kept for lines with missing fields, as below.
    EXPECT_EQ(post("vx/useincode", useCodeLine("Wei", "bad code!")).at(0), code(ResultCode::CodeRefused));
    MessageLine short_;
    short_.add("Wei").add(second);
    EXPECT_EQ(post("vx/useincode", short_).at(0), code(ResultCode::Malformed));
    now_ += settings_.codeLifetimeSeconds;
    EXPECT_EQ(post("vx/useincode", useCodeLine("Wei", second)).at(0), code(ResultCode::CodeRefused));
}

TEST_P(Accounts, WrongCodesUseUpTheCode) {
    registerArmy("Wei");
    const std::string good = issueCode().at(3);
    // Each attempt comes from its own address, and the right code from yet another, so no limit on
    // a single address can explain the refusal. With a limit of 3, the addresses end in 0, 1 and
    // 2.
    for (int k = 0; k < settings_.codeAttemptLimit; ++k)
        post("vx/useincode", useCodeLine("Wei", "wrongcode" + std::to_string(k)), "198.51.100." + std::to_string(k));
    EXPECT_EQ(post("vx/useincode", useCodeLine("Wei", good), "203.0.113.9").at(0), code(ResultCode::CodeRefused));
}

// The store's name becomes the end of the test's name, as in
// Stores/Accounts.HelpTextsByNumber/sqlite. GoogleTest needs these suffixes to be unique and free
// of signs such as "-".
INSTANTIATE_TEST_SUITE_P(Stores, Accounts, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
