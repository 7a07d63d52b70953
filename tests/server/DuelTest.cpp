// The lobby lists, friends, work lists and the online duel from request line
// to answer line: what is listed and priced, what a start charges and
// serves, and that a report is rewarded once, within what was served.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "ServerTestSupport.h"
#include "server/core/DuelRules.h"
#include "server/core/Refusal.h"
#include "server/handlers/Handlers.h"

namespace servertest {
namespace {

using server::ResultCode;

// Field 0 of an answer is text, so the expected code is turned into text too. The unnamed
// namespace keeps this apart from the function of the same name in AccountTest.cpp.
std::string code(ResultCode c) { return std::to_string(static_cast<int>(c)); }

// Runs each duel test on both stores. The helpers follow the course of a duel: defender makes an
// army that can be challenged, start opens a session and hands back the key its report must carry,
// and points and session show what the server stored.
class Duels : public OnBothStores<> {
protected:
    // Returns a copy, so a value taken before a request can be compared afterwards. By the checks
    // below, index 0 is gold, 1 grain, 2 goods and 4 merit.
    std::array<int64_t, 9> points(const std::string& name) { return army(name)->points; }
    // The store takes all nine values at once, so the present ones are read first and only gold
    // and grain are replaced.
    void setPoints(const std::string& name, int64_t p1, int64_t p2) {
        auto p = points(name);
        p[0] = p1;
        p[1] = p2;
        store_->transact([&](server::StoreTx& tx) { tx.setPoints(army(name)->id, p); });
    }
    // Comes back empty when no session has that key.
    std::optional<server::BattleSession> session(const std::string& key) {
        std::optional<server::BattleSession> s;
        store_->transact([&](server::StoreTx& tx) { s = tx.battleSession(key); });
        return s;
    }
    // Starts a duel of Wei against key and returns the report key.
    std::string start(const std::string& key = kReeds) {
        // Kind 2 starts the duel and is charged. Kind 1, used in the friends test, only looks at
        // the opponent.
        const auto answer = post("vx/roleinfo", roleInfoLine("Wei", key, 2));
        // An ASSERT cannot be used in a function that returns a value, so a refused start is
        // recorded here and the helper goes on.
        EXPECT_EQ(answer.at(0), "0") << answer.at(1);
        // A refusal has only two fields, so the size is checked before the key is read. The empty
        // key returned instead belongs to no session.
        return answer.size() > 11 ? answer[11] : "";
    }
    // Registers name and saves its defence list: then it is listed.
    void defender(const std::string& name) {
        registerArmy(name);
        // List kind 1 is the defence list, and without one an army is neither listed nor open to
        // challenge. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(post("vx/savelist", saveListLine(name, 1, "1-2", workEntry(1, 91) + "#" + workEntry(2, 24))).at(0), "0");
    }
    // Takes the records out of field 3 of a lobby answer. A refusal, which has fewer fields, and
    // an empty list both give no records; an empty field must not count as one empty record.
    std::vector<std::string> records(const std::vector<std::string>& answer) {
        std::vector<std::string> out;
        if (answer.size() < 4 || answer[3].empty()) return out;
        for (std::string_view r : server::RequestReader::splitKeepingEmpty(answer[3], '#')) out.emplace_back(r);
        return out;
    }
};

TEST_P(Duels, SeedingIsIdempotentAndFollowsTheTable) {
    const auto& table = data_->duel().npcArmies();
    ASSERT_GE(table.size(), 20u);
    // The computer-run armies are already in the store at this point, so this is a second seeding,
    // and equal sizes below mean that it doubled nothing.
    server::seedNpcArmies(*store_, *data_);  // a restart
    std::vector<server::NpcArmy> stored;
    store_->transact([&](server::StoreTx& tx) { stored = tx.npcArmies(); });
    ASSERT_EQ(stored.size(), table.size());
    // A player cannot take a computer-run army's name.
    EXPECT_EQ(post("vx/createarmy", registerLine(table.front().name)).at(0), code(ResultCode::NameTaken));
    // Rising in strength: no army is weaker in level than the one before.
    for (size_t k = 1; k < table.size(); ++k) EXPECT_GE(table[k].level, table[k - 1].level) << table[k].key;

    // A changed table: one army renamed, one dropped.
    std::vector<server::NpcArmy> changed(table.begin(), table.end() - 1);
    // The first row is Reeds, which is looked up by kReeds below. The key stays and only the name
    // changes.
    changed[0].name = "Marsh";
    // Writing the table replaces it as a whole: a row with a known key is updated, and an army no
    // longer in the table disappears from the store.
    store_->transact([&](server::StoreTx& tx) { tx.putNpcArmies(changed); });
    store_->transact([&](server::StoreTx& tx) {
        EXPECT_EQ(tx.npcArmies().size(), table.size() - 1);
        EXPECT_EQ(tx.npcArmy(kReeds)->name, "Marsh");
        EXPECT_FALSE(tx.npcArmy(table.back().key));
    });
}

TEST_P(Duels, LobbyKindsPagesAndSearch) {
    registerArmy("Wei");
    defender("Shu");
    registerArmy("Wu");  // no defence list: not listed
    // All computer-run armies and Shu. Wei and Wu have saved no defence list and do not count.
    const size_t listed = data_->duel().npcArmies().size() + 1;

    const auto ladder = post("vx/enemylist", lobbyLine("Wei", 1, 10));
    ASSERT_EQ(ladder.size(), 6u);
    EXPECT_EQ(ladder[0], "0");
    // Field 2 is the number of armies over all pages, while field 3 holds only the records of the
    // page asked for.
    EXPECT_EQ(ladder[2], std::to_string(listed));
    EXPECT_EQ(records(ladder).size(), 10u);
    // Pages hold ten records and count from 1. With 21 listed, this gives page 20 / 10 + 1 = 3
    // holding 20 % 10 + 1 = 1 record. Taking one off first keeps a count of 30 at three full
    // pages, without an empty fourth.
    const int lastPage = static_cast<int>((listed - 1) / 10 + 1);
    EXPECT_EQ(records(post("vx/enemylist", lobbyLine("Wei", lastPage, 10))).size(), (listed - 1) % 10 + 1);
    EXPECT_TRUE(records(post("vx/enemylist", lobbyLine("Wei", lastPage + 1, 10))).empty());

    // Every record has the 13 fields the client keeps, priced as a start charges.
    bool sawShu = false;
    for (int page = 1; page <= lastPage; ++page)
        for (const std::string& r : records(post("vx/enemylist", lobbyLine("Wei", page, 10)))) {
            const auto f = server::RequestReader::splitKeepingEmpty(r, '_');
            ASSERT_EQ(f.size(), 13u) << r;
            EXPECT_NE(f[1], "Wu");
            if (f[1] == "Shu") {
                sawShu = true;
                EXPECT_EQ(f[0], army("Shu")->key);
                // Level 1 gives 20 + 10 = 30 gold, with 5 grain in the next field.
                // StartChargesTheListedPriceAndServesTheTeam checks that a start takes the same
                // amounts.
                EXPECT_EQ(f[8], "30");  // 20 + 10 per level
                EXPECT_EQ(f[9], "5");
            }
        }
    // Without this flag the checks on Shu's record would pass unnoticed if Shu were on no page.
    EXPECT_TRUE(sawShu);

    // Level bands list only their levels.
    for (const auto& [kind, low, high] : std::vector<std::tuple<int, int, int>>{{11, 1, 1}, {12, 2, 3}, {15, 8, 9}}) {
        const auto band = records(post("vx/enemylist", lobbyLine("Wei", 1, kind)));
        // An empty band would make the loop below check nothing, so it stops the test.
        ASSERT_FALSE(band.empty()) << kind;
        for (const std::string& r : band) {
            // Field 2 of a record is the army's level.
            const int level = std::stoi(std::string(server::RequestReader::splitKeepingEmpty(r, '_')[2]));
            EXPECT_TRUE(level >= low && level <= high) << kind << ": " << r;
        }
    }
    // Only the size is checked for kind 0: it stays within one page of ten.
    EXPECT_LE(records(post("vx/enemylist", lobbyLine("Wei", 1, 0))).size(), 10u);

    // Search by part of a name, any case; the e-mail box finds no one.
    const auto found = post("vx/enemylist", lobbyLine("Wei", 1, 2, "tig"));
    ASSERT_EQ(records(found).size(), 1u);
    // The first eight characters are the key and the separator after it, so a longer key with the
    // same beginning would not match.
    EXPECT_EQ(records(found)[0].substr(0, 8), "ofnpc14_");
    // Wei and Shu are both registered with this address, and still the total is 0.
    EXPECT_EQ(post("vx/enemylist", lobbyLine("Wei", 1, 2, "", kEmail))[2], "0");
    // A typed "%" or "_" would match anything in a pattern: it is refused first.
    for (const auto& [box, email] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"a_b", ""}, {"%", ""}, {"Shu123", ""}, {"", "a b"}, {"", std::string(51, 'a')}})
        EXPECT_EQ(post("vx/enemylist", lobbyLine("Wei", 1, 2, box, email)).at(0), code(ResultCode::BadName))
            << box << "|" << email;
    // An unknown kind is refused as Malformed instead of being answered with an empty list.
    for (int kind : {3, 9, 17, -1})
        EXPECT_EQ(post("vx/enemylist", lobbyLine("Wei", 1, kind)).at(0), code(ResultCode::Malformed)) << kind;
    MessageLine wrongPassword;
    // Written out by hand to carry another password. The remaining fields form an ordinary ladder
    // request, so the refusal comes from the login.
    wrongPassword.add(kEmail).add("11111111").add("Wei").add(7).add("id").add(119).add(1).add(10).add("").add("");
    wrongPassword.add(0LL).add(0LL).add(3);
    EXPECT_EQ(post("vx/enemylist", wrongPassword).at(0), code(ResultCode::LoginFailed));
}

TEST_P(Duels, FriendsAreSetAsWantedAndListed) {
    registerArmy("Wei");
    defender("Shu");
    const std::string shu = army("Shu")->key;
    // With kind 1, field 2 tells whether the asking army has befriended the other.
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", shu, 1)).at(2), "0");
    ASSERT_EQ(post("vx/setfriend", friendLine("Wei", shu, 1)).at(0), "0");
    EXPECT_EQ(post("vx/setfriend", friendLine("Wei", shu, 1)).at(0), "0");  // a resend changes nothing
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", shu, 1)).at(2), "1");
    // One way: Shu has not befriended Wei.
    EXPECT_TRUE(records(post("vx/enemylist", lobbyLine("Shu", 1, 1))).empty());
    const auto friends = records(post("vx/enemylist", lobbyLine("Wei", 1, 1)));
    ASSERT_EQ(friends.size(), 1u);
    // The friend flag is the last field of a lobby record, so the record must end in "_1".
    EXPECT_EQ(friends[0].substr(friends[0].size() - 2), "_1");

    // The request names the state wanted, 0 or 1, and does not toggle it. That is why the resend
    // above could not undo the friendship.
    ASSERT_EQ(post("vx/setfriend", friendLine("Wei", shu, 0)).at(0), "0");
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", shu, 1)).at(2), "0");

    // Neither the army itself nor a computer-run army can be a friend. An unknown and an empty key
    // both give NoOpponent, and a state other than 0 or 1 is Malformed, even for an army that
    // could be befriended.
    for (const auto& [key, state, expected] : std::vector<std::tuple<std::string, int, ResultCode>>{
             {army("Wei")->key, 1, ResultCode::FriendRefused},
             {kReeds, 1, ResultCode::FriendRefused},
             {"kunknown000", 1, ResultCode::NoOpponent},
             {"", 1, ResultCode::NoOpponent},
             {shu, 2, ResultCode::Malformed}})
        EXPECT_EQ(post("vx/setfriend", friendLine("Wei", key, state)).at(0), code(expected)) << key << " " << state;
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", "kunknown000", 1)).at(0), code(ResultCode::NoOpponent));
}

TEST_P(Duels, StartChargesTheListedPriceAndServesTheTeam) {
    registerArmy("Wei");
    defender("Shu");
    // Taken just before the start, so the differences below are the fee alone.
    const auto before = points("Wei");
    const auto answer = post("vx/roleinfo", roleInfoLine("Wei", army("Shu")->key, 2));
    ASSERT_EQ(answer.size(), 14u);
    ASSERT_EQ(answer[0], "0") << answer[1];
    // Shu's saved defence entries, with the server's equipment sums.
    EXPECT_EQ(answer[2], workEntry(1, 91) + "#" + workEntry(2, 24));
    EXPECT_EQ(answer[8], data_->text("duel_info"));
    EXPECT_EQ(answer[10], "Shu");
    // Field 11 is the key the report must carry. A minimum length is checked, not a form.
    EXPECT_GE(answer[11].size(), 20u);
    // The same 30 gold and 5 grain that the lobby shows for a level 1 army.
    EXPECT_EQ(points("Wei")[0], before[0] - 30);
    EXPECT_EQ(points("Wei")[1], before[1] - 5);
    const auto s = session(answer[11]);
    ASSERT_TRUE(s);
    // The session belongs to the challenger Wei, not to Shu, whose team is served.
    EXPECT_EQ(s->armyId, army("Wei")->id);
    EXPECT_EQ(s->status, server::BattleSession::Open);
}

TEST_P(Duels, StartRefusals) {
    registerArmy("Wei");
    registerArmy("Wu");  // no defence list
    post("vx/createarmy", registerLine("Han", kPassword, roleText(1, 24) + "#" + roleText(2, 69)));
    // Texts for roles 1 and 2 in this order. The case "2-1" sends the same texts under swapped ids
    // and is refused, so ids and texts must match place by place.
    const std::string two = roleText(1, 91) + "#" + roleText(2, 24);
    // The rules behind ListRefused: the list may not be empty, name a role twice, name more roles
    // than there are texts, or hold six ids. An id that is no number, or a kind the request does
    // not know, is Malformed instead.
    for (const auto& [line, expected] : std::vector<std::pair<MessageLine, ResultCode>>{
             {roleInfoLine("Wei", "ofnobody", 2), ResultCode::NoOpponent},
             {roleInfoLine("Wei", army("Wu")->key, 2), ResultCode::NoOpponent},
             {roleInfoLine("Wei", "", 2), ResultCode::NoOpponent},
             {roleInfoLine("Wei", kReeds, 2, "", ""), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "4", roleText(4, 28)), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "1-1", roleText(1, 91) + "#" + roleText(1, 91)), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "1-2", roleText(1, 91)), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "2-1", two), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "1", roleText(1, 92)), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "1-2-3-1-2-3", two), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 2, "1-x", two), ResultCode::Malformed},
             {roleInfoLine("Han", kReeds, 2, "1-2", roleText(1, 24) + "#" + roleText(2, 69)), ResultCode::ListRefused},
             {roleInfoLine("Wei", kReeds, 3), ResultCode::Malformed}})
        EXPECT_EQ(post("vx/roleinfo", line).at(0), code(expected)) << line.str().substr(0, 120);
    // Its own record, once listed, cannot be challenged.
    ASSERT_EQ(post("vx/savelist", saveListLine("Wei", 1, "1", workEntry(1, 91))).at(0), "0");
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", army("Wei")->key, 2)).at(0), code(ResultCode::NoOpponent));

    // One gold short with plenty of grain; the second try has exactly the gold but is one grain
    // short. Each resource is thus tested by itself.
    setPoints("Wei", 24, 100);  // Reeds costs 25 and 5
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", kReeds, 2)).at(0), code(ResultCode::NotEnough));
    setPoints("Wei", 25, 4);
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", kReeds, 2)).at(0), code(ResultCode::NotEnough));
    // The gold would have covered its part of the fee, so this shows that a start refused for
    // grain takes nothing.
    EXPECT_EQ(points("Wei")[0], 25);
    int sessions = 0;
    // Wei's refused starts, those of the table included, must have left no open session, which
    // would block the next start.
    store_->transact([&](server::StoreTx& tx) { sessions = tx.openBattleSession(army("Wei")->id) ? 1 : 0; });
    EXPECT_EQ(sessions, 0);
}

TEST_P(Duels, OneOpenSessionPerArmy) {
    registerArmy("Wei");
    const std::string first = start();
    // The clock has not moved since the first start, so its session is still fresh and blocks a
    // second one.
    EXPECT_EQ(post("vx/roleinfo", roleInfoLine("Wei", kReeds, 2)).at(0), code(ResultCode::BattleRefused));
    // A session left without a report gives way to the next start, and its
    // late report is refused.
    now_ += 121;
    const std::string second = start();
    EXPECT_NE(first, second);
    // The old session is kept and marked, not deleted. Its key stays known, but a report on it is
    // no longer rewarded.
    EXPECT_EQ(session(first)->status, server::BattleSession::Abandoned);
    EXPECT_EQ(post("vx/battlereport", reportLine("Wei", first, {})).at(0), code(ResultCode::BattleRefused));
    EXPECT_EQ(post("vx/battlereport", reportLine("Wei", second, {})).at(0), "0");
}

TEST_P(Duels, TwoDevicesStartingAtOnceOpenOneSession) {
    registerArmy("Wei");
    const auto before = points("Wei");
    // Both threads send this same text straight to the dispatcher. Each writes to its own slot of
    // replies, and the slots are read only after both joins, so the test needs no lock.
    const std::string line = roleInfoLine("Wei", kReeds, 2).str();
    server::Reply replies[2];
    std::thread a([&] { replies[0] = dispatcher_->handleLine("vx/roleinfo", line, kPeer); });
    std::thread b([&] { replies[1] = dispatcher_->handleLine("vx/roleinfo", line, kPeer); });
    a.join();
    b.join();
    std::vector<int> results = {replies[0].result, replies[1].result};
    // Either thread may win, so the results are sorted before comparing: one success and one
    // refusal, in whichever order they came.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<int>{0, static_cast<int>(ResultCode::BattleRefused)}));
    EXPECT_EQ(points("Wei")[0], before[0] - 25);  // charged once
}

TEST_P(Duels, ReportIsRewardedOnceAndAResendGetsTheSameAnswer) {
    registerArmy("Wei");
    defender("Shu");
    // Against a player: the defender takes half the fee (30) and merit when it holds.
    const std::string key = start(army("Shu")->key);
    // Read after the start, so only what the report brings is measured. Half of the 30 gold fee is
    // 15, and the merit at index 4 rises by 1.
    const auto shuBefore = points("Shu");
    DuelReport lost;
    lost.opponent = army("Shu")->key;
    // Result 2 is a battle the challenger lost, which is what pays the defender.
    lost.result = 2;
    lost.heads = 5;  // three soldiers of levels 5-7 and two level-1 generals: one head each
    const auto first = post("vx/battlereport", reportLine("Wei", key, lost));
    ASSERT_EQ(first.size(), 9u);
    ASSERT_EQ(first[0], "0") << first[1];
    EXPECT_EQ(points("Shu")[0], shuBefore[0] + 15);
    EXPECT_EQ(points("Shu")[4], shuBefore[4] + 1);

    // Against Reeds: a victory with a recruit.
    now_ += 10;
    const std::string reedsKey = start();
    // Read after the start, so the 25 gold and 5 grain charged for Reeds are not part of the
    // differences below.
    const auto before = points("Wei");
    DuelReport won;
    won.recruits = "1";
    const auto answer = post("vx/battlereport", reportLine("Wei", reedsKey, won));
    ASSERT_EQ(answer.size(), 9u);
    ASSERT_EQ(answer[0], "0") << answer[1];
    // m = 1 and 5 heads: 10 + 2*5 experience, 1 + 5/4 fame, 40 + 5*5 gold, 20 grain, 1 + 1 merit.
    EXPECT_EQ(std::vector<std::string>(answer.begin() + 2, answer.begin() + 7),
              (std::vector<std::string>{"20", "2", "65", "20", "2"}));
    // The answer and the store must agree: the gold, grain and merit named in the answer are the
    // amounts added to indexes 0, 1 and 4.
    const auto after = points("Wei");
    EXPECT_EQ(after[0], before[0] + 65);
    EXPECT_EQ(after[1], before[1] + 20);
    EXPECT_EQ(after[4], before[4] + 2);

    EXPECT_EQ(post("vx/battlereport", reportLine("Wei", reedsKey, won)), answer);
    // The key alone decides. A report with other numbers for a battle already settled gets the
    // first answer again and is not counted anew.
    DuelReport other = won;
    other.exp = 10;
    EXPECT_EQ(post("vx/battlereport", reportLine("Wei", reedsKey, other)), answer);
    // Two resends have passed by now, so a second reward from either would show here.
    EXPECT_EQ(points("Wei"), after);
    store_->transact([&](server::StoreTx& tx) {
        // The stored record is found by the report key and keeps the values of the report that was
        // rewarded.
        const auto record = tx.battleRecord(reedsKey);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->recruits, "1");
        EXPECT_EQ(record->touchX, 412);
    });
}

TEST_P(Duels, ReportsThatMatchNoOpenBattleWriteNothing) {
    registerArmy("Wei");
    registerArmy("Wu");
    const std::string key = start();
    const auto before = points("Wei");
    // Wei's own key, but with an opponent other than the one the session was opened against.
    DuelReport otherOpponent;
    otherOpponent.opponent = "ofnpc02";
    // In turn: a key no session has, an empty key, another army's key, and the wrong opponent. All
    // get the same code, so the answer does not say which part failed to match.
    for (const auto& [name, reportKey, report] : std::vector<std::tuple<std::string, std::string, DuelReport>>{
             {"Wei", "bnosuchkey", DuelReport{}}, {"Wei", "", DuelReport{}}, {"Wu", key, DuelReport{}}, {"Wei", key, otherOpponent}})
        EXPECT_EQ(post("vx/battlereport", reportLine(name, reportKey, report)).at(0), code(ResultCode::BattleRefused))
            << name << " " << reportKey;
    // Unlike the overdrawn claims in the next test, these reports leave the battle open, so the
    // true report at the end still counts.
    EXPECT_EQ(session(key)->status, server::BattleSession::Open);
    EXPECT_EQ(points("Wei"), before);
    EXPECT_EQ(post("vx/battlereport", reportLine("Wei", key, {})).at(0), "0");
}

TEST_P(Duels, ClaimsBeyondTheServedTeamCloseTheBattleUnrewarded) {
    registerArmy("Wei");
    // Reeds at 10 turns with VIP rate 2: 10 hits of 147, the enemies' 240
    // experience times 3, and 5 beaten roles of 8 times 2.
    const long bound = 10 * 147 + 240 * 3 + 5 * 8 * 2;
    // The bound comes to 1470 + 720 + 80 = 2270. This report claims exactly that and must be
    // accepted at the end, while 2271 is refused in the loop.
    DuelReport fits;
    fits.exp = bound;
    // Takes the report by value, so each claim is a changed copy and fits stays as it is.
    auto with = [](DuelReport r, auto change) {
        change(r);
        return r;
    };
    // Each claim differs from the accepted report in one field, so each refusal belongs to one
    // rule. Among them are one head too many, a role recruited twice and a recruit that is no
    // number.
    for (const DuelReport& claim : std::vector<DuelReport>{
             with(fits, [](DuelReport& r) { r.exp = bound + 1; }), with(fits, [](DuelReport& r) { r.heads = kReedsHeads + 1; }),
             with(fits, [](DuelReport& r) { r.turns = 0; }), with(fits, [](DuelReport& r) { r.turns = 31; }),
             with(fits, [](DuelReport& r) { r.result = 1; }), with(fits, [](DuelReport& r) { r.recruits = "24"; }),
             with(fits, [](DuelReport& r) { r.recruits = "1_1"; }), with(fits, [](DuelReport& r) { r.recruits = "x"; }),
             with(fits, [](DuelReport& r) { r.exp = -1; })}) {
        // A refused claim closes its session, so each one needs a fresh start. Nine claims and the
        // final report charge ten starts of 25 gold and 5 grain, so the new army in the data must
        // hold at least 250 gold and 50 grain.
        const std::string key = start();
        const auto before = points("Wei");
        const auto refused = post("vx/battlereport", reportLine("Wei", key, claim));
        EXPECT_EQ(refused.at(0), code(ResultCode::BattleRefused)) << claim.exp << " " << claim.recruits;
        // Closed: the honest numbers cannot be tried on it afterwards.
        EXPECT_EQ(post("vx/battlereport", reportLine("Wei", key, fits)), refused);
        EXPECT_EQ(points("Wei"), before);
        now_ += 1;
    }
    // Shows that the unchanged report is accepted, without which the refusals above would prove
    // little.
    const std::string key = start();
    EXPECT_EQ(post("vx/battlereport", reportLine("Wei", key, fits)).at(0), "0");
}

TEST_P(Duels, WorkListsKeepTheirRulesAndRewardServerTime) {
    // Registers four roles, which makes role 5 in the first case one that the army does not have.
    post("vx/createarmy", registerLine("Wei", kPassword, rolesText(4)));
    const std::string e1 = workEntry(1, 91), e2 = workEntry(2, 24), e3 = workEntry(3, 27);
    // Ids and entries must match in number and order, each role may appear once, and a plain role
    // text does not pass for a work entry. An empty id list is refused only when entries come with
    // it; both empty clears the list, as the end of the test shows. Kinds 0 and 5 are outside the
    // range.
    for (const auto& [line, expected] : std::vector<std::pair<MessageLine, ResultCode>>{
             {saveListLine("Wei", 1, "5", workEntry(5, 29)), ResultCode::ListRefused},
             {saveListLine("Wei", 1, "1-1", e1 + "#" + e1), ResultCode::ListRefused},
             {saveListLine("Wei", 1, "1-2", e1), ResultCode::ListRefused},
             {saveListLine("Wei", 1, "1", roleText(1, 91)), ResultCode::ListRefused},
             {saveListLine("Wei", 1, "1", workEntry(1, 90)), ResultCode::ListRefused},
             {saveListLine("Wei", 1, "", e1), ResultCode::ListRefused},
             {saveListLine("Wei", 1, "1-2-3-4-1-2", e1), ResultCode::ListRefused},
             {saveListLine("Wei", 5, "1", e1), ResultCode::Malformed},
             {saveListLine("Wei", 0, "1", e1), ResultCode::Malformed}})
        EXPECT_EQ(post("vx/savelist", line).at(0), code(expected)) << line.str().substr(100, 80);

    // Kind 3 is commerce and kind 4 agriculture. This save starts the work that the next save of
    // the same kind is paid for.
    const auto commerce = post("vx/savelist", saveListLine("Wei", 3, "1-2", e1 + "#" + e2));
    ASSERT_EQ(commerce.size(), 12u);
    EXPECT_EQ(commerce[0], "0");
    EXPECT_EQ(commerce[10], "0");  // no old list, no reward
    // A role works in one list only.
    EXPECT_EQ(post("vx/savelist", saveListLine("Wei", 4, "2-3", e2 + "#" + e3)).at(0), code(ResultCode::ListRefused));

    // The 59 seconds beyond five hours must earn nothing, as only full hours count.
    now_ += 5 * 3600 + 59;
    const auto p3 = points("Wei")[2];
    // Saving a list pays for the one it replaces. The new list has one role, yet the reward is for
    // the two that worked.
    const auto again = post("vx/savelist", saveListLine("Wei", 3, "1", e1));
    ASSERT_EQ(again.at(0), "0");
    // Five hours of two workers: 10 experience and half a fame an hour each,
    // 20 goods an hour each.
    EXPECT_EQ(again[10], "50");
    // Fields 10 and 11 are amounts for each role: 5 * 10 = 50 experience, and five halves of fame
    // cut down to 2.
    EXPECT_EQ(again[11], "2");
    // Goods are counted for the whole list, 2 * 5 * 20 = 200, and the answer gives the new total
    // and not the gain.
    EXPECT_EQ(again[4], std::to_string(p3 + 200));
    EXPECT_EQ(points("Wei")[2], p3 + 200);
    // Saved again at once: nothing has worked since.
    EXPECT_EQ(post("vx/savelist", saveListLine("Wei", 3, "1", e1))[10], "0");
    // Now role 2 is free for agriculture; an empty list clears a kind.
    EXPECT_EQ(post("vx/savelist", saveListLine("Wei", 4, "2-3", e2 + "#" + e3)).at(0), "0");
    // Empty ids together with empty entries are a valid request, unlike empty ids with an entry.
    EXPECT_EQ(post("vx/savelist", saveListLine("Wei", 4, "", "")).at(0), "0");
}

// The NpcTable test below stays outside this suite because it only reads files and needs no store.
INSTANTIATE_TEST_SUITE_P(Stores, Duels, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// The designer's table is refused with the row that is wrong.
TEST(NpcTable, BadRowsAreRefusedAtLoad) {
    const std::string dir = ::testing::TempDir() + "/ov-npc-table";
    // Does not fail when the folder is still there from a run that ended early; the copy below
    // overwrites for the same reason.
    std::filesystem::create_directories(dir + "/tables");
    std::filesystem::create_directories(dir + "/server");
    // The loader checks a team against these tables, as the row with role 9999 shows, so the
    // shipped ones are copied beside the test's own army table.
    for (const char* table : {"002-roles.csv", "010-soldiers.csv"})
        std::filesystem::copy_file(std::string(OSTREVALE_SOURCE_DIR "/assets/tables/") + table,
                                   dir + "/tables/" + table, std::filesystem::copy_options::overwrite_existing);
    const std::string header = "key,name,level,cost_p1,cost_p2,team,speech\n";
    // Writes a table of one row and loads it, so an error can only come from that row. The stream
    // is a temporary and is closed before the load reads the file.
    auto load = [&](const std::string& row) {
        std::ofstream(dir + "/server/npc-armies.csv") << header << row << "\n";
        return server::DuelTables::load(dir);
    };
    // The designer parts speech lines with "|" and the loader turns that into "_", the separator
    // used in answers. This is why a "_" typed in a speech is refused below. The row also serves
    // as the good pattern for the bad ones.
    EXPECT_EQ(load("ofabcd,Reeds,1,25,5,1_3_40_20_2,Halt!|Who goes there?").npcArmies().at(0).speech,
              "Halt!_Who goes there?");
    // Each row breaks the good one in a single place. The one without a remark has a team of six.
    for (const char* row : {
             "kabcdef,Reeds,1,25,5,1_3_40_20_2,Halt!",         // not a computer army's key
             "of_bcd,Reeds,1,25,5,1_3_40_20_2,Halt!",          // a separator in the key
             "ofabcd,Reeds_,1,25,5,1_3_40_20_2,Halt!",         // a separator in the name
             "ofabcd,Reedss,1,25,5,1_3_40_20_2,Halt!",         // six characters
             "ofabcd,Reeds,0,25,5,1_3_40_20_2,Halt!",          // level
             "ofabcd,Reeds,1,25,5,9999_3_40_20_2,Halt!",       // no such role row
             "ofabcd,Reeds,1,25,5,1_3_40_20,Halt!",            // four fields
             "ofabcd,Reeds,1,25,5,1_3_40_20_2#1_3_40_20_2#1_3_40_20_2#1_3_40_20_2#1_3_40_20_2#1_3_40_20_2,Halt!",
             "ofabcd,Reeds,1,x,5,1_3_40_20_2,Halt!",           // price
             "ofabcd,Reeds,1,25,5,1_3_40_20_2,Halt_now",       // a separator in a speech line
         })
        EXPECT_THROW(load(row), server::DataError) << row;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace servertest
