// The home base's requests against a real dispatcher and store: the sync
// answers the server's own figures (after a grant, a level-up, a sign-in),
// the level-up and the sign-in keep their prices and their one-a-day rule,
// and the information pages are paged, per army where they should be, and
// safe to show.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "ServerTestSupport.h"
#include "server/AdminCommands.h"

namespace servertest {
namespace {

// Posts the home base's requests to the server and checks both the fields of the answer and what
// the store holds afterwards. The line builders share one head with the login and add the fields
// of their own request; tests break a request by adding too few, too many or wrong ones. Home
// registers the army Wei before a test, and its helpers send requests or run operator commands on
// one store and one clock, now_, which tests move to reach another day. The race at the end sends
// two sign-ins from two threads, on either kind of store.
constexpr const char* kInstall = "119-7-20261224115959-12345";

// Gives the six fields that open all the requests here. It returns the line by value, so a caller
// can go on adding to its own copy.
MessageLine head(const std::string& name, const std::string& password) {
    MessageLine line;
    line.add(kEmail).add(password).add(name).add(7).add(kInstall).add(119);
    return line;
}

// Adds ten fields to the head. The save to back up is the pair env and roles; without an env the
// device field is left empty too. "SN-42" is the serial that the server keeps on the army.
MessageLine syncLine(const std::string& name, const std::string& password = kPassword, const std::string& env = "",
                     const std::string& roles = "") {
    MessageLine line = head(name, password);
    line.add(600LL).add(90LL).add(3).add(1).add(env).add(roles).add(env.empty() ? "" : "Desktop").add("SN-42");
    line.add(1).add(1);
    return line;
}

// Level-up and sign-in carry nothing of their own.
MessageLine plainLine(const std::string& name, const std::string& password = kPassword) {
    MessageLine line = head(name, password);
    line.add(600LL).add(90LL).add(3);
    return line;
}

// The page is the last field and counts from 1; page 0 is malformed. An empty name asks as a
// player without an army, which only the public categories answer.
MessageLine pageLine(const std::string& name, int category, int page, const std::string& password = kPassword) {
    MessageLine line = head(name, password);
    line.add(category).add(0).add(600LL).add(90LL).add(3).add(page);
    return line;
}

// Wei starts at level 1 with 5000 gold (P1, index 0) and 3000 grain (P2, index 1), and the sums
// expected in the tests build on these figures. Merit is P5, index 4.
class Home : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        registerArmy("Wei");
    }
    std::vector<std::string> sync() { return post("vx/armysync", syncLine("Wei")); }
    std::vector<std::string> levelUp() { return post("vx/levelup", plainLine("Wei")); }
    std::vector<std::string> signIn() { return post("vx/signin", plainLine("Wei")); }
    std::vector<std::string> page(int category, int page, const std::string& name = "Wei") {
        return post("vx/message", pageLine(name, category, page));
    }

    // Runs one operator command at the test's time now_, so moving the clock also moves the time
    // the command works with. It returns the command's own verdict, and what the command printed
    // goes to said if the caller wants it.
    bool admin(const std::function<bool(server::AdminCommands&, std::ostream&)>& command, std::string* said = nullptr) {
        server::AdminCommands commands(*store_, now_, 3600);
        std::ostringstream out;
        const bool ok = command(commands, out);
        if (said) *said = out.str();
        return ok;
    }
    // ASSERT_TRUE returns without a value, so a helper that uses it has to be void.
    void grant(const std::string& points) {
        ASSERT_TRUE(admin([&](auto& c, auto& out) { return c.grant("Wei", points, out); }));
    }
    // This overload would hide the base class's post, which the using declaration below brings
    // back. The argument types then choose between an operator's message and a request.
    void post(int category, const std::string& title, const std::string& body, const std::string& army = "") {
        ASSERT_TRUE(admin([&](auto& c, auto& out) { return c.message(category, title, body, army, 3, out); }));
    }
    using ServerTest::post;

    // Sets level and points straight in the store.
    void setArmy(int level, std::array<int64_t, 9> points) {
        // Goes round the prices and limits of the requests, so a test can start at the very edge
        // of a rule. The nine points replace the old ones and are not added to them.
        store_->transact([&](server::StoreTx& tx) {
            const auto wei = tx.armyByName("Wei");
            ASSERT_TRUE(tx.setStanding(*wei, level, points));
        });
    }
    static constexpr int64_t kDay = 24 * 3600;
};

TEST_F(Home, SyncAnswersTheServersRecordInFifteenFields) {
    const auto answer = sync();
    // Field 0 is the result code and 1 its text; 2 to 6 are P1 to P5, 7 the level and 8 VIP.
    // Fields 10 and 11 are the leagues, 13 the catalogue and 14 the owned pieces.
    ASSERT_EQ(answer.size(), 15u);
    EXPECT_EQ(answer[0], "0");
    EXPECT_EQ(answer[1], data_->text("synced"));
    // new-army.csv: P1 5000, P2 3000, level 1, VIP 0.
    EXPECT_EQ(std::vector<std::string>(answer.begin() + 2, answer.begin() + 9),
              (std::vector<std::string>{"5000", "3000", "0", "0", "0", "1", "0"}));
    EXPECT_EQ(answer[9], "Army Wei: level 1-Merit 0");
    EXPECT_EQ(answer[10], "");
    EXPECT_EQ(answer[11], "");
    EXPECT_EQ(answer[12], "500_0_0_0_0_0_0_0");
    // Every catalogue entry in its six fields.
    const auto entries = server::RequestReader::splitKeepingEmpty(answer[13], '#');
    ASSERT_EQ(entries.size(), data_->catalogue().equipment().size());
    EXPECT_EQ(entries[0], "1_1_1_Iron Sword_eq001.png_0");
    for (std::string_view e : entries) EXPECT_EQ(server::RequestReader::splitKeepingEmpty(e, '_').size(), 6u) << e;
    EXPECT_EQ(answer[14], "0");  // owns nothing

    // The serial and the policy flag are kept.
    EXPECT_EQ(army("Wei")->serial, "SN-42");
    EXPECT_EQ(army("Wei")->policyAgreed, 1);
}

TEST_F(Home, SyncSendsOwnedPiecesLeaguesAndCappedPoints) {
    // Rows other screens write: a piece, a league led and one belonged to.
    const std::string id = std::to_string(army("Wei")->id);
    sqlite3* db = nullptr;
    // sqlite3_open wants a plain path, so substr(7) drops the seven characters of "sqlite:".
    ASSERT_EQ(sqlite3_open(storeSpec_.substr(7).c_str(), &db), SQLITE_OK);
    const std::string sql =
        "INSERT INTO owned_equipment (army_id, eqid, lv, roleid, roleidb, exp, a, d, fara, fard, cea, ced, speed, "
        "luck, hp, mp) VALUES (" + id + ", 2, 3, 91, 0, 40, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9);"
        "INSERT INTO league (code, name, notice, leader_army_id, created_at) VALUES ('lg00007', 'Wei', 'n', " + id +
        ", 1);"
        "INSERT INTO league_member (army_id, league_code, joined_at) VALUES (" + id + ", 'lg00007', 1);";
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it, and the assertion waits until the handle
    // is closed, so a failed insert leaves no connection open.
    const std::string why = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << why;
    setArmy(2, {200'000'000, 5, 12'345, 3, 1, 0, 0, 0, 0});

    const auto answer = sync();
    ASSERT_EQ(answer.size(), 15u);
    // The caps differ by point: P1 goes from 200000000 to 99999999, while P3 goes from 12345 to
    // 9999.
    EXPECT_EQ(answer[2], "99999999");  // capped
    EXPECT_EQ(answer[4], "9999");
    EXPECT_EQ(answer[7], "2");
    EXPECT_EQ(answer[10], "lg00007");
    EXPECT_EQ(answer[11], "lg00007");
    // The fifteen inserted values from eqid to mp follow the leading 1 in column order; army_id is
    // not sent.
    EXPECT_EQ(answer[14], "1_2_3_91_0_40_14_1_2_3_4_5_6_7_8_9");
}

TEST_F(Home, SyncKeepsAReadableBackupAndDropsATamperedOne) {
    const std::string roles = rolesText(3);
    ASSERT_EQ(post("vx/armysync", syncLine("Wei", kPassword, envText("Wei", kPassword, 3), roles))[0], "0");
    store_->transact([&](server::StoreTx& tx) {
        const auto backup = tx.latestBackup(army("Wei")->id);
        ASSERT_TRUE(backup);
        EXPECT_EQ(backup->source, "armysync");
        EXPECT_EQ(backup->rolesText, roles);
        // The save is sent with the password in its env text, and the kept copy must be without
        // it.
        EXPECT_EQ(backup->envText.find(kPassword), std::string::npos);
    });

    // Another army's save, and one claiming more roles than it carries: the
    // sync still answers the server's figures, and the kept backup stays.
    now_ += kDay;
    // The clock has moved on a day, so the rule of one backup a day cannot be why nothing new is
    // kept. The first env names Shu; the second claims five roles where the text has three.
    for (const auto& [env, text] : {std::pair{envText("Shu", kPassword, 3), roles},
                                    std::pair{envText("Wei", kPassword, 5), roles}}) {
        const auto answer = post("vx/armysync", syncLine("Wei", kPassword, env, text));
        ASSERT_EQ(answer.size(), 15u);
        EXPECT_EQ(answer[0], "0");
        EXPECT_EQ(answer[2], "5000");
    }
    store_->transact([&](server::StoreTx& tx) {
        const auto backup = tx.latestBackup(army("Wei")->id);
        // The date, as year, month and day in one number, is still that of the first sync.
        EXPECT_EQ(backup->backupDate, 20261224);
        EXPECT_EQ(backup->source, "armysync");
        EXPECT_EQ(tx.backupCount(army("Wei")->id), 1);
    });
}

TEST_F(Home, EveryRequestRefusesABadLogin) {
    struct Case {
        const char* path;
        MessageLine line;
    };
    // A wrong password and an unknown name get the same code, "2", so the answer does not tell
    // which of them was wrong.
    const std::vector<Case> cases = {
        {"vx/armysync", syncLine("Wei", "11111111")},    {"vx/levelup", plainLine("Wei", "11111111")},
        {"vx/signin", plainLine("Wei", "11111111")},     {"vx/message", pageLine("Wei", 15, 1, "11111111")},
        {"vx/armysync", syncLine("Nobody")},             {"vx/signin", plainLine("Nobody")},
    };
    for (const Case& c : cases) {
        const auto answer = post(c.path, c.line);
        ASSERT_EQ(answer.size(), 2u) << c.path;
        EXPECT_EQ(answer[0], "2") << c.path;
    }
    // From here the login is right and the block alone refuses the army, with "9" in place of "2".
    ASSERT_TRUE(admin([](auto& c, auto& out) { return c.block("Wei", true, out); }));
    for (const char* path : {"vx/armysync", "vx/levelup", "vx/signin"}) {
        const auto answer = post(path, std::string(path) == "vx/armysync" ? syncLine("Wei") : plainLine("Wei"));
        EXPECT_EQ(answer.at(0), "9") << path;
    }
    // Category 24 needs an army, so the block applies to its pages too.
    EXPECT_EQ(page(24, 1).at(0), "9");
    // Nothing was granted to a refused army.
    EXPECT_EQ(army("Wei")->points[0], 5000);
}

TEST_F(Home, BrokenLinesAreMalformed) {
    // Stops after four of the ten fields that a sync adds to the head.
    MessageLine shortSync = head("Wei", kPassword);
    shortSync.add(600LL).add(90LL).add(3).add(1);
    // The number of fields is right here, but "lots" stands where a number is read.
    MessageLine wordLevel = head("Wei", kPassword);
    wordLevel.add("lots").add(90LL).add(3);
    // One field too many is refused as well, not ignored.
    MessageLine longSign = plainLine("Wei");
    longSign.add(1);
    MessageLine wordPage = head("Wei", kPassword);
    wordPage.add(15).add(0).add(600LL).add(90LL).add(3).add("two");
    const std::vector<std::pair<const char*, MessageLine>> cases = {
        {"vx/armysync", shortSync}, {"vx/levelup", wordLevel}, {"vx/signin", longSign}, {"vx/message", wordPage},
        {"vx/message", pageLine("Wei", 11, 1)},  // a help number is no category
        {"vx/message", pageLine("Wei", 15, 0)},
    };
    for (const auto& [path, line] : cases) {
        const auto answer = post(path, line);
        ASSERT_EQ(answer.size(), 2u) << path;
        EXPECT_EQ(answer[0], "1") << path << " " << line.str();
    }
}

TEST_F(Home, LevelUpSpendsGoldAndGrainAndKeepsMerit) {
    // Holding just the price is enough. Gold and grain are spent down to 0, while merit is only a
    // threshold and stays at 1800.
    setArmy(3, {9000, 4500, 0, 0, 1800, 0, 0, 0, 0});  // exactly the price of level 3
    const auto answer = levelUp();
    // The fields are the code, the text, the gold and grain that are left, and the new level.
    ASSERT_EQ(answer.size(), 5u);
    EXPECT_EQ(answer[0], "0");
    EXPECT_EQ(answer[2], "0");
    EXPECT_EQ(answer[3], "0");
    EXPECT_EQ(answer[4], "4");
    const auto synced = sync();
    EXPECT_EQ(synced[2], "0");
    EXPECT_EQ(synced[3], "0");
    EXPECT_EQ(synced[6], "1800");
    EXPECT_EQ(synced[7], "4");
}

TEST_F(Home, LevelUpRefusesWhatTheArmyCannotPay) {
    struct Case {
        const char* what;
        int level;
        std::array<int64_t, 9> points;
        const char* code;
    };
    // Leaving level 2 takes 4000 gold, 2000 grain and 800 merit. The first three cases are one
    // short in a single point, so each check is tried alone. The last has plenty of everything, so
    // only the top level can refuse it, with a code of its own.
    const std::vector<Case> cases = {
        {"gold short", 2, {3999, 2000, 0, 0, 800, 0, 0, 0, 0}, "12"},
        {"grain short", 2, {4000, 1999, 0, 0, 800, 0, 0, 0, 0}, "12"},
        {"merit short", 2, {4000, 2000, 0, 0, 799, 0, 0, 0, 0}, "12"},
        {"top level", 9, {99'999'999, 99'999'999, 0, 0, 9'999'999, 0, 0, 0, 0}, "13"},
    };
    for (const Case& c : cases) {
        setArmy(c.level, c.points);
        const auto answer = levelUp();
        ASSERT_EQ(answer.size(), 2u) << c.what;
        EXPECT_EQ(answer[0], c.code) << c.what;
        const auto wei = army("Wei");
        EXPECT_EQ(wei->level, c.level) << c.what;
        // Comparing the whole array shows that a refusal spends nothing, not even the points that
        // would have sufficed.
        EXPECT_EQ(wei->points, c.points) << c.what;
    }
    setArmy(2, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(levelUp()[1], "Army level 3 needs 800 merit, 4000 gold and 2000 grain.");
}

TEST_F(Home, SignInOncePerServerDayThroughTheCalendar) {
    const auto& calendar = data_->signInCalendar();
    ASSERT_EQ(calendar.size(), 7u);
    now_ = 1'796'126'400;  // 2026-12-01 12:00 UTC
    const auto first = signIn();
    // Field 2 is the gold total and 7 the gold of the present. Fields 6 and 16 both give the place
    // in the calendar, 15 lists its presents, and 17 turns to "1" when the seventh is reached.
    ASSERT_EQ(first.size(), 19u);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[2], "5200");  // a total, not the present
    EXPECT_EQ(first[6], "1");
    EXPECT_EQ(first[7], "200");
    EXPECT_EQ(first[12], "Today's present: 200 gold.");
    EXPECT_EQ(first[15].substr(0, 19), "200 gold#300 grain#");
    EXPECT_EQ(server::RequestReader::splitKeepingEmpty(first[15], '#').size(), 7u);
    EXPECT_EQ(first[16], "1");
    EXPECT_EQ(first[17], "0");

    // Later the same UTC day: refused, nothing added.
    now_ += 11 * 3600 + 59 * 60;
    // Noon and 11 hours 59 minutes make 23:59 on the same day. What counts is the date, not the
    // hours since the last sign-in.
    const auto again = signIn();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], "13");
    EXPECT_EQ(again[1], data_->text("signed_today"));
    EXPECT_EQ(army("Wei")->points[0], 5200);

    // Past midnight UTC the next present; a week completes the calendar in red.
    for (int day = 2; day <= 7; ++day) {
        // The clock stands at 23:59 on 1 December, so each step of 24 hours lands on the next date
        // and none is skipped.
        now_ += kDay;
        const auto answer = signIn();
        ASSERT_EQ(answer[0], "0") << day;
        EXPECT_EQ(answer[6], std::to_string(day));
        EXPECT_EQ(answer[16], std::to_string(day));
        EXPECT_EQ(answer[17], day == 7 ? "1" : "0");
    }
    const auto wei = army("Wei");
    // The week adds 2000 gold and 1300 grain to the starting figures, which makes 7000 and 4300.
    EXPECT_EQ(wei->points[0], 5000 + 200 + 300 + 500 + 1000);
    EXPECT_EQ(wei->points[1], 3000 + 300 + 500 + 500);
    EXPECT_EQ(wei->points[4], 30);
    // The eighth day starts the calendar again, and so does a new month.
    now_ += kDay;
    EXPECT_EQ(signIn()[6], "1");
    now_ += kDay;
    EXPECT_EQ(signIn()[6], "2");
    // 9 December gave place 2, so counting on would give 3 here; only the change of month explains
    // a 1.
    now_ = 1'798'804'800;  // 2027-01-01 12:00 UTC
    EXPECT_EQ(signIn()[6], "1");
    // The sync brings the totals.
    EXPECT_EQ(sync()[2], std::to_string(army("Wei")->points[0]));
}

TEST_F(Home, GrantReachesTheNextSyncCapped) {
    // 5000 and 99999999 together pass the cap, and taking 5 from a P3 of 0 reads as 0, not as a
    // negative number. The small p3 is accepted like P3.
    grant("P1=99999999,P5=25,p3=-5");
    const auto answer = sync();
    EXPECT_EQ(answer[2], "99999999");
    EXPECT_EQ(answer[4], "0");
    EXPECT_EQ(answer[6], "25");
    std::string said;
    // In turn: an empty list, a point number below 1, a missing amount, a letter after the amount,
    // a wrong letter in front, and an empty part between two commas.
    for (const char* bad : {"", "P0=5", "P1=", "P1=5x", "Q1=5", "P1=5,,P2=3"})
        EXPECT_FALSE(admin([&](auto& c, auto& out) { return c.grant("Wei", bad, out); })) << bad;
    EXPECT_FALSE(admin([&](auto& c, auto& out) { return c.grant("Nobody", "P1=5", out); }, &said));
    EXPECT_EQ(said, "no army named Nobody\n");
    EXPECT_EQ(army("Wei")->points[4], 25);
}

TEST_F(Home, MessagePagesNewestFirstFiveAtATime) {
    for (int k = 1; k <= 7; ++k) {
        // A minute between posts gives them distinct times, so "newest first" has one clear order.
        now_ += 60;
        post(15, "News " + std::to_string(k), "Line one\nline two of " + std::to_string(k));
    }
    const auto first = page(15, 1);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[3], "7");
    // The first message of a page is written as title, full stop, body; the ones after it have a
    // line break between title and body. A blank line parts the messages.
    EXPECT_EQ(first[2].substr(0, first[2].find("\n\n")), "News 7.Line one\nline two of 7");
    EXPECT_NE(first[2].find("\n\nNews 3\nLine one"), std::string::npos);
    // Page 1 ends at News 3, so 7 to 3 are its five. Field 3 is the number of messages in the
    // category, not on the page.
    EXPECT_EQ(first[2].find("News 2"), std::string::npos);
    const auto second = page(15, 2);
    EXPECT_EQ(second[2], "News 2.Line one\nline two of 2\n\nNews 1\nLine one\nline two of 1");
    // A page past the last and an empty category read as the "no messages" page.
    for (const auto& answer : {page(15, 3), page(16, 1)}) {
        ASSERT_EQ(answer.size(), 4u);
        EXPECT_EQ(answer[0], "0");
        EXPECT_EQ(answer[2], data_->text("no_messages"));
    }
    EXPECT_EQ(page(16, 1)[3], "0");
}

TEST_F(Home, PublicPagesNeedNoArmyAndArmyPagesAreTheArmysOwn) {
    registerArmy("Shu");
    post(15, "For all", "Everyone reads this.");
    post(27, "For Wei", "Only Wei reads this.", "Wei");
    post(27, "Everyone's mail", "Every army reads this.");

    // No army: the public categories answer, the army categories need one.
    const auto open = page(15, 1, "");
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[2], "For all.Everyone reads this.");
    const auto closed = page(27, 1, "");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0], "2");
    // The code is that of a bad login, but the text says that an army is needed.
    EXPECT_EQ(closed[1], data_->text("needs_army"));
    EXPECT_EQ(page(24, 1, "")[0], "2");

    // Wei counts its own mail and the one for every army, which makes 2; Shu gets only the second.
    EXPECT_EQ(page(27, 1, "Wei")[3], "2");
    const auto shu = page(27, 1, "Shu");
    EXPECT_EQ(shu[3], "1");
    EXPECT_EQ(shu[2], "Everyone's mail.Every army reads this.");
}

TEST_F(Home, MessageTextsAreCheckedOnWriteAndSafeOnRead) {
    std::string said;
    // The cases hold the separators "^" and "#", a percent sign, a full stop and a line break in a
    // title, a tab, and a character of four bytes. A full stop would end the title early on the
    // page.
    for (const auto& [title, body] : std::vector<std::pair<std::string, std::string>>{
             {"Up^date", "x"}, {"Update", "50%s off"}, {"Update", "a#b"}, {"Dr. Who", "x"},
             {"Update", "tab\there"}, {"Update", "emoji \xF0\x9F\x98\x80"}, {"Two\nlines", "x"}}) {
        EXPECT_FALSE(admin([&](auto& c, auto& out) { return c.message(15, title, body, "", 3, out); }, &said))
            << title << " / " << body;
    }
    // A count of 0 shows that none of the refused texts was stored.
    EXPECT_EQ(page(15, 1)[3], "0");
    EXPECT_FALSE(admin([&](auto& c, auto& out) { return c.message(15, "T", "b", "Nobody", 3, out); }));
    EXPECT_FALSE(admin([&](auto& c, auto& out) { return c.message(11, "T", "b", "", 3, out); }));

    // A row written past the checks still reaches the client without a
    // separator, a format or a control byte, and its title without a full stop.
    store_->transact([&](server::StoreTx& tx) {
        tx.postMessage(server::Message{15, 3, 0, "A.B", "50%d#off\t^now\nok", now_});
    });
    const auto answer = page(15, 1);
    ASSERT_EQ(answer.size(), 4u);
    // Each unwanted character becomes one space, so the tab and "^" leave two. The line break in
    // the body stays, and the one full stop left is the one that ends the title.
    EXPECT_EQ(answer[2], "A B.50 d off  now\nok");
}

// Two sign-ins of one army at the same moment, on both stores: one present.
class SignInRace : public OnBothStores<> {};

// Both requests may find that Wu has not signed in yet, so the store has to let just one of them
// through.
TEST_P(SignInRace, TwoAtOnceGiveOnePresent) {
    registerArmy("Wu");
    std::atomic<int> ready{0};
    std::vector<std::string> results(2);
    auto run = [&](size_t k) {
        // Each thread reports in and then spins until the other has too, so that the requests
        // start as close together as possible.
        ++ready;
        while (ready < 2) std::this_thread::yield();
        const auto answer = post("vx/signin", plainLine("Wu"), "198.51.100." + std::to_string(k));
        // Each thread writes only its own element, so no lock is needed, and the results are read
        // after both joins.
        results[k] = answer.empty() ? "none" : answer[0];
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();
    // Either thread may win, so the codes are sorted before they are compared.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"0", "13"}));
    EXPECT_EQ(army("Wu")->points[0], 5200);
}

// A TEST_P runs only for the values given here: once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, SignInRace, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace servertest
