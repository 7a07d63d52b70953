// Shared pieces of the save tests: the core tests' fake host and data folder,
// a small roles table, and builders of role and environment texts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "game/core/VxFunc.h"

namespace savetest {

// A roles-table row: column 0 the row, 1 the picture, 2 "Role <row>", then
// the table's usual numbers; cells in `cells` replace those columns.
std::string roleRow(int row, const std::map<int, std::string>& cells = {});
// A role save string of `count` "_"-joined fields: field i is `first` + i,
// field 2 the name; cells replace fields.
std::string roleText(int count, int first = 100, const std::map<int, std::string>& cells = {});

class SavesTest : public coretest::CoreTest {
protected:
    void SetUp() override;

    // The roles table (file 2 of language 3): the header row, then rows
    // 1…rows, each roleRow(r) unless `special` gives that row's line.
    void writeRoleTable(int rows, const std::map<int, std::string>& special = {}) const;
    // The settings keys present, in order.
    std::vector<std::string> storedKeys() const;
    std::string storedText(const std::string& key) const;
    // The decoded save string under a key ("" when absent).
    std::string storedLine(const std::string& key) const;
    // An owned role appended to G_aRoleData with its number, old ID and exp.
    VxRoleData* addOwnedRole(int oldId, int exp = 0);
};

}  // namespace savetest
