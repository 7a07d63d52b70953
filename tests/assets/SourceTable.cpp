// Strict reading of the data-pack source tables; see SourceTable.h.
#include "assets/SourceTable.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The game's text operations treat a byte with the high bit set as the start of
// a three-byte character, so only three-byte UTF-8 sequences are allowed.
bool validThreeByteSequence(std::string_view text, size_t at) {
    // char may be signed, in which case bytes from 0x80 up would be negative and the comparisons
    // below would go wrong.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // All three bytes must lie inside the text, so a character cut off at the end of a line is
    // refused before it is read.
    if (at + 2 >= text.size()) return false;
    const unsigned char lead = byte(at);
    if (lead < 0xE0 || lead > 0xEF) return false;
    // A continuation byte has the top two bits 10, which is what the mask 0xC0 tests.
    return (byte(at + 1) & 0xC0) == 0x80 && (byte(at + 2) & 0xC0) == 0x80;
}

}  // namespace

std::optional<long long> parseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    // Scans every character first, because from_chars alone would stop at the "a" of "12a" and
    // still report 12. A leading plus or a space is refused here too.
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits that do not fit a long long set an error, so an overflow gives nullopt, not a wrapped
    // value.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<long long>> parseNumberList(std::string_view text) {
    std::vector<long long> numbers;
    // The required final line feed means that find() below always succeeds. "8\n12\n" gives 8 and
    // 12.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        auto value = parseInteger(text.substr(begin, end - begin));
        // One bad line discards the whole list. A blank line counts as bad, because parseInteger
        // refuses empty text.
        if (!value) return std::nullopt;
        numbers.push_back(*value);
        begin = end + 1;
    }
    return numbers;
}

SourceTable SourceTable::parse(std::string_view text, std::string_view name) {
    SourceTable table;
    table.m_name = std::string(name);
    // Records a fault and lets parsing go on, so one pass collects them all. Row and column count
    // from 0, with the header as row 0.
    auto fault = [&](size_t row, size_t col, const std::string& message) {
        table.m_faults.push_back(table.m_name + ":" + std::to_string(row) + ":" + std::to_string(col) + ": " +
                                 message);
    };
    if (text.empty()) {
        fault(0, 0, "the file is empty or missing");
        return table;
    }
    if (text.back() != '\n') fault(0, 0, "the last line has no line feed");

    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        // Without a final line feed the last line runs to the end of the text; begin then passes
        // the end and stops the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        const size_t r = table.m_rows.size();
        if (line.empty()) fault(r, 0, "empty line");
        std::vector<std::string> cells;
        size_t cellBegin = 0;
        // Runs one step past the last byte so that the final cell is closed as well: "a," gives
        // "a" and an empty cell.
        for (size_t i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == ',') {
                cells.emplace_back(line.substr(cellBegin, i - cellBegin));
                cellBegin = i + 1;
                continue;
            }
            const unsigned char byte = static_cast<unsigned char>(line[i]);
            if (byte == '\r')
                fault(r, cells.size(), "carriage return (use line feeds only)");
            else if (byte < 0x20 || byte == 0x7F)
                fault(r, cells.size(), "control character " + std::to_string(byte));
            else if (byte >= 0x80) {
                if (!validThreeByteSequence(line, i))
                    fault(r, cells.size(), "only three-byte UTF-8 characters are allowed");
                else
                    i += 2;
            }
        }
        if (!table.m_rows.empty() && cells.size() != table.m_rows[0].size())
            fault(r, cells.size(),
                  "has " + std::to_string(cells.size()) + " cells but the header has " +
                      std::to_string(table.m_rows[0].size()));
        // Rows of the wrong width are kept, so row indexes still match the file. Callers must
        // check a row's size before using fixed columns.
        table.m_rows.push_back(std::move(cells));
        begin = end + 1;
    }
    return table;
}

std::string SourceTable::readSource(const std::string& relativePath) {
    // Binary mode keeps carriage returns on platforms that would translate them, so parse() can
    // report them.
    std::ifstream in(std::string(OSTREVALE_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

SourceTable SourceTable::load(const std::string& relativePath) {
    return parse(readSource(relativePath), relativePath);
}

std::optional<long long> SourceTable::number(size_t r, size_t c) const {
    // Out-of-range positions give nullopt here, whereas cell() throws for them.
    if (r >= m_rows.size() || c >= m_rows[r].size()) return std::nullopt;
    return parseInteger(m_rows[r][c]);
}

std::string SourceTable::where(size_t r, size_t c) const {
    return m_name + ":" + std::to_string(r) + ":" + std::to_string(c);
}
