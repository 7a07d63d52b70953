// What the server knows of a duel before and after the client fights it: the
// designer's tables it needs (role rows, the soldier fill, the computer-run
// armies), the facts of a served team the report is checked against, the
// prices and the rewards. Pure functions over those tables.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Store.h"

namespace server {

struct SoldierRow {
    int levelFactor = 1;
    int64_t exp = 0;
    int64_t fame = 0;
};

// The facts of a served team, as the client builds the enemy side from it.
struct TeamFacts {
    int enemies = 0;             // soldier fill included
    int heads = 0;               // sum of level div 10 + 1
    int64_t enemyExp = 0;        // sum of the enemies' experience rewards, times m
    int64_t topEnemyExp = 0;     // the largest of them
    std::vector<int> recruitable;  // old IDs the attacker may persuade
};

struct DuelReward {
    int64_t exp = 0;   // base: the client multiplies by its VIP rate
    int64_t fame = 0;
    int64_t p1 = 0;
    int64_t p2 = 0;
    int64_t p5 = 0;
};

class DuelTables {
public:
    // tables/002-roles.csv, tables/010-soldiers.csv, server/npc-armies.csv
    // under dir; throws DataError naming the file and row of the first fault.
    static DuelTables load(const std::string& dir);

    int roleRows() const { return roleRows_; }
    const std::vector<SoldierRow>& soldiers() const { return soldiers_; }
    const std::vector<NpcArmy>& npcArmies() const { return npcArmies_; }

    // The team text of a served team ("#" entries, "0" or "" for none) as
    // the client fights it at multiplier m. ownedOldIds are the attacker's.
    TeamFacts facts(std::string_view team, int m, int vipRate, const std::set<int>& ownedOldIds) const;

private:
    int roleRows_ = 0;
    std::vector<SoldierRow> soldiers_;
    std::vector<NpcArmy> npcArmies_;
};

namespace duel {

constexpr int kTeamLimit = 5;

// The client's VIP rate in online battles: 4 for a VIP army, else 2 with a level.
int vipRate(const Army& army);
// The surrender code of a five-field entry after the client's VIP rule.
int onlineSurrender(int code, int vipRate);
// True when two of these old IDs may not fight side by side.
bool hasForbiddenPair(const std::vector<int>& oldIds);
// The price of a duel against this listed army, in P1 and P2.
std::array<int64_t, 2> price(const LobbyEntry& opponent);
// The most experience a battle of this many turns can earn against the team.
int64_t expBound(const TeamFacts& facts, int turns, int vipRate);
// The server's rewards for a reported duel (result 0 victory, 2 defeat).
DuelReward reward(int result, int multiplier, int heads, int recruits);
// The numbers of a sep-joined list ("" is none); false when one is not a number.
bool readNumberList(std::string_view text, char sep, std::vector<int>& out);
// A team or work list: at most 5 distinct role numbers of the army's known
// roles, one save string each that reads as that record with the known old
// ID, and no forbidden pair. The old IDs in order, or false.
bool readOwnedList(const std::vector<int>& numbers, const std::vector<std::string_view>& roleTexts,
                   const std::vector<RoleCopy>& roles, std::vector<int>& oldIds);

}  // namespace duel
}  // namespace server
