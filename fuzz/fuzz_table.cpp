// Any table text: the fast parser agrees with splitting into lines and cells,
// and every CsvUtil read of the stored file stays in bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/data/CsvUtil.h"
#include "game/data/FileLoadUtil.h"
#include "game/net/CodecSettings.h"
#include "game/net/FieldSplit.h"
#include "game/net/VxCodec.h"

// Parses the text twice, with CsvUtil::parse and by plain splitting, and compares them cell by
// cell. The same bytes then go encoded through the file loader, where the first table's row count
// is the reference.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CsvUtil::Table table = CsvUtil::parse(text);
    const std::vector<std::string> lines = FieldSplit::split(text, '\n');
    FUZZ_CHECK(table.rowCount() == static_cast<int>(lines.size()));
    for (size_t r = 0; r < lines.size(); ++r) {
        const std::vector<std::string> cells = FieldSplit::split(lines[r], ',');
        const int row = static_cast<int>(r);
        FUZZ_CHECK(table.cellCount(row) == static_cast<int>(cells.size()));
        for (size_t c = 0; c < cells.size(); ++c)
            FUZZ_CHECK(table.cell(row, static_cast<int>(c)) == cells[c]);
        // One past the last cell must read as empty, not as the start of the next row.
        FUZZ_CHECK(table.cell(row, static_cast<int>(cells.size())).empty());
    }

    // The same text as a stored file, read through the cache.
    const std::vector<uint8_t> stored =
        VxCodec::Encode(std::span<const uint8_t>(data, size), CodecSettings::kTableKey);
    // The loader is shared and the lambda holds stored by reference, so the reader has to be taken
    // off again before this function returns.
    FileLoadUtil::sharedFileLoadUtil()->setFileReader([&](const std::string&, std::vector<uint8_t>& bytes) {
        bytes = stored;
        return true;
    });
    CsvUtil csv;
    auto [rows, cols] = csv.getFileRowColNum("f.vxk");
    FUZZ_CHECK(rows == table.rowCount());
    // Both loops step over each edge on purpose. An empty cell passes anywhere; text is allowed
    // only inside the counts.
    for (int row = -1; row <= rows; ++row) {
        for (int col = -1; col <= cols + 1; ++col) {
            std::string cell = csv.get(row, col, "f.vxk");
            FUZZ_CHECK(cell.empty() || (row >= 0 && row < rows && col >= 0 && col < cols));
            csv.getInt(row, col, "f.vxk");
            csv.getFloat(row, col, "f.vxk");
        }
    }
    if (rows > 0 && cols > 0) {
        std::string first(table.cell(0, 0));
        // Row 0 holds the value itself, so it must be found there even when later rows repeat it.
        FUZZ_CHECK(csv.findValueInWithLine(first, 0, "f.vxk") == 0);
    }
    // Every input uses the same file name, so nothing cached under it may outlive this run.
    csv.releaseAllVX("f.vxk");
    FileLoadUtil::sharedFileLoadUtil()->setFileReader(nullptr);
    return 0;
}
