// Field table and save string of an owned-role record; the field order is
// also the column order of the roles table.
#include "game/data/VxRoleData.h"

#include "game/core/VxFunc.h"

namespace {

// Also the column order of the roles table and the order of the save string.
constexpr std::array<std::string_view, VxRoleData::kFieldCount> kFields = {
    "m_nID",         "m_nBmp",        "m_strName",     "m_nSkillKind",  "m_nLevel",      "m_nKind",
    "m_nAttack",     "m_nDefence",    "m_nCeAttack",   "m_nCeDefence",  "m_nFarAttack",  "m_nFarDefence",
    "m_nKnowledge",  "m_nSpeed",      "m_nLucky",      "m_nWeaponID",   "m_nArmorID",    "m_nShieldID",
    "m_nHelmetID",   "m_nAcceID",     "m_nAttackType", "m_nExp",        "m_nMingSheng",  "m_nOldID",
    "m_nPartyID",    "m_nSurrend1",   "m_nSurrend2",   "m_nSurrend3",   "m_nSurrend4",   "m_nSound1",
    "m_nSound2",     "waza1",         "waza2",         "waza3",         "waza4",         "waza5",
    "waza6",         "waza7",         "waza8",         "waza9",         "waza10",        "waza11",
    "waza12",        "m_nSingleExp1", "m_nSingleExp2", "m_nSingleExp3", "m_nSingleExp4", "m_nSingleExp5",
    "m_nSingleExp6", "m_nWin",        "m_nFail",       "m_strKamiNo",   "qiyong1",       "qiyong2",
};

constexpr int kExpIndex = 21;
constexpr int kFirstAbility = 6, kLastAbility = 14;
constexpr int kFirstWaza = 31, kLastWaza = 42;
constexpr int kLastSavedNumber = 50;

}  // namespace

VxRoleData* VxRoleData::create() {
    return engine::createAutoreleased<VxRoleData>();
}

int VxRoleData::getIndexByName(std::string_view name) {
    for (int i = 0; i < kFieldCount; ++i) {
        if (kFields[i] == name) return i;
    }
    return -1;
}

std::string_view VxRoleData::getFieldName(int index) {
    return index >= 0 && index < kFieldCount ? kFields[index] : std::string_view{};
}

int32_t VxRoleData::getValueByNo(int index) const {
    return index >= 0 && index < kFieldCount ? m_values[index] : 0;
}

void VxRoleData::setValueByNo(int index, int32_t value) {
    if (index >= 0 && index < kFieldCount) m_values[index] = value;
}

int32_t VxRoleData::plusValueByNo(int index, int32_t d) {
    if (index < 0 || index >= kFieldCount) return 0;
    // Wrapping like the 32-bit field it models, without signed overflow.
    m_values[index] = static_cast<int32_t>(static_cast<uint32_t>(m_values[index]) + static_cast<uint32_t>(d));
    return m_values[index];
}

int32_t VxRoleData::plusExp(int32_t d) {
    return plusValueByNo(kExpIndex, d);
}

int64_t VxRoleData::getRoleAbTotal() const {
    int64_t total = 0;
    for (int i = kFirstAbility; i <= kLastAbility; ++i) total += m_values[i];
    for (int i = kFirstWaza; i <= kLastWaza; ++i) total += m_values[i];
    return total;
}

void VxRoleData::clear() {
    m_values.fill(0);
    m_runValues.fill(0);
    m_strName.clear();
}

std::string VxRoleData::genSaveString() const {
    std::string out = std::to_string(m_values[0]);
    out += '_';
    out += std::to_string(m_values[1]);
    out += '_';
    out += m_strName;
    for (int i = kNameIndex + 1; i <= kLastSavedNumber; ++i) {
        out += '_';
        out += std::to_string(m_values[i]);
    }
    out += '_';
    out += m_strKamiNo;
    return out;
}

std::string VxRoleData::saveKey(int recordNumber) {
    return "VXRD" + std::to_string(recordNumber);
}

void VxRoleData::saveRoleData() const {
    VxFunc::setStringForKey(saveKey(m_values[0]), VxFunc::encodeStoredString(genSaveString()));
}
