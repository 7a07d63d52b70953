// The editable sources of the data pack under assets/: reading and checking
// the tables (no quoting, no stray commas, no line breaks in a cell, every row
// as wide as its header), the environment texts against the argument types
// their callers pass, and the number lists the art generator works from.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vxtool {

struct SourceError {
    std::string file;  // relative to the assets folder
    int line = 0;      // 1-based line of the file (0: the whole file)
    int column = 0;    // 0-based cell index, as the game counts columns (-1: none)
    std::string message;

    std::string text() const;
};

// A table as the game will read it: rows of cells.
struct SourceTable {
    std::string file;
    std::vector<std::vector<std::string>> rows;
    std::string bytes;  // the file as it is
};

struct PackSourceSet {
    std::string fileOne;                      // data file 1 as shipped (rows "n,text")
    std::map<int, std::string> envTexts;      // number -> text (after --server)
    std::map<int, SourceTable> tables;        // 2..11 -> table shipped verbatim
    std::vector<int> rolePictures;            // from role-pictures.txt (and the roles table)
    std::map<int, int> pictureKinds;          // picture number -> troop kind
    std::vector<int> effectNumbers;
    std::vector<int> soundNumbers;
    std::vector<SourceTable> catalogue;       // assets/catalogue/*.csv
    std::vector<std::string> inputFiles;      // every file read, for the up-to-date check
};

class PackSources {
public:
    // Reads and checks everything under the assets folder. On the first
    // fault returns nullopt and fills error.
    static std::optional<PackSourceSet> load(const std::string& assetsDir, const std::string& serverUrl,
                                             SourceError& error);

    // One table file; checks the format rules above.
    static std::optional<SourceTable> parseTable(const std::string& file, const std::string& bytes, SourceError& error);
    // The text conversions of an env text against the recorded argument letters
    // ("d", "ld", "lld", "u", "lu", "s", "f" run together, e.g. "dsd").
    // Empty when they match, else what differs.
    static std::string checkFormat(const std::string& text, const std::string& args);
};

}  // namespace vxtool
