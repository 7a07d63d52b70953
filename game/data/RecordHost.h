// The little the save records and table readers need of the running game: the
// host's settings store, the codec of stored strings, the table cache with its
// file names and the experience record. The core defines these; nothing under
// game/data reaches the rest of the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CsvUtil;
struct VxExpRecord;

namespace RecordHost {

// The settings store.
int32_t getInteger(std::string_view key);
std::string getString(std::string_view key);
bool setString(std::string_view key, std::string_view value);

// A stored value: the text scrambled and Base64-encoded, and back.
std::string encode(std::string_view text);
std::string decode(std::string_view stored);

// The one table cache and the name of data file n of the language.
CsvUtil& tables();
std::string tableName(int fileNumber);

// The running totals, and storing them after a change.
VxExpRecord& expRecord();
void saveExpRecord();

}  // namespace RecordHost
