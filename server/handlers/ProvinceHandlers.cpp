// The province war: the thirteen provinces' states, an army's standing,
// offices and news in one, its tactic and its defence and attack lists there,
// the province lobby, another army's standing, the attack and its one report.
// Offices follow the standings: the ten highest merits of the province, where
// each province's garrison of computer-run armies stands with 20 merit per level.
#include <algorithm>

#include "server/core/ArmyPoints.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

// Answers the province war's requests from stored standings, the army lists and the computer-run
// armies, and closes the reports of normal wars too. A province war takes two requests:
// startProvinceWar prices the stored attack list against a target and records what it served in a
// BattleSession, then reportProvinceWar has the client's claims checked against that session.
// Rankings and garrisons are worked out anew on each call, so a changed merit shows in the next
// answer. Both report handlers end in closeWar, which pays, moves standings for a province war
// only, and keeps its answer with the session.
constexpr int kProvinces = 13, kOffices = 10, kTactics = 5;
constexpr int kNormalWar = 2, kProvinceWar = 3;
constexpr int kWarTurns = 20;
constexpr int64_t kGarrisonMeritPerLevel = 20;
constexpr int kLobbyPage = 10;
constexpr int kNoLeague = -1;

// List kinds pack the province and the side into one number: province 3 has defence list 31 and
// attack list 32. saveProvinceList unpacks them with / 10 and % 10, so these formulas must change
// together.
int defenceKind(int n) { return 10 * n + 1; }
int attackKind(int n) { return 10 * n + 2; }

// One place in a province's ranking: a player army or a computer-run one.
struct Ranked {
    int64_t armyId = 0;  // 0 for a computer-run army
    // rankOf finds an army by this key, since armyId is 0 for the whole garrison and cannot tell
    // its members apart.
    std::string key;
    std::string name;
    int level = 0;
    int64_t merit = 0;
};

// The province n (1-13) of the line, refused when closed.
const ProvinceRow& openProvince(Call& call, int n) {
    // This must come before the lookup at the end: n - 1 is cast to size_t there, so an n of 0
    // would become a huge index.
    if (n < 1 || n > kProvinces) throw Refusal{ResultCode::Malformed, "malformed"};
    // A province counts as closed only when its stored state is 0; one with no stored row passes
    // as open.
    for (const Province& p : call.tx.provinces())
        if (p.n == n && p.state == 0) throw Refusal{ResultCode::NotAllowed, "province_closed"};
    // The row is picked by position, so the data table must hold the provinces in order of n,
    // starting with 1.
    return call.data().provinces()[static_cast<size_t>(n - 1)];
}

// The computer-run armies holding n in a new world: ten of the table, from n on.
std::vector<NpcArmy> garrison(StoreTx& tx, int n) {
    const std::vector<NpcArmy> all = tx.npcArmies();
    std::vector<NpcArmy> out;
    // The modulo wraps past the table's end: with 12 armies, province 5 gets indexes 4 to 11, then
    // 0 and 1. A table shorter than ten gives each of its armies once, and an empty one never
    // enters the loop, so there is no division by zero. Neighbouring provinces share most of their
    // garrison when the table is longer than ten.
    for (size_t k = 0; k < all.size() && k < static_cast<size_t>(kOffices); ++k)
        out.push_back(all[(static_cast<size_t>(n) - 1 + k) % all.size()]);
    return out;
}

// Searches the garrison of n alone, so the key of a computer-run army that stands only in other
// provinces finds nothing.
std::optional<NpcArmy> garrisonArmy(StoreTx& tx, int n, std::string_view key) {
    for (NpcArmy& a : garrison(tx, n))
        if (a.key == key) return a;
    return std::nullopt;
}

// The whole ranking of n, highest merit first; at equal merit the garrison
// keeps its place, then the older army.
std::vector<Ranked> ranking(StoreTx& tx, int n) {
    std::vector<Ranked> out;
    // The garrison has to go in before the players, because the stable sort below keeps this order
    // at equal merit. A level 30 army stands at 600, so a player with exactly 600 comes after it.
    for (const NpcArmy& a : garrison(tx, n))
        out.push_back({0, a.key, a.name, a.level, kGarrisonMeritPerLevel * a.level});
    for (const ProvinceArmy& a : tx.provinceLeaders(n, 1 << 20)) out.push_back({a.armyId, a.key, a.name, a.level, a.merit});
    // Only merit is compared; adding another criterion here would override the tie order set up by
    // the two loops above.
    std::stable_sort(out.begin(), out.end(), [](const Ranked& x, const Ranked& y) { return x.merit > y.merit; });
    return out;
}

// Counts from 0, so the leader's rank is 0. A key that is not in the ranking gets the ranking's
// size, one past the last place, not an error.
int rankOf(const std::vector<Ranked>& ranks, std::string_view key) {
    for (size_t k = 0; k < ranks.size(); ++k)
        if (ranks[k].key == key) return static_cast<int>(k);
    return static_cast<int>(ranks.size());
}

int listSize(StoreTx& tx, int64_t armyId, int kind) {
    const auto list = tx.storedList(armyId, kind);
    std::vector<int> numbers;
    // An army that never stored a list of this kind simply counts as having 0 entries.
    if (list) duel::readNumberList(list->listText, '-', numbers);
    return static_cast<int>(numbers.size());
}

// An army without a stored standing gets a default one, so callers can change and store it without
// treating the first war as a special case.
ProvinceStanding standingOf(StoreTx& tx, int64_t armyId, int n) {
    return tx.provinceStanding(armyId, n).value_or(ProvinceStanding{});
}

// A war target in n: a player army with a defence list there, or one of the garrison.
struct Target {
    Ranked who;
    // The defending line-up as text, its entries separated by "#": the entries stored with a
    // player's defence list, or the team from the computer-run army's table row.
    std::string team;
    int tactic = 0;
    // Price of one attacking head in points[0] and points[1] of the attacker.
    std::array<int64_t, 2> unitPrice{};
    // Empty for the garrison. Callers use this as the test for a player, before they read points,
    // truce, league or stored standing.
    std::optional<Army> army;
    std::vector<std::string> speech;
};

std::optional<Target> findTarget(StoreTx& tx, int n, std::string_view key) {
    Target t;
    // The "of" prefix decides where the key is looked up, with no second try among the players.
    // The garrison's keys must therefore carry it, also for provinceLobby, which sends them
    // through here. An empty key gives an empty prefix and goes on to the player branch.
    if (key.substr(0, 2) == "of") {
        const auto npc = garrisonArmy(tx, n, key);
        if (!npc) return std::nullopt;
        t.who = {0, npc->key, npc->name, npc->level, kGarrisonMeritPerLevel * npc->level};
        t.team = npc->team;
        // The garrison's prices come straight from its table row, while a player's follow from the
        // level.
        t.unitPrice = {npc->costP1, npc->costP2};
        for (std::string_view line : RequestReader::splitKeepingEmpty(npc->speech, '_')) t.speech.emplace_back(line);
        return t;
    }
    const auto army = key.empty() ? std::nullopt : tx.armyByKey(key);
    if (!army || army->blocked) return std::nullopt;
    const auto defence = tx.storedList(army->id, defenceKind(n));
    // Storing an empty defence list takes the army out of the war in n: it can be neither listed,
    // looked at nor attacked there.
    if (!defence || defence->listText.empty()) return std::nullopt;
    const ProvinceStanding s = standingOf(tx, army->id, n);
    t.who = {army->id, army->key, army->name, army->level, s.merit};
    t.team = defence->entriesText;
    t.tactic = s.tactic;
    // Per head of the attack: the stronger the army, the dearer.
    t.unitPrice = {10 * army->level, 2 * army->level};
    t.army = army;
    return t;
}

// {4, 7, 9} becomes "4_7_9" and an empty list an empty text. fitsWar reads the attack ids back
// with the same "_" separator.
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (size_t k = 0; k < values.size(); ++k) out += (k ? "_" : "") + std::to_string(values[k]);
    return out;
}

// The merit a won war earns, and what the beaten defender loses of it.
int64_t warMerit(int heads) { return std::min<int64_t>(10 + 2 * heads, 200); }

}  // namespace

std::string provinceStates(Call& call) {
    call.in.expectCount(9);
    authenticateCommon(call, 6);
    std::string states;
    // Sends the bare states without their numbers, in the order the store returns the provinces,
    // closed ones included.
    for (const Province& p : call.tx.provinces()) states += (states.empty() ? "" : "_") + std::to_string(p.state);
    return AnswerLine().add(0).text(call.data().text("ok")).text(states).str();
}

std::string provinceInfo(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(11);
    const Army army = authenticateCommon(call, 7);
    const int n = in.int32(6);
    const int wantsNews = in.int32(10);
    const ProvinceRow& row = openProvince(call, n);
    const ProvinceStanding s = standingOf(call.tx, army.id, n);
    const std::vector<Ranked> ranks = ranking(call.tx, n);

    std::string offices;
    // The offices are the first ten of the ranking, each as key, name and office number from 1.
    // Both separators are removed from the name, since either one inside it would shift the fields
    // that follow.
    for (size_t k = 0; k < ranks.size() && k < static_cast<size_t>(kOffices); ++k)
        offices += (k ? "#" : "") + ranks[k].key + "_" + AnswerLine::clean(ranks[k].name, "_#") + "_" +
                   std::to_string(k + 1);
    std::string news;
    for (const Province& p : call.tx.provinces())
        if (p.n == n) news = p.news;

    AnswerLine out;
    out.add(0).text(row.name, "_#");
    // V2 wins, V3 losses, V4 merit, V5 kept; V6/V8/V10 the defence, V7/V9 the attack.
    out.add(s.wins).add(s.losses).add(s.merit).add(0);
    out.add(listSize(call.tx, army.id, defenceKind(n))).add(listSize(call.tx, army.id, attackKind(n)));
    out.add(0).add(0).add(0);
    // An empty ranking is sent as "0", so the field is never blank. The rank beside it counts from
    // 0, unlike the office numbers.
    out.text(offices.empty() ? "0" : offices).add(rankOf(ranks, army.key)).add(0).add(0).add(s.honour).add(s.tactic);
    // The news is an extra field, present only when asked for, so the answer's length depends on
    // wantsNews. A stored news text of four characters or fewer counts as none, and the data
    // table's text goes out in its place.
    if (wantsNews == 1)
        out.text(news.size() > 4 ? news : row.news).add(0);
    else
        out.add(0);
    return out.str();
}

std::string saveTactic(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(11);
    const Army army = authenticate(call, in.text(2), in.text(1));
    in.int32(5);
    in.int32(7);
    in.int64(8);
    in.int64(9);
    in.int32(10);
    const int n = in.int32(3), tactic = in.int32(4);
    openProvince(call, n);
    if (tactic < 0 || tactic >= kTactics) throw Refusal{ResultCode::NotAllowed, "bad_tactic"};
    // The whole standing is read, changed in one field and written back; storing a fresh one would
    // wipe the army's wins, losses, merit and honour.
    ProvinceStanding s = standingOf(call.tx, army.id, n);
    s.tactic = tactic;
    call.tx.putProvinceStanding(army.id, n, s);
    return AnswerLine().add(0).text(call.data().text("tactic_saved")).str();
}

std::string saveProvinceList(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(16);
    const Army army = authenticate(call, in.text(2), in.text(1));
    const int kind = in.int32(3);
    // Kind 132 splits into province 13 and side 2. A kind below 10 gives n = 0 and is refused by
    // the range check, as is a last digit other than 1 or 2.
    const int n = kind / 10;
    if (n < 1 || n > kProvinces || (kind % 10 != 1 && kind % 10 != 2))
        throw Refusal{ResultCode::Malformed, "malformed"};
    openProvince(call, n);
    // The attack list a running war was priced and served for stays until it
    // is reported; a war left without a report no longer holds it.
    if (kind == attackKind(n)) {
        // Only the attack list is held. A defence list may change at any time, because the session
        // carries its own copy of the team it served.
        const auto open = call.tx.openBattleSession(army.id);
        if (open && open->kind == kProvinceWar && open->province == n && call.now - open->openedAt < kBattleFreshSeconds)
            throw Refusal{ResultCode::ListBusy, "war_running"};
    }
    return storeList(call, army, kind);
}

std::string provinceLobby(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(14);
    const Army army = authenticateCommon(call, 10);
    // Page numbers start at 1; zero and negative ones are read as the first page, which keeps the
    // offset computed from page - 1 from going below zero.
    const int page = std::max(in.int32(6), 1);
    const int kind = in.int32(7), n = in.int32(13);
    const bool knownKind = kind == 0 || kind == 2 || (kind >= 11 && kind <= 16);
    if (!knownKind) throw Refusal{ResultCode::Malformed, "malformed"};
    const ProvinceRow& row = openProvince(call, n);

    // The players defending n, then the garrison; the army's own record shows disabled.
    std::vector<Target> all;
    // findTarget also filters here: a defender who is blocked or whose defence list is empty is
    // left out of the lobby and of its total.
    for (const ProvinceArmy& a : call.tx.provinceDefenders(n))
        if (auto t = findTarget(call.tx, n, a.key)) all.push_back(std::move(*t));
    for (const NpcArmy& a : garrison(call.tx, n))
        if (auto t = findTarget(call.tx, n, a.key)) all.push_back(std::move(*t));
    const std::string_view name = in.text(8);
    // The name filter runs before paging, so the total and the page offsets count matches only. It
    // is a case-sensitive search for a part of the name, and an empty name matches every army.
    if (kind == 2)
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const Target& t) { return t.who.name.find(name) == std::string::npos; }),
                  all.end());
    const std::vector<Ranked> ranks = ranking(call.tx, n);
    std::string list;
    // Page 3 starts at index 20 and shows up to index 29. A page past the end gives an empty list,
    // still with the full total.
    const size_t first = static_cast<size_t>(page - 1) * kLobbyPage;
    for (size_t k = first; k < all.size() && k < first + kLobbyPage; ++k) {
        const Target& t = all[k];
        std::string r = t.who.key + "_" + AnswerLine::clean(t.who.name, "#_") + "_" + std::to_string(t.who.level);
        const std::array<int64_t, 9> none{};
        // A computer-run army has no points of its own, so its five point fields are sent as
        // zeros.
        const auto& p = t.army ? t.army->points : none;
        for (size_t j = 0; j < 5; ++j) r += "_" + std::to_string(p[j]);
        r += "_" + std::to_string(t.unitPrice[0]) + "_" + std::to_string(t.unitPrice[1]) + "_" +
             std::to_string(t.army && t.army->vipLevel > 0 ? 1 : 0) + "_" + std::to_string(kNoLeague) + "_" +
             std::to_string(t.army && call.tx.isFriend(army.id, t.army->id) ? 1 : 0) + "_" +
             AnswerLine::clean(row.name, "#_") + "_" +
             AnswerLine::clean(call.data().fill("province_line", {std::to_string(t.who.merit)}), "#_") + "_" +
             std::to_string(rankOf(ranks, t.who.key)) + "_" + std::to_string(t.tactic);
        list += (list.empty() ? "" : "#") + r;
    }
    return AnswerLine()
        .add(0)
        .text(call.data().text("ok"))
        .add(static_cast<int64_t>(all.size()))
        .text(list)
        .text(row.name, "_#")
        .add(0)
        .str();
}

std::string provinceArmyInfo(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(11);
    authenticateCommon(call, 6);
    const int n = in.int32(10);
    const ProvinceRow& row = openProvince(call, n);
    // The same lookup as for an attack, so an army without a defence list in n answers no_opponent
    // here as well.
    const auto target = findTarget(call.tx, n, in.text(9));
    if (!target) throw Refusal{ResultCode::NoOpponent, "no_opponent"};
    const std::array<int64_t, 9> none{};
    const auto& p = target->army ? target->army->points : none;
    // The garrison has no stored standing and shows zero wins, losses and honour. Its merit is
    // taken from target->who below, where the level has already been turned into merit.
    const ProvinceStanding s = target->army ? standingOf(call.tx, target->army->id, n) : ProvinceStanding{};
    const int defenders = static_cast<int>(RequestReader::splitKeepingEmpty(target->team, '#').size());
    const bool truce = target->army && target->army->truceUntil > call.now;
    // The screen captions f18 as the army's league and f28 as its rank there.
    std::string league;
    int leagueRank = kNoLeague;
    // Both the membership and its league must be found. Otherwise the league's name stays empty
    // and the rank stays -1, which is also what the garrison gets.
    if (const auto m = target->army ? call.tx.membership(target->army->id) : std::nullopt) {
        if (const auto l = call.tx.league(m->code)) {
            league = l->name;
            leagueRank = m->rank;
        }
    }

    AnswerLine out;
    out.add(0).text(call.data().text("ok"));
    for (size_t k = 0; k < 5; ++k) out.add(p[k]);
    out.add(std::max(target->who.level, 1)).add(target->army && target->army->vipLevel > 0 ? 1 : 0);
    out.add(s.wins).add(s.losses).add(target->who.merit).add(0);
    out.add(defenders).add(target->army ? listSize(call.tx, target->army->id, attackKind(n)) : 0).add(0).add(0).add(0);
    out.text(league, "_#").text(target->army ? target->army->infoText : std::string(row.name), "^");
    out.text(target->team, "^").text(target->team, "^");
    out.add(target->unitPrice[0]).add(target->unitPrice[1]).text(target->who.name, "^");
    out.add(rankOf(ranking(call.tx, n), target->who.key)).add(0).add(0).add(leagueRank).add(s.honour);
    out.add(truce ? 1 : 0).add(0);
    return out.str();
}

std::string startProvinceWar(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(22);
    const Army army = authenticateCommon(call, 8);
    in.int64(11);
    in.int64(12);
    in.int64(13);
    in.int32(18);
    in.int64(19);
    in.int64(20);
    const int n = in.int32(17);
    openProvince(call, n);
    const auto target = findTarget(call.tx, n, in.text(6));
    // An army cannot attack itself. closeWar depends on this: it loads and stores two standings
    // separately, and for one army the second write would undo the first.
    if (!target || target->who.armyId == army.id) throw Refusal{ResultCode::NoOpponent, "no_opponent"};
    if (target->army && target->army->truceUntil > call.now) throw Refusal{ResultCode::NotAllowed, "under_truce"};

    // The heads and the price come from the attack list the server stored, never from the line.
    const auto attack = call.tx.storedList(army.id, attackKind(n));
    std::vector<int> numbers;
    // The client's copy of the list is only compared with the stored one. A difference means the
    // two sides disagree on who fights, and the war does not start.
    if (!attack || !duel::readNumberList(attack->listText, '-', numbers) || numbers.empty() ||
        attack->listText != in.text(14))
        throw Refusal{ResultCode::ListRefused, "list_refused"};
    const std::vector<RoleCopy> roles = call.tx.roleCopies(army.id);
    int heads = 0;
    std::vector<int> oldIds;
    for (int number : numbers) {
        // The list holds record numbers, which are matched against the roles the army has now. A
        // list naming a role that has since gone is refused as a whole.
        const auto role = std::find_if(roles.begin(), roles.end(), [&](const RoleCopy& r) { return r.recordNo == number; });
        if (role == roles.end()) throw Refusal{ResultCode::ListRefused, "list_refused"};
        // A role counts one head plus one per full ten levels: level 9 is 1 head, level 10 is 2
        // and level 35 is 4. fitsWar uses the same formula for the losses, so the two must stay
        // equal.
        heads += role->level / 10 + 1;
        oldIds.push_back(role->oldId);
    }
    // Roles of level 35 and 9 make 5 heads; against a level 30 player at 300 and 60 a head that
    // costs 1500 and 300.
    const int64_t costP1 = heads * target->unitPrice[0], costP2 = heads * target->unitPrice[1];
    if (army.points[0] < costP1 || army.points[1] < costP2) throw Refusal{ResultCode::NotEnough, "short_of_points"};

    const int rate = duel::vipRate(army);
    // A level of 0 would make the multiplier 0, so it is raised to 1.
    const int m = std::max(target->who.level, 1);
    std::set<int> owned;
    for (const RoleCopy& r : roles) owned.insert(r.oldId);
    const TeamFacts facts = call.data().duel().facts(target->team, m, rate, owned);
    BattleSession session;
    session.opponentKey = target->who.key;
    session.kind = kProvinceWar;
    session.province = n;
    session.tactic = target->tactic;
    session.costP1 = costP1;
    session.costP2 = costP2;
    // These are the defender's heads as served, not the attacker's counted above; fitsWar allows
    // no more than this many as taken.
    session.heads = facts.heads;
    // A copy of the team as it is now, so the report is judged by what was served even if the
    // defender changes the list meanwhile.
    session.servedTeam = target->team;
    session.multiplier = m;
    session.ownGrade = army.armyGrade;
    session.enemyGrade = target->army ? target->army->armyGrade : 0;
    // The rate travels as text in this field, and fitsWar turns it back into a number for the
    // experience bound.
    session.bonuses = std::to_string(rate);
    // Old ids are kept here, not record numbers, because the report names its survivors by old id.
    session.attackOldIds = joined(oldIds);
    // Must run before battleStart: nothing above sets session.reportKey, which the answer hands to
    // the client for its report.
    openBattle(call, army, session);
    call.tx.recordFigures(army.id, in.int64(11), in.int64(12), in.int64(13), 0);

    return battleStart(call, target->team, target->speech, army.vipLevel, target->who.name, session.reportKey)
        .add(1)  // the defence bonus multiplier
        .add(session.ownGrade)
        .add(session.enemyGrade)
        .add(0)  // attack bonus %
        .add(0)  // defence bonus base
        .add(session.tactic)
        .str();
}

namespace {

// What the client says happened. The defaults matter: readClaims leaves headsLost, survivors and
// the touch fields alone, and a normal war's report never sets them.
struct WarClaims {
    int result = 0, turns = 0, headsTaken = 0, headsLost = 0;
    int64_t exp = 0;
    std::vector<int> survivors;
    int touchX = 0, touchY = 0;
};

// The fields both war reports carry at the same places.
WarClaims readClaims(const RequestReader& in) {
    WarClaims c;
    c.result = in.int32(7);
    c.turns = in.int32(13);
    c.headsTaken = in.int32(14);
    c.exp = in.int64(15);
    return c;
}

// The claims against what the session served; true when they fit.
bool fitsWar(Call& call, const BattleSession& s, const WarClaims& c) {
    // A result of 0 is a win and 2 a loss. The report handlers set -1 to make this test fail, so
    // that value must never become a valid result.
    if ((c.result != 0 && c.result != 2) || c.turns < 1 || c.turns > kWarTurns || c.exp < 0 || c.headsTaken < 0 ||
        c.headsTaken > s.heads || c.headsLost < 0)
        return false;
    std::vector<int> attack;
    if (!duel::readNumberList(s.attackOldIds, '_', attack)) return false;
    // Only a won war may name survivors; on a loss the list has to be empty.
    if (c.result != 0 && !c.survivors.empty()) return false;
    // Each survivor must occur once and belong to the attack. With attackers 12, 15 and 20, the
    // lists "12_12" and "12_30" are both refused. The first rule also keeps closeWar from paying
    // one role twice.
    for (int id : c.survivors)
        if (std::count(c.survivors.begin(), c.survivors.end(), id) != 1 ||
            std::find(attack.begin(), attack.end(), id) == attack.end())
            return false;
    // The most heads the attacker can lose, counted from the role levels at the time of the
    // report.
    int attackHeads = 0;
    for (const RoleCopy& r : call.tx.roleCopies(s.armyId))
        if (std::find(attack.begin(), attack.end(), r.oldId) != attack.end()) attackHeads += r.level / 10 + 1;
    if (c.headsLost > attackHeads) return false;
    const int rate = std::max(1, std::atoi(s.bonuses.c_str()));
    const TeamFacts facts = call.data().duel().facts(s.servedTeam, s.multiplier, rate, {});
    return c.exp <= duel::expBound(facts, c.turns, rate);
}

// Closes the war with its rewards and the change of standings; the answer is kept for a resend.
std::string closeWar(Call& call, const Army& army, const BattleSession& s, const WarClaims& c) {
    // A refused report still closes the session and stores its answer, so the same war cannot be
    // reported again with better figures. It returns before points, standings or ore are touched.
    if (!fitsWar(call, s, c)) {
        const std::string refused = call.refused(ResultCode::BattleRefused, "report_refused");
        call.tx.closeBattleSession(s.reportKey, BattleSession::Refused, call.now, refused);
        return refused;
    }
    const bool won = c.result == 0;
    const DuelReward reward = duel::reward(c.result, s.multiplier, c.headsTaken, 0);
    const auto added = grantPoints(call.tx, army, reward.p1, reward.p2, reward.p5);

    int64_t merit = 0, honour = 0, oreAmount = 0, pieceExp = 0;
    if (s.kind == kProvinceWar) {
        const int n = s.province;
        ProvinceStanding mine = standingOf(call.tx, army.id, n);
        // If no army has this key, as with the garrison, theirs is a scratch value: it is changed
        // below but never stored.
        const auto defender = call.tx.armyByKey(s.opponentKey);
        ProvinceStanding theirs = defender ? standingOf(call.tx, defender->id, n) : ProvinceStanding{};
        if (won) {
            // A win with 15 heads taken earns 10 + 30 = 40 merit, and from 95 heads on the cap of
            // 200 holds. The defender loses half, here 20, but never drops below 0. The same win
            // brings 15 ore, and against a level 30 target 60 experience for each survivor.
            merit = warMerit(c.headsTaken);
            honour = 1;
            mine.wins += 1;
            theirs.losses += 1;
            theirs.merit = std::max<int64_t>(0, theirs.merit - merit / 2);
            oreAmount = c.headsTaken;
            pieceExp = 2 * s.multiplier;
        } else {
            mine.losses += 1;
            theirs.wins += 1;
            theirs.merit += 5;  // the defence held
        }
        // After a loss merit and honour are still 0, so only the loss count of the attacker
        // changes.
        mine.merit += merit;
        mine.honour += honour;
        call.tx.putProvinceStanding(army.id, n, mine);
        if (defender) call.tx.putProvinceStanding(defender->id, n, theirs);
        // The client adds the same ore and piece experience when it reads the answer.
        if (oreAmount > 0) {
            OreAmounts delta{};
            // Slot 1 is ore kind 2, as slots are the kind minus 1; the answer below names the kind
            // with its literal 2.
            delta[1] = oreAmount;
            call.tx.changeOre(army.id, call.data().newArmy().ore, delta);
        }
        if (pieceExp > 0)
            for (int id : c.survivors) call.tx.addPieceExp(army.id, id, pieceExp);
    }

    AnswerLine out;
    out.add(0)
        .text(call.data().text(won ? "war_won" : "war_lost"))
        .add(reward.exp)
        .add(reward.fame)
        .add(added[0])
        .add(added[1])
        .add(added[2])
        .add(0);
    // These five fields exist only in a province war's answer; a normal war's goes straight on to
    // the note.
    if (s.kind == kProvinceWar) out.add(merit).add(honour).add(2).add(oreAmount).add(pieceExp);
    out.text(call.data().text("war_note"));
    const std::string answer = out.str();

    BattleRecord record;
    record.reportKey = s.reportKey;
    record.result = c.result;
    record.turns = c.turns;
    record.headsTaken = c.headsTaken;
    record.headsLost = c.headsLost;
    record.expGained = c.exp;
    record.survivors = joined(c.survivors);
    record.touchX = c.touchX;
    record.touchY = c.touchY;
    record.rewards = std::to_string(reward.exp) + "_" + std::to_string(reward.fame) + "_" + std::to_string(added[0]) +
                     "_" + std::to_string(added[1]) + "_" + std::to_string(added[2]) + "_" + std::to_string(merit);
    call.tx.putBattleRecord(record);
    // Comes last because the finished answer is stored with the closed session, ready to be
    // returned unchanged.
    call.tx.closeBattleSession(s.reportKey, BattleSession::Reported, call.now, answer);
    return answer;
}

}  // namespace

std::string reportProvinceWar(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(20);
    const Army army = authenticateCommon(call, 8);
    WarClaims c = readClaims(in);
    const int n = in.int32(16);
    c.headsLost = in.int32(17);
    c.touchX = in.int32(18);
    c.touchY = in.int32(19);
    std::string answered;
    const auto session = sessionToReport(call, army, kProvinceWar, in.text(6), in.text(11), answered);
    // No session means the reply is already in answered, for instance the one kept from an earlier
    // report.
    if (!session) return answered;
    // Survivors that do not read, or another province, fit no war: the session closes as refused.
    if (!duel::readNumberList(in.text(12), '_', c.survivors) || n != session->province) c.result = -1;
    return closeWar(call, army, *session, c);
}

std::string reportWar(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(16);
    const Army army = authenticateCommon(call, 8);
    WarClaims c = readClaims(in);
    std::string answered;
    const auto session = sessionToReport(call, army, kNormalWar, in.text(6), in.text(11), answered);
    if (!session) return answered;
    // The -1 sends the report through closeWar's refusal, which closes the session instead of
    // leaving it open.
    if (!in.text(12).empty()) c.result = -1;  // a normal war recruits no one
    return closeWar(call, army, *session, c);
}

// Copies number, state and news from the data table into the store in one transaction. The
// handlers take state from the store afterwards, so a later change to the table's states shows
// only after seeding again.
void seedProvinces(Store& store, const ServerData& data) {
    std::vector<Province> provinces;
    for (const ProvinceRow& p : data.provinces()) provinces.push_back({p.n, p.state, p.news});
    store.transact([&](StoreTx& tx) { tx.putProvinces(provinces); });
}

}  // namespace server
