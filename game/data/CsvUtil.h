// The cache of data tables: unscrambled comma-separated files kept as rows of
// cells under their file names. Out-of-range reads give an empty cell, a
// missing file an empty table; nothing here fails loudly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CsvUtil {
public:
    // One table: the whole text once, cells as ranges of it.
    class Table {
    public:
        int rowCount() const { return static_cast<int>(rowStart_.empty() ? 0 : rowStart_.size() - 1); }
        // Cells of row 0: the table's column count.
        int columnCount() const { return cellCount(0); }
        int cellCount(int row) const;
        // The cell, or an empty view when it does not exist (no row-0 rule here).
        std::string_view cell(int row, int col) const;

    private:
        friend class CsvUtil;
        struct Range {
            uint32_t begin;
            uint32_t size;
        };
        std::string text_;
        std::vector<Range> cells_;
        std::vector<uint32_t> rowStart_;  // index into cells_ per row, plus the end
    };

    // Rows are the text's lines (a final line feed adds no row), cells the
    // pieces of a line between commas (a trailing empty piece is dropped).
    static Table parse(std::string text);

    // Reads and unscrambles the file through FileLoadUtil and stores its
    // table, replacing an earlier one; a missing file stores an empty table.
    // False when the file could not be read.
    bool loadFile(const std::string& name);

    // The cell, loading the file first when it is not cached; empty when the
    // row is not below the row count, the column not below the column count
    // of row 0, or the row has no such cell.
    std::string get(int row, int col, const std::string& name);
    // Leading decimal integer of the cell (0 when there is none; saturated).
    int getInt(int row, int col, const std::string& name);
    // Leading real number of the cell (0 when there is none).
    float getFloat(int row, int col, const std::string& name);
    // (rows, cells of row 0); (0, 0) for an empty table.
    std::pair<int, int> getFileRowColNum(const std::string& name);
    // First row whose cell in column col equals value; -1 when none does.
    int findValueInWithLine(const std::string& value, int col, const std::string& name);

    void releaseFile(const std::string& name);
    // Drops that table and everything else cached (end of the run).
    void releaseAllVX(const std::string& name);

    bool isLoaded(const std::string& name) const { return tables_.count(name) != 0; }
    // The cached table, loaded first when needed.
    const Table& table(const std::string& name);

    // The text readers of getInt and getFloat, for cells held elsewhere.
    static int toInt(std::string_view text);
    static float toFloat(std::string_view text);

private:
    std::string_view cellOf(int row, int col, const std::string& name);

    std::map<std::string, Table, std::less<>> tables_;
};
