// CsvUtil: table parsing and the cache.
#include "game/data/CsvUtil.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <limits>

#include "game/data/FileLoadUtil.h"

// Turns comma-separated text into tables and serves single cells from a cache keyed by file name.
// parse keeps the whole text once and records each cell as an offset and length, with one start
// index per row, so cell cuts a view out of the text without copying. Readers by name go through
// table, which loads a file on first use, and then through cellInColumns, which limits columns to
// the width of row 0. The number readers work on the resulting view. Views and table references
// last only until that table is reloaded or released.
int CsvUtil::Table::cellCount(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    auto r = static_cast<size_t>(row);
    return static_cast<int>(rowStart_[r + 1] - rowStart_[r]);
}

std::string_view CsvUtil::Table::cell(int row, int col) const {
    if (col < 0 || col >= cellCount(row)) return {};
    const Range& range = cells_[rowStart_[static_cast<size_t>(row)] + static_cast<size_t>(col)];
    return std::string_view(text_).substr(range.begin, range.size);
}

// Cells are stored as offsets and not as views, so a table can be moved even when a short text
// lives inside the string object. For "a,,b,\n\nc" the cells are "a", "", "b", "c" and rowStart_
// is 0, 3, 3, 4: the empty line is a row with no cells.
CsvUtil::Table CsvUtil::parse(std::string text) {
    Table table;
    // Cell ranges are 32-bit; no data file comes near that.
    if (text.size() >= std::numeric_limits<uint32_t>::max()) return table;
    table.text_ = std::move(text);
    // Taken after the move, because moving a short string copies its characters to a new place.
    const char* base = table.text_.data();
    const size_t size = table.text_.size();
    table.cells_.reserve(size / 16 + 1);
    table.rowStart_.reserve(size / 32 + 2);

    auto addCell = [&](size_t begin, size_t end) {
        table.cells_.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)});
    };
    // The same cuts as the one-character split, first at line feeds, then at commas.
    auto addRow = [&](size_t begin, size_t end) {
        // The row's start is noted before its cells are added, so a line without cells still
        // counts as a row.
        table.rowStart_.push_back(static_cast<uint32_t>(table.cells_.size()));
        size_t start = begin;
        while (start < end) {
            const void* comma = std::memchr(base + start, ',', end - start);
            if (comma == nullptr) break;
            size_t at = static_cast<size_t>(static_cast<const char*>(comma) - base);
            addCell(start, at);
            start = at + 1;
        }
        // After a final comma start equals end, which is how the trailing empty piece gets
        // dropped.
        if (start < end) addCell(start, end);
    };
    size_t start = 0;
    while (start < size) {
        const void* feed = std::memchr(base + start, '\n', size - start);
        if (feed == nullptr) break;
        size_t at = static_cast<size_t>(static_cast<const char*>(feed) - base);
        addRow(start, at);
        start = at + 1;
    }
    if (start < size) addRow(start, size);
    // The closing entry lets cellCount subtract neighbours for the last row too. An empty text
    // gets none, so rowCount stays 0.
    if (!table.rowStart_.empty()) table.rowStart_.push_back(static_cast<uint32_t>(table.cells_.size()));
    return table;
}

bool CsvUtil::loadFile(const std::string& name) {
    std::string text;
    bool found = FileLoadUtil::sharedFileLoadUtil()->readDataText(name, text);
    // Stored even when the read failed, so later reads find the empty table and do not try the
    // file again until it is released. Replacing a table ends the life of views into its old text.
    tables_.insert_or_assign(name, parse(std::move(text)));
    return found;
}

const CsvUtil::Table& CsvUtil::table(const std::string& name) {
    auto it = tables_.find(name);
    if (it == tables_.end()) {
        loadFile(name);
        // This second lookup cannot miss, since loadFile stores a table whether or not the file
        // was found. Map entries stay in place when other files are loaded, so the returned
        // reference survives that.
        it = tables_.find(name);
    }
    return it->second;
}

namespace {

// The reading rule of the cache: columns are those of row 0.
std::string_view cellInColumns(const CsvUtil::Table& t, int row, int col) {
    // With three cells in row 0, column 3 of a longer row reads as empty here, although
    // Table::cell would return it. An empty row 0 hides the entire table.
    if (row < 0 || row >= t.rowCount() || col < 0 || col >= t.columnCount()) return {};
    return t.cell(row, col);
}

}  // namespace

// The view points into the cached text, so get copies it before handing it out.
std::string_view CsvUtil::cellOf(int row, int col, const std::string& name) {
    return cellInColumns(table(name), row, col);
}

std::string CsvUtil::get(int row, int col, const std::string& name) {
    return std::string(cellOf(row, col, name));
}

int CsvUtil::getInt(int row, int col, const std::string& name) {
    return toInt(cellOf(row, col, name));
}

float CsvUtil::getFloat(int row, int col, const std::string& name) {
    return toFloat(cellOf(row, col, name));
}

std::pair<int, int> CsvUtil::getFileRowColNum(const std::string& name) {
    const Table& t = table(name);
    if (t.rowCount() == 0) return {0, 0};
    return {t.rowCount(), t.columnCount()};
}

int CsvUtil::findValueInWithLine(const std::string& value, int col, const std::string& name) {
    const Table& t = table(name);
    for (int row = 0; row < t.rowCount(); ++row) {
        // A cell that does not exist compares as empty, so searching for an empty value also finds
        // the first row that is too short.
        if (cellInColumns(t, row, col) == value) return row;
    }
    return -1;
}

void CsvUtil::releaseFile(const std::string& name) {
    tables_.erase(name);
}

void CsvUtil::releaseAllVX(const std::string& name) {
    tables_.erase(name);
    tables_.clear();
}

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view skipSpace(std::string_view text) {
    size_t k = 0;
    while (k < text.size() && isSpace(text[k])) ++k;
    return text.substr(k);
}

}  // namespace

// Skips blanks, takes one sign, then reads digits up to the first other character: " -12x" gives
// -12.
int CsvUtil::toInt(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Stopping here keeps the sum far from overflow. The limit is one above INT_MAX so that
        // "-2147483648" is still read exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float CsvUtil::toFloat(std::string_view text) {
    text = skipSpace(text);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    const float huge =
        negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: tell which by the exponent's sign.
        std::string_view number(text.data(), static_cast<size_t>(end - text.data()));
        size_t e = number.find_first_of("eE");
        // "1e-400" has a minus after the e and becomes 0, while "1e400" becomes infinity with the
        // sign of the text.
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        return tiny ? 0.0f : huge;
    }
    if (ec != std::errc()) return 0.0f;
    // A value such as 1e39 fits a double but not a float, and converting it directly would be
    // undefined, so it becomes infinity.
    if (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max()) return huge;
    return static_cast<float>(value);
}
