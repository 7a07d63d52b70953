// The game's side of what the data records need: VxFunc's settings bridge,
// stored-string codec, table cache and experience record.
#include "game/data/RecordHost.h"

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"

namespace RecordHost {

int32_t getInteger(std::string_view key) {
    return VxFunc::getIntegerForKey(key);
}

std::string getString(std::string_view key) {
    return VxFunc::getStringForKey(key);
}

bool setString(std::string_view key, std::string_view value) {
    return VxFunc::setStringForKey(key, value) != 0;
}

std::string encode(std::string_view text) {
    return VxFunc::encodeStoredString(text);
}

std::string decode(std::string_view stored) {
    return VxFunc::decodeStoredString(stored);
}

CsvUtil& tables() {
    return *VxFunc::getCsv();
}

std::string tableName(int fileNumber) {
    return VxFunc::getEnvFileName(fileNumber);
}

VxExpRecord& expRecord() {
    return VxFunc::state().exp;
}

void saveExpRecord() {
    VxFunc::saveCaningValue();
}

}  // namespace RecordHost
