// The store operations of the province war: the provinces' states and news,
// each army's standing and tactic per province, and who ranks and defends
// there, in the same "?"-only SQL as the rest of SqlStoreTx.
#include <algorithm>

#include "server/store/SqlStoreTx.h"

namespace server {
namespace {

// merit_honour_wins_losses
std::string standingText(const ProvinceStanding& s) {
    // A standing of merit 120, honour 5, 3 wins and 1 loss becomes "120_5_3_1". readStanding
    // relies on this order. The tactic is left out because it has its own column.
    return std::to_string(s.merit) + "_" + std::to_string(s.honour) + "_" + std::to_string(s.wins) + "_" +
           std::to_string(s.losses);
}

// Undoes standingText and accepts shorter text: fields that are absent keep the defaults of
// ProvinceStanding, and anything after the fourth is ignored.
ProvinceStanding readStanding(const std::string& text, int tactic) {
    ProvinceStanding s;
    s.tactic = tactic;
    int64_t* values[] = {&s.merit, &s.honour, &s.wins, &s.losses};
    size_t at = 0;
    for (int64_t* v : values) {
        if (at > text.size()) break;
        // A missing separator gives npos, which min turns into the end of the text. For "12_3" the
        // first pass reads 12 and moves to 3, the second reads 3 and moves to 5, past the length
        // of 4, and the loop stops. Empty text reads one 0 and stops the same way.
        const size_t end = std::min(text.find('_', at), text.size());
        *v = std::atoll(text.substr(at, end - at).c_str());
        at = end + 1;
    }
    return s;
}

// The fifth column is taken as the merit, so a query without one must supply a constant there.
ProvinceArmy readProvinceArmy(const SqlRow& r) {
    return {r.integer(0), r.text(1), r.text(2), static_cast<int>(r.integer(3)), r.integer(4)};
}

}  // namespace

// Replaces the whole table, so the list must hold every province that is to remain; an empty list
// leaves none. The delete and the inserts need to share a transaction for readers never to meet a
// half-filled table.
void SqlStoreTx::putProvinces(const std::vector<Province>& provinces) {
    q("DELETE FROM province");
    for (const Province& p : provinces)
        q("INSERT INTO province (n, state, news_text) VALUES (?, ?, ?)", {int64_t{p.n}, int64_t{p.state}, p.news});
}

std::vector<Province> SqlStoreTx::provinces() {
    std::vector<Province> out;
    for (const SqlRow& r : q("SELECT n, state, news_text FROM province ORDER BY n"))
        out.push_back({static_cast<int>(r.integer(0)), static_cast<int>(r.integer(1)), r.text(2)});
    return out;
}

// nullopt means that the army has no row for this province, which differs from a stored standing
// of zeros.
std::optional<ProvinceStanding> SqlStoreTx::provinceStanding(int64_t armyId, int n) {
    const auto rows =
        q("SELECT standing_values, tactic FROM province_standing WHERE army_id = ? AND n = ?", {armyId, int64_t{n}});
    if (rows.empty()) return std::nullopt;
    return readStanding(rows.front().text(0), static_cast<int>(rows.front().integer(1)));
}

// Both columns are overwritten when the row exists. A caller who changes only the tactic must
// therefore pass the merit, honour, wins and losses it read before, or they are lost.
void SqlStoreTx::putProvinceStanding(int64_t armyId, int n, const ProvinceStanding& s) {
    q("INSERT INTO province_standing (army_id, n, standing_values, tactic) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (army_id, n) DO UPDATE SET standing_values = excluded.standing_values, tactic = excluded.tactic",
      {armyId, int64_t{n}, standingText(s), int64_t{s.tactic}});
}

std::vector<ProvinceArmy> SqlStoreTx::provinceLeaders(int n, int limit) {
    // The merit leads the text; reading it back in the handler keeps the SQL the same on both stores.
    std::vector<ProvinceArmy> out;
    // There is no LIMIT here because the database can't sort by a number held inside text: all
    // standings of the province are fetched, then ranked and cut below.
    for (const SqlRow& r : q("SELECT a.army_id, a.army_key, a.name, a.level, s.standing_values FROM province_standing s "
                             "JOIN army a ON a.army_id = s.army_id WHERE s.n = ? AND a.blocked = 0",
                             {int64_t{n}})) {
        ProvinceArmy a{r.integer(0), r.text(1), r.text(2), static_cast<int>(r.integer(3)),
                       readStanding(r.text(4), 0).merit};
        if (a.merit > 0) out.push_back(std::move(a));
    }
    // Equal merit is settled by the lower army id, which gives one fixed order whatever order the
    // rows arrived in.
    std::sort(out.begin(), out.end(), [](const ProvinceArmy& x, const ProvinceArmy& y) {
        return x.merit != y.merit ? x.merit > y.merit : x.armyId < y.armyId;
    });
    // The cut must follow the sort, or it would drop armies at random. A negative limit counts as
    // 0 and returns an empty list instead of wrapping to a huge unsigned size.
    if (out.size() > static_cast<size_t>(std::max(limit, 0))) out.resize(static_cast<size_t>(std::max(limit, 0)));
    return out;
}

std::vector<ProvinceArmy> SqlStoreTx::provinceDefenders(int n) {
    std::vector<ProvinceArmy> out;
    // The kind of list is derived from the province as 10 * n + 1, so province 3 looks for kind
    // 31. An army whose list is empty text doesn't count as a defender, and the constant 0 stands
    // in the merit column.
    for (const SqlRow& r : q("SELECT a.army_id, a.army_key, a.name, a.level, 0 FROM army a JOIN stored_list l "
                             "ON l.army_id = a.army_id WHERE l.kind = ? AND l.list_text <> '' AND a.blocked = 0 "
                             "ORDER BY a.name",
                             {int64_t{10 * n + 1}}))
        out.push_back(readProvinceArmy(r));
    return out;
}

// Matches by roleid and not by piece, so each piece this role wears gains the full amount. A role
// without pieces changes nothing. The level stays as it is until levelUpPiece spends the
// experience.
void SqlStoreTx::addPieceExp(int64_t armyId, int oldId, int64_t exp) {
    q("UPDATE owned_equipment SET exp = exp + ? WHERE army_id = ? AND roleid = ?", {exp, armyId, int64_t{oldId}});
}

}  // namespace server
