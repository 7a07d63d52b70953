// Catalogue entry: the three integers by name and the record text the army
// sync delivers.
#include "game/data/VxEquDataM.h"

#include "game/data/RecordField.h"
#include "game/net/FieldSplit.h"

namespace {
// Reads and writes catalogue records as "_"-joined text. The names stand in the order of the
// record's first three fields, so one index serves both access by name and the text form. The
// three texts follow the numbers in fixed places.
constexpr std::array<std::string_view, VxEquDataM::kIntCount> kNames = {"eqid", "kindid", "type"};
}  // namespace

VxEquDataM* VxEquDataM::create() {
    return engine::createAutoreleased<VxEquDataM>();
}

int VxEquDataM::getIndexByName(std::string_view name) {
    for (int i = 0; i < kIntCount; ++i) {
        if (kNames[i] == name) return i;
    }
    return -1;
}

int32_t VxEquDataM::getValueByName(std::string_view name) const {
    const int i = getIndexByName(name);
    return i >= 0 ? m_values[i] : 0;
}

void VxEquDataM::setValueByName(std::string_view name, int32_t value) {
    const int i = getIndexByName(name);
    if (i >= 0) m_values[i] = value;
}

int VxEquDataM::readDataFromString(std::string_view text) {
    const auto fields = FieldSplit::split(text, '_');
    // Fields past the sixth are ignored.
    if (fields.size() < kFieldCount) return -1;
    // Numbers go into a temporary first, so a bad third one leaves the earlier two members
    // untouched.
    std::array<int32_t, kIntCount> values{};
    for (size_t i = 0; i < kIntCount; ++i) {
        if (!RecordField::toInt32(fields[i], values[i])) return -1;
    }
    m_values = values;
    m_strName = fields[3];
    m_strPic = fields[4];
    m_strCanList = fields[5];
    return 0;
}

std::string VxEquDataM::genSaveString() const {
    std::string out;
    // Each number brings its own separator: 7, 2, 1 give "7_2_1_", ready for the name.
    for (int32_t v : m_values) out += std::to_string(v) + '_';
    return out + m_strName + '_' + m_strPic + '_' + m_strCanList;
}
