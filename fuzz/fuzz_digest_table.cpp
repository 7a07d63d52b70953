// Any bytes as the data files' digest table and the files it names: the check
// passes exactly when the table has rows and every row names a short, readable
// file whose MD5 it lists; a failure names a row that really fails.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/data/CsvUtil.h"
#include "game/net/DataDigest.h"
#include "game/net/VxMD5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The table, then after a zero byte the files: "name=bytes" a line.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view tableText = input.substr(0, split);
    std::map<std::string, std::vector<uint8_t>> files;
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            const size_t eq = line.find('=');
            if (eq != std::string_view::npos)
                files[std::string(line.substr(0, eq))].assign(line.begin() + static_cast<long>(eq) + 1, line.end());
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    const CsvUtil::Table table = CsvUtil::parse(std::string(tableText));
    std::vector<DataDigest::Entry> entries;
    for (int row = 0; row < table.rowCount(); ++row)
        entries.push_back({std::string(table.cell(row, 0)), std::string(table.cell(row, 1))});

    auto rowPasses = [&](const DataDigest::Entry& e) {
        const auto it = files.find(e.name);
        return !e.name.empty() && e.name.size() <= DataDigest::kMaxNameLength && it != files.end() &&
               VxMD5::hexDigest(it->second) == e.digest;
    };
    size_t firstBad = entries.size();
    const bool good = DataDigest::check(
        entries,
        [&](const std::string& name, std::vector<uint8_t>& bytes) {
            const auto it = files.find(name);
            if (it == files.end()) return false;
            bytes = it->second;
            return true;
        },
        &firstBad);
    bool expected = !entries.empty();
    for (const auto& e : entries) expected = expected && rowPasses(e);
    FUZZ_CHECK(good == expected);
    if (!good && !entries.empty()) {
        FUZZ_CHECK(firstBad < entries.size());
        FUZZ_CHECK(!rowPasses(entries[firstBad]));
        for (size_t i = 0; i < firstBad; ++i) FUZZ_CHECK(rowPasses(entries[i]));
    }
    return 0;
}
