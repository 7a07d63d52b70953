// What the roles and skills tables tell of the generals drawn with one picture
// number: their army, whether they are levy, officers or heroes, and for a
// hero the words of his profile and his own skills, which the figure reads
// for its weapon, headgear, beard and colours.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

using TableRows = std::vector<std::vector<std::string>>;  // row 0 is the header

enum class Rank { Soldier, Officer, Hero };

struct RoleLore {
    int party = -1;        // most common party of its roles; -1 when no role uses it
    Rank rank = Rank::Officer;
    bool signature = false;  // a role with a skill set of its own
    std::string words;       // a hero's profiles and own skill texts, lower case, space separated

    bool says(const std::string& word) const;  // a whole word or phrase of `words`
};

class RoleLoreReader {
public:
    // By picture number; a table without the columns it needs gives no lore.
    static std::map<int, RoleLore> read(const TableRows& roles, const TableRows& skills);
};

}  // namespace artgen
