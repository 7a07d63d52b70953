// Reading the pack sources and the checks that keep a bad edit out of the pack.
#include "tools/vxtool/PackSources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "game/net/SafeFormat.h"

namespace vxtool {
namespace fs = std::filesystem;
namespace {

// Reads the tables, number lists and catalogue under the assets directory into one set and stops
// at the first mistake, telling its file and, where known, its row and column. Text is split into
// lines and cells, checked for shape, then joined up across files: format records are compared
// with the environment texts, and the roles table adds to the picture list. The order matters,
// because the server address must be in place before the format check and the roles table must be
// loaded before its pictures are counted.
constexpr int kEnvServerText = 596;

// Binary mode keeps carriage returns in the text on every platform, so parseTable can find and
// refuse them. False means the file could not be opened.
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// At most nine digits pass, so the largest value is 999999999 and stoi cannot overflow a 32-bit
// int. Signs, spaces and an empty text are refused.
bool isNumber(const std::string& s) {
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Lines of a text split at line feeds; a final line feed makes no extra line.
std::vector<std::string> linesOf(const std::string& text) {
    // Blank lines inside the text are kept, so an index plus one is the line number in the file:
    // "a", a blank line and "b" give three entries. An empty text gives none.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Splits at every comma without regard to quotes. There is at least one cell even for an empty
// line, and a comma at the end adds an empty one: "a,,b," gives four.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Blank lines and lines starting with # are passed over but still counted, so the reported line
// fits the file.
std::optional<std::vector<int>> numberList(const std::string& file, const std::string& text, SourceError& error) {
    std::vector<int> out;
    std::vector<std::string> lines = linesOf(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string s = lines[i];
        if (s.empty() || s[0] == '#') continue;
        if (!isNumber(s)) {
            error = {file, static_cast<int>(i + 1), 0, "expected one whole number, found \"" + s + "\""};
            return std::nullopt;
        }
        out.push_back(std::stoi(s));
    }
    // Sorted and without doubles: 7, 3, 7 becomes 3, 7. The search and insertion into the role
    // pictures in load depend on this order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

FormatType typeOfLetters(const std::string& letters) {
    if (letters == "d") return FormatType::Int;
    if (letters == "ld") return FormatType::Long;
    if (letters == "lld") return FormatType::LongLong;
    if (letters == "u") return FormatType::Unsigned;
    if (letters == "lu") return FormatType::UnsignedLong;
    if (letters == "s") return FormatType::String;
    if (letters == "f") return FormatType::Double;
    return FormatType::Unsupported;
}

// The letters stand together with no separator: "lldds" reads as lld, d, s. A lone l or a space
// matches no type and fails the whole string, while an empty string means no arguments.
std::optional<std::vector<FormatType>> parseArgs(const std::string& args) {
    std::vector<FormatType> out;
    for (size_t i = 0; i < args.size();) {
        size_t len = 1;
        if (args.compare(i, 3, "lld") == 0) len = 3;
        else if (args.compare(i, 2, "ld") == 0 || args.compare(i, 2, "lu") == 0) len = 2;
        const FormatType t = typeOfLetters(args.substr(i, len));
        if (t == FormatType::Unsupported) return std::nullopt;
        out.push_back(t);
        i += len;
    }
    return out;
}

std::string describe(const std::vector<FormatType>& types) {
    if (types.empty()) return "none";
    std::string s;
    for (FormatType t : types) s += (s.empty() ? "" : " ") + std::string(formatTypeName(t));
    return s;
}

}  // namespace

std::string SourceError::text() const {
    std::string s = file;
    if (line > 0) s += ": line " + std::to_string(line) + " (row " + std::to_string(line - 1) + ")";
    if (column >= 0 && line > 0) s += ", column " + std::to_string(column);
    return s + ": " + message;
}

// Returns all rows including the header, with the untouched bytes beside them. On success there is
// at least one row and every row is as wide as the header, which lets load index cells without
// asking each row for its size.
std::optional<SourceTable> PackSources::parseTable(const std::string& file, const std::string& bytes, SourceError& error) {
    SourceTable table{file, {}, bytes};
    std::vector<std::string> lines = linesOf(bytes);
    if (lines.empty()) {
        error = {file, 0, -1, "the table is empty (it needs at least its header row)"};
        return std::nullopt;
    }
    size_t width = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNo = static_cast<int>(i + 1);
        std::vector<std::string> cells = cellsOf(line);
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string& cell = cells[c];
            // A file saved with CRLF line ends is refused at the last cell of its first line.
            if (cell.find('\r') != std::string::npos) {
                error = {file, lineNo, static_cast<int>(c),
                         "the cell holds a line break (a carriage return; save the file with plain line feeds)"};
                return std::nullopt;
            }
            // Counts the quotes of the whole line: a cell that starts with a quote in a line with
            // an odd number of them is taken as a text continuing on the next line. A pair closed
            // on the same line passes, and its quotes stay in the cell.
            if (!cell.empty() && cell.front() == '"' && std::count(line.begin(), line.end(), '"') % 2 == 1) {
                error = {file, lineNo, static_cast<int>(c),
                         "the cell opens a quoted text that runs over a line break (cells cannot hold line breaks)"};
                return std::nullopt;
            }
        }
        if (i == 0) {
            width = cells.size();
        } else if (cells.size() < width) {
            // The column is the first one lacking: with a header of 4 cells and a row of 3 it is
            // column 3.
            error = {file, lineNo, static_cast<int>(cells.size()),
                     "missing column: the row has " + std::to_string(cells.size()) + " cells, the header " +
                         std::to_string(width)};
            return std::nullopt;
        } else if (cells.size() > width) {
            error = {file, lineNo, static_cast<int>(width),
                     "stray comma: the row has " + std::to_string(cells.size()) + " cells, the header " +
                         std::to_string(width) + " (cells cannot hold commas)"};
            return std::nullopt;
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// An empty result means the text and its callers agree. Types must match in number, order and
// kind, so a text asking for d does not pass where ld is recorded.
std::string PackSources::checkFormat(const std::string& text, const std::string& args) {
    const std::optional<std::vector<FormatType>> want = parseArgs(args);
    if (!want) return "the recorded arguments \"" + args + "\" are not made of d ld lld u lu s f";
    const std::vector<FormatType> have = formatSignature(text);
    if (have == *want) return {};
    return "the text asks for (" + describe(have) + ") but its callers pass (" + describe(*want) + ")";
}

// Nothing is returned unless every step succeeds; on failure error holds the one reason. The path
// of each file that was read is collected in inputFiles along the way.
std::optional<PackSourceSet> PackSources::load(const std::string& assetsDir, const std::string& serverUrl,
                                               SourceError& error) {
    PackSourceSet set;
    const fs::path root(assetsDir);
    // An optional file that cannot be read returns false without touching error, and the caller
    // just goes on.
    auto read = [&](const std::string& rel, std::string& out, bool required) {
        if (!readText(root / rel, out)) {
            if (required) error = {rel, 0, -1, "cannot be read"};
            return false;
        }
        set.inputFiles.push_back((root / rel).string());
        return true;
    };

    // Environment texts: sparse rows "number,text" become the full data file 1.
    std::string envBytes;
    if (!read("tables/env.csv", envBytes, true)) return std::nullopt;
    std::optional<SourceTable> env = parseTable("tables/env.csv", envBytes, error);
    if (!env) return std::nullopt;
    // The header fixes the width at two, so row[0] and row[1] exist in every later row.
    if (env->rows[0].size() != 2 || env->rows[0][0] != "number" || env->rows[0][1] != "text") {
        error = {"tables/env.csv", 1, 0, "the header must be \"number,text\""};
        return std::nullopt;
    }
    std::map<int, int> envLine;
    // Starting at -1 lets the first text be number 0.
    int last = -1;
    for (size_t i = 1; i < env->rows.size(); ++i) {
        const auto& row = env->rows[i];
        if (!isNumber(row[0])) {
            error = {"tables/env.csv", static_cast<int>(i + 1), 0, "\"" + row[0] + "\" is not a text number"};
            return std::nullopt;
        }
        const int n = std::stoi(row[0]);
        // Equal numbers are refused as well, so no text can silently replace an earlier one.
        if (n <= last) {
            error = {"tables/env.csv", static_cast<int>(i + 1), 0,
                     "text numbers must rise: " + std::to_string(n) + " follows " + std::to_string(last)};
            return std::nullopt;
        }
        last = n;
        set.envTexts[n] = row[1];
        envLine[n] = static_cast<int>(i + 1);
    }
    if (!serverUrl.empty()) {
        // The address becomes part of a "number,text" line in fileOne, where a comma would add a
        // cell and a line break would start a new row.
        if (serverUrl.find_first_of(",\n\r") != std::string::npos) {
            error = {"--server", 0, -1, "the server address cannot hold a comma or a line break"};
            return std::nullopt;
        }
        // Replaces the text from env.csv, or adds it if the table has none. Being set here, it
        // also goes through the format check and counts towards the highest number.
        set.envTexts[kEnvServerText] = serverUrl;
    }

    std::string formatBytes;
    if (read("tables/env-formats.csv", formatBytes, false)) {
        std::optional<SourceTable> formats = parseTable("tables/env-formats.csv", formatBytes, error);
        if (!formats) return std::nullopt;
        for (size_t i = 1; i < formats->rows.size(); ++i) {
            const auto& row = formats->rows[i];
            const int lineNo = static_cast<int>(i + 1);
            if (!isNumber(row[0])) {
                error = {"tables/env-formats.csv", lineNo, 0, "\"" + row[0] + "\" is not a text number"};
                return std::nullopt;
            }
            const int n = std::stoi(row[0]);
            auto text = set.envTexts.find(n);
            if (text == set.envTexts.end()) {
                error = {"tables/env-formats.csv", lineNo, 0, "text " + row[0] + " does not exist in tables/env.csv"};
                return std::nullopt;
            }
            // A formats table with just the number column records no arguments, so its texts must
            // ask for none.
            const std::string fault = checkFormat(text->second, row.size() > 1 ? row[1] : "");
            if (!fault.empty()) {
                // The fault is reported against env.csv, where the text stands, not the formats
                // table. A text that came only from the server option has no line there; 0 then
                // leaves the position out.
                error = {"tables/env.csv", envLine.count(n) ? envLine[n] : 0, 1, "text " + row[0] + ": " + fault};
                return std::nullopt;
            }
        }
    }
    // Gaps are filled with empty texts so that line n holds text n: texts 0 and 2 alone give
    // "0,a", "1," and "2,b".
    const int top = set.envTexts.empty() ? 0 : set.envTexts.rbegin()->first;
    for (int n = 0; n <= top; ++n) {
        auto it = set.envTexts.find(n);
        set.fileOne += std::to_string(n) + "," + (it == set.envTexts.end() ? std::string() : it->second) + "\n";
    }

    // Numbered tables, shipped as they are.
    std::error_code ec;
    std::vector<fs::path> tableFiles;
    for (const auto& entry : fs::directory_iterator(root / "tables", ec)) tableFiles.push_back(entry.path());
    // Directory order differs between systems; sorting makes the inputs and the first error found
    // the same everywhere.
    std::sort(tableFiles.begin(), tableFiles.end());
    for (const fs::path& p : tableFiles) {
        const std::string name = p.filename().string();
        // The shortest name that fits is 8 letters, as in "002-.csv", so the test of name[3] stays
        // inside the name. env.csv and env-formats.csv fall out here because they do not start
        // with three digits.
        if (name.size() < 8 || p.extension() != ".csv" || !isNumber(name.substr(0, 3)) || name[3] != '-') continue;
        const int number = std::stoi(name.substr(0, 3));
        const std::string rel = "tables/" + name;
        if (number < 2 || number > 11) {
            error = {rel, 0, -1, "tables are numbered 002 to 011 (file 1 is built from env.csv)"};
            return std::nullopt;
        }
        // Two files such as 004-a.csv and 004-b.csv claim the same number, and neither is
        // preferred.
        if (set.tables.count(number)) {
            error = {rel, 0, -1, "a second source for table " + std::to_string(number)};
            return std::nullopt;
        }
        std::string bytes;
        if (!read(rel, bytes, true)) return std::nullopt;
        std::optional<SourceTable> table = parseTable(rel, bytes, error);
        if (!table) return std::nullopt;
        set.tables[number] = std::move(*table);
    }

    // The number lists.
    std::string text;
    if (read("tables/role-pictures.txt", text, false)) {
        auto list = numberList("tables/role-pictures.txt", text, error);
        if (!list) return std::nullopt;
        set.rolePictures = *list;
    }
    if (read("tables/effect-numbers.txt", text, false)) {
        auto list = numberList("tables/effect-numbers.txt", text, error);
        if (!list) return std::nullopt;
        set.effectNumbers = *list;
    }
    if (read("tables/sound-numbers.txt", text, false)) {
        auto list = numberList("tables/sound-numbers.txt", text, error);
        if (!list) return std::nullopt;
        set.soundNumbers = *list;
    }
    // Troop kinds by picture (roles table: column 1 picture, column 5 kind);
    // a picture the list forgot is still drawn.
    if (auto roles = set.tables.find(2); roles != set.tables.end()) {
        // Counts by picture, then by kind, how many role rows use that pair. The header and rows
        // without a number in either cell do not count.
        std::map<int, std::map<int, int>> votes;
        for (size_t i = 1; i < roles->second.rows.size(); ++i) {
            const auto& row = roles->second.rows[i];
            if (row.size() > 5 && isNumber(row[1]) && isNumber(row[5])) ++votes[std::stoi(row[1])][std::stoi(row[5])];
        }
        for (const auto& [picture, kinds] : votes) {
            int best = 2, count = -1;
            // The most frequent kind wins. Kinds are visited in rising order and only a higher
            // count replaces the best, so a tie goes to the lowest: two rows each of kinds 1 and 3
            // give 1.
            for (const auto& [kind, n] : kinds)
                if (n > count) best = kind, count = n;
            set.pictureKinds[picture] = best;
            // Pictures outside 1 to 99 keep their kind but are not added to the list to draw.
            if (picture > 0 && picture < 100 && !std::binary_search(set.rolePictures.begin(), set.rolePictures.end(), picture)) {
                // Inserting at the upper bound keeps the list sorted, which the binary search
                // needs for the next picture.
                set.rolePictures.insert(std::upper_bound(set.rolePictures.begin(), set.rolePictures.end(), picture), picture);
            }
        }
    }

    // The catalogue the server serves; its picture names must be drawn.
    std::vector<fs::path> catalogueFiles;
    for (const auto& entry : fs::directory_iterator(root / "catalogue", ec))
        if (entry.path().extension() == ".csv") catalogueFiles.push_back(entry.path());
    // The tables keep this file name order in the set. A missing catalogue directory leaves the
    // list empty and is no error.
    std::sort(catalogueFiles.begin(), catalogueFiles.end());
    for (const fs::path& p : catalogueFiles) {
        const std::string rel = "catalogue/" + p.filename().string();
        std::string bytes;
        if (!read(rel, bytes, true)) return std::nullopt;
        std::optional<SourceTable> table = parseTable(rel, bytes, error);
        if (!table) return std::nullopt;
        set.catalogue.push_back(std::move(*table));
    }
    return set;
}

}  // namespace vxtool
