// VxFunc: data-file names, the one table cache, environment texts, the role
// table lookups and the start-up check of the data files against vx99.vxk.
#include <string>
#include <utility>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "game/core/VxFunc.h"
#include "game/data/DataFileNames.h"
#include "game/data/FileLoadUtil.h"
#include "game/data/VxDataTable.h"
#include "game/net/DataDigest.h"

namespace {

constexpr int kEnvFile = 1;
constexpr int kEnvColumn = 1;
constexpr int kFontText = 0;
constexpr int kBaseUrlText = 596;
constexpr int kGeneralMessageText = 665;

int language() {
    return VxFunc::getGInt(GInt::Language);
}

}  // namespace

// The names are picked for the language set at this moment, so a later change of language has no
// effect on them until this runs again.
void VxFunc::initCsvFileName() {
    state().envFileNames = DataFileNames::initCsvFileName(language());
}

// The names come first because the load at the end needs one, and the reader is set before that
// load.
void VxFunc::initCsv() {
    initCsvFileName();
    // Data files are read through the engine's data folder.
    FileLoadUtil::sharedFileLoadUtil()->setFileReader(
        [](const std::string& name, std::vector<uint8_t>& bytes) {
            return engine::FileSystem::getInstance()->readFile(name, bytes);
        });
    GlobalState& g = state();
    // Replaces any earlier cache and destroys it, so a pointer taken from getCsv before this call
    // must not be used after it.
    g.csv = std::make_unique<CsvUtil>();
    g.csv->loadFile(DataFileNames::getEnvFileName(g.envFileNames, kEnvFile));
}

// Does not return null: when there is no cache yet, an empty one is made. The global state owns
// it, so callers must not delete it.
CsvUtil* VxFunc::getCsv() {
    initStatic();
    GlobalState& g = state();
    if (!g.csv) g.csv = std::make_unique<CsvUtil>();
    return g.csv.get();
}

// Goes to the state directly instead of through getCsv, which would make a cache merely to release
// it.
void VxFunc::ReleaseCsv() {
    GlobalState& g = state();
    if (g.csv) g.csv->releaseAllVX(DataFileNames::getEnvFileName(g.envFileNames, kEnvFile));
}

// n is the row in the environment file, and the text is taken from that row's column 1.
std::string VxFunc::getDataEnv(int n) {
    return getCsv()->get(n, kEnvColumn, getEnvFileName(kEnvFile));
}

std::string VxFunc::getMsgFromEnv(int /*n: every message is the general one*/) {
    return getDataEnv(kGeneralMessageText);
}

std::string VxFunc::getFontName() {
    return getDataEnv(kFontText);
}

// A base given through setServerBase wins over environment text 596. Text n is joined on directly,
// so any separator has to be part of one of the two texts.
std::string VxFunc::getUrlVX(int n) {
    const std::string& given = state().serverBase;
    return (given.empty() ? getDataEnv(kBaseUrlText) : given) + getDataEnv(n);
}

void VxFunc::setServerBase(std::string base) {
    state().serverBase = std::move(base);
}

std::string VxFunc::getEnvFileName(int n) {
    initStatic();
    return DataFileNames::getEnvFileName(state().envFileNames, n);
}

std::string VxFunc::getFileNameByLanguage(std::string_view name) {
    initStatic();
    return DataFileNames::getFileNameByLanguage(language(), name);
}

// A fault is only logged; the caller still gets whatever text the formatting produced.
std::string VxFunc::checkedFormat(std::string_view format, const FormatResult& result) {
    // The fault names the text; an empty fault still says which text it was.
    if (!result.ok) engine::log("format fault: ", result.fault.empty() ? std::string(format) : result.fault);
    return result.text;
}

// The roles table.

std::string VxFunc::getRoleNameFormCSV(int row, int* bmp, int* kind, int* x) {
    // Each out pointer may be null when the caller has no use for that column. The name itself is
    // in column 2.
    VxDataTable roles(VxDataTable::kRoles);
    if (bmp != nullptr) *bmp = roles.getInt(row, 1);
    if (kind != nullptr) *kind = roles.getInt(row, 3);
    if (x != nullptr) *x = roles.getInt(row, 5);
    return roles.get(row, 2);
}

int VxFunc::GetBmpNo(int row) {
    return VxDataTable(VxDataTable::kRoles).getInt(row, 1);
}

// Row numbers start at 0, so the last usable id is one less than the row count: with 40 rows, 39
// is kept and 40 gives the fallback.
int VxFunc::getCanUseOldID(int id, int fallback) {
    return id <= VxDataTable(VxDataTable::kRoles).rows() - 1 ? id : fallback;
}

// Data-file check.

bool VxFunc::checkFileSystemVX() {
    CsvUtil* csv = getCsv();
    const std::string table(DataFileNames::kDigestFile);
    csv->loadFile(table);
    // The row count is asked for only after the table has been loaded, and it sizes the loop
    // below.
    const int rows = csv->getFileRowColNum(table).first;
    std::vector<DataDigest::Entry> entries;
    entries.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        entries.push_back({csv->get(row, 0, table), csv->get(row, 1, table)});
    size_t bad = 0;
    const bool good = DataDigest::check(
        entries,
        [](const std::string& name, std::vector<uint8_t>& bytes) {
            return FileLoadUtil::sharedFileLoadUtil()->readFile(name, bytes);
        },
        &bad);
    // The row test keeps entries[bad] from being read when the table is empty and there is no
    // entry to name.
    if (!good && rows > 0) engine::log("data file check failed at " + entries[bad].name);
    // Only the environment texts stay cached for the run.
    csv->releaseFile(table);
    return good;
}
