// Reading the tables for the figures: columns are found by their header names
// so that the reader follows the tables rather than fixed positions.
#include "artgen/RoleLore.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace artgen {
namespace {

int column(const TableRows& t, const char* name) {
    if (t.empty()) return -1;
    for (size_t i = 0; i < t[0].size(); ++i)
        if (t[0][i] == name) return static_cast<int>(i);
    return -1;
}

std::string cell(const std::vector<std::string>& row, int c) {
    return c >= 0 && static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : std::string();
}

int number(const std::vector<std::string>& row, int c) { return std::atoi(cell(row, c).c_str()); }

// Lower case words separated by single spaces, with a space at each end.
std::string wordsOf(const std::string& text) {
    std::string out = " ";
    for (unsigned char ch : text) {
        if (std::isalnum(ch)) {
            out += static_cast<char>(std::tolower(ch));
        } else if (out.back() != ' ') {
            out += ' ';
        }
    }
    if (out.back() != ' ') out += ' ';
    return out;
}

}  // namespace

bool RoleLore::says(const std::string& word) const {
    return words.find(" " + word + " ") != std::string::npos;
}

std::map<int, RoleLore> RoleLoreReader::read(const TableRows& roles, const TableRows& skills) {
    const int picture = column(roles, "m_nBmp"), skillKind = column(roles, "m_nSkillKind"),
              party = column(roles, "m_nPartyID"), profile = column(roles, "profile");
    std::map<int, RoleLore> out;
    if (picture < 0 || skillKind < 0 || party < 0 || profile < 0) return out;

    // Skill texts that belong to one hero: those of a skill kind from 100 on
    // whose name no common skill kind shares.
    const int kind = column(skills, "kind"), name = column(skills, "name"), comment = column(skills, "comment");
    std::set<std::string> common;
    std::map<int, std::string> ownSkills;
    for (size_t r = 1; r < skills.size(); ++r)
        if (number(skills[r], kind) < 100) common.insert(cell(skills[r], name));
    for (size_t r = 1; r < skills.size(); ++r) {
        const int k = number(skills[r], kind);
        if (k >= 100 && !common.count(cell(skills[r], name)))
            ownSkills[k] += " " + cell(skills[r], name) + " " + cell(skills[r], comment);
    }

    std::map<int, std::vector<const std::vector<std::string>*>> byPicture;
    for (size_t r = 1; r < roles.size(); ++r) byPicture[number(roles[r], picture)].push_back(&roles[r]);
    for (const auto& [n, rows] : byPicture) {
        RoleLore lore;
        std::map<int, int> parties;
        bool levy = false;
        std::string text;
        for (const auto* row : rows) {
            const int p = number(*row, party);
            ++parties[p];
            levy = levy || p == 0;
            const int k = number(*row, skillKind);
            if (k >= 100) lore.signature = true;
            text += " " + cell(*row, profile);
            if (auto own = ownSkills.find(k); own != ownSkills.end()) text += own->second;
        }
        int best = -1;
        for (const auto& [p, count] : parties)
            if (best < 0 || count > parties[best]) best = p;
        lore.party = best;
        // The levy's pictures are shared with named officers; a picture of its
        // own (with its legend forms) is a hero's.
        lore.rank = levy ? Rank::Soldier : (rows.size() <= 3 ? Rank::Hero : Rank::Officer);
        if (lore.rank == Rank::Hero) lore.words = wordsOf(text);
        out[n] = std::move(lore);
    }
    return out;
}

}  // namespace artgen
