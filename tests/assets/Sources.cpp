// Cached loading of the data-pack sources; see Sources.h.
#include "assets/Sources.h"

namespace {

// Gives the tests shared, read-only access to the asset files and reads each one on first use.
// Table accessors go through cached(), which keeps parsed tables by path; the list accessors and
// envTexts() each fill a function-local static once. The references stay valid while more files
// load, because std::map does not move its entries on insertion. A missing file raises no error
// here: its table has a fault and no rows, and its list is empty, so callers have to check.
const SourceTable& cached(const char* path) {
    static std::map<std::string, SourceTable> tables;
    auto it = tables.find(path);
    if (it == tables.end()) it = tables.emplace(path, SourceTable::load(path)).first;
    return it->second;
}

std::vector<long long> numberList(const char* path) {
    auto numbers = parseNumberList(SourceTable::readSource(path));
    // A malformed list looks the same as an unreadable one: both come back empty.
    return numbers ? *numbers : std::vector<long long>{};
}

}  // namespace

const SourceTable& Sources::env() {
    return cached("assets/tables/env.csv");
}
const SourceTable& Sources::envFormats() {
    return cached("assets/tables/env-formats.csv");
}
const SourceTable& Sources::roles() {
    return cached("assets/tables/002-roles.csv");
}
const SourceTable& Sources::skills() {
    return cached("assets/tables/004-skills.csv");
}
const SourceTable& Sources::talk() {
    return cached("assets/tables/005-talk.csv");
}
const SourceTable& Sources::waza() {
    return cached("assets/tables/006-waza.csv");
}
const SourceTable& Sources::tips() {
    return cached("assets/tables/008-tips.csv");
}
const SourceTable& Sources::stages() {
    return cached("assets/tables/009-stages.csv");
}
const SourceTable& Sources::soldiers() {
    return cached("assets/tables/010-soldiers.csv");
}
const SourceTable& Sources::equipment() {
    return cached("assets/catalogue/equipment.csv");
}
const SourceTable& Sources::tools() {
    return cached("assets/catalogue/tools.csv");
}
const SourceTable& Sources::ores() {
    return cached("assets/catalogue/ores.csv");
}

const std::map<int, std::string>& Sources::envTexts() {
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> out;
        const SourceTable& table = env();
        // Skips the header, then any row without a number or without exactly two cells. If a
        // number occurs twice, the later row replaces the earlier text.
        for (size_t r = 1; r < table.rowCount(); ++r)
            if (auto n = table.number(r, 0); n && table.row(r).size() == 2)
                out[static_cast<int>(*n)] = table.cell(r, 1);
        return out;
    }();
    return texts;
}

const std::vector<long long>& Sources::rolePictures() {
    static const std::vector<long long> numbers = numberList("assets/tables/role-pictures.txt");
    return numbers;
}

const std::vector<long long>& Sources::effectNumbers() {
    static const std::vector<long long> numbers = numberList("assets/tables/effect-numbers.txt");
    return numbers;
}

const std::vector<long long>& Sources::soundNumbers() {
    static const std::vector<long long> numbers = numberList("assets/tables/sound-numbers.txt");
    return numbers;
}
