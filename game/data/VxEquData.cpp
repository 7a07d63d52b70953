// Owned equipment piece: fields by name, level-up and the record text the
// army sync delivers.
#include "game/data/VxEquData.h"

#include <algorithm>

#include "game/data/RecordField.h"
#include "game/net/FieldSplit.h"

namespace {

// Holds a piece of equipment as an array of 32-bit numbers, where a name's position in this table
// is its index in the array and in the record text. Access by index checks the range, while the
// named operations use indexes looked up once at start-up. readDataFromString and genSaveString
// convert to and from numbers joined by "_", so reordering the names changes the meaning of
// existing records.
constexpr std::array<std::string_view, VxEquData::kFieldCount> kNames = {
    "eaid", "eqid", "lv",  "roleid", "roleidb", "exp",  "a",  "d",
    "fara", "fard", "cea", "ced",    "speed",   "luck", "hp", "mp",
};

int index(std::string_view name) {
    for (int i = 0; i < VxEquData::kFieldCount; ++i) {
        if (kNames[i] == name) return i;
    }
    return -1;
}

// Looked up from the table, so lv is 2, roleid 3, roleidb 4 and exp 5. A name missing from the
// table would give -1, and setRoleID uses its index unchecked.
const int kLv = index("lv");
const int kRoleId = index("roleid");
const int kRoleIdB = index("roleidb");
const int kExp = index("exp");

}  // namespace

VxEquData* VxEquData::create() {
    return engine::createAutoreleased<VxEquData>();
}

int VxEquData::getIndexByName(std::string_view name) {
    return index(name);
}

int32_t VxEquData::getValueByNo(int i) const {
    return i >= 0 && i < kFieldCount ? m_values[i] : 0;
}

void VxEquData::setValueByNo(int i, int32_t value) {
    if (i >= 0 && i < kFieldCount) m_values[i] = value;
}

int32_t VxEquData::plusValueByNo(int i, int32_t d) {
    if (i < 0 || i >= kFieldCount) return 0;
    // Added as unsigned because signed overflow is undefined; 2147483647 plus 1 wraps to
    // -2147483648.
    m_values[i] = static_cast<int32_t>(static_cast<uint32_t>(m_values[i]) + static_cast<uint32_t>(d));
    return m_values[i];
}

int32_t VxEquData::plusExp(int32_t d) {
    return plusValueByNo(kExp, d);
}

void VxEquData::setRoleID(int32_t roleOldId) {
    m_values[kRoleId] = roleOldId;
}

void VxEquData::changeRoleID(int32_t roleOldId) {
    // The old role must be saved before it is replaced: going from 7 to 9 leaves roleid 9 and
    // roleidb 7. setRoleID leaves roleidb alone.
    m_values[kRoleIdB] = m_values[kRoleId];
    m_values[kRoleId] = roleOldId;
}

void VxEquData::lvUp(std::span<const int32_t> values) {
    // Surplus values are ignored, and a short list leaves the remaining fields as they were. The
    // values replace the old ones and are not added to them.
    const size_t n = std::min(values.size(), static_cast<size_t>(kFieldCount - kFirstBonus));
    std::copy_n(values.begin(), n, m_values.begin() + kFirstBonus);
    plusValueByNo(kLv, 1);
}

int VxEquData::readDataFromString(std::string_view text) {
    const auto fields = FieldSplit::split(text, '_');
    if (fields.size() < static_cast<size_t>(kFieldCount)) return -1;
    // Filled on the side and copied only after every field has parsed, so one bad field leaves the
    // piece unchanged. Fields past the last known one are ignored.
    std::array<int32_t, kFieldCount> values{};
    for (int i = 0; i < kFieldCount; ++i) {
        if (!RecordField::toInt32(fields[static_cast<size_t>(i)], values[static_cast<size_t>(i)])) return -1;
    }
    m_values = values;
    return 0;
}

std::string VxEquData::genSaveString() const {
    std::string out;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) out += '_';
        out += std::to_string(m_values[i]);
    }
    return out;
}
