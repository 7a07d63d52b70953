// The province war from request line to answer line: the provinces and their
// garrison, the province lists and tactics, the province lobby and army
// information, the attack's price and its one session, and the report that
// moves standings and offices once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ServerTestSupport.h"
#include "server/core/Refusal.h"
#include "server/handlers/Handlers.h"

namespace servertest {
namespace {

using server::ResultCode;

// Field 0 of an answer is the result as decimal text, so an expected enum value becomes its number
// before the two are compared.
std::string code(ResultCode c) { return std::to_string(static_cast<int>(c)); }

// The opening fields that most request builders here share. The builders append their own fields
// to the returned line, so the order of the add calls is the order on the wire.
MessageLine head(const std::string& name) {
    MessageLine line;
    line.add(kEmail).add(kPassword).add(name).add(7).add("119-7-20261224115959-12345").add(119);
    return line;
}
// Takes the line by value and hands back the extended copy. Some calls put their own fields before
// this block and some after it, which is why head and tail are separate.
MessageLine tail(MessageLine line) { return line.add(600LL).add(90LL).add(3); }

MessageLine statesLine(const std::string& name) { return tail(head(name)); }
// The province number goes before the common tail and the news flag after it. Swapping them would
// still build a line, but with shifted fields.
MessageLine infoLine(const std::string& name, int n, int wantsNews) {
    return tail(head(name).add(n)).add(wantsNews);
}
// Cannot start from head(), because the province and the tactic stand between the army name and
// the 7 that head() adds right after it.
MessageLine tacticLine(const std::string& name, int n, int tactic) {
    MessageLine line;
    line.add(kEmail).add(kPassword).add(name).add(n).add(tactic).add(7).add("119-7-20261224115959-12345").add(119);
    return tail(line);
}
MessageLine lobbyZhouLine(const std::string& name, int n, int kind = 0, const std::string& box = "") {
    return tail(head(name).add(1).add(kind).add(box).add("")).add(n);
}
MessageLine armyInfoLine(const std::string& name, const std::string& key, int n) {
    return tail(head(name)).add(key).add(n);
}
// The defaults fit the attack list that shuAttacks() stores: roles 1 and 2, with their texts
// joined by '#' in the same order. A test that passes another list makes it differ from the stored
// one.
MessageLine attackLine(const std::string& name, const std::string& key, int n, const std::string& list = "1-2",
                       const std::string& texts = roleText(1, 91) + "#" + roleText(2, 24)) {
    MessageLine line = tail(head(name).add(key).add(2));
    line.add(700LL).add(50L).add(3000L).add(list).add(texts).add("").add(n).add(2).add(0).add(0).add("SN1");
    return line;
}
// The defaults describe a victory of the reporting army, since result 0 later counts as a win for
// Shu and a loss for Wei. The opponent has to be filled in, and the tests take the heads from the
// session, which exists only once the war has started.
struct WarReport {
    std::string opponent;
    int result = 0;
    std::string survivors = "91";
    int turns = 8;
    int heads = 5;
    long exp = 200;
    int n = 3;
    int lost = 1;
};
// The opponent and the result stand before the common tail, while the session key and the claims
// about the war follow it.
MessageLine warReportLine(const std::string& name, const std::string& key, const WarReport& r) {
    MessageLine line = tail(head(name).add(r.opponent).add(r.result)).add(key).add(r.survivors);
    return line.add(r.turns).add(r.heads).add(r.exp).add(r.n).add(r.lost).add(412).add(233);
}

// Each test runs once per store named at the end. Wars need both sides prepared: weiDefends()
// gives the opponent a defence list, shuAttacks() gives the attacker its own list.
class Provinces : public OnBothStores<> {
protected:
    // Returns a copy, so a value taken before a request can be compared with one taken after it.
    // The army must be registered already, as the result of army() is dereferenced unchecked.
    std::array<int64_t, 9> points(const std::string& name) { return army(name)->points; }
    // Wei defends province 3 with its first role and the given tactic.
    void weiDefends(int tactic) {
        registerArmy("Wei");
        // A province list's number is the province times ten plus the kind: 31 is the defence list
        // of province 3 and 32 its attack list. A failed ASSERT here leaves only this helper; the
        // calling test goes on.
        ASSERT_EQ(post("vx/savelistzhou", saveListLine("Wei", 31, "1", workEntry(1, 91))).at(0), "0");
        ASSERT_EQ(post("vx/tactics", tacticLine("Wei", 3, tactic)).at(0), "0");
    }
    void shuAttacks() {
        registerArmy("Shu");
        ASSERT_EQ(post("vx/savelistzhou", saveListLine("Shu", 32, "1-2", workEntry(1, 91) + "#" + workEntry(2, 24)))
                      .at(0),
                  "0");
    }
    // Field 11 joins the offices with '#', first office first, and each entry begins with the
    // holder's key up to the first '_'. A short answer, such as a refusal, gives an empty list, so
    // the callers check the size or what they find.
    std::vector<std::string> offices(const std::string& viewer) {
        const auto info = post("vx/zhouinfo", infoLine(viewer, 3, 0));
        std::vector<std::string> keys;
        if (info.size() < 12) return keys;
        for (auto entry : server::RequestReader::splitKeepingEmpty(info[11], '#'))
            keys.emplace_back(entry.substr(0, entry.find('_')));
        return keys;
    }
    // A snapshot taken in its own transaction. It does not follow later changes, so a test calls
    // this again to see the status a report has left.
    std::optional<server::BattleSession> session(const std::string& key) {
        std::optional<server::BattleSession> s;
        store_->transact([&](server::StoreTx& tx) { s = tx.battleSession(key); });
        return s;
    }
    void closeProvince(int n) {
        store_->transact([&](server::StoreTx& tx) {
            auto all = tx.provinces();
            // Provinces count from 1 and the list from 0, so province 5 is element 4. The whole
            // list is read, changed and written back within one transaction.
            all[static_cast<size_t>(n - 1)].state = 0;
            tx.putProvinces(all);
        });
    }
};

TEST_P(Provinces, ANewWorldIsHeldByTheGarrison) {
    registerArmy("Wei");
    const auto states = post("vx/zhoulist", statesLine("Wei"));
    ASSERT_EQ(states.at(0), "0");
    EXPECT_EQ(states.at(2), "1_1_1_1_1_1_1_1_1_1_1_1_1");

    const auto withNews = post("vx/zhouinfo", infoLine("Wei", 3, 1));
    // Asking for news makes the answer one field longer, 19 against 18. The expected text is
    // element 2 of the data because province 3 is the third.
    ASSERT_EQ(withNews.size(), 19u);
    EXPECT_EQ(withNews[17], data_->provinces()[2].news);
    const auto info = post("vx/zhouinfo", infoLine("Wei", 3, 0));
    ASSERT_EQ(info.size(), 18u);
    // Ten offices, all held by computer-run armies; the strongest first.
    const auto keys = offices("Wei");
    ASSERT_EQ(keys.size(), 10u);
    for (const auto& k : keys) EXPECT_EQ(k.substr(0, 2), "of");
    // The two ends pin the order of strength. The war test below relies on ofnpc03 holding the
    // tenth office, the first one a newcomer can take.
    EXPECT_EQ(keys.front(), "ofnpc12");
    EXPECT_EQ(keys.back(), "ofnpc03");
    EXPECT_EQ(info[12], "10");  // ranked after the garrison

    // 0 and 14 lie just outside the thirteen provinces on either side. Such a number is malformed,
    // whereas a real but closed province gets NotAllowed below.
    for (int n : {0, 14})
        EXPECT_EQ(post("vx/zhouinfo", infoLine("Wei", n, 0)).at(0), code(ResultCode::Malformed)) << n;
    closeProvince(5);
    EXPECT_EQ(post("vx/zhoulist", statesLine("Wei")).at(2), "1_1_1_1_0_1_1_1_1_1_1_1_1");
    // Wei has stored no attack list for province 5, yet its attack is answered NotAllowed and not
    // ListRefused: the closed province is noticed before the list is looked at.
    for (const auto& [path, line] : std::vector<std::pair<std::string, MessageLine>>{
             {"vx/zhouinfo", infoLine("Wei", 5, 0)},
             {"vx/tactics", tacticLine("Wei", 5, 1)},
             {"vx/savelistzhou", saveListLine("Wei", 51, "1", workEntry(1, 91))},
             {"vx/enemylistzhou", lobbyZhouLine("Wei", 5)},
             {"vx/roleinfozhou", attackLine("Wei", "ofnpc05", 5)}})
        EXPECT_EQ(post(path, line).at(0), code(ResultCode::NotAllowed)) << path;
}

TEST_P(Provinces, ListsAndTacticsKeepTheirRules) {
    weiDefends(2);
    EXPECT_EQ(post("vx/zhouinfo", infoLine("Wei", 3, 0)).at(16), "2");
    // The last three list numbers fail on their form: 33 has a kind other than 1 or 2, 141 means
    // province 14 and 2 means province 0. The ListRefused rows have a valid number, and what is
    // wrong is the roles in them.
    for (const auto& [path, line, expected] : std::vector<std::tuple<std::string, MessageLine, ResultCode>>{
             {"vx/tactics", tacticLine("Wei", 3, 5), ResultCode::NotAllowed},
             {"vx/tactics", tacticLine("Wei", 3, -1), ResultCode::NotAllowed},
             {"vx/tactics", tacticLine("Wei", 14, 1), ResultCode::Malformed},
             // Role 1 defends province 3 already: no other list may hold it.
             {"vx/savelistzhou", saveListLine("Wei", 32, "1", workEntry(1, 91)), ResultCode::ListRefused},
             {"vx/savelist", saveListLine("Wei", 1, "1", workEntry(1, 91)), ResultCode::ListRefused},
             {"vx/savelistzhou", saveListLine("Wei", 42, "2-2", workEntry(2, 24) + "#" + workEntry(2, 24)),
              ResultCode::ListRefused},
             {"vx/savelistzhou", saveListLine("Wei", 42, "4", workEntry(4, 28)), ResultCode::ListRefused},
             {"vx/savelistzhou", saveListLine("Wei", 33, "2", workEntry(2, 24)), ResultCode::Malformed},
             {"vx/savelistzhou", saveListLine("Wei", 141, "2", workEntry(2, 24)), ResultCode::Malformed},
             {"vx/savelistzhou", saveListLine("Wei", 2, "2", workEntry(2, 24)), ResultCode::Malformed}})
        EXPECT_EQ(post(path, line).at(0), code(expected)) << path << " " << line.str().substr(60, 20);
    // The tactic is still 2, so the refused values 5 and -1 have not been stored.
    EXPECT_EQ(post("vx/zhouinfo", infoLine("Wei", 3, 0)).at(16), "2");
    // A defence list that stood an hour earns its work reward.
    now_ += 3 * 3600;
    // Saving the same list again is accepted although role 1 already stands in it: only a
    // different list makes a role unavailable.
    const auto again = post("vx/savelistzhou", saveListLine("Wei", 31, "1", workEntry(1, 91)));
    ASSERT_EQ(again.at(0), "0");
    EXPECT_EQ(again.at(10), "30");
}

TEST_P(Provinces, AttackRefusals) {
    weiDefends(0);
    registerArmy("Wu");  // no province lists
    const std::string wei = army("Wei")->key;
    // Wu has no list in any row, yet only the first row is refused for it. The unknown key, Wu's
    // own key and the armies not defending that province give NoOpponent, so the opponent is
    // checked before the list.
    for (const auto& [name, line, expected] : std::vector<std::tuple<std::string, MessageLine, ResultCode>>{
             {"Wu", attackLine("Wu", wei, 3), ResultCode::ListRefused},
             {"Wu", attackLine("Wu", "kunknown000", 3), ResultCode::NoOpponent},
             {"Wu", attackLine("Wu", army("Wu")->key, 3), ResultCode::NoOpponent},
             {"Wu", attackLine("Wu", wei, 4), ResultCode::NoOpponent},          // Wei defends 3 only
             {"Wu", attackLine("Wu", "ofnpc01", 3), ResultCode::NoOpponent},    // not of 3's garrison
             {"Wu", attackLine("Wu", wei, 0), ResultCode::Malformed}})
        EXPECT_EQ(post("vx/roleinfozhou", line).at(0), code(expected)) << name;
    shuAttacks();
    // The list sent must be the one stored; the claimed price is not read.
    EXPECT_EQ(post("vx/roleinfozhou", attackLine("Shu", wei, 3, "1")).at(0), code(ResultCode::ListRefused));
    auto p = points("Shu");
    // One gold short of the price of 20. The other points are written back as read, so gold is
    // what the attack lacks, and the refusal must leave the 19 untouched.
    p[0] = 19;  // two heads at 10 gold each
    store_->transact([&](server::StoreTx& tx) { tx.setPoints(army("Shu")->id, p); });
    EXPECT_EQ(post("vx/roleinfozhou", attackLine("Shu", wei, 3)).at(0), code(ResultCode::NotEnough));
    EXPECT_EQ(points("Shu")[0], 19);
}

TEST_P(Provinces, ArmyInformationNamesTheArmysLeagueAndRank) {
    weiDefends(2);
    registerArmy("Shu");
    const std::string wei = army("Wei")->key;
    auto info = post("vx/armyinfo", armyInfoLine("Shu", wei, 3));
    // Field 18 is the league's name and field 28 the army's rank in it. An army without a league
    // shows an empty name and -1, because 0 already means the leader.
    ASSERT_EQ(info.size(), 32u);
    EXPECT_EQ(info[18], "");
    EXPECT_EQ(info[28], "-1");
    store_->transact([&](server::StoreTx& tx) {
        server::League oak;
        oak.code = "lgoak0001";
        oak.name = "Oak";
        oak.leaderId = army("Wei")->id;
        ASSERT_TRUE(tx.insertLeague(oak));
        ASSERT_TRUE(tx.addMember(oak.code, oak.leaderId, 0, 0, 10));
    });
    info = post("vx/armyinfo", armyInfoLine("Shu", wei, 3));
    ASSERT_EQ(info.size(), 32u);
    EXPECT_EQ(info[18], "Oak");
    EXPECT_EQ(info[28], "0");  // its leader
    // A garrison army is in no league.
    info = post("vx/armyinfo", armyInfoLine("Shu", "ofnpc03", 3));
    ASSERT_EQ(info.size(), 32u);
    EXPECT_EQ(info[18], "");
    EXPECT_EQ(info[28], "-1");
}

// One war from lobby to report: the lobby gives the opponent, the attack takes the price and opens
// a session, and the report must carry that session's key. The later checks depend on the earlier
// steps, so their order matters.
TEST_P(Provinces, TwoPlayersMeetAndTheWarMovesStandingsOnce) {
    weiDefends(2);
    shuAttacks();
    const std::string wei = army("Wei")->key;
    const auto lobby = post("vx/enemylistzhou", lobbyZhouLine("Shu", 3));
    ASSERT_EQ(lobby.at(0), "0");
    // The entry begins with the key, '_' and the name; the 4 added to the key's length covers
    // "_Wei".
    EXPECT_EQ(lobby.at(3).substr(0, wei.size() + 4), wei + "_Wei");
    const auto info = post("vx/armyinfo", armyInfoLine("Shu", wei, 3));
    ASSERT_EQ(info.size(), 32u);
    EXPECT_EQ(info[21], workEntry(1, 91));
    // The price per head, 10 gold and 2 of the second kind of points. Shu attacks with two roles,
    // so 20 and 4 are taken below.
    EXPECT_EQ(info[22], "10");
    EXPECT_EQ(info[23], "2");

    const auto before = points("Shu");
    const auto start = post("vx/roleinfozhou", attackLine("Shu", wei, 3));
    ASSERT_EQ(start.size(), 18u);
    ASSERT_EQ(start[0], "0") << start[1];
    EXPECT_EQ(start[2], workEntry(1, 91));
    EXPECT_EQ(start[17], "2");  // Wei's tactic
    // Two level-1 attackers: two heads at Wei's unit price, whatever the line claimed.
    EXPECT_EQ(points("Shu")[0], before[0] - 20);
    EXPECT_EQ(points("Shu")[1], before[1] - 4);
    // Field 11 is the session key. Reports are matched to the war by it.
    const std::string key = start[11];
    const auto s = session(key);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->province, 3);
    // The attack list stays while its war runs.
    EXPECT_EQ(post("vx/savelistzhou", saveListLine("Shu", 32, "1", workEntry(1, 91))).at(0), code(ResultCode::ListBusy));

    WarReport won;
    won.opponent = wei;
    won.heads = s->heads;
    // Only the opponent differs from the true report. This refusal, like the one for Wei's report
    // below, leaves the session open, since the correct report is still accepted afterwards.
    for (const auto& [what, report] : std::vector<std::pair<std::string, WarReport>>{
             {"other opponent", [&] { auto r = won; r.opponent = "ofnpc03"; return r; }()}})
        EXPECT_EQ(post("vx/battlereportzhou", warReportLine("Shu", key, report)).at(0), code(ResultCode::BattleRefused))
            << what;
    EXPECT_EQ(post("vx/battlereportzhou", warReportLine("Wei", key, won)).at(0), code(ResultCode::BattleRefused));

    const auto answer = post("vx/battlereportzhou", warReportLine("Shu", key, won));
    ASSERT_EQ(answer.size(), 14u);
    ASSERT_EQ(answer[0], "0") << answer[1];
    // Ten for the victory and two for each head: five heads give 10 + 2 * 5 = 20.
    const int64_t merit = 10 + 2 * s->heads;
    EXPECT_EQ(answer[8], std::to_string(merit));
    EXPECT_EQ(answer[11], std::to_string(s->heads));  // ore
    const auto after = points("Shu");
    EXPECT_EQ(after[0], before[0] - 20 + std::stoll(answer[4]));
    // The client's one retry gets the same answer and nothing twice.
    EXPECT_EQ(post("vx/battlereportzhou", warReportLine("Shu", key, won)), answer);
    EXPECT_EQ(points("Shu"), after);
    const auto shuInfo = post("vx/zhouinfo", infoLine("Shu", 3, 0));
    EXPECT_EQ(shuInfo.at(4), std::to_string(merit));
    EXPECT_EQ(shuInfo.at(2), "1");
    EXPECT_EQ(post("vx/zhouinfo", infoLine("Wei", 3, 0)).at(3), "1");  // Wei lost once

    // Merit 20 only equals the weakest garrison army: it keeps office 10.
    // A second victory passes it and the office changes hands.
    ASSERT_EQ(merit, 20);
    EXPECT_EQ(offices("Shu").back(), "ofnpc03");
    now_ += 30;
    const auto second = post("vx/roleinfozhou", attackLine("Shu", wei, 3));
    ASSERT_EQ(second.at(0), "0");
    ASSERT_EQ(post("vx/battlereportzhou", warReportLine("Shu", second.at(11), won)).at(0), "0");
    const auto now = offices("Shu");
    ASSERT_EQ(now.size(), 10u);
    EXPECT_EQ(std::count(now.begin(), now.end(), army("Shu")->key), 1);
    EXPECT_EQ(std::count(now.begin(), now.end(), "ofnpc03"), 0);
}

TEST_P(Provinces, ClaimsBeyondTheServedWarCloseItUnrewarded) {
    weiDefends(0);
    shuAttacks();
    const std::string wei = army("Wei")->key;
    // Each row spoils one claim of an otherwise acceptable report, so a refusal can be traced to
    // that claim. For instance, 26 is neither of the attackers 91 and 24, and three roles cannot
    // be lost out of two.
    for (const auto& [what, change] : std::vector<std::pair<std::string, std::function<void(WarReport&)>>>{
             {"heads", [](WarReport& r) { r.heads += 1; }},
             {"turns", [](WarReport& r) { r.turns = 21; }},
             {"survivor", [](WarReport& r) { r.survivors = "26"; }},
             {"lost", [](WarReport& r) { r.lost = 3; }},
             {"province", [](WarReport& r) { r.n = 4; }},
             {"exp", [](WarReport& r) { r.exp = 1000000; }}}) {
        now_ += 200;
        const auto start = post("vx/roleinfozhou", attackLine("Shu", wei, 3));
        ASSERT_EQ(start.at(0), "0") << what;
        WarReport r;
        r.opponent = wei;
        // The true number of heads must be set before change() runs, or the row that adds one
        // would be overwritten.
        r.heads = session(start[11])->heads;
        change(r);
        // Read after the price was paid, so equality later shows that a refused report brings
        // neither a reward nor a refund.
        const auto p = points("Shu");
        const auto refused = post("vx/battlereportzhou", warReportLine("Shu", start[11], r));
        EXPECT_EQ(refused.at(0), code(ResultCode::BattleRefused)) << what;
        EXPECT_EQ(post("vx/battlereportzhou", warReportLine("Shu", start[11], r)), refused) << what;
        EXPECT_EQ(points("Shu"), p) << what;
        EXPECT_EQ(session(start[11])->status, server::BattleSession::Refused) << what;
    }
}

// The same attack is sent twice at once. One request opens the war, the other is refused, and the
// price is taken once: 20 gold, not 40.
TEST_P(Provinces, TwoAttacksAtOnceOpenOneWar) {
    weiDefends(0);
    shuAttacks();
    const auto before = points("Shu");
    const auto line = attackLine("Shu", army("Wei")->key, 3);
    EXPECT_EQ(race("vx/roleinfozhou", line, line), (std::vector<std::string>{"0", code(ResultCode::BattleRefused)}));
    EXPECT_EQ(points("Shu")[0], before[0] - 20);
}

// The key is that of a running war and the sender is its attacker, but the war belongs to a
// province. The ordinary report must not close it, even with a valid key.
TEST_P(Provinces, TheNormalWarReportMatchesNoSession) {
    weiDefends(0);
    shuAttacks();
    const auto start = post("vx/roleinfozhou", attackLine("Shu", army("Wei")->key, 3));
    MessageLine line = tail(head("Shu").add(army("Wei")->key).add(0)).add(start.at(11)).add("").add(5).add(5).add(10L);
    EXPECT_EQ(post("vx/battlereport", line).at(0), code(ResultCode::BattleRefused));
}

TEST_P(Provinces, AWarLeftWithoutAReportFreesTheAttackList) {
    weiDefends(0);
    shuAttacks();
    ASSERT_EQ(post("vx/roleinfozhou", attackLine("Shu", army("Wei")->key, 3)).at(0), "0");
    const auto change = saveListLine("Shu", 32, "1", workEntry(1, 91));
    EXPECT_EQ(post("vx/savelistzhou", change).at(0), code(ResultCode::ListBusy));
    // The same request is refused at once and accepted 121 seconds later with no report in
    // between, so time alone releases the list.
    now_ += 121;
    EXPECT_EQ(post("vx/savelistzhou", change).at(0), "0");
}
// The store's name becomes the suffix of the test name. GoogleTest allows only letters, digits and
// underscores there, which a further store's name would have to respect.
INSTANTIATE_TEST_SUITE_P(Stores, Provinces, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
