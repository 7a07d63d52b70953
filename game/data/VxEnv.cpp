// Key table, field access and save string of the save environment; the
// stored form is the save string scrambled like a request body.
#include "game/data/VxEnv.h"

#include "game/data/RecordHost.h"
#include "game/data/StringUtil.h"
#include "game/net/FieldSplit.h"

namespace {

// Index order is the save-string order; field 24 has no name of its own.
constexpr std::array<std::string_view, VxEnv::kFieldCount> kKeys = {
    "VER",
    "ARMY_NAME",
    "ARMY_PASS",
    "ARMY_EMAIL",
    "VxKorro_PlayerNum",
    "VxKorro_PassNum",
    "VxKorro_VPNO",
    "VxBattleList",
    "VxDefenceList",
    "VxShangYeList",
    "VxNoneYeList",
    "ARMY_LV",
    "ARMY_VIPLV",
    "ARMY_P1",
    "ARMY_P2",
    "ARMY_P3",
    "ARMY_P4",
    "ARMY_P5",
    "ARMY_P6",
    "ARMY_P7",
    "ARMY_P8",
    "ARMY_P9",
    "qiyong1",
    "qiyong2",
    "",
    "qiyong3",
    "VX_ZHOU_DEF_1",
    "VX_ZHOU_ATT_1",
    "VX_ZHOU_DEF_2",
    "VX_ZHOU_ATT_2",
    "VX_ZHOU_DEF_3",
    "VX_ZHOU_ATT_3",
    "VX_ZHOU_DEF_4",
    "VX_ZHOU_ATT_4",
    "VX_ZHOU_DEF_5",
    "VX_ZHOU_ATT_5",
    "VX_ZHOU_DEF_6",
    "VX_ZHOU_ATT_6",
    "VX_ZHOU_DEF_7",
    "VX_ZHOU_ATT_7",
    "VX_ZHOU_DEF_8",
    "VX_ZHOU_ATT_8",
    "VX_ZHOU_DEF_9",
    "VX_ZHOU_ATT_9",
    "VX_ZHOU_DEF_10",
    "VX_ZHOU_ATT_10",
    "VX_ZHOU_DEF_11",
    "VX_ZHOU_ATT_11",
    "VX_ZHOU_DEF_12",
    "VX_ZHOU_ATT_12",
    "VX_ZHOU_DEF_13",
    "VX_ZHOU_ATT_13",
    "VX_ZHOU_DEF_14",
    "VX_ZHOU_ATT_14",
    "qiyong4",
    "VX_SUNCE_LT",
    "END",
};

// Keeps a record of text fields whose position in kKeys is also their position in the save string.
// Access by name looks up the index and then uses the access by index. Saving joins the fields
// with "#", encodes them and puts them in the settings store; reading reverses this and accepts
// several shorter layouts. When no save string exists, readSaveData gathers the values from their
// separate settings keys and stores them in the joined form at once.
const std::string kEmpty;
// This field's key is the empty string, so it can be reached by index but not by name.
constexpr int kReservedIndex = 24;

// A "#" would split the field in two and a zero byte would end the stored
// string early; either would shift or lose every later field.
std::string cleaned(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '#' || c == '\0') c = ' ';
    }
    return out;
}

}  // namespace

void VxEnv::initData() {
    for (auto& field : m_fields) field.clear();
    m_fields[0] = kNewVersion;
    m_fields[kFieldCount - 1] = kEndMarker;
}

int VxEnv::getIndexByName(std::string_view name) {
    // Without this test an empty name would match the empty key at index 24.
    if (name.empty()) return -1;
    for (int i = 0; i < kFieldCount; ++i) {
        if (kKeys[i] == name) return i;
    }
    return -1;
}

std::string_view VxEnv::getKeyName(int index) {
    return index >= 0 && index < kFieldCount ? kKeys[index] : std::string_view{};
}

std::string VxEnv::getStringForKey(std::string_view name) const {
    return getStringAt(getIndexByName(name));
}

void VxEnv::setStringForKey(std::string_view name, std::string_view text) {
    const int index = getIndexByName(name);
    // An unknown name gives -1, which falls outside the range and is ignored here as well.
    if (index >= kFirstWritable && index <= kLastWritable) m_fields[index] = cleaned(text);
}

int32_t VxEnv::getIntegerForKey(std::string_view name) const {
    return StringUtil::toInt(getStringAt(getIndexByName(name)));
}

void VxEnv::setIntegerForKey(std::string_view name, int64_t value) {
    // The full 64-bit number is stored, but getIntegerForKey clamps to 32 bits: 3000000000 reads
    // back as 2147483647.
    setStringForKey(name, std::to_string(value));
}

const std::string& VxEnv::getStringAt(int index) const {
    // The result is a reference, so a bad index needs a lasting empty string to refer to, not a
    // temporary.
    return index >= 0 && index < kFieldCount ? m_fields[index] : kEmpty;
}

void VxEnv::setStringAt(int index, std::string_view text) {
    // Unlike setStringForKey this also reaches the version and the end marker, which the
    // save-string reader needs.
    if (index >= 0 && index < kFieldCount) m_fields[index] = cleaned(text);
}

// No escaping is needed, because text set from outside has had its "#" replaced. The end marker
// also keeps the last field from being empty, and the split would drop an empty last piece.
std::string VxEnv::genSaveString() const {
    std::string out;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) out += '#';
        out += m_fields[i];
    }
    return out;
}

bool VxEnv::saveEnvData() const {
    return RecordHost::setString(kSaveKey, RecordHost::encode(genSaveString()));
}

// The number of fields alone decides the layout. Fields that a shorter form lacks keep their
// present values, so call initData first if old contents must not remain.
int VxEnv::readSaveDataFromString(std::string_view line) {
    const auto fields = FieldSplit::split(line, '#');
    const size_t c = fields.size();
    auto copy = [&](size_t firstField, size_t lastField, int firstIndex) {
        for (size_t f = firstField; f <= lastField; ++f)
            setStringAt(firstIndex + static_cast<int>(f - firstField), fields[f]);
    };
    // Tested from the longest form down, since each test is only a lower bound. A line of 30
    // fields lands in the 26 branch: 0 to 25 are copied and the other four ignored.
    if (c >= 57) {
        copy(0, 56, 0);
    } else if (c >= 55) {
        copy(0, 54, 0);  // 55 and 56 keep their values
    } else if (c >= 26) {
        copy(0, 25, 0);
    } else if (c >= 21) {
        // The oldest form has no version field.
        copy(0, 20, 1);
        // Fields 0 to 20 went to indexes 1 to 21. Field 23 goes to 24, and fields 21 and 22 are
        // not taken over.
        if (c >= 24) setStringAt(kReservedIndex, fields[23]);
    } else {
        return -1;
    }
    return 0;
}

int VxEnv::readSaveData111() {
    const std::string stored = RecordHost::getString(kSaveKey);
    if (stored.empty()) return -1;
    return readSaveDataFromString(RecordHost::decode(stored));
}

int VxEnv::readSaveData110() {
    // Clears the record first, so fields without an old key to read from stay empty and the end
    // marker is in place; only then is the version replaced.
    initData();
    m_fields[0] = kMigratedVersion;
    for (int i = 1; i <= 3; ++i) setStringAt(i, RecordHost::getString(kKeys[i]));
    // Each range follows the type its settings were stored with: these and 11 to 21 are integers
    // and become decimal text, the others are strings already.
    for (int i = 4; i <= 6; ++i) setStringAt(i, std::to_string(RecordHost::getInteger(kKeys[i])));
    for (int i = 7; i <= 10; ++i) setStringAt(i, RecordHost::getString(kKeys[i]));
    for (int i = 11; i <= 21; ++i) setStringAt(i, std::to_string(RecordHost::getInteger(kKeys[i])));
    // Field 24 has no name of its own: its old entry is the one the key table
    // gives it, the empty name.
    setStringAt(kReservedIndex, RecordHost::getString(kKeys[kReservedIndex]));
    return 0;
}

int VxEnv::readSaveData() {
    const std::string stored = RecordHost::getString(kSaveKey);
    // Returns even when the string cannot be read, so the migration below does not overwrite it.
    if (!stored.empty()) return readSaveDataFromString(RecordHost::decode(stored));
    readSaveData110();
    // Saving at once means the next call finds a save string and skips the migration. If the store
    // refuses, the result is -1 although the record in memory is filled.
    return saveEnvData() ? 0 : -1;
}
