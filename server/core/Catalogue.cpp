// Reading the designer's catalogue files. Texts hold no quoting; a
// description may hold commas, so it takes whatever its neighbours leave.
#include "server/core/Catalogue.h"

#include <charconv>
#include <fstream>
#include <set>

#include "server/core/AnswerLine.h"
#include "server/core/ServerData.h"

namespace server {
namespace {

// Loads the three CSV files into records and gives up on the whole catalogue at the first bad row.
// readRows cuts each line with splitRow, wraps the cells in a RowReader that knows the file and
// line, and passes it to a lambda in Catalogue::load, which fills a record, checks ranges and
// duplicates, and appends it. The find methods later scan the finished vectors.
class RowReader {
public:
    RowReader(std::string path, size_t line, std::vector<std::string> cells)
        : path_(std::move(path)), line_(line), cells_(std::move(cells)) {}

    // Never returns, so the code after a failed check may rely on the value being good.
    [[noreturn]] void fail(const std::string& why) const {
        throw DataError(path_ + ":" + std::to_string(line_) + ": " + why);
    }
    int64_t number(size_t k, const char* column) const {
        const std::string& text = cells_[k];
        int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without
        // the test of end; a value beyond 64 bits shows up in ec. Spaces around a number are
        // refused too.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            fail(std::string(column) + " is not a number: \"" + text + "\"");
        return value;
    }
    // Catalogue texts travel inside answers, so none may hold a separator.
    const std::string& text(size_t k, const char* column, bool allowEmpty = false) const {
        const std::string& value = cells_[k];
        if (value.empty() && !allowEmpty) fail(std::string(column) + " is empty");
        // Comparing with the cleaned text also turns away characters outside ASCII and 3-byte
        // UTF-8, which would otherwise reach the client as "?".
        if (AnswerLine::clean(value) != value || value.find_first_of("#_") != std::string::npos)
            fail(std::string(column) + " may not hold \"^\", \"#\" or \"_\"");
        return value;
    }

private:
    std::string path_;
    size_t line_;
    std::vector<std::string> cells_;
};

// Splits a row of `columns` cells; the cell at `free` (the description)
// takes the commas the others cannot hold.
std::vector<std::string> splitRow(const std::string& line, size_t columns, size_t free) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // An empty cell is kept, also after a trailing comma, so a row that ends in an empty
        // description still has its full number of columns.
        parts.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A short row goes back as it is for readRows to report; going on would make the unsigned
    // subtraction below wrap around.
    if (parts.size() < columns) return parts;
    // Example with 8 columns, free 5 and 10 parts: extra is 2, so parts 5, 6 and 7 are joined
    // again as cell 5, and parts 8 and 9 become cells 6 and 7.
    const size_t extra = parts.size() - columns;
    std::vector<std::string> cells(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(free));
    std::string joined = parts[free];
    for (size_t k = 1; k <= extra; ++k) joined += "," + parts[free + k];
    cells.push_back(joined);
    cells.insert(cells.end(), parts.begin() + static_cast<std::ptrdiff_t>(free + extra + 1), parts.end());
    return cells;
}

template <typename Read>
void readRows(const std::string& path, size_t columns, size_t free, Read read) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        // The file is opened in binary, so a CRLF line end leaves its "\r" here; in the last cell
        // it would spoil a number or stay in a description.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line holds the column titles and is not checked, so the column order is fixed
        // by the code. Skipped lines still count, which keeps the line numbers in errors true to
        // the file.
        if (number == 1 || line.empty()) continue;
        std::vector<std::string> cells = splitRow(line, columns, free);
        RowReader row(path, number, cells);
        // Surplus commas have been folded into the free cell by now, so only a row with too few
        // cells fails here.
        if (cells.size() != columns)
            row.fail(std::to_string(columns) + " columns expected, found " + std::to_string(cells.size()));
        read(row);
    }
}

}  // namespace

Catalogue Catalogue::load(const std::string& dir) {
    Catalogue c;

    const std::string eqPath = dir + "/equipment.csv";
    std::set<int64_t> eqids;
    // The description is the last of 19 columns, so everything after the 18th comma belongs to it.
    readRows(eqPath, 19, 18, [&](const RowReader& row) {
        EquipmentRecord e;
        e.eqid = row.number(0, "eqid");
        e.kindid = row.number(1, "kindid");
        e.type = row.number(2, "type");
        e.name = row.text(3, "name");
        e.picture = row.text(4, "picture");
        e.canlist = row.text(5, "canlist");
        e.level = row.number(6, "level");
        e.price = row.number(7, "price");
        // Pointers, names and columns 8 to 17 must keep the same order; a change to one array
        // needs the same change in the other and in the file.
        int64_t* stats[] = {&e.a, &e.d, &e.fara, &e.fard, &e.cea, &e.ced, &e.speed, &e.luck, &e.hp, &e.mp};
        static const char* const statNames[] = {"a", "d", "fara", "fard", "cea", "ced", "speed", "luck", "hp", "mp"};
        for (size_t k = 0; k < 10; ++k) *stats[k] = row.number(8 + k, statNames[k]);
        e.description = row.text(18, "description", true);
        if (e.eqid <= 0) row.fail("eqid must be positive");
        if (e.price < 0) row.fail("price may not be negative");
        for (char ch : e.canlist)
            if (ch != '-' && (ch < '0' || ch > '9')) row.fail("canlist must be \"-\" separated role ids");
        // findEquipment returns the first match, so a second record with the same eqid could never
        // be found.
        if (!eqids.insert(e.eqid).second) row.fail("eqid " + std::to_string(e.eqid) + " appears twice");
        c.equipment_.push_back(std::move(e));
    });

    const std::string toolPath = dir + "/tools.csv";
    std::set<std::string> keys;
    // The description sits in the middle here, so effect and value are effectively taken from the
    // end of the row, however many commas it holds.
    readRows(toolPath, 8, 5, [&](const RowReader& row) {
        ToolRecord t;
        t.key = row.text(0, "key");
        t.name = row.text(1, "name");
        t.number = row.number(2, "number");
        t.price = row.number(3, "price");
        t.picture = row.text(4, "picture");
        t.description = row.text(5, "description", true);
        t.effect = row.number(6, "effect");
        t.value = row.number(7, "value");
        if (t.price < 0) row.fail("price may not be negative");
        if (!keys.insert(t.key).second) row.fail("key " + t.key + " appears twice");
        c.tools_.push_back(std::move(t));
    });

    const std::string orePath = dir + "/ores.csv";
    std::set<int64_t> kinds, slots;
    // Ores have no description; the picture in cell 3 is the free cell. As kind and index are each
    // unique within eight values, the file holds at most eight ores, and fewer are accepted.
    readRows(orePath, 6, 3, [&](const RowReader& row) {
        OreRecord o;
        o.kind = row.number(0, "kind");
        o.index = row.number(1, "index");
        o.env = row.number(2, "env");
        o.picture = row.text(3, "picture");
        o.basePrice = row.number(4, "baseprice");
        const int64_t onSale = row.number(5, "onsale");
        if (o.kind < 1 || o.kind > 8) row.fail("kind must be 1-8");
        if (o.index < 0 || o.index > 7) row.fail("index must be 0-7");
        if (onSale != 0 && onSale != 1) row.fail("onsale must be 0 or 1");
        if (o.basePrice < 0) row.fail("baseprice may not be negative");
        if (!kinds.insert(o.kind).second) row.fail("kind " + std::to_string(o.kind) + " appears twice");
        if (!slots.insert(o.index).second) row.fail("index " + std::to_string(o.index) + " appears twice");
        o.onSale = onSale == 1;
        c.ores_.push_back(std::move(o));
    });
    return c;
}

// Scans in file order. The pointer leads into the catalogue's own vector, so it must not outlive
// the Catalogue; the other two find methods work the same way.
const EquipmentRecord* Catalogue::findEquipment(int64_t eqid) const {
    for (const EquipmentRecord& e : equipment_)
        if (e.eqid == eqid) return &e;
    return nullptr;
}

const ToolRecord* Catalogue::findTool(const std::string& key) const {
    for (const ToolRecord& t : tools_)
        if (t.key == key) return &t;
    return nullptr;
}

const OreRecord* Catalogue::findOre(int64_t kind) const {
    for (const OreRecord& o : ores_)
        if (o.kind == kind) return &o;
    return nullptr;
}

}  // namespace server
