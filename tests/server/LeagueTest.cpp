// Leagues from request line to answer line on both stores: founding, the
// notice, search, applications decided by the leader, the gift from the
// funds, removal and leaving (with the leader's succession), every refusal,
// and two acceptances at once that must not overfill a league or put one
// army in two leagues.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/core/Refusal.h"

namespace servertest {
namespace {

using server::ResultCode;

// An answer's first field carries the result as a decimal number in text, so the enum is cast and
// spelled out before it is compared with answer[0].
std::string code(ResultCode c) { return std::to_string(static_cast<int>(c)); }

constexpr const char* kInstall = "119-7-20261224115959-12345";

// League layout: the account, the own fields, then channel, install, version and the tail.
template <typename... Own>
MessageLine leagueLine(const std::string& name, Own... own) {
    MessageLine line;
    line.add(kEmail).add(kPassword).add(name);
    (line.add(own), ...);
    line.add(7).add(kInstall).add(119).add(600LL).add(90LL).add(3);
    return line;
}
// Action 0 asks for the army's own league: the code may be empty and the name is sent a second
// time. With another action that field stays empty and the code picks the league, so
// infoLine("Shu", lg, 2) sends lg, "", 2.
MessageLine infoLine(const std::string& name, const std::string& code, int action) {
    return leagueLine(name, code, action == 0 ? name : std::string(), action);
}
// The actions used here are 1 apply, 2 accept, 3 reject, 4 leave and 5 remove. The key names the
// army acted on; it is empty for 1 and 4, where the sender acts for itself.
MessageLine memberLine(const std::string& name, const std::string& key, const std::string& code, int action) {
    return leagueLine(name, key, code, action);
}
// Action 0 founds a league and 2 edits the notice. The action comes first here, not last as in
// memberLine.
MessageLine editLine(const std::string& name, int action, const std::string& league, const std::string& notice) {
    return leagueLine(name, action, league, notice, 0, 0);
}
// The league code stands before the receiver's key, the reverse of memberLine. The amounts follow
// as gold, then grain, then a third that stays 0 in these tests.
MessageLine giftLine(const std::string& name, const std::string& code, const std::string& key, int gold, int grain) {
    return leagueLine(name, code, key, gold, grain, 0);
}

// These requests send channel, install and version before their own fields, where leagueLine sends
// them after. The two layouts can't be mixed, because fields are told apart by position alone.
MessageLine commonHead(const std::string& name) {
    MessageLine line;
    line.add(kEmail).add(kPassword).add(name).add(7).add(kInstall).add(119);
    return line;
}
// Returns the line it was given, so a caller can go on adding: panelLine and syncLine put their
// own fields behind the tail, armiesLine and listLine put theirs before it.
MessageLine& tail(MessageLine& line) { return line.add(600LL).add(90LL).add(3); }
// Kind 1 asks for the waiting applicants, which is the leader's view, and kind 2 for the members,
// which a member may see too.
MessageLine armiesLine(const std::string& name, int page, int kind, const std::string& code) {
    MessageLine line = commonHead(name);
    line.add(page).add(kind).add(code);
    return tail(line);
}
// Mode 2 searches by the text and mode 0 lists all leagues, with the text left empty.
MessageLine listLine(const std::string& name, int page, int mode, const std::string& text) {
    MessageLine line = commonHead(name);
    line.add(page).add(mode).add(text).add("");
    return tail(line);
}
MessageLine panelLine(const std::string& name, const std::string& key) {
    MessageLine line = commonHead(name);
    tail(line).add(key);
    return line;
}
MessageLine provinceLobbyLine(const std::string& name, int kind) {
    MessageLine line = lobbyLine(name, 1, kind);
    return line.add(3);
}
MessageLine syncLine(const std::string& name) {
    MessageLine line = commonHead(name);
    tail(line).add(1).add("").add("").add("").add("SN-42").add(1).add(1);
    return line;
}

// Each test runs once per store named at the end of the file. It starts with Wei, Shu and Wu
// registered and in no league, each holding 5000 gold and 3000 grain.
class Leagues : public OnBothStores<> {
protected:
    void SetUp() override {
        OnBothStores<>::SetUp();
        for (const char* name : {"Wei", "Shu", "Wu"}) registerArmy(name);
    }
    // Runs f in one transaction and hands its result out. The result exists before the transaction
    // fills it, so its type must be default-constructible, and it must not refer to anything that
    // ends with tx.
    template <typename F>
    auto inStore(F f) {
        decltype(f(std::declval<server::StoreTx&>())) out{};
        store_->transact([&](server::StoreTx& tx) { out = f(tx); });
        return out;
    }
    // The army is dereferenced unchecked, so the name must already be registered.
    std::string key(const std::string& name) { return army(name)->key; }
    // Founds a league led by name and returns its code.
    std::string found(const std::string& name, const std::string& league, const std::string& notice = "Hello") {
        const auto answer = post("vx/lgedit", editLine(name, 0, league, notice));
        EXPECT_EQ(answer.size(), 3u);
        EXPECT_EQ(answer.at(0), "0") << answer.at(1);
        return answer.size() > 2 ? answer[2] : "";
    }
    // Gives back just the result code as text, so callers can expect refusals as well as "0". An
    // empty target sends an empty key, and an empty answer becomes "none", which matches no code.
    std::string act(const std::string& name, const std::string& target, const std::string& code, int action) {
        const auto answer = post("vx/lgmember", memberLine(name, target.empty() ? "" : key(target), code, action));
        return answer.empty() ? "none" : answer[0];
    }
    // Applies, then lets the leader accept; the accept needs the waiting application, so the order
    // is fixed. The leader passed in must lead the league at that moment. A failed ASSERT leaves
    // this helper only, and the calling test carries on with the failure recorded.
    void join(const std::string& name, const std::string& leader, const std::string& code) {
        ASSERT_EQ(act(name, "", code, 1), "0");
        ASSERT_EQ(act(leader, name, code, 2), "0");
    }
    // The army sync's led and member league codes (f10, f11).
    std::pair<std::string, std::string> synced(const std::string& name) {
        const auto answer = post("vx/armysync", syncLine(name));
        EXPECT_EQ(answer.size(), 15u);
        // An empty pair would mean "in no league", so a short answer yields question marks instead
        // and can't pass for an army that has left.
        if (answer.size() < 12) return {"?", "?"};
        return {answer[10], answer[11]};
    }
    std::optional<server::League> league(const std::string& code) {
        return inStore([&](server::StoreTx& tx) { return tx.league(code); });
    }
    // The result is empty for an army in no league. The army's id is read before inStore opens its
    // transaction.
    std::optional<server::Membership> membership(const std::string& name) {
        const int64_t id = army(name)->id;
        return inStore([&](server::StoreTx& tx) { return tx.membership(id); });
    }
    // Members that never sign in, straight into the store.
    void fill(const std::string& code, int count) {
        store_->transact([&](server::StoreTx& tx) {
            for (int k = 0; k < count; ++k) {
                server::Army a;
                a.key = "kfill" + std::to_string(k);
                a.name = "f" + std::to_string(k);
                a.passwordHash = "x";
                const auto id = tx.insertArmy(a);
                ASSERT_TRUE(id);
                ASSERT_TRUE(tx.addMember(code, *id, 3, now_, 1000));
            }
        });
    }
};

TEST_P(Leagues, FoundEditSearchApplyDecideGiveRemoveAndLeave) {
    const std::string lg = found("Wei", "Han", "Hello all");
    EXPECT_GT(lg.size(), 6u);
    // Lists join fields with _ and records with #, so a code containing one of these would shift
    // the fields behind it when a list is split.
    EXPECT_EQ(lg.find_first_of("_#^-"), std::string::npos);
    // Founding costs 2000 gold, and the same 2000 shows up as the league's funds in the last field
    // of the info answer below.
    EXPECT_EQ(army("Wei")->points[0], 5000 - 2000);
    // A leader carries the code twice, as the league led and as the league belonged to. A plain
    // member has an empty first half.
    EXPECT_EQ(synced("Wei"), std::make_pair(lg, lg));

    // The league home and the manage scene's shared answer.
    auto info = post("vx/lginfo", infoLine("Wei", "", 0));
    EXPECT_EQ(info, (std::vector<std::string>{"0", data_->text("ok"), lg, "1", "Han", "Hello all", "0", "Wei", "0", "1",
                                              "0", "0", "2000"}));
    const auto edited = post("vx/lgedit", editLine("Wei", 2, "Han", "Welcome"));
    ASSERT_EQ(edited.size(), 3u);
    EXPECT_EQ(edited[0], "0");
    EXPECT_EQ(edited[2], lg);
    // Reads the notice back through another request, which shows the edit was stored and not
    // merely acknowledged.
    EXPECT_EQ(post("vx/lginfo", infoLine("Wei", lg, 2))[5], "Welcome");

    // Found by search, and in the list of all.
    for (const auto& line : {listLine("Shu", 1, 2, "ha"), listLine("Shu", 1, 0, "")}) {
        const auto list = post("vx/lglist", line);
        ASSERT_EQ(list.size(), 5u);
        EXPECT_EQ(list[2], "1");
        EXPECT_EQ(list[3], lg + "_Han_1_1_Welcome_0");
    }
    EXPECT_EQ(post("vx/lglist", listLine("Shu", 1, 2, "Qi"))[2], "0");
    // The province lobby's league kind opens the view-only popup by the code in f12.
    const auto lobby = post("vx/enemylistlg", provinceLobbyLine("Shu", 17));
    ASSERT_EQ(lobby.size(), 6u);
    EXPECT_EQ(lobby[2], "1");
    EXPECT_EQ(lobby[3], lg + "_Han_1_1_0_0_0_0_0_0_0_-1_" + lg + "_Welcome_Han_0_0_1_0");
    // The same lobby under kind 0 counts nothing: the league must not turn up among the entries of
    // that kind.
    EXPECT_EQ(post("vx/enemylistlg", provinceLobbyLine("Shu", 0))[2], "0");
    // An outsider sees the league, not its funds or a rank.
    info = post("vx/lginfo", infoLine("Shu", lg, 2));
    ASSERT_EQ(info.size(), 13u);
    // Rank -1 marks someone who is not a member. The funds read 0 although the league holds 2000
    // at this point.
    EXPECT_EQ(info[8], "-1");
    EXPECT_EQ(info[12], "0");

    ASSERT_EQ(act("Shu", "", lg, 1), "0");
    ASSERT_EQ(act("Wu", "", lg, 1), "0");
    // Both applications wait side by side, Shu's before Wu's, the order they were sent in. The -1
    // in each record is again the rank of a non-member.
    const auto applicants = post("vx/lgarmylist", armiesLine("Wei", 1, 1, lg));
    ASSERT_EQ(applicants.size(), 5u);
    EXPECT_EQ(applicants[2], "2");
    EXPECT_EQ(applicants[3], key("Shu") + "_Shu_1_0_-1_0#" + key("Wu") + "_Wu_1_0_-1_0");
    // The leader sees an applicant's panel.
    EXPECT_EQ(post("vx/armyinfopop", panelLine("Wei", key("Wu"))),
              (std::vector<std::string>{"0", data_->text("ok"), "5000", "3000", "0", "0", "0", "1", "0", "Wu", "-1",
                                        "0", "0"}));

    ASSERT_EQ(act("Wei", "Shu", lg, 2), "0");
    ASSERT_EQ(act("Wei", "Wu", lg, 3), "0");
    EXPECT_EQ(synced("Shu"), std::make_pair(std::string(), lg));
    EXPECT_EQ(synced("Wu"), std::make_pair(std::string(), std::string()));
    // Accepting and rejecting both use up the application, so none is left waiting.
    EXPECT_EQ(post("vx/lgarmylist", armiesLine("Wei", 1, 1, lg))[2], "0");
    const auto members = post("vx/lgarmylist", armiesLine("Shu", 1, 2, lg));
    ASSERT_EQ(members.size(), 5u);
    // The leader comes first with rank 0, and the newly accepted Shu follows with rank 3.
    EXPECT_EQ(members[3], key("Wei") + "_Wei_1_0_0_0#" + key("Shu") + "_Shu_1_0_3_1");
    EXPECT_EQ(post("vx/armyinfopop", panelLine("Shu", key("Wei")))[10], "0");

    // The gift comes out of the funds the founding paid into.
    const auto gift = post("vx/lggive", giftLine("Wei", lg, key("Shu"), 100, 50));
    ASSERT_GE(gift.size(), 2u);
    EXPECT_EQ(gift[0], "0") << gift[1];
    EXPECT_EQ(army("Shu")->points[0], 5100);
    EXPECT_EQ(army("Shu")->points[1], 3050);
    // Gold and grain are drawn from the same funds: 2000 - 100 - 50 = 1850.
    EXPECT_EQ(league(lg)->funds, 1850);

    ASSERT_EQ(act("Wei", "Shu", lg, 5), "0");
    EXPECT_EQ(synced("Shu"), std::make_pair(std::string(), std::string()));
    // Joining again straight after a removal must work, so being removed leaves no bar behind. It
    // also sets Shu up to leave by its own choice next.
    join("Shu", "Wei", lg);
    ASSERT_EQ(act("Shu", "", lg, 4), "0");
    EXPECT_EQ(synced("Shu"), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(league(lg)->members, 1);
}

// The cast covers each standing towards the league: Wei leads it, Shu is a member, Wu has an
// application waiting and Jin is outside.
TEST_P(Leagues, EveryRefusalNamesItsReasonAndWritesNothing) {
    const std::string han = found("Wei", "Han");
    join("Shu", "Wei", han);
    ASSERT_EQ(act("Wu", "", han, 1), "0");
    registerArmy("Jin");
    // One gold short of the 2000 that founding costs, so the refusal is tested right at its edge.
    store_->transact([&](server::StoreTx& tx) { tx.setPoints(army("Jin")->id, {1999, 3000}); });

    // The text is a key into the server's data, not the message itself, and what labels the case
    // when a check fails.
    struct Case {
        const char* what;
        const char* path;
        MessageLine line;
        ResultCode code;
        const char* text;
    };
    const std::string shu = key("Shu"), wu = key("Wu"), wei = key("Wei");
    // The cases run in order on one store, and each counts on the earlier ones having changed
    // nothing. Several sit just past a limit: "Qiqi" has 4 characters where "Han" with 3 is
    // accepted, and a gift of 2001 is one more than the funds hold.
    const Case cases[] = {
        {"found while in a league", "vx/lgedit", editLine("Shu", 0, "Qi", "n"), ResultCode::InLeague, "league_in_one"},
        {"a name with a separator", "vx/lgedit", editLine("Wu", 0, "a_b", "n"), ResultCode::BadName, "league_name_bad"},
        {"a name of 4 characters", "vx/lgedit", editLine("Wu", 0, "Qiqi", "n"), ResultCode::BadName, "league_name_bad"},
        {"an empty name", "vx/lgedit", editLine("Wu", 0, "", "n"), ResultCode::BadName, "league_name_bad"},
        {"a format in the notice", "vx/lgedit", editLine("Wu", 0, "Qi", "say %s"), ResultCode::BadName,
         "league_notice_bad"},
        {"a notice of 31 characters", "vx/lgedit", editLine("Wu", 0, "Qi", std::string(31, 'n')), ResultCode::BadName,
         "league_notice_bad"},
        {"a taken name", "vx/lgedit", editLine("Wu", 0, "Han", "n"), ResultCode::LeagueNameTaken, "league_name_taken"},
        {"founding short of gold", "vx/lgedit", editLine("Jin", 0, "Qi", "n"), ResultCode::NotEnough,
         "league_founding_cost"},
        {"a member edits the notice", "vx/lgedit", editLine("Shu", 2, "Han", "n"), ResultCode::NotLeader,
         "league_not_leader"},
        {"an unknown edit action", "vx/lgedit", editLine("Wei", 1, "Han", "n"), ResultCode::Malformed, "malformed"},
        {"apply to no league", "vx/lgmember", memberLine("Jin", "", "lgnothere", 1), ResultCode::NotInLeague,
         "league_unknown"},
        {"apply while a member", "vx/lgmember", memberLine("Shu", "", han, 1), ResultCode::InLeague, "league_in_one"},
        {"apply twice", "vx/lgmember", memberLine("Wu", "", han, 1), ResultCode::AlreadyApplied,
         "league_applied_already"},
        {"a member accepts", "vx/lgmember", memberLine("Shu", wu, han, 2), ResultCode::NotLeader, "league_not_leader"},
        {"accept without an application", "vx/lgmember", memberLine("Wei", key("Jin"), han, 2),
         ResultCode::NotInLeague, "league_no_application"},
        {"accept an unknown army", "vx/lgmember", memberLine("Wei", "knobody", han, 2), ResultCode::NotInLeague,
         "league_no_such_army"},
        {"reject without an application", "vx/lgmember", memberLine("Wei", shu, han, 3), ResultCode::NotInLeague,
         "league_no_application"},
        {"the leader removes themself", "vx/lgmember", memberLine("Wei", wei, han, 5), ResultCode::NotAllowed,
         "league_leader_stays"},
        {"remove a non-member", "vx/lgmember", memberLine("Wei", wu, han, 5), ResultCode::NotInLeague,
         "league_not_member_of"},
        {"leave a league not joined", "vx/lgmember", memberLine("Wu", "", han, 4), ResultCode::NotInLeague,
         "league_not_member"},
        {"an unknown member action", "vx/lgmember", memberLine("Wei", "", han, 9), ResultCode::Malformed, "malformed"},
        {"an unknown info action", "vx/lginfo", leagueLine("Wei", han, "", 1), ResultCode::Malformed, "malformed"},
        {"members seen by an outsider", "vx/lgarmylist", armiesLine("Wu", 1, 2, han), ResultCode::NotInLeague,
         "league_not_member"},
        {"applicants seen by a member", "vx/lgarmylist", armiesLine("Shu", 1, 1, han), ResultCode::NotLeader,
         "league_not_leader"},
        {"a search with a separator", "vx/lglist", listLine("Wu", 1, 2, "a_b"), ResultCode::BadName,
         "bad_league_search"},
        {"an empty search", "vx/lglist", listLine("Wu", 1, 2, ""), ResultCode::BadName, "bad_league_search"},
        {"a search of 6 characters", "vx/lglist", listLine("Wu", 1, 2, "abcdef"), ResultCode::BadName,
         "bad_league_search"},
        {"a member's panel seen by an outsider", "vx/armyinfopop", panelLine("Jin", shu), ResultCode::NotInLeague,
         "league_not_visible"},
        {"a gift of nothing", "vx/lggive", giftLine("Wei", han, shu, 0, 0), ResultCode::BadAmount,
         "league_gift_amounts"},
        {"a negative gift", "vx/lggive", giftLine("Wei", han, shu, -1, 5), ResultCode::BadAmount,
         "league_gift_amounts"},
        {"a gift of 8 digits", "vx/lggive", giftLine("Wei", han, shu, 10'000'000, 0), ResultCode::BadAmount,
         "league_gift_amounts"},
        {"a gift to the leader", "vx/lggive", giftLine("Wei", han, wei, 5, 0), ResultCode::NotAllowed,
         "league_gift_self"},
        {"a gift by a member", "vx/lggive", giftLine("Shu", han, wei, 5, 0), ResultCode::NotLeader,
         "league_not_leader"},
        {"a gift to an applicant", "vx/lggive", giftLine("Wei", han, wu, 5, 0), ResultCode::NotInLeague,
         "league_not_member_of"},
        {"a gift above the funds", "vx/lggive", giftLine("Wei", han, shu, 2001, 0), ResultCode::ShortOfBalance,
         "league_short_of_funds"},
    };
    for (const Case& c : cases) {
        const auto answer = post(c.path, c.line);
        ASSERT_GE(answer.size(), 2u) << c.what;
        EXPECT_EQ(answer[0], code(c.code)) << c.what;
        const std::string text = data_->text(c.text);
        // Some texts have places in braces that the server fills in, so the comparison stops at
        // the first brace of the template: "Costs {n} gold" would be checked as "Costs ". Without
        // a brace, find gives npos and the whole text is compared.
        EXPECT_EQ(answer[1].substr(0, text.find('{')), text.substr(0, text.find('{'))) << c.what;
    }
    // Nothing of it was written.
    EXPECT_EQ(inStore([](server::StoreTx& tx) { return tx.leagueCount(""); }), 1);
    const auto after = league(han);
    EXPECT_EQ(after->members, 2);
    EXPECT_EQ(after->funds, 2000);
    EXPECT_EQ(after->notice, "Hello");
    EXPECT_EQ(army("Jin")->points[0], 1999);
    EXPECT_EQ(army("Shu")->points[0], 5000);
    EXPECT_EQ(membership("Shu")->code, han);
    // Wu's application must still be waiting after the second attempt to apply, the member's
    // attempt to accept it and the leader's attempt to remove Wu.
    EXPECT_EQ(post("vx/lgarmylist", armiesLine("Wei", 1, 1, han))[2], "1");
}

TEST_P(Leagues, TheHighestRankLeadsOnAndTheLastToLeaveClosesTheLeague) {
    const std::string han = found("Wei", "Han");
    join("Shu", "Wei", han);
    // Shu and Wu both hold rank 3, so rank alone can't settle who follows Wei. Moving the clock
    // makes Shu's membership the older one, and Shu is expected to take over.
    now_ += 60;
    join("Wu", "Wei", han);
    registerArmy("Jin");
    // Left waiting on purpose, to see that an application outlives the change of leader.
    ASSERT_EQ(act("Jin", "", han, 1), "0");

    ASSERT_EQ(act("Wei", "", han, 4), "0");
    EXPECT_EQ(synced("Wei"), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(synced("Shu"), std::make_pair(han, han));
    EXPECT_EQ(league(han)->leaderId, army("Shu")->id);
    // The successor's own rank must change to 0 along with the league's leaderId; the two are
    // stored separately and have to agree.
    EXPECT_EQ(membership("Shu")->rank, 0);
    EXPECT_EQ(post("vx/lginfo", infoLine("Jin", han, 2))[7], "Shu");
    // The new leader decides the waiting application.
    EXPECT_EQ(act("Shu", "Jin", han, 3), "0");
    // A rejected army may apply again. This second application is still open when the league
    // closes below.
    ASSERT_EQ(act("Jin", "", han, 1), "0");

    ASSERT_EQ(act("Shu", "", han, 4), "0");
    EXPECT_EQ(league(han)->leaderId, army("Wu")->id);
    ASSERT_EQ(act("Wu", "", han, 4), "0");
    // With no member left to lead, the league itself is deleted, not kept empty.
    EXPECT_FALSE(league(han));
    EXPECT_EQ(synced("Wu"), std::make_pair(std::string(), std::string()));
    // The closed league's name is free again, and its applications are gone.
    EXPECT_EQ(post("vx/lgarmylist", armiesLine("Wu", 1, 1, han))[0], code(ResultCode::NotInLeague));
    const std::string again = found("Jin", "Han");
    // The same name gets a fresh code, so a device still holding the old code doesn't land in the
    // new league.
    EXPECT_NE(again, han);
}

TEST_P(Leagues, TwoAcceptancesAtOnceNeverOverfillOrDoubleJoin) {
    const std::string han = found("Wei", "Han");
    fill(han, 18);  // 19 members: room for one more
    ASSERT_EQ(act("Shu", "", han, 1), "0");
    ASSERT_EQ(act("Wu", "", han, 1), "0");
    // Either acceptance may win the last place. What is fixed is that one succeeds and the other
    // is told the league is full, which fails if both count 19 members before either writes.
    EXPECT_EQ(race("vx/lgmember", memberLine("Wei", key("Shu"), han, 2), memberLine("Wei", key("Wu"), han, 2)),
              (std::vector<std::string>{"0", code(ResultCode::LeagueFull)}));
    EXPECT_EQ(league(han)->members, 20);

    // One army accepted by two leaders at once joins one league.
    for (const char* name : {"Jin", "Yan", "Qin"}) registerArmy(name);
    const std::string qi = found("Jin", "Qi"), yu = found("Yan", "Yu");
    // An army may have applications open in several leagues at once; that is what lets two leaders
    // accept it together.
    ASSERT_EQ(act("Qin", "", qi, 1), "0");
    ASSERT_EQ(act("Qin", "", yu, 1), "0");
    EXPECT_EQ(race("vx/lgmember", memberLine("Jin", key("Qin"), qi, 2), memberLine("Yan", key("Qin"), yu, 2)),
              // The first to commit drops the army's other applications.
              (std::vector<std::string>{"0", code(ResultCode::NotInLeague)}));
    // Two leaders plus Qin counted once. A double join would make it 4.
    EXPECT_EQ(league(qi)->members + league(yu)->members, 3);
    const auto joined = membership("Qin");
    ASSERT_TRUE(joined);
    // The league named by Qin's membership must also be the one whose member count rose to 2.
    EXPECT_EQ(league(joined->code)->members, 2);
}

// The parameter becomes the end of the test's name, where gtest allows only letters, digits and
// underscores, so a new store's name has to keep to these.
INSTANTIATE_TEST_SUITE_P(Stores, Leagues, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
