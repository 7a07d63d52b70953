// The online duel: the opponent's friend status and the duel start on the
// role-info path, setting a friend, and the duel's one report. A start opens
// the army's one battle session, charges the listed price and serves the
// opponent's defence team; the report is checked against what was served and
// rewarded once, its answer kept for an identical resend.
#include <algorithm>

#include "server/auth/Secrets.h"
#include "server/core/ArmyPoints.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

// Stored as the session's kind and compared again by sessionToReport, so a report for another kind
// of battle cannot close a duel.
constexpr int kDuel = 1;
constexpr int kFriendLimit = 50;
// Owned roles plus claimed recruits must stay within these; fitsSession picks the larger one from
// rate 3 upwards.
constexpr int kRosterLimit = 99, kVipRosterLimit = 198;
// Digits and lower-case letters only, so a report key never holds the separators "-", "_" or "#"
// that these lines use.
constexpr std::string_view kKeyAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

// What a duel needs to know of the other side. entry.armyId is filled only for a player's army,
// which is why friendStatus tests it against 0; speech is filled only for a computer-run one.
struct Opponent {
    LobbyEntry entry;
    std::string team;
    std::vector<std::string> speech;
};

// Empty text gives an empty list, which makes battleStart use its fallback line throughout. The
// pieces are copied into strings, so the result does not depend on how long the text lives.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    for (std::string_view piece : RequestReader::splitKeepingEmpty(text, sep)) out.emplace_back(piece);
    return out;
}

// Keys beginning with "of" are looked up among the computer-run armies, the rest among players'
// armies. A blocked army is reported like an unknown one, as nullopt.
std::optional<Opponent> findOpponent(StoreTx& tx, std::string_view key) {
    if (key.empty()) return std::nullopt;
    Opponent o;
    if (key.substr(0, 2) == "of") {
        const auto npc = tx.npcArmy(key);
        if (!npc) return std::nullopt;
        o.entry.key = npc->key;
        o.entry.name = npc->name;
        o.entry.level = npc->level;
        o.entry.costP1 = npc->costP1;
        o.entry.costP2 = npc->costP2;
        o.team = npc->team;
        o.speech = split(npc->speech, '_');
        return o;
    }
    const auto army = tx.armyByKey(key);
    if (!army || army->blocked) return std::nullopt;
    o.entry.armyId = army->id;
    o.entry.key = army->key;
    o.entry.name = army->name;
    o.entry.level = army->level;
    std::copy_n(army->points.begin(), 5, o.entry.points.begin());
    o.entry.vipLevel = army->vipLevel;
    o.entry.armyGrade = army->armyGrade;
    // Without a stored list 1 the team stays empty: the friend status can still be asked, but
    // startDuel refuses the opponent.
    if (const auto defence = tx.storedList(army->id, 1)) o.team = defence->entriesText;
    return o;
}

std::set<int> ownedOldIds(const std::vector<RoleCopy>& roles) {
    std::set<int> ids;
    for (const RoleCopy& r : roles) ids.insert(r.oldId);
    return ids;
}

// The separator goes before each value but the first: 3, 7, 12 with "_" gives "3_7_12", and no
// values give "". fitsSession reads such a list back, so both sides must keep the same separator.
std::string joinNumbers(const std::vector<int>& values, char sep) {
    std::string out;
    for (size_t k = 0; k < values.size(); ++k) out += (k ? std::string(1, sep) : "") + std::to_string(values[k]);
    return out;
}

std::string friendStatus(Call& call, const Army& army) {
    const auto opponent = findOpponent(call.tx, call.in.text(6));
    if (!opponent) throw Refusal{ResultCode::NoOpponent, "no_opponent"};
    const bool isFriend = opponent->entry.armyId != 0 && call.tx.isFriend(army.id, opponent->entry.armyId);
    return AnswerLine().add(0).text(call.data().text("friend_status")).add(isFriend ? 1 : 0).str();
}

// The uploaded team: one to five of the army's roles, as the server knows them.
std::vector<int> checkedTeam(Call& call, const std::vector<RoleCopy>& roles) {
    std::vector<int> numbers, oldIds;
    // A list that does not read as numbers is malformed; one that reads but is empty or does not
    // match the roster gets the separate bad_team refusal below.
    if (!duel::readNumberList(call.in.text(14), '-', numbers)) throw Refusal{ResultCode::Malformed, "malformed"};
    if (numbers.empty() ||
        !duel::readOwnedList(numbers, RequestReader::splitKeepingEmpty(call.in.text(15), '#'), roles, oldIds))
        throw Refusal{ResultCode::ListRefused, "bad_team"};
    return oldIds;
}

// The opponent, the team and the price are checked before openBattle, which is the first step here
// to write or charge anything.
std::string startDuel(Call& call, const Army& army) {
    const RequestReader& in = call.in;
    const auto opponent = findOpponent(call.tx, in.text(6));
    if (!opponent || opponent->entry.armyId == army.id || opponent->team.empty())
        throw Refusal{ResultCode::NoOpponent, "no_opponent"};

    const std::vector<RoleCopy> roles = call.tx.roleCopies(army.id);
    const std::vector<int> teamOldIds = checkedTeam(call, roles);

    const auto cost = duel::price(opponent->entry);
    // Each price is compared with its own points before the charge, because openBattle deducts
    // without checking the balance.
    if (army.points[0] < cost[0] || army.points[1] < cost[1])
        throw Refusal{ResultCode::NotEnough, "short_of_points"};

    const int rate = duel::vipRate(army);
    // A level below 1 counts as 1. The value is kept in the session as multiplier, so the report
    // is judged and rewarded by the opponent's level at the start, even if it has risen since.
    const int m = std::max(opponent->entry.level, 1);
    const TeamFacts facts = call.data().duel().facts(opponent->team, m, rate, ownedOldIds(roles));
    // A snapshot of the terms of this duel. The served team is copied in, so a defence list
    // changed during the battle does not alter how the report is checked.
    BattleSession session;
    session.opponentKey = opponent->entry.key;
    session.kind = kDuel;
    session.costP1 = cost[0];
    session.costP2 = cost[1];
    session.heads = facts.heads;
    session.servedTeam = opponent->team;
    session.multiplier = m;
    session.ownGrade = army.armyGrade;
    session.enemyGrade = opponent->entry.armyGrade;
    // Kept as text; fitsSession turns it back into a number.
    session.bonuses = std::to_string(rate);
    session.attackOldIds = joinNumbers(teamOldIds, '_');
    session.recruitableOldIds = joinNumbers(facts.recruitable, '_');
    // Must run before the answer is built: it fills in session.reportKey, which battleStart sends
    // to the client.
    openBattle(call, army, session);
    call.tx.recordFigures(army.id, in.int64(11), in.int64(12), in.int64(13), 0);

    // battleStart supplies fields 0 to 11, so the two grades become fields 12 and 13.
    return battleStart(call, opponent->team, opponent->speech, army.vipLevel, opponent->entry.name, session.reportKey)
        .add(session.ownGrade)
        .add(session.enemyGrade)
        .str();
}

// The claims of a report against its session; true when they fit.
bool fitsSession(Call& call, const BattleSession& session, const std::vector<int>& recruits) {
    const RequestReader& in = call.in;
    const int result = in.int32(7), turns = in.int32(13), heads = in.int32(14);
    const int64_t exp = in.int64(15);
    // Only results 0 (won) and 2 (lost) exist here, a duel lasts 1 to 30 turns, and heads must
    // equal the number stored at the start whichever side won.
    if ((result != 0 && result != 2) || turns < 1 || turns > 30 || heads != session.heads || exp < 0) return false;
    std::vector<int> allowed;
    if (!duel::readNumberList(session.recruitableOldIds, '_', allowed)) return false;
    // Each recruit must be on the stored list and be claimed once: 4, 4 is refused because 4
    // counts twice. No recruits at all passes.
    for (int id : recruits)
        if (std::count(recruits.begin(), recruits.end(), id) != 1 ||
            std::find(allowed.begin(), allowed.end(), id) == allowed.end())
            return false;
    // atoi gives 0 for text that is not a number, and max lifts that to 1, the lowest rate used.
    const int rate = std::max(1, std::atoi(session.bonuses.c_str()));
    const std::vector<RoleCopy> roles = call.tx.roleCopies(session.armyId);
    const size_t limit = rate >= 3 ? kVipRosterLimit : kRosterLimit;
    // The roster is counted as it stands now, not as it was at the start. At rate 1, 97 roles and
    // 2 recruits make 99 and fit; 98 and 2 make 100 and do not.
    if (roles.size() + recruits.size() > limit) return false;
    // The owned roles at the start decided who was recruitable; only the
    // fill and rewards matter here.
    const TeamFacts facts = call.data().duel().facts(session.servedTeam, session.multiplier, rate, {});
    return exp <= duel::expBound(facts, turns, rate);
}

}  // namespace

// The three amounts go to positions 0, 1 and 4 of the nine points. The result is new minus old, so
// if only 40 of 100 fit, it returns 40. The sums start from the army passed in, so that copy must
// be current: a second call with the same copy would start again from the old figures.
std::array<int64_t, 3> grantPoints(StoreTx& tx, const Army& army, int64_t p1, int64_t p2, int64_t p5) {
    std::array<int64_t, 9> deltas{};
    deltas[0] = p1;
    deltas[1] = p2;
    deltas[4] = p5;
    const std::array<int64_t, 9> points = addPoints(army.points, deltas);
    tx.setPoints(army.id, points);
    return {points[0] - army.points[0], points[1] - army.points[1], points[4] - army.points[4]};
}

void openBattle(Call& call, const Army& army, BattleSession& session) {
    if (const auto open = call.tx.openBattleSession(army.id)) {
        // At 119 seconds the new start is refused; from 120 the old session is closed first, so
        // the army never has two open ones.
        if (call.now - open->openedAt < kBattleFreshSeconds) throw Refusal{ResultCode::BattleRefused, "battle_open"};
        call.tx.closeBattleSession(open->reportKey, BattleSession::Abandoned, call.now, "");
    }
    // The key, owner and opening time are set here, not by the caller, who sees them through the
    // reference.
    session.reportKey = "b" + Secrets::randomText(23, kKeyAlphabet);
    session.armyId = army.id;
    session.openedAt = call.now;
    call.tx.insertBattleSession(session);
    // The client takes the same amounts off once it reads this answer.
    if (session.costP1 != 0 || session.costP2 != 0) grantPoints(call.tx, army, -session.costP1, -session.costP2, 0);
}

// The first four speech lines get a field each and the rest share one: with six lines, the fifth
// and sixth are joined by "_". The line is returned unfinished so that the caller can append its
// own fields.
AnswerLine battleStart(Call& call, const std::string& team, const std::vector<std::string>& speech, int vipLevel,
                       std::string_view opponentName, std::string_view reportKey) {
    const std::string& fallback = call.data().text("duel_speech");
    auto line = [&](size_t k) { return k < speech.size() ? speech[k] : fallback; };
    std::string rest;
    for (size_t k = 4; k < speech.size(); ++k) rest += (rest.empty() ? "" : "_") + speech[k];
    AnswerLine out;
    out.add(0).text(call.data().text("ok")).text(team);
    for (size_t k = 0; k < 4; ++k) out.text(line(k), "_");
    out.text(rest.empty() ? fallback : rest)
        .text(call.data().text("duel_info"))
        .add(vipLevel)
        .text(opponentName)
        .text(reportKey);
    return out;
}

std::optional<BattleSession> sessionToReport(Call& call, const Army& army, int kind, std::string_view opponentKey,
                                             std::string_view reportKey, std::string& answered) {
    auto session = call.tx.battleSession(reportKey);
    // A wrong key, owner, kind or opponent and an abandoned battle all get the same refusal, so
    // the client is not told which check failed.
    if (!session || session->armyId != army.id || session->kind != kind || session->opponentKey != opponentKey ||
        session->status == BattleSession::Abandoned)
        throw Refusal{ResultCode::BattleRefused, "report_refused"};
    // The first answer was lost: the same answer again, nothing granted twice.
    if (session->status != BattleSession::Open) {
        answered = session->cachedAnswer;
        return std::nullopt;
    }
    return session;
}

std::string roleInfo(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(18);
    const Army army = authenticateCommon(call, 8);
    // Read in both modes, so a broken number is refused even for a friend status, which does not
    // use these fields.
    in.int64(11);
    in.int64(12);
    in.int64(13);
    switch (in.int32(7)) {
        case 1: return friendStatus(call, army);
        case 2: return startDuel(call, army);
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
}

// The limit applies only when a new friend is added: with 49 friends one more is accepted, with 50
// it is refused. Undoing a friendship, or asking again for an existing one, skips it.
std::string setFriend(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(11);
    const Army army = authenticateCommon(call, 8);
    const int wanted = in.int32(7);
    if (wanted != 0 && wanted != 1) throw Refusal{ResultCode::Malformed, "malformed"};
    const std::string_view key = in.text(6);
    if (key.substr(0, 2) == "of") throw Refusal{ResultCode::FriendRefused, "friend_refused"};
    const auto other = key.empty() ? std::nullopt : call.tx.armyByKey(key);
    if (!other) throw Refusal{ResultCode::NoOpponent, "no_opponent"};
    if (other->id == army.id) throw Refusal{ResultCode::FriendRefused, "friend_refused"};
    // The wanted state, not a toggle: a resend changes nothing.
    if (wanted == 1 && !call.tx.isFriend(army.id, other->id) && call.tx.friendCount(army.id) >= kFriendLimit)
        throw Refusal{ResultCode::FriendRefused, "friend_limit"};
    call.tx.setFriend(army.id, other->id, wanted == 1, call.now);
    return AnswerLine().add(0).text(call.data().text("friend_ok")).str();
}

std::string reportDuel(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(18);
    const Army army = authenticateCommon(call, 8);
    // All the numbers are read before the session is looked up, so a broken field stops the
    // request while the battle is still open.
    const int result = in.int32(7), turns = in.int32(13), heads = in.int32(14);
    const int64_t exp = in.int64(15);
    const int touchX = in.int32(16), touchY = in.int32(17);

    std::string answered;
    const auto session = sessionToReport(call, army, kDuel, in.text(6), in.text(11), answered);
    if (!session) return answered;

    std::vector<int> recruits;
    // An unreadable recruit list counts as a false claim, and fitsSession is then not called.
    if (!duel::readNumberList(in.text(12), '_', recruits) || !fitsSession(call, *session, recruits)) {
        // Closed as refused, so a reworked claim cannot try the same battle again.
        const std::string refused = call.refused(ResultCode::BattleRefused, "report_refused");
        // The refusal is returned, not thrown as elsewhere, and the same text is stored, so a
        // resend gets it again through sessionToReport.
        call.tx.closeBattleSession(session->reportKey, BattleSession::Refused, call.now, refused);
        return refused;
    }

    // The claimed experience is not an input: it is only checked against a bound and recorded,
    // while the reward follows from the result, stored multiplier, heads and number of recruits.
    const DuelReward reward = duel::reward(result, session->multiplier, heads, static_cast<int>(recruits.size()));
    const auto added = grantPoints(call.tx, army, reward.p1, reward.p2, reward.p5);
    // The defender takes half the challenge fee, and merit when it held.
    if (const auto defender = call.tx.armyByKey(session->opponentKey))
        grantPoints(call.tx, *defender, session->costP1 / 2, 0, result == 2 ? 1 : 0);

    // Experience and fame are sent as calculated, but the points as actually added, so the
    // client's balance follows the server's at a cap.
    const std::string answer = AnswerLine()
                                   .add(0)
                                   .text(call.data().text(result == 0 ? "duel_won" : "duel_lost"))
                                   .add(reward.exp)
                                   .add(reward.fame)
                                   .add(added[0])
                                   .add(added[1])
                                   .add(added[2])
                                   .add(0)
                                   .text(call.data().text("duel_note"))
                                   .str();
    BattleRecord record;
    record.reportKey = session->reportKey;
    record.result = result;
    record.turns = turns;
    record.headsTaken = heads;
    record.expGained = exp;
    record.recruits = joinNumbers(recruits, '_');
    record.touchX = touchX;
    record.touchY = touchY;
    // Written in the order experience, fame, P1, P2, P5; the casts are there because joinNumbers
    // takes ints. expGained above holds the client's claim, this the amounts granted.
    record.rewards = joinNumbers({static_cast<int>(reward.exp), static_cast<int>(reward.fame),
                                  static_cast<int>(added[0]), static_cast<int>(added[1]), static_cast<int>(added[2])},
                                 '_');
    call.tx.putBattleRecord(record);
    // Storing the answer with the closed session is what lets sessionToReport repeat it without a
    // second reward.
    call.tx.closeBattleSession(session->reportKey, BattleSession::Reported, call.now, answer);
    return answer;
}

// All the armies are written in one transaction. findOpponent reaches them only through keys
// beginning with "of".
void seedNpcArmies(Store& store, const ServerData& data) {
    store.transact([&](StoreTx& tx) { tx.putNpcArmies(data.duel().npcArmies()); });
}

}  // namespace server
