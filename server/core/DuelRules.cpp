// Loading the duel tables and the duel's figures.
#include "server/core/DuelRules.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "server/core/ArmyPoints.h"
#include "server/core/InputRules.h"
#include "server/core/RequestReader.h"
#include "server/core/SaveTexts.h"
#include "server/core/ServerData.h"

namespace server {
namespace {

// Turns the duel's CSV tables into checked values in memory and derives the figures of a battle
// from them. DuelTables::load() has to come first, because facts() reads the soldier rows by
// position and depends on the row count load() enforces. facts() rebuilds the enemy side from a
// team text, and the TeamFacts it returns feed expBound(). The price, reward and list functions
// hold no state and work from their arguments alone. One strict number parser serves both the
// table cells and the team texts.
constexpr size_t kRoleTextFields = 51;
constexpr int kEnemyLimit = 8;
constexpr size_t kNameChars = 5;

// from_chars skips no leading blanks, and the test that it stopped at the very end refuses
// trailing characters, so " 5", "5x" and a number too large for 64 bits all fail. A minus sign
// passes, so a caller that needs a lower bound must test it.
bool toInt(std::string_view text, int64_t& value) {
    if (text.empty() || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Data rows of a CSV file under its header; cells split at commas, the last
// column taking the rest of the line.
std::vector<std::pair<size_t, std::vector<std::string>>> readCsv(const std::string& path, size_t columns) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    std::vector<std::pair<size_t, std::vector<std::string>>> rows;
    std::string line;
    // Counts the header and blank lines too, so the number in an error message is the line an
    // editor shows.
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 || line.empty()) continue;
        std::vector<std::string> cells;
        size_t start = 0;
        // Stops one cell short of columns, which leaves surplus commas in the last cell: with 6
        // columns "1,a,2,1,10,5,7" ends in the cell "5,7", which the number check then refuses. A
        // row with too few commas comes back short for the caller's size test to catch.
        while (cells.size() + 1 < columns) {
            const size_t comma = line.find(',', start);
            if (comma == std::string::npos) break;
            cells.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        cells.push_back(line.substr(start));
        rows.emplace_back(number, std::move(cells));
    }
    return rows;
}

[[noreturn]] void fault(const std::string& path, size_t line, const std::string& what) {
    throw DataError(path + ":" + std::to_string(line) + ": " + what);
}

// Both ends of the range are allowed, and fault() does not return, so a value that comes back is
// within it.
int64_t cellNumber(const std::string& path, size_t line, const std::string& cell, int64_t low, int64_t high) {
    int64_t v = 0;
    if (!toInt(cell, v) || v < low || v > high) fault(path, line, "not a number in " + std::to_string(low) + "-" +
                                                                      std::to_string(high) + ": " + cell);
    return v;
}

bool plainKey(std::string_view key) {
    return key.size() >= 6 && key.size() <= 32 && key.substr(0, 2) == "of" &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

DuelTables DuelTables::load(const std::string& dir) {
    DuelTables t;
    const std::string rolesPath = dir + "/tables/002-roles.csv";
    // With 1 column each line stays whole, since only the count matters. It must be known before
    // the computer-run armies are read, as it is the upper limit for their role numbers.
    t.roleRows_ = static_cast<int>(readCsv(rolesPath, 1).size());
    if (t.roleRows_ < 1) throw DataError(rolesPath + ": no roles");

    const std::string soldierPath = dir + "/tables/010-soldiers.csv";
    for (const auto& [line, cells] : readCsv(soldierPath, 6)) {
        if (cells.size() != 6) fault(soldierPath, line, "wants no,name,role,levelfactor,exp,fame");
        t.soldiers_.push_back({static_cast<int>(cellNumber(soldierPath, line, cells[3], 0, 199)),
                               cellNumber(soldierPath, line, cells[4], 0, 99999),
                               cellNumber(soldierPath, line, cells[5], 0, 99999)});
    }
    // facts() takes up to five rows by index without a bounds check, so a shorter table has to
    // stop the load here.
    if (t.soldiers_.size() < static_cast<size_t>(duel::kTeamLimit)) throw DataError(soldierPath + ": fewer than 5 rows");

    const std::string npcPath = dir + "/server/npc-armies.csv";
    for (const auto& [line, cells] : readCsv(npcPath, 7)) {
        if (cells.size() != 7) fault(npcPath, line, "wants key,name,level,cost_p1,cost_p2,team,speech");
        NpcArmy a;
        a.key = cells[0];
        if (!plainKey(a.key)) fault(npcPath, line, "a key is \"of\" and 4 to 30 more of 0-9a-z: " + a.key);
        for (const NpcArmy& other : t.npcArmies_)
            if (other.key == a.key) fault(npcPath, line, "key used twice: " + a.key);
        a.name = cells[1];
        if (!isValidName(a.name, kNameChars)) fault(npcPath, line, "not a valid army name: " + a.name);
        a.level = static_cast<int>(cellNumber(npcPath, line, cells[2], 1, 9));
        a.costP1 = cellNumber(npcPath, line, cells[3], 0, pointCap(0));
        a.costP2 = cellNumber(npcPath, line, cells[4], 0, pointCap(0));
        a.team = cells[5];
        const auto entries = RequestReader::splitKeepingEmpty(a.team, '#');
        if (entries.empty() || entries.size() > static_cast<size_t>(duel::kTeamLimit))
            fault(npcPath, line, "a team has 1 to 5 entries");
        for (std::string_view entry : entries) {
            const auto f = RequestReader::splitKeepingEmpty(entry, '_');
            int64_t v[5] = {};
            bool ok = f.size() == 5;
            for (size_t k = 0; ok && k < 5; ++k) ok = toInt(f[k], v[k]);
            // With at least 12 role rows "12_30_0_50_5" passes: role 12, level 30, surrender code
            // 0, experience 50, fame 5. The surrender code v[2] has to be a number but has no
            // range, so negative codes are accepted.
            if (!ok || v[0] < 1 || v[0] > t.roleRows_ || v[1] < 1 || v[1] > 199 || v[3] < 0 || v[4] < 0)
                fault(npcPath, line, "a team entry is role_level_surrender_exp_fame: " + std::string(entry));
        }
        std::string speech;
        // The table parts speech lines with "|" and the stored text joins them with "_", so
        // "Hello|Fight" becomes "Hello_Fight". A "_" inside a piece would read as one more line,
        // hence the check before joining.
        for (std::string_view piece : RequestReader::splitKeepingEmpty(cells[6], '|')) {
            if (piece.find_first_of("_#^") != std::string_view::npos || !clientCharCount(piece))
                fault(npcPath, line, "a speech line holds a separator or a character the game cannot show");
            speech += (speech.empty() ? "" : "_") + std::string(piece);
        }
        a.speech = speech;
        t.npcArmies_.push_back(std::move(a));
    }
    return t;
}

// Reads the listed entries first, because the number of soldiers depends on how many were
// accepted: two entries leave three places for soldier rows 0 to 2. A broken entry ends the list
// but keeps those before it, and the freed places go to soldiers as well.
TeamFacts DuelTables::facts(std::string_view team, int m, int vipRate, const std::set<int>& ownedOldIds) const {
    struct Enemy {
        int level;
        int64_t exp;
    };
    std::vector<Enemy> listed;
    std::vector<int> recruitable;
    if (!team.empty() && team != "0") {
        for (std::string_view entry : RequestReader::splitKeepingEmpty(team, '#')) {
            // Up to 8 entries count although the soldier fill aims at 5, which is why fill is
            // clamped at 0 further down.
            if (listed.size() >= static_cast<size_t>(kEnemyLimit)) break;
            const auto f = RequestReader::splitKeepingEmpty(entry, '_');
            int64_t level = 0, row = 0, code = 0, exp = 0;
            if (f.size() >= kRoleTextFields) {
                // A full role text: its level, the soldier rewards of its slot
                // (the largest, since the slot depends on the fill).
                if (!toInt(f[4], level)) break;
                int64_t top = 0;
                for (const SoldierRow& s : soldiers_) top = std::max(top, s.exp);
                listed.push_back({static_cast<int>(level), top * m});
            } else if (f.size() == 5) {
                if (!toInt(f[0], row) || row < 1 || !toInt(f[1], level) || !toInt(f[2], code) || !toInt(f[3], exp))
                    break;
                listed.push_back({static_cast<int>(level), exp * m});
                const int oldId = static_cast<int>(row);
                // A role is listed once even if several entries carry it, while each of those
                // entries still counts as an enemy. Codes of 0 or less after the VIP rule mean the
                // role cannot be persuaded.
                if (!ownedOldIds.count(oldId) && duel::onlineSurrender(static_cast<int>(code), vipRate) > 0 &&
                    std::find(recruitable.begin(), recruitable.end(), oldId) == recruitable.end())
                    recruitable.push_back(oldId);
            } else {
                break;  // the client ends the list here
            }
        }
    }
    TeamFacts out;
    const int fill = std::max(0, duel::kTeamLimit - static_cast<int>(listed.size()));
    auto count = [&](int level, int64_t exp) {
        ++out.enemies;
        out.heads += level / 10 + 1;
        out.enemyExp += exp;
        out.topEnemyExp = std::max(out.topEnemyExp, exp);
    };
    for (int slot = 0; slot < fill; ++slot) {
        const SoldierRow& s = soldiers_[static_cast<size_t>(slot)];
        // The multiplier raises a soldier's level as well as its experience: factor 4 at m = 3
        // fights at level 12 and adds 12 / 10 + 1 = 2 heads. Listed entries keep their own level,
        // and their experience was multiplied when they were read, so m must not be applied to
        // them again.
        count(s.levelFactor * m, s.exp * m);
    }
    for (const Enemy& e : listed) count(e.level, e.exp);
    out.recruitable = std::move(recruitable);
    return out;
}

namespace duel {

// The result is 1, 2 or 4, so the tests for a rate of 3 or more elsewhere single out VIP armies.
int vipRate(const Army& army) {
    if (army.vipLevel > 0) return 4;
    return army.level > 0 ? 2 : 1;
}

// The test for 2000 has to come first, or a VIP's 2003 would be halved to 1001 instead of giving
// 3. Below VIP 2003 gives -2. A plain code of 9 becomes 4 for a VIP and stays 9 for others.
int onlineSurrender(int code, int vipRate) {
    if (code > 2000) return vipRate >= 3 ? code - 2000 : -2;
    if (code > 3 && vipRate >= 3) return code / 2;
    return code;
}

// The order of the IDs does not matter, and a list with fewer than two different IDs cannot match.
bool hasForbiddenPair(const std::vector<int>& oldIds) {
    static constexpr std::pair<int, int> kPairs[] = {{25, 286}, {21, 296}, {35, 287}, {38, 288},
                                                     {45, 24},  {46, 24},  {47, 24},  {24, 69}};
    auto has = [&](int id) { return std::find(oldIds.begin(), oldIds.end(), id) != oldIds.end(); };
    return std::any_of(std::begin(kPairs), std::end(kPairs), [&](const auto& p) { return has(p.first) && has(p.second); });
}

// Army ID 0 marks a computer-run army, which brings its prices from the table. Any other army is
// priced by level: level 3 costs 20 + 30 = 50 P1 and 15 P2.
std::array<int64_t, 2> price(const LobbyEntry& opponent) {
    if (opponent.armyId == 0) return {opponent.costP1, opponent.costP2};
    return {20 + 10 * int64_t{opponent.level}, 5 * int64_t{opponent.level}};
}

// With 10 turns, rate 4, enemy experience 200 and a top of 50, perHit is min(196, 99) * 3 / 2 =
// 148, and the bound is 1480 + 1200 + 5 * 6 * 4 = 2800. The divisions drop fractions, so
// reordering the factors changes the limit.
int64_t expBound(const TeamFacts& facts, int turns, int vipRate) {
    const int64_t rate = vipRate;
    const int64_t perHit = std::min<int64_t>(49 * rate, 99) * 3 / 2;
    return turns * perHit + facts.enemyExp * rate * 3 / 2 + kTeamLimit * (facts.topEnemyExp / 10 + 1) * rate;
}

// A victory at multiplier 2 with 9 heads and 1 recruit pays 20 + 18 = 38 experience, 2 + 2 = 4
// fame, 125 P1, 40 P2 and 1 + 0 + 1 = 2 P5. Any other result pays experience only, here 4. A
// multiplier below 1 counts as 1.
DuelReward reward(int result, int multiplier, int heads, int recruits) {
    const int64_t m = std::max(multiplier, 1);
    DuelReward r;
    if (result == 0) {
        r.exp = std::min<int64_t>(10 * m + 2 * heads, 999);
        r.fame = std::min<int64_t>(m + heads / 4, 99);
        r.p1 = std::min<int64_t>(40 * m + 5 * heads, 2000);
        r.p2 = std::min<int64_t>(20 * m, 1000);
        r.p5 = std::min<int64_t>(1 + m / 3 + recruits, 10);
    } else {
        r.exp = std::min<int64_t>(2 * m, 99);
    }
    return r;
}

// On false, out still holds the numbers before the bad piece, so it must not be used then.
bool readNumberList(std::string_view text, char sep, std::vector<int>& out) {
    out.clear();
    if (text.empty()) return true;
    for (std::string_view piece : RequestReader::splitKeepingEmpty(text, sep)) {
        int64_t v = 0;
        if (!toInt(piece, v) || v < 0 || v > 99999) return false;
        out.push_back(static_cast<int>(v));
    }
    return true;
}

bool readOwnedList(const std::vector<int>& numbers, const std::vector<std::string_view>& roleTexts,
                   const std::vector<RoleCopy>& roles, std::vector<int>& oldIds) {
    oldIds.clear();
    if (numbers.size() > static_cast<size_t>(kTeamLimit) || roleTexts.size() != numbers.size()) return false;
    for (size_t k = 0; k < numbers.size(); ++k) {
        const int n = numbers[k];
        // Role numbers start at 1 and index roles below, so the range is tested before that
        // access. The count includes n itself, hence 1 means no duplicate.
        if (n < 1 || n > static_cast<int>(roles.size()) || std::count(numbers.begin(), numbers.end(), n) != 1)
            return false;
        const auto role = SaveTexts::readRole(roleTexts[k], n);
        if (!role || role->oldId != roles[static_cast<size_t>(n - 1)].oldId) return false;
        oldIds.push_back(role->oldId);
    }
    // The pair rule needs the complete list, so oldIds is already filled when this returns false.
    return !hasForbiddenPair(oldIds);
}

}  // namespace duel
}  // namespace server
