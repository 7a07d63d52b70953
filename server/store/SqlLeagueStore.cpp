// The store operations of leagues, their members, applications and gifts, in
// the same "?"-only SQL as the rest of SqlStoreTx. Joining is one conditional
// insert, so a full league or a second membership is refused by the database.
#include "server/store/SqlStoreTx.h"

namespace server {
namespace {

// Narrows a column to int. The cell is parsed from text, so a NULL or non-numeric cell reads as 0,
// while a column number past the end of the row throws.
int num(const SqlRow& r, size_t k) { return static_cast<int>(r.integer(k)); }

// The column order is a contract with readLeague, which reads by position, and the member count
// must stay ninth because leagues() sorts by that position. The text ends after the FROM clause so
// that callers can append their own WHERE or ORDER BY, starting with a space.
constexpr const char* kLeagueSelect =
    "SELECT l.code, l.name, l.notice, l.level, l.leader_army_id, l.motto, l.funds, l.created_at, "
    "(SELECT COUNT(*) FROM league_member m WHERE m.league_code = l.code) FROM league l";

League readLeague(const SqlRow& r) {
    League l;
    l.code = r.text(0);
    l.name = r.text(1);
    l.notice = r.text(2);
    l.level = num(r, 3);
    l.leaderId = r.integer(4);
    l.motto = r.text(5);
    l.funds = r.integer(6);
    l.createdAt = r.integer(7);
    // The count comes from the subquery at read time and has no column in the league table, which
    // is why insertLeague ignores this field.
    l.members = num(r, 8);
    return l;
}

// Expects the columns army id, key, name, level, VIP level and rank, in that order. members() and
// applicants() both select to this layout, so a change to one of the three must be made in all.
std::vector<LeagueArmy> readArmies(const std::vector<SqlRow>& rows) {
    std::vector<LeagueArmy> out;
    for (const SqlRow& r : rows) out.push_back({r.integer(0), r.text(1), r.text(2), num(r, 3), num(r, 4), num(r, 5)});
    return out;
}

}  // namespace

std::optional<League> SqlStoreTx::league(std::string_view code) {
    const auto rows = q(std::string(kLeagueSelect) + " WHERE l.code = ?", {std::string(code)});
    if (rows.empty()) return std::nullopt;
    return readLeague(rows.front());
}

std::optional<Membership> SqlStoreTx::membership(int64_t armyId) {
    const auto rows = q("SELECT league_code, rank FROM league_member WHERE army_id = ?", {armyId});
    if (rows.empty()) return std::nullopt;
    return Membership{rows.front().text(0), num(rows.front(), 1)};
}

// A conflict yields no returned row instead of an error, so false means the league clashed with an
// existing one, without telling which value clashed. The leader gets no membership row here; that
// takes a separate addMember.
bool SqlStoreTx::insertLeague(const League& l) {
    return !q("INSERT INTO league (code, name, notice, level, leader_army_id, motto, funds, created_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING code",
              {l.code, l.name, l.notice, int64_t{l.level}, l.leaderId, l.motto, l.funds, l.createdAt})
                .empty();
}

// Rows that carry the code go before the league itself, so no statement leaves them pointing at a
// league that is gone. Rows in league_gift are not touched.
void SqlStoreTx::deleteLeague(std::string_view code) {
    const std::string c(code);
    q("DELETE FROM league_application WHERE league_code = ?", {c});
    q("DELETE FROM league_member WHERE league_code = ?", {c});
    q("DELETE FROM league WHERE code = ?", {c});
}

// Changes the league row only. The ranks of the old and new leader live in league_member and are
// set through setRank.
void SqlStoreTx::setLeader(std::string_view code, int64_t armyId) {
    q("UPDATE league SET leader_army_id = ? WHERE code = ?", {armyId, std::string(code)});
}

void SqlStoreTx::setNotice(std::string_view code, const std::string& notice) {
    q("UPDATE league SET notice = ? WHERE code = ?", {notice, std::string(code)});
}

// The count is checked inside the insert, so the SELECT gives no row once the league is full. With
// a limit of 20, 19 members let the army in, while 20 fail the test 20 < 20 and nothing is
// inserted. False therefore means either a full league or an army that already has a membership.
bool SqlStoreTx::addMember(std::string_view code, int64_t armyId, int rank, int64_t now, int limit) {
    const std::string c(code);
    return !q("INSERT INTO league_member (army_id, league_code, rank, joined_at) SELECT ?, ?, ?, ? "
              "WHERE (SELECT COUNT(*) FROM league_member WHERE league_code = ?) < ? "
              "ON CONFLICT DO NOTHING RETURNING army_id",
              {armyId, c, int64_t{rank}, now, c, int64_t{limit}})
                .empty();
}

void SqlStoreTx::removeMember(int64_t armyId) { q("DELETE FROM league_member WHERE army_id = ?", {armyId}); }

void SqlStoreTx::setRank(int64_t armyId, int rank) {
    q("UPDATE league_member SET rank = ? WHERE army_id = ?", {int64_t{rank}, armyId});
}

// Picks the heir by lowest rank number, then earliest joining, then lowest army id, so the choice
// is the same on every run. A member of rank 1 who joined at 300 comes before one of rank 2 who
// joined at 100. The leader is left out, so a league with nobody else gives nullopt.
std::optional<int64_t> SqlStoreTx::successor(std::string_view code, int64_t leaderId) {
    const auto rows = q("SELECT army_id FROM league_member WHERE league_code = ? AND army_id <> ? "
                        "ORDER BY rank, joined_at, army_id LIMIT 1",
                        {std::string(code), leaderId});
    if (rows.empty()) return std::nullopt;
    return rows.front().integer(0);
}

int SqlStoreTx::memberCount(std::string_view code) {
    // COUNT without GROUP BY gives one row even for an unknown code, so front() has a row to read
    // and the answer is then 0.
    return num(q("SELECT COUNT(*) FROM league_member WHERE league_code = ?", {std::string(code)}).front(), 0);
}

// The army id ends the sort so that members with equal rank and joining time keep their place from
// page to page. The limit is bound before the offset, the reverse of the parameter order.
std::vector<LeagueArmy> SqlStoreTx::members(std::string_view code, int offset, int limit) {
    return readArmies(q("SELECT a.army_id, a.army_key, a.name, a.level, a.vip_level, m.rank FROM league_member m "
                        "JOIN army a ON a.army_id = m.army_id WHERE m.league_code = ? "
                        "ORDER BY m.rank, m.joined_at, a.army_id LIMIT ? OFFSET ?",
                        {std::string(code), int64_t{limit}, int64_t{offset}}));
}

// False means the row was refused as a duplicate, so applying again neither fails nor renews
// applied_at, which decides the place in applicants().
bool SqlStoreTx::addApplication(std::string_view code, int64_t armyId, int64_t now) {
    return !q("INSERT INTO league_application (league_code, army_id, applied_at, state) VALUES (?, ?, ?, 0) "
              "ON CONFLICT DO NOTHING RETURNING army_id",
              {std::string(code), armyId, now})
                .empty();
}

bool SqlStoreTx::hasApplication(std::string_view code, int64_t armyId) {
    return !q("SELECT 1 FROM league_application WHERE league_code = ? AND army_id = ?", {std::string(code), armyId})
                .empty();
}

void SqlStoreTx::dropApplication(std::string_view code, int64_t armyId) {
    q("DELETE FROM league_application WHERE league_code = ? AND army_id = ?", {std::string(code), armyId});
}

// Removes the army's applications to every league, where dropApplication removes the one to a
// single league.
void SqlStoreTx::dropApplications(int64_t armyId) {
    q("DELETE FROM league_application WHERE army_id = ?", {armyId});
}

int SqlStoreTx::applicationCount(std::string_view code) {
    return num(q("SELECT COUNT(*) FROM league_application WHERE league_code = ?", {std::string(code)}).front(), 0);
}

std::vector<LeagueArmy> SqlStoreTx::applicants(std::string_view code, int offset, int limit) {
    // An applicant has no rank yet, so the constant -1 fills the sixth column that readArmies
    // expects.
    return readArmies(q("SELECT a.army_id, a.army_key, a.name, a.level, a.vip_level, -1 FROM league_application p "
                        "JOIN army a ON a.army_id = p.army_id WHERE p.league_code = ? "
                        "ORDER BY p.applied_at, a.army_id LIMIT ? OFFSET ?",
                        {std::string(code), int64_t{limit}, int64_t{offset}}));
}

// The filter must match the one in leagues(), or the total would disagree with the pages. Both
// sides are lowered so that case doesn't matter, and the C++ literal '\\' reaches the database as
// a single backslash.
int SqlStoreTx::leagueCount(const std::string& nameContains) {
    if (nameContains.empty()) return num(q("SELECT COUNT(*) FROM league").front(), 0);
    return num(q("SELECT COUNT(*) FROM league WHERE lower(name) LIKE lower(?) ESCAPE '\\'",
                 {likePattern(nameContains)})
                   .front(),
               0);
}

std::vector<League> SqlStoreTx::leagues(const std::string& nameContains, int offset, int limit) {
    std::string sql = kLeagueSelect;
    std::vector<SqlValue> values;
    if (!nameContains.empty()) {
        sql += " WHERE lower(l.name) LIKE lower(?) ESCAPE '\\'";
        values.emplace_back(likePattern(nameContains));
    }
    // 9 is the position of the member count in kLeagueSelect, so the fullest leagues come first,
    // then the oldest. The code settles the remaining ties and keeps pages stable. The values must
    // be added in the order of their marks: pattern if there is one, limit, offset.
    sql += " ORDER BY 9 DESC, l.created_at, l.code LIMIT ? OFFSET ?";
    values.emplace_back(int64_t{limit});
    values.emplace_back(int64_t{offset});
    std::vector<League> out;
    for (const SqlRow& r : q(sql, values)) out.push_back(readLeague(r));
    return out;
}

// The test and the deduction are one statement, so the funds can't change between them. With funds
// of 100, spending 100 leaves 0 and returns true, while spending 101 matches no row and returns
// false, as an unknown code does.
bool SqlStoreTx::spendFunds(std::string_view code, int64_t amount) {
    return !q("UPDATE league SET funds = funds - ? WHERE code = ? AND funds >= ? RETURNING funds",
              {amount, std::string(code), amount})
                .empty();
}

void SqlStoreTx::addFunds(std::string_view code, int64_t amount) {
    q("UPDATE league SET funds = funds + ? WHERE code = ?", {amount, std::string(code)});
}

// Only records the gift. Taking the amounts from the league and crediting the army are separate
// calls, which belong in the same transaction.
void SqlStoreTx::putGift(std::string_view code, int64_t fromArmy, int64_t toArmy, int64_t amount1, int64_t amount2,
                         int64_t at) {
    q("INSERT INTO league_gift (league_code, from_army, to_army, amount1, amount2, given_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {std::string(code), fromArmy, toArmy, amount1, amount2, at});
}

}  // namespace server
