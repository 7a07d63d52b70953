// Field table, save string, reading, migration and creation of an owned-role
// record; the field order is also the column order of the roles table.
#include "game/data/VxRoleData.h"

#include "game/data/RecordHost.h"
#include "game/data/StringUtil.h"
#include "game/data/VxDataTable.h"
#include "game/data/VxEnv.h"
#include "game/data/VxExpRecord.h"
#include "game/net/FieldSplit.h"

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

// These constants are positions in kFields and have to change with it: a field added at the front
// would leave 21 pointing at m_nAttackType instead of m_nExp.
constexpr int kExpIndex = 21;
constexpr int kFirstAbility = 6, kLastAbility = 14;
constexpr int kFirstWaza = 31, kLastWaza = 42;
constexpr int kLastSavedNumber = 50;
constexpr int kSkillKindIndex = 3, kLevelIndex = 4, kOldIdIndex = 23;
constexpr int kFirstEquipment = 15, kLastEquipment = 19;
constexpr int kLastTableColumn = 48;
constexpr int kFirstUnsetOnCreate = 49;
// Fields 0 to 50 make 51; the proof text would be the 52nd and may be absent.
constexpr int kShortestSaveString = 51;
constexpr int kPictureColumn = 1, kNameColumn = 2;
// Old ID 27 always fights with skill kind 110.
constexpr int kForcedOldId = 27, kForcedSkillKind = 110;

// Characters are replaced one for one, so "A_B#1" becomes "A B 1" at the same length. setName and
// setKamiNo both pass through here, which lets genSaveString join the texts without escaping.
std::string cleaned(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '_' || c == '#' || c == '\0') c = ' ';
    }
    return out;
}

// The oldest clients' key of field i of record n: "p<n>_<suffix>".
std::string oldKey(int n, int i) {
    // The position links a suffix to its field, not the spelling: "Surrend0" at 25 belongs to
    // m_nSurrend1. The first suffix is empty because the record number is never read from an old
    // key. Record 3, field 4 gives "p3_Level".
    static constexpr std::array<std::string_view, kLastSavedNumber + 2> kSuffixes = {
        "",         "Bmp",        "Name",       "SkillKind",  "Level",      "Kind",       "Attack",
        "Defence",  "CeAttack",   "CeDefence",  "FarAttack",  "FarDefence", "Knowledge",  "Speed",
        "Lucky",    "WeaponID",   "ArmorID",    "ShieldID",   "HelmetID",   "AcceID",     "AttackType",
        "Exp",      "MingSheng",  "OldID",      "PartyID",    "Surrend0",   "Surrend1",   "Surrend2",
        "Surrend3", "Sound1",     "Sound2",     "waza1",      "waza2",      "waza3",      "waza4",
        "waza5",    "waza6",      "waza7",      "waza8",      "waza9",      "waza10",     "waza11",
        "waza12",   "singleExp1", "singleExp2", "singleExp3", "singleExp4", "singleExp5", "singleExp6",
        "Win",      "Fail",       "KamiNo",
    };
    return "p" + std::to_string(n) + "_" + std::string(kSuffixes[static_cast<size_t>(i)]);
}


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

// A sum past the 32-bit range wraps: 2147483647 plus 1 is stored and returned as -2147483648.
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
    // 64 bits hold the sum of 21 fields of 32 bits without overflow.
    int64_t total = 0;
    for (int i = kFirstAbility; i <= kLastAbility; ++i) total += m_values[i];
    for (int i = kFirstWaza; i <= kLastWaza; ++i) total += m_values[i];
    return total;
}

void VxRoleData::setName(std::string_view name) {
    m_strName = cleaned(name);
}

void VxRoleData::setKamiNo(std::string_view kami) {
    m_strKamiNo = cleaned(kami);
}

void VxRoleData::clear() {
    m_values.fill(0);
    m_runValues.fill(0);
    m_strName.clear();
}

// Writes 52 fields with 51 separators. The name takes the place of integer 2, the proof text that
// of integer 51, and integers 52 and 53 are left out. An empty proof text leaves a trailing "_".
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

// The ranges do not overlap, so the order of the tests does not matter. Examples: 15 gives 5, 48
// gives 38, 28 gives 8, 52 gives 2 and 63 gives 3, while 27 and 47 are in no range and come back
// unchanged.
int VxRoleData::getSurrendBmpNo(int n) {
    if ((n >= 11 && n <= 16) || n == 41 || n == 42 || n == 48 || n == 49) return n - 10;
    if ((n >= 21 && n <= 26) || n == 28 || n == 29) return n - 20;
    if (n == 51 || n == 52) return n - 50;
    if (n >= 61 && n <= 63) return n - 60;
    return n;
}

std::string VxRoleData::saveKey(int recordNumber) {
    return "VXRD" + std::to_string(recordNumber);
}

// The key comes from integer 0, so the record number has to be set before this call; otherwise the
// text lands under another record's key.
bool VxRoleData::saveRoleData() const {
    return RecordHost::setString(saveKey(m_values[0]), RecordHost::encode(genSaveString()));
}

// Has to run after the integers are filled, since it overwrites some of them and decides by the
// old ID just loaded.
void VxRoleData::afterLoad() {
    for (int i = kFirstEquipment; i <= kLastEquipment; ++i) m_values[i] = 0;
    if (m_values[kOldIdIndex] == kForcedOldId) m_values[kSkillKindIndex] = kForcedSkillKind;
}

int VxRoleData::readSaveDataFromString(std::string_view line) {
    const auto fields = FieldSplit::split(line, '_');
    // The size is checked before the first write, which is what keeps the record intact on a short
    // line.
    if (fields.size() < static_cast<size_t>(kShortestSaveString)) return -1;
    for (int i = 0; i <= kLastSavedNumber; ++i) {
        // Integer 2 stays 0 because the name is kept as text.
        m_values[i] = i == kNameIndex ? 0 : StringUtil::toInt(fields[static_cast<size_t>(i)]);
    }
    setName(fields[kNameIndex]);
    // A line of exactly 51 fields has no proof text and clears the one held before.
    setKamiNo(fields.size() > static_cast<size_t>(kKamiIndex) ? fields[kKamiIndex] : std::string());
    afterLoad();
    return 0;
}

int VxRoleData::readStoredString(int n, std::string_view stored) {
    if (stored.empty() || readSaveDataFromString(RecordHost::decode(stored)) != 0) return -1;
    // Must follow the read, which has just put the string's own field 0 here.
    m_values[0] = n;
    return 0;
}

int VxRoleData::readSaveData111(int n) {
    return readStoredString(n, RecordHost::getString(saveKey(n)));
}

int VxRoleData::readSaveData110(int n) {
    const std::string name = RecordHost::getString(oldKey(n, kNameIndex));
    const int32_t level = RecordHost::getInteger(oldKey(n, kLevelIndex));
    const int32_t oldId = RecordHost::getInteger(oldKey(n, kOldIdIndex));
    // One of the three is enough to count as a record, so a nameless role with a level is still
    // migrated. The test comes before the fill, so a missing record leaves this object as it was.
    if (name.empty() && level == 0 && oldId == 0) return -1;
    m_values.fill(0);
    m_values[0] = n;
    for (int i = 1; i <= kLastSavedNumber; ++i) {
        if (i != kNameIndex) m_values[i] = RecordHost::getInteger(oldKey(n, i));
    }
    setName(name);
    setKamiNo(RecordHost::getString(oldKey(n, kKamiIndex)));
    afterLoad();
    return 0;
}

int VxRoleData::readSaveData(int n) {
    const std::string stored = RecordHost::getString(saveKey(n));
    // Returning here even on failure keeps the old keys from replacing a stored string that exists
    // but cannot be read.
    if (!stored.empty()) return readStoredString(n, stored);
    if (readSaveData110(n) != 0) return -1;
    // If the store refuses the new form the answer is -1, although the fields are already filled.
    return saveRoleData() ? 0 : -1;
}

// In eight steps: number, table values, earned experience, old ID, cleared
// record of fights, roster count, earned abilities, save.
int VxRoleData::createNewData(int row, bool reuse, int number, bool countExp, bool saveEnv) {
    int64_t abilityTotal = 0;
    {
        // The table lives only inside this block and is released before the totals and the record
        // are saved.
        VxDataTable roles(VxDataTable::kRoles);
        // Row 0 holds the column names; roles are rows 1 on.
        if (row < 1 || row >= roles.rows()) return -1;
        if (reuse) {
            // The proof text survives this, so a reused record keeps the one it had.
            clear();
            m_values[0] = number;
        } else {
            // With a counter of 4 the new record is number 5, and 5 is written back as the counter
            // below.
            m_values[0] = koVxEvn.getIntegerForKey("VxKorro_PlayerNum") + 1;
        }
        m_values[1] = getSurrendBmpNo(roles.getInt(row, kPictureColumn));
        setName(roles.get(row, kNameColumn));
        for (int i = kNameIndex + 1; i <= kLastTableColumn; ++i) m_values[i] = roles.getInt(row, i);
        if (countExp) {
            VxExpRecord& record = RecordHost::expRecord();
            // Experience the table gives a role at the start is added to both totals alike, so the
            // difference between them stays the same.
            record.totalExpPlus += m_values[kExpIndex];
            record.totalExp += m_values[kExpIndex];
        }
        // A table row without an old ID takes its own row number, so row 12 gives old ID 12.
        if (m_values[kOldIdIndex] == 0) m_values[kOldIdIndex] = row;
        for (int i = kFirstUnsetOnCreate; i < kFieldCount; ++i) m_values[i] = 0;
        if (!reuse) {
            m_strKamiNo.clear();
            koVxEvn.setIntegerForKey("VxKorro_PlayerNum", m_values[0]);
            if (saveEnv) koVxEvn.saveEnvData();
        }
        // Taken after the table values are in place; summed earlier it would count the previous
        // contents.
        abilityTotal = getRoleAbTotal();
    }
    if (countExp) {
        VxExpRecord& record = RecordHost::expRecord();
        record.totalAbPlus += abilityTotal;
        record.totalAb += abilityTotal;
        RecordHost::saveExpRecord();
    }
    saveRoleData();
    return 0;
}
