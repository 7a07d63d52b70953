// The store operations of lobbies, friends, work lists and battle sessions,
// in the same "?"-only SQL as the rest of SqlStoreTx.
#include <algorithm>

#include "server/store/SqlStoreTx.h"

namespace server {
namespace {

// Reads and writes the data behind lobbies and battles as single SQL statements sent through q().
// Values are bound by position and rows are read by column number, so the SQL text, the value list
// and the reading code must change together. The lobby count and the lobby page share one filter,
// which keeps the total in step with the rows. A battle session is inserted open, looked up by
// army or report key, then closed with its answer, while its outcome goes to a separate history
// row. Nothing here begins or commits a transaction; that is left to the caller.
int num(const SqlRow& r, size_t k) { return static_cast<int>(r.integer(k)); }

// readSession() takes these columns by number, 0 to 19, and both session queries use this list.
// Add a new column at the end, or every later index shifts.
constexpr const char* kSessionColumns =
    "report_key, army_id, opponent_key, kind, opened_at, cost_p1, cost_p2, heads, served_team, multiplier, "
    "own_grade, enemy_grade, bonuses, attack_old_ids, recruitable_old_ids, reported_at, cached_answer, status, province, tactic";

BattleSession readSession(const SqlRow& r) {
    BattleSession s;
    s.reportKey = r.text(0);
    s.armyId = r.integer(1);
    s.opponentKey = r.text(2);
    s.kind = num(r, 3);
    s.openedAt = r.integer(4);
    s.costP1 = r.integer(5);
    s.costP2 = r.integer(6);
    s.heads = num(r, 7);
    s.servedTeam = r.text(8);
    s.multiplier = num(r, 9);
    s.ownGrade = num(r, 10);
    s.enemyGrade = num(r, 11);
    s.bonuses = r.text(12);
    s.attackOldIds = r.text(13);
    s.recruitableOldIds = r.text(14);
    s.reportedAt = r.integer(15);
    s.cachedAnswer = r.text(16);
    s.status = num(r, 17);
    s.province = num(r, 18);
    s.tactic = num(r, 19);
    return s;
}

}  // namespace

std::string likePattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        // The backslash is escaped too, or it would swallow the character after it. "50%_a"
        // becomes "%50\%\_a%", which finds that text literally anywhere in a name.
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "%";
}

// Makes the table equal to the given list. With A and B stored and B and C given, B is updated, C
// added and A deleted. An empty list empties the table, and a repeated key keeps its last entry.
void SqlStoreTx::putNpcArmies(const std::vector<NpcArmy>& armies) {
    std::vector<std::string> keep;
    for (const NpcArmy& a : armies) {
        q("INSERT INTO npc_army (npc_key, name, level, team, speech, cost_p1, cost_p2) VALUES (?, ?, ?, ?, ?, ?, ?) "
          "ON CONFLICT (npc_key) DO UPDATE SET name = excluded.name, level = excluded.level, team = excluded.team, "
          "speech = excluded.speech, cost_p1 = excluded.cost_p1, cost_p2 = excluded.cost_p2",
          {a.key, a.name, a.level, a.team, a.speech, a.costP1, a.costP2});
        keep.push_back(a.key);
    }
    // npcArmies() returns a finished copy, so deleting rows inside the loop does not disturb it.
    for (const NpcArmy& stored : npcArmies())
        if (std::find(keep.begin(), keep.end(), stored.key) == keep.end())
            q("DELETE FROM npc_army WHERE npc_key = ?", {stored.key});
}

std::vector<NpcArmy> SqlStoreTx::npcArmies() {
    std::vector<NpcArmy> out;
    for (const SqlRow& r : q("SELECT npc_key, name, level, team, speech, cost_p1, cost_p2 FROM npc_army ORDER BY npc_key"))
        out.push_back({r.text(0), r.text(1), num(r, 2), r.text(3), r.text(4), r.integer(5), r.integer(6)});
    return out;
}

std::optional<NpcArmy> SqlStoreTx::npcArmy(std::string_view key) {
    const auto rows = q("SELECT npc_key, name, level, team, speech, cost_p1, cost_p2 FROM npc_army WHERE npc_key = ?",
                        {std::string(key)});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return NpcArmy{r.text(0), r.text(1), num(r, 2), r.text(3), r.text(4), r.integer(5), r.integer(6)};
}

std::optional<Army> SqlStoreTx::armyByKey(std::string_view key) {
    const auto rows = q("SELECT name FROM army WHERE army_key = ?", {std::string(key)});
    if (rows.empty()) return std::nullopt;
    // The army is loaded through armyByName() so that its columns are read in one place; names are
    // unique, so this reaches the same row.
    return armyByName(rows.front().text(0));
}

// Appends its values in the order its placeholders appear, so the caller must already have added
// those for any "?" earlier in the statement. Computer-run armies get id 0 and zero points, so the
// VIP and friends filters leave them out.
std::string SqlStoreTx::lobbyFrom(const LobbyFilter& f, std::vector<SqlValue>& values) const {
    // Player armies are listed once they have a defence list; computer-run
    // armies always.
    std::string sql =
        " FROM (SELECT a.army_id AS id, a.army_key AS k, a.name AS nm, a.level AS lv, a.p1 AS p1, a.p2 AS p2, "
        "a.p3 AS p3, a.p4 AS p4, a.p5 AS p5, a.vip_level AS vip, a.army_grade AS grade, 0 AS c1, 0 AS c2 "
        "FROM army a WHERE a.blocked = 0 AND EXISTS (SELECT 1 FROM stored_list s WHERE s.army_id = a.army_id "
        "AND s.kind = 1 AND s.list_text <> '') "
        "UNION ALL SELECT 0, npc_key, name, level, 0, 0, 0, 0, 0, 0, 0, cost_p1, cost_p2 FROM npc_army) t "
        "WHERE t.lv >= ? AND t.lv <= ?";
    // Both bounds are inclusive: 3 and 5 list levels 3, 4 and 5, and a minimum above the maximum
    // lists nothing.
    values.emplace_back(int64_t{f.minLevel});
    values.emplace_back(int64_t{f.maxLevel});
    if (f.vipOnly) sql += " AND t.vip > 0";
    if (f.friendsOnly) {
        sql += " AND t.id IN (SELECT friend_army_id FROM friend WHERE army_id = ?)";
        values.emplace_back(f.viewerId);
    }
    if (!f.nameContains.empty()) {
        // Both sides are lowered because LIKE respects case in PostgreSQL. The ESCAPE character is
        // the one likePattern() puts in.
        sql += " AND lower(t.nm) LIKE lower(?) ESCAPE '\\'";
        values.emplace_back(likePattern(f.nameContains));
    }
    return sql;
}

int SqlStoreTx::lobbyCount(const LobbyFilter& filter) {
    std::vector<SqlValue> values;
    // Built in its own statement because the call fills values, which must be complete before q()
    // receives them.
    const std::string from = lobbyFrom(filter, values);
    const auto rows = q("SELECT COUNT(*)" + from, values);
    return rows.empty() ? 0 : num(rows.front(), 0);
}

std::vector<LobbyEntry> SqlStoreTx::lobbyPage(const LobbyFilter& filter, int offset, int limit) {
    // The viewer comes first because the friend test in the SELECT list holds the first "?". With
    // the friends filter and NearLevel order, the values are viewer, minimum, maximum, viewer,
    // near level, limit, offset.
    std::vector<SqlValue> values = {filter.viewerId};
    std::string sql =
        "SELECT t.id, t.k, t.nm, t.lv, t.p1, t.p2, t.p3, t.p4, t.p5, t.vip, t.grade, t.c1, t.c2, "
        "CASE WHEN t.id <> 0 AND EXISTS (SELECT 1 FROM friend f WHERE f.army_id = ? AND f.friend_army_id = t.id) "
        "THEN 1 ELSE 0 END";
    sql += lobbyFrom(filter, values);
    if (filter.order == LobbyFilter::Order::NearLevel) {
        // For near level 5, level 5 comes first, then 4 and 6 together at distance 1. The key
        // settles ties so that rows do not wander between pages.
        sql += " ORDER BY abs(t.lv - ?), t.k";
        values.emplace_back(int64_t{filter.nearLevel});
    } else {
        sql += " ORDER BY t.lv DESC, t.p5 DESC, t.k";
    }
    sql += " LIMIT ? OFFSET ?";
    values.emplace_back(int64_t{limit});
    values.emplace_back(int64_t{offset});
    std::vector<LobbyEntry> out;
    for (const SqlRow& r : q(sql, values)) {
        LobbyEntry e;
        e.armyId = r.integer(0);
        e.key = r.text(1);
        e.name = r.text(2);
        e.level = num(r, 3);
        // Columns 4 to 8 hold p1 to p5, so points[0] is p1.
        for (size_t k = 0; k < 5; ++k) e.points[k] = r.integer(4 + k);
        e.vipLevel = num(r, 9);
        e.armyGrade = num(r, 10);
        e.costP1 = r.integer(11);
        e.costP2 = r.integer(12);
        e.friendOfViewer = r.integer(13) != 0;
        out.push_back(std::move(e));
    }
    return out;
}

// Friendship is stored in one direction: a row from 1 to 2 does not make 1 a friend of 2.
bool SqlStoreTx::isFriend(int64_t armyId, int64_t friendId) {
    return !q("SELECT 1 FROM friend WHERE army_id = ? AND friend_army_id = ?", {armyId, friendId}).empty();
}

int SqlStoreTx::friendCount(int64_t armyId) {
    const auto rows = q("SELECT COUNT(*) FROM friend WHERE army_id = ?", {armyId});
    return rows.empty() ? 0 : num(rows.front(), 0);
}

void SqlStoreTx::setFriend(int64_t armyId, int64_t friendId, bool on, int64_t now) {
    // Adding an existing friend changes nothing and keeps the first "since"; removing one who is
    // not there has no effect.
    if (on)
        q("INSERT INTO friend (army_id, friend_army_id, since) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
          {armyId, friendId, now});
    else
        q("DELETE FROM friend WHERE army_id = ? AND friend_army_id = ?", {armyId, friendId});
}

std::optional<StoredList> SqlStoreTx::storedList(int64_t armyId, int kind) {
    const auto rows = q("SELECT kind, list_text, entries_text, saved_at FROM stored_list WHERE army_id = ? AND kind = ?",
                        {armyId, int64_t{kind}});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return StoredList{num(r, 0), r.text(1), r.text(2), r.integer(3)};
}

std::vector<StoredList> SqlStoreTx::storedLists(int64_t armyId) {
    std::vector<StoredList> out;
    for (const SqlRow& r :
         q("SELECT kind, list_text, entries_text, saved_at FROM stored_list WHERE army_id = ? ORDER BY kind", {armyId}))
        out.push_back({num(r, 0), r.text(1), r.text(2), r.integer(3)});
    return out;
}

// Saving a kind again replaces the old list. A non-empty list of kind 1 is what lets a player army
// that is not blocked appear in the lobby.
void SqlStoreTx::putStoredList(int64_t armyId, const StoredList& l) {
    q("INSERT INTO stored_list (army_id, kind, list_text, entries_text, saved_at) VALUES (?, ?, ?, ?, ?) "
      "ON CONFLICT (army_id, kind) DO UPDATE SET list_text = excluded.list_text, "
      "entries_text = excluded.entries_text, saved_at = excluded.saved_at",
      {armyId, int64_t{l.kind}, l.listText, l.entriesText, l.savedAt});
}

// The sums come in the order mp, a, d, fara, fard, cea, ced, speed, luck, hp. SUM over no rows is
// NULL, so COALESCE turns it into 0 for a role without equipment.
std::array<int64_t, 10> SqlStoreTx::equipmentBonus(int64_t armyId, int oldId) {
    std::array<int64_t, 10> sums{};
    const auto rows = q(
        "SELECT COALESCE(SUM(mp), 0), COALESCE(SUM(a), 0), COALESCE(SUM(d), 0), COALESCE(SUM(fara), 0), "
        "COALESCE(SUM(fard), 0), COALESCE(SUM(cea), 0), COALESCE(SUM(ced), 0), COALESCE(SUM(speed), 0), "
        "COALESCE(SUM(luck), 0), COALESCE(SUM(hp), 0) FROM owned_equipment WHERE army_id = ? AND roleid = ?",
        {armyId, int64_t{oldId}});
    if (!rows.empty())
        for (size_t k = 0; k < sums.size(); ++k) sums[k] = rows.front().integer(k);
    return sums;
}

// These are new totals, not amounts to add, and p[0] goes to column p1. No limit is applied here.
void SqlStoreTx::setPoints(int64_t armyId, const std::array<int64_t, 9>& p) {
    q("UPDATE army SET p1 = ?, p2 = ?, p3 = ?, p4 = ?, p5 = ?, p6 = ?, p7 = ?, p8 = ?, p9 = ? WHERE army_id = ?",
      {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], armyId});
}

// The first three figures replace the stored ones, but the granted experience accumulates: 100
// stored and 20 granted gives 120. Calling it twice for one grant counts it twice, and an army
// without a row is left without one.
void SqlStoreTx::recordFigures(int64_t armyId, int64_t expPlus, int64_t abPlus, int64_t ab, int64_t grantedExp) {
    q("UPDATE army_consistency SET total_exp_plus = ?, total_ab_plus = ?, total_ab = ?, "
      "expected_exp = expected_exp + ? WHERE army_id = ?",
      {expPlus, abPlus, ab, grantedExp, armyId});
}

std::optional<BattleSession> SqlStoreTx::openBattleSession(int64_t armyId) {
    // Status 0 marks an open session; if an army has several, the one opened last is returned.
    const auto rows = q(std::string("SELECT ") + kSessionColumns +
                            " FROM battle_session WHERE army_id = ? AND status = 0 ORDER BY opened_at DESC LIMIT 1",
                        {armyId});
    if (rows.empty()) return std::nullopt;
    return readSession(rows.front());
}

std::optional<BattleSession> SqlStoreTx::battleSession(std::string_view reportKey) {
    const auto rows =
        q(std::string("SELECT ") + kSessionColumns + " FROM battle_session WHERE report_key = ?", {std::string(reportKey)});
    if (rows.empty()) return std::nullopt;
    return readSession(rows.front());
}

// Status is written as 0 whatever s.status holds, and the report time and cached answer start from
// the table's defaults. A report key already in use breaks the primary key, which PostgresStore
// reports as StoreConflict.
void SqlStoreTx::insertBattleSession(const BattleSession& s) {
    q("INSERT INTO battle_session (report_key, army_id, opponent_key, kind, opened_at, cost_p1, cost_p2, heads, "
      "served_team, multiplier, own_grade, enemy_grade, bonuses, attack_old_ids, recruitable_old_ids, province, "
      "tactic, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
      {s.reportKey, s.armyId, s.opponentKey, int64_t{s.kind}, s.openedAt, s.costP1, s.costP2, int64_t{s.heads},
       s.servedTeam, int64_t{s.multiplier}, int64_t{s.ownGrade}, int64_t{s.enemyGrade}, s.bonuses, s.attackOldIds,
       s.recruitableOldIds, int64_t{s.province}, int64_t{s.tactic}});
}

// A status other than 0 hides the session from openBattleSession(), but battleSession() still
// finds it, along with the answer saved here.
void SqlStoreTx::closeBattleSession(std::string_view reportKey, int status, int64_t at, const std::string& answer) {
    q("UPDATE battle_session SET status = ?, reported_at = ?, cached_answer = ? WHERE report_key = ?",
      {int64_t{status}, at, answer, std::string(reportKey)});
}

// The session row must exist first because the history refers to it. A second record for the same
// key is an error, not an update.
void SqlStoreTx::putBattleRecord(const BattleRecord& r) {
    q("INSERT INTO battle_history (report_key, result, turns, heads_taken, heads_lost, exp_gained, recruits, "
      "survivors, touch_x, touch_y, rewards) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {r.reportKey, int64_t{r.result}, int64_t{r.turns}, int64_t{r.headsTaken}, int64_t{r.headsLost}, r.expGained,
       r.recruits, r.survivors, int64_t{r.touchX}, int64_t{r.touchY}, r.rewards});
}

std::optional<BattleRecord> SqlStoreTx::battleRecord(std::string_view reportKey) {
    const auto rows = q(
        "SELECT report_key, result, turns, heads_taken, heads_lost, exp_gained, recruits, survivors, touch_x, "
        "touch_y, rewards FROM battle_history WHERE report_key = ?",
        {std::string(reportKey)});
    // No row means that no outcome has been stored under this key, whether or not a session exists
    // for it.
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return BattleRecord{r.text(0), num(r, 1),     num(r, 2), num(r, 3), num(r, 4), r.integer(5),
                        r.text(6), r.text(7),     num(r, 8), num(r, 9), r.text(10)};
}

}  // namespace server
