// Leagues: founding and the notice, the league information of path 932,
// membership (apply, accept, reject, remove, leave), the member and league
// lists, one army's panel and the leader's gift from the league funds.
// Membership is one row per army, and joining is decided by the store.
#include <algorithm>

#include "server/auth/Secrets.h"
#include "server/core/ArmyPoints.h"
#include "server/core/InputRules.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

// Passed to addMember on each join, while apply tests the same limit earlier: with 19 members an
// application still goes through, with 20 it is refused.
constexpr int kMemberLimit = 20;
constexpr int64_t kFoundingGold = 2000;  // P1; it becomes the new league's funds
constexpr size_t kNameChars = 3, kNoticeChars = 30, kSearchChars = 5;
// The last page keeps offsets small: page 10,000 of ten leagues starts at 99,990, well inside an
// int.
constexpr int kMembersPerPage = 5, kLeaguesPerPage = 10, kLastPage = 10'000;
// The leader's rank is 0 and an accepted army starts at 3; -1 is what answers carry for an army
// without a rank to show.
constexpr int kLeaderRank = 0, kMemberRank = 3, kNoRank = -1;
// Upper bound for the gold and for the grain of one gift, each on its own.
constexpr int64_t kMaxAmount = 9'999'999;

// A record field of a "#" list of "_" records.
std::string field(std::string_view text) { return AnswerLine::clean(text, "#_"); }

// A league name or notice as the client's edit box lets it through: no
// separator or format character, 3-byte characters counted as one.
bool isLeagueText(std::string_view text, size_t minChars, size_t maxChars) {
    // A text that cannot be counted has no count and is refused, whatever the limits are.
    const auto count = clientCharCount(text);
    return count && *count >= minChars && *count <= maxChars && isCanInput3(text);
}

// The one answer layout of path 932; the text under the name is the
// leader's name, and funds are shown to members only.
std::string infoAnswer(Call& call, const std::optional<League>& league, const std::optional<Membership>& viewer) {
    AnswerLine a;
    a.add(0).text(call.data().text("ok"));
    // No league is an answer here, not a refusal. It has the same thirteen fields as the full
    // answer below, so a field added to one must be added to the other.
    if (!league) return a.text("").add(0).text("").text("").add(0).text("").add(kNoRank).add(0).add(0).add(0).add(0).str();
    // A viewer who belongs to a different league counts as an outsider and gets rank -1 and funds
    // 0.
    const bool member = viewer && viewer->code == league->code;
    const auto leader = call.tx.armyById(league->leaderId);
    return a.text(league->code)
        .add(league->level)
        .text(league->name)
        .text(league->notice)
        .add(0)
        .text(leader ? leader->name : std::string())
        .add(member ? viewer->rank : kNoRank)
        .add(league->members)
        .add(0)
        .add(0)
        .add(member ? league->funds : 0)
        .str();
}

// Turns an unknown league code into a refusal, so callers can use the league without a test of
// their own.
League existingLeague(Call& call, std::string_view code) {
    auto league = call.tx.league(code);
    if (!league) throw Refusal{ResultCode::NotInLeague, "league_unknown"};
    return *league;
}

// Leadership is decided by the league's leaderId, not by the rank in the membership row. The two
// must therefore change together, as they do in leave.
League ledLeague(Call& call, const Army& army, std::string_view code) {
    League league = existingLeague(call, code);
    if (league.leaderId != army.id) throw Refusal{ResultCode::NotLeader, "league_not_leader"};
    return league;
}

// The army a list entry names: by key, the entries' first field, or by name.
Army namedArmy(Call& call, std::string_view keyOrName) {
    // The key is tried first, so a text that is one army's key and another's name means the army
    // with that key.
    auto army = call.tx.armyByKey(keyOrName);
    if (!army) army = call.tx.armyByName(keyOrName);
    if (!army) throw Refusal{ResultCode::NotInLeague, "league_no_such_army"};
    return *army;
}

// False both for an army without a league and for one in a different league.
bool isMemberOf(Call& call, int64_t armyId, std::string_view code) {
    const auto m = call.tx.membership(armyId);
    return m && m->code == code;
}

std::string done(Call& call, std::string_view textName, const std::vector<std::string>& args = {}) {
    return AnswerLine().add(0).text(call.data().fill(textName, args)).str();
}

// Files an application and leaves the membership rows alone; the army joins when the leader
// accepts it in decide. The count tested here can be out of date by then, which is why addMember
// is given the limit again.
std::string apply(Call& call, const Army& army, std::string_view code) {
    const League league = existingLeague(call, code);
    if (call.tx.membership(army.id)) throw Refusal{ResultCode::InLeague, "league_in_one"};
    if (league.members >= kMemberLimit) throw Refusal{ResultCode::LeagueFull, "league_full"};
    // A false result is taken to mean that this army's application to this league is already
    // there.
    if (!call.tx.addApplication(code, army.id, call.now))
        throw Refusal{ResultCode::AlreadyApplied, "league_applied_already"};
    return done(call, "league_applied", {league.name});
}

// Takes the army out of the league, and hands over or closes the league if that army led it.
std::string leave(Call& call, const Army& army, std::string_view code) {
    if (!isMemberOf(call, army.id, code)) throw Refusal{ResultCode::NotInLeague, "league_not_member"};
    // Read before any change: the leader's id is needed after the member is removed, and the name
    // after the league may have been deleted.
    const League league = existingLeague(call, code);
    call.tx.removeMember(army.id);
    if (league.leaderId == army.id) {
        // The highest rank that joined first leads on; the last one out closes the league.
        if (const auto next = call.tx.successor(code, army.id)) {
            // Both writes are needed: ledLeague compares leaderId, while armyPanel and the member
            // lists go by the rank.
            call.tx.setLeader(code, *next);
            call.tx.setRank(*next, kLeaderRank);
        } else {
            call.tx.deleteLeague(code);
        }
    }
    return done(call, "league_left", {league.name});
}

// Carries out the leader's decision on another army: 2 accepts, 3 rejects, 5 removes. The caller
// must lead the league named by the code, and this is checked before the key is looked up.
std::string decide(Call& call, const Army& army, std::string_view key, std::string_view code, int action) {
    const League league = ledLeague(call, army, code);
    const Army target = namedArmy(call, key);
    switch (action) {
        case 2: {
            // Without this test a leader could enlist an army that never asked to join.
            if (!call.tx.hasApplication(code, target.id)) throw Refusal{ResultCode::NotInLeague, "league_no_application"};
            if (call.tx.membership(target.id)) throw Refusal{ResultCode::InLeague, "league_target_in_one"};
            // The insert can fail because the army has joined a league since the test above or
            // because this league is full. Reading the membership again tells which refusal to
            // give.
            if (!call.tx.addMember(code, target.id, kMemberRank, call.now, kMemberLimit)) {
                if (call.tx.membership(target.id)) throw Refusal{ResultCode::InLeague, "league_target_in_one"};
                throw Refusal{ResultCode::LeagueFull, "league_full"};
            }
            // Takes the army alone and no league code, since a member has no more use for
            // applications; the rejection below names one league and leaves the others be.
            call.tx.dropApplications(target.id);
            return done(call, "league_accepted", {target.name});
        }
        case 3:
            if (!call.tx.hasApplication(code, target.id)) throw Refusal{ResultCode::NotInLeague, "league_no_application"};
            call.tx.dropApplication(code, target.id);
            return done(call, "league_rejected", {target.name});
        // Action 5 lands here, as leagueMembership passes on just 2, 3 and 5. A new action needs
        // its own case, or it would remove the member.
        default:
            // The leader has to go through leave, which picks a successor. Removed here, leaderId
            // would go on naming an army outside the league.
            if (target.id == army.id) throw Refusal{ResultCode::NotAllowed, "league_leader_stays"};
            if (!isMemberOf(call, target.id, code)) throw Refusal{ResultCode::NotInLeague, "league_not_member_of"};
            call.tx.removeMember(target.id);
            return done(call, "league_removed", {target.name, league.name});
    }
}

// Founds a league in this order: refusals, league row, payment, founder's membership. Once the row
// is in, a failure is thrown as a StoreConflict and not as a Refusal. The notice has already been
// checked by leagueEdit.
std::string found(Call& call, const Army& army, std::string_view name, std::string_view notice) {
    if (call.tx.membership(army.id)) throw Refusal{ResultCode::InLeague, "league_in_one"};
    if (!isLeagueText(name, 1, kNameChars)) throw Refusal{ResultCode::BadName, "league_name_bad"};
    // Exactly 2,000 gold is enough and leaves the founder with none.
    if (army.points[0] < kFoundingGold)
        throw Refusal{ResultCode::NotEnough, "league_founding_cost", {std::to_string(kFoundingGold)}};
    League league;
    // A clash of two random codes is as likely as a lottery win; a failed
    // insert is the name's.
    league.code = "lg" + Secrets::randomText(10, "0123456789abcdefghijklmnopqrstuvwxyz");
    league.name = std::string(name);
    league.notice = std::string(notice);
    league.leaderId = army.id;
    league.funds = kFoundingGold;
    league.createdAt = call.now;
    if (!call.tx.insertLeague(league)) throw Refusal{ResultCode::LeagueNameTaken, "league_name_taken"};
    // The price is a negative delta in the gold slot: a founder with 2,500 gold keeps 500, and the
    // league starts with funds of 2,000.
    std::array<int64_t, 9> cost{};
    cost[0] = -kFoundingGold;
    if (!call.tx.setStanding(army, army.level, addPoints(army.points, cost)))
        throw StoreConflict("the army changed while founding a league");
    // A league just created cannot be full, so a failure here is put down to the founder's own
    // membership.
    if (!call.tx.addMember(league.code, army.id, kLeaderRank, call.now, kMemberLimit))
        throw StoreConflict("the founder joined another league meanwhile");
    call.tx.dropApplications(army.id);
    // Adds the new code as a third field, which done does not do; the client has no other way to
    // know a code drawn at random here.
    return AnswerLine().add(0).text(call.data().fill("league_founded", {league.name})).text(league.code).str();
}

// The request carries no league code, so the league is the one the army belongs to. An army
// without a league gets the same refusal as a member who does not lead.
std::string editNotice(Call& call, const Army& army, std::string_view notice) {
    const auto m = call.tx.membership(army.id);
    if (!m) throw Refusal{ResultCode::NotLeader, "league_not_leader"};
    const League league = ledLeague(call, army, m->code);
    call.tx.setNotice(league.code, std::string(notice));
    return AnswerLine().add(0).text(call.data().text("league_notice_saved")).text(league.code).str();
}

// "key_name_level_vip_rank_flag" records; the flag marks the viewer's own entry.
std::string armyEntries(const std::vector<LeagueArmy>& armies, int64_t viewerId) {
    std::string out;
    for (const LeagueArmy& a : armies) {
        if (!out.empty()) out += "#";
        // A viewer's own entry with key k7, name Wei, level 3, VIP level 2 and rank 0 becomes
        // k7_Wei_3_1_0_1. The VIP level is cut down to yes or no.
        out += field(a.key) + "_" + field(a.name) + "_" + std::to_string(a.level) + "_" +
               std::to_string(a.vipLevel > 0 ? 1 : 0) + "_" + std::to_string(a.rank) + "_" +
               std::to_string(a.armyId == viewerId ? 1 : 0);
    }
    return out;
}

// The total counts the whole list, not the entries on this page.
std::string listAnswer(Call& call, int total, const std::string& entries) {
    return AnswerLine().add(0).text(call.data().text("ok")).add(total).text(entries).add(0).str();
}

// Pages count from 1: page 3 of five entries starts at offset 10, and page 0 or a negative page is
// treated as page 1.
int pageOffset(int page, int perPage) { return (std::clamp(page, 1, kLastPage) - 1) * perPage; }

}  // namespace

// Signs the army in for requests whose own fields start at index 3 and are followed by six closing
// fields. With three own fields these are 6 to 11, hence a count of 12; with five they are 8 to
// 13, hence 14. Callers check that count first, and ownFields must agree with it.
Army authenticateLeague(Call& call, size_t ownFields) {
    const RequestReader& in = call.in;
    Army army = authenticate(call, in.text(2), in.text(1));
    const size_t h4 = 3 + ownFields;
    // The values are not used, and index h4 + 1 is not read at all.
    in.int32(h4);
    in.int32(h4 + 2);
    in.int64(h4 + 3);
    in.int64(h4 + 4);
    in.int32(h4 + 5);
    return army;
}

// Kind 0 shows the army's own league and kind 2 the one whose code is in field 3. An army without
// a league, or an unknown code, gets the empty record of infoAnswer.
std::string leagueInfo(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(12);
    const Army army = authenticateLeague(call, 3);
    const auto viewer = call.tx.membership(army.id);
    switch (in.int32(5)) {
        case 0: return infoAnswer(call, viewer ? call.tx.league(viewer->code) : std::nullopt, viewer);
        case 2: return infoAnswer(call, call.tx.league(in.text(3)), viewer);
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
}

// Field 5 selects the action and field 4 names the league. Field 3, the other army, matters to the
// leader's actions 2, 3 and 5 alone; apply and leave act on the caller.
std::string leagueMembership(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(12);
    const Army army = authenticateLeague(call, 3);
    const int action = in.int32(5);
    switch (action) {
        case 1: return apply(call, army, in.text(4));
        case 2:
        case 3:
        case 5: return decide(call, army, in.text(3), in.text(4), action);
        case 4: return leave(call, army, in.text(4));
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
}

// Kind 2 lists the members and is open to members; kind 1 lists the applicants and is open to the
// leader.
std::string leagueArmies(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(12);
    const Army army = authenticateCommon(call, 9);
    const int offset = pageOffset(in.int32(6), kMembersPerPage);
    const int kind = in.int32(7);
    const std::string_view code = in.text(8);
    switch (kind) {
        case 2:
            // Called for its refusal: an unknown code is reported as such, not as a missing
            // membership.
            existingLeague(call, code);
            if (!isMemberOf(call, army.id, code)) throw Refusal{ResultCode::NotInLeague, "league_not_member"};
            return listAnswer(call, call.tx.memberCount(code),
                              armyEntries(call.tx.members(code, offset, kMembersPerPage), army.id));
        case 1:
            ledLeague(call, army, code);
            return listAnswer(call, call.tx.applicationCount(code),
                              armyEntries(call.tx.applicants(code, offset, kMembersPerPage), army.id));
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
}

std::string leagueList(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(13);
    // Any signed-in army may browse the leagues, so the returned army is not needed.
    authenticateCommon(call, 10);
    const int offset = pageOffset(in.int32(6), kLeaguesPerPage);
    std::string search;
    switch (in.int32(7)) {
        case 0: break;
        case 2:
            search = std::string(in.text(8));
            if (!isValidName(search, kSearchChars)) throw Refusal{ResultCode::BadName, "bad_league_search"};
            break;
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
    std::string entries;
    for (const League& l : call.tx.leagues(search, offset, kLeaguesPerPage)) {
        if (!entries.empty()) entries += "#";
        entries += field(l.code) + "_" + field(l.name) + "_" + std::to_string(l.level) + "_" +
                   std::to_string(l.members) + "_" + field(l.notice) + "_0";
    }
    // Counted with the same search text as the page, so the total fits what is listed.
    return listAnswer(call, call.tx.leagueCount(search), entries);
}

// Answers the league kind of leagueWarList, which has already limited the page and worked out the
// offset; neither argument is checked here.
std::string leagueWarLeagues(Call& call, int offset, int limit) {
    // Lobby records of 19 fields with the code in f0 and f12 and the name in
    // f14; f17 is the member count and f18 a league war's score, and none has run.
    std::string records;
    for (const League& l : call.tx.leagues("", offset, limit)) {
        if (!records.empty()) records += "#";
        // The position of each value matters: seven zeros fill f4 to f10, so the -1 falls in f11
        // and the second code in f12.
        records += field(l.code) + "_" + field(l.name) + "_" + std::to_string(l.level) + "_" +
                   std::to_string(l.members) + "_0_0_0_0_0_0_0_" + std::to_string(kNoRank) + "_" + field(l.code) +
                   "_" + field(l.notice) + "_" + field(l.name) + "_0_0_" + std::to_string(l.members) + "_0";
    }
    return AnswerLine()
        .add(0)
        .text(call.data().text("ok"))
        .add(call.tx.leagueCount(""))
        .text(records)
        .text(call.data().text("league_war_leagues"))
        .add(0)
        .str();
}

// Action 0 founds a league and action 2 changes the notice of an existing one. Field 4, the name,
// is checked in found, because a notice edit ignores it.
std::string leagueEdit(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(14);
    const Army army = authenticateLeague(call, 5);
    const int action = in.int32(3);
    const std::string_view name = in.text(4), notice = in.text(5);
    in.int32(6);
    in.int32(7);
    // Checked ahead of the action because both store it. The minimum of 0 lets an empty notice
    // pass the length test.
    if (!isLeagueText(notice, 0, kNoticeChars)) throw Refusal{ResultCode::BadName, "league_notice_bad"};
    switch (action) {
        case 0: return found(call, army, name, notice);
        case 2: return editNotice(call, army, notice);
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
}

std::string armyPanel(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(10);
    const Army viewer = authenticateCommon(call, 6);
    const Army target = namedArmy(call, in.text(9));
    const auto theirs = call.tx.membership(target.id);
    // Shown to the army itself, to its league, and to the leader it applied to.
    const auto mine = call.tx.membership(viewer.id);
    // Both memberships must exist, or two armies without a league would count as sharing one.
    const bool sameLeague = theirs && mine && theirs->code == mine->code;
    const bool appliedToMe = mine && mine->rank == kLeaderRank && call.tx.hasApplication(mine->code, target.id);
    if (target.id != viewer.id && !sameLeague && !appliedToMe)
        throw Refusal{ResultCode::NotInLeague, "league_not_visible"};
    AnswerLine a;
    a.add(0).text(call.data().text("ok"));
    // The panel has room for the first five of the nine point kinds.
    for (size_t k = 0; k < 5; ++k) a.add(target.points[k]);
    // A truce that ends at this very second already shows as over.
    return a.add(target.level)
        .add(target.vipLevel > 0 ? 1 : 0)
        .text(target.name)
        .add(theirs ? theirs->rank : kNoRank)
        .add(target.truceUntil > call.now ? 1 : 0)
        .add(0)
        .str();
}

// The leader pays a member out of the league funds. The funds are charged before the member is
// credited, so a league short of funds is refused with the member's points untouched.
std::string leagueGift(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(14);
    const Army army = authenticateLeague(call, 5);
    const std::string_view code = in.text(3);
    const int64_t gold = in.int64(5), grain = in.int64(6);
    in.int32(7);
    // The sum is reached after both range tests, so it is at most 19,999,998. One of the two
    // amounts may be zero, but not both.
    if (gold < 0 || grain < 0 || gold > kMaxAmount || grain > kMaxAmount || gold + grain == 0)
        throw Refusal{ResultCode::BadAmount, "league_gift_amounts"};
    const League league = ledLeague(call, army, code);
    const Army target = namedArmy(call, in.text(4));
    if (target.id == army.id) throw Refusal{ResultCode::NotAllowed, "league_gift_self"};
    if (!isMemberOf(call, target.id, code)) throw Refusal{ResultCode::NotInLeague, "league_not_member_of"};
    std::array<int64_t, 9> deltas{};
    deltas[0] = gold;
    deltas[1] = grain;
    const auto after = addPoints(target.points, deltas);
    // The funds pay what reaches the member: nothing above the point caps.
    const int64_t paidGold = after[0] - target.points[0], paidGrain = after[1] - target.points[1];
    // If a member 300 below the gold cap is sent 1,000 gold and no grain, paidGold is 300 and the
    // funds lose 300. A member already at the cap would get nothing, and the gift is refused.
    if (paidGold + paidGrain <= 0) throw Refusal{ResultCode::NotAllowed, "league_gift_capped"};
    // Gold and grain cost the funds the same: 500 gold and 200 grain take 700.
    if (!call.tx.spendFunds(code, paidGold + paidGrain))
        throw Refusal{ResultCode::ShortOfBalance, "league_short_of_funds"};
    // The funds are already spent at this point, so a failed write is a conflict and not a
    // refusal.
    if (!call.tx.setStanding(target, target.level, after))
        throw StoreConflict("the member's points changed during the gift");
    // Records what was paid, which can be less than what the leader asked for.
    call.tx.putGift(code, army.id, target.id, paidGold, paidGrain, call.now);
    return done(call, "league_gift_given", {target.name, league.name});
}

}  // namespace server
