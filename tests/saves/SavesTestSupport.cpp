// The save tests' helpers.
#include "saves/SavesTestSupport.h"

namespace savetest {

namespace {
// The header line and the default rows are both built to this width, so changing it moves them
// together.
constexpr int kTableColumns = 54;
}  // namespace

// Replacements from `cells` go in last and so win over the defaults, the row number in column 0
// included. Keys must lie in 0 to 53, because the vector is indexed without a check.
std::string roleRow(int row, const std::map<int, std::string>& cells) {
    std::vector<std::string> cell(kTableColumns, "0");
    cell[0] = std::to_string(row);
    cell[1] = "5";
    cell[2] = "Role " + std::to_string(row);
    cell[3] = "2";  // skill kind
    cell[4] = "1";  // level
    cell[5] = "3";  // kind
    // Each value is 10 plus its column, so column 6 holds 16 and column 14 holds 24; a mixed-up
    // column shows as a wrong number.
    for (int c = 6; c <= 14; ++c) cell[static_cast<size_t>(c)] = std::to_string(10 + c);
    cell[21] = "50";  // experience
    cell[23] = std::to_string(row);
    cell[43] = "A greeting";
    cell[44] = "A profile";
    for (const auto& [c, text] : cells) cell[static_cast<size_t>(c)] = text;
    std::string line;
    // Cells are joined without quoting, so a comma inside a replacement text would shift the
    // columns after it.
    for (size_t c = 0; c < cell.size(); ++c) line += (c ? "," : "") + cell[c];
    return line;
}

std::string roleText(int count, int first, const std::map<int, std::string>& cells) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        auto it = cells.find(i);
        // A replacement wins even for the name field. With `first` at 100 and no replacements,
        // four fields give "100_101_Name_103".
        std::string field = it != cells.end() ? it->second
                            : i == 2          ? std::string("Name")
                                              : std::to_string(first + i);
        text += (i ? "_" : "") + field;
    }
    return text;
}

void SavesTest::SetUp() {
    CoreTest::SetUp();
    VxFunc::initStatic();
}

// Keys of `special` are row numbers from 1; a key outside 1 to `rows` is ignored.
void SavesTest::writeRoleTable(int rows, const std::map<int, std::string>& special) const {
    std::string csv = "m_nID,m_nBmp,m_strName";
    for (int c = 3; c < kTableColumns; ++c) csv += ",c" + std::to_string(c);
    csv += "\n";
    for (int r = 1; r <= rows; ++r) {
        auto it = special.find(r);
        csv += (it != special.end() ? it->second : roleRow(r)) + "\n";
    }
    data.writeTable("rvx002.vxk", csv);
}

std::vector<std::string> SavesTest::storedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : host.store) keys.push_back(key);
    return keys;
}

std::string SavesTest::storedText(const std::string& key) const {
    auto it = host.store.find(key);
    // A missing key and a stored empty text look the same to the caller.
    return it == host.store.end() ? std::string() : it->second.asString();
}

std::string SavesTest::storedLine(const std::string& key) const {
    return VxFunc::decodeStoredString(storedText(key));
}

VxRoleData* SavesTest::addOwnedRole(int oldId, int exp) {
    VxRoleData* role = VxRoleData::create();
    // The ID is taken before the append, so it equals the role's position counted from 1.
    role->setValueByName("m_nID", static_cast<int>(G_aRoleData.size()) + 1);
    role->setValueByName("m_nOldID", oldId);
    role->setValueByName("m_nExp", exp);
    role->setName("Owned " + std::to_string(oldId));
    G_aRoleData.emplace_back(role);
    // Written after the append so that the stored count includes the new role.
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int>(G_aRoleData.size()));
    return role;
}

}  // namespace savetest
