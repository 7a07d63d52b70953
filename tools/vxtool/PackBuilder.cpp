// Building the pack: check the sources, generate the art, scramble and write
// everything, and finish with the digest table.
#include "tools/vxtool/PackBuilder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "artgen/ArtGenerator.h"
#include "artgen/PictureNames.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "game/net/VxMD5.h"
#include "tools/vxtool/Command.h"
#include "tools/vxtool/PackSources.h"

namespace vxtool {
namespace fs = std::filesystem;
namespace {

// Turns the source tables and the generated art into a folder of scrambled files plus a digest
// table. build() first compares times and the stamp, then loads the sources, derives the art
// inputs from them, generates the art and checks that the pictures named by the list and the
// tables exist. Output files are gathered in memory and written after those checks. The digest
// table is removed early and written last, so its presence marks a finished build, and the next
// build reads it to find files that are no longer produced.
const char* const kFontFolders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/"};

// The one place where the pack scrambles; the game unscrambles with the same keys.
std::vector<uint8_t> scramble(const std::vector<uint8_t>& plain, int keyType) { return VxCodec::Encode(plain, keyType); }

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the open failed, the stream is already in a failed state, so the one test below covers
    // both opening and writing.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) error = "cannot write " + path.string();
    return static_cast<bool>(out);
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first, as the subtraction would wrap around for a shorter string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Picture numbers that the game may show besides those of the roles table:
// surrendered roles map to a base picture, and the two role-changing tools
// switch to the pictures 8, 9, 38 and 39.
constexpr int kGameNameText = 557;

// Maps a picture to its base picture, for example 14 to 4, 48 to 38, 28 to 8 and 62 to 2. Numbers
// outside the listed ranges map to themselves.
int surrenderPicture(int n) {
    if ((n >= 11 && n <= 16) || n == 41 || n == 42 || n == 48 || n == 49) return n - 10;
    if ((n >= 21 && n <= 26) || n == 28 || n == 29) return n - 20;
    if (n == 51 || n == 52) return n - 50;
    if (n >= 61 && n <= 63) return n - 60;
    return n;
}

std::vector<artgen::RolePicture> rolePictures(const PackSourceSet& set) {
    std::map<int, int> kinds;
    auto add = [&](int n, int kind) {
        // The first kind given for a number stays, so the order of the calls below decides between
        // conflicting kinds. Numbers outside 1 to 999 are dropped.
        if (n > 0 && n < 1000 && !kinds.count(n)) kinds[n] = kind;
    };
    for (int n : set.rolePictures) {
        auto k = set.pictureKinds.find(n);
        // A picture without a recorded kind is drawn as kind 2.
        add(n, k != set.pictureKinds.end() ? k->second : 2);
    }
    // Loops over a copy because add() inserts into kinds. A base picture takes the kind of the
    // role that led to it, unless it already has one.
    for (auto [n, kind] : std::map<int, int>(kinds)) add(surrenderPicture(n), kind);
    // Added last, so these kinds apply only where the roles table gave none.
    add(8, 8);
    add(38, 8);
    add(9, 9);
    add(39, 9);
    std::vector<artgen::RolePicture> out;
    for (auto [n, kind] : kinds) out.push_back({n, kind});
    return out;
}

// Gives the leftmost column whose header matches one of the names, or -1. Headers are lowered
// before comparing, so the names passed in must be lower case.
int columnOf(const std::vector<std::string>& header, std::initializer_list<const char*> names) {
    for (size_t i = 0; i < header.size(); ++i) {
        std::string h = header[i];
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char* n : names)
            if (h == n) return static_cast<int>(i);
    }
    return -1;
}

void catalogueItems(const PackSourceSet& set, std::vector<artgen::ItemPicture>& equipment,
                    std::vector<artgen::ItemPicture>& tools) {
    // Shared by all the tables: the first cell that names a picture decides its kind, level and
    // label, and later mentions are skipped.
    std::set<std::string> seen;
    for (const SourceTable& t : set.catalogue) {
        const std::string lower = fs::path(t.file).filename().string();
        const bool isTool = lower.find("tool") != std::string::npos;
        const bool isEqu = lower.find("equ") != std::string::npos;
        // Tables with neither mark in their file name add no pictures; one with both counts as
        // tools.
        if (!isTool && !isEqu) continue;
        const int pic = columnOf(t.rows[0], {"picture", "pic", "image"});
        const int kind = columnOf(t.rows[0], {"type", "kind"});
        const int shape = columnOf(t.rows[0], {"kindid"});
        const int level = columnOf(t.rows[0], {"level", "lv", "grade", "tier"});
        const int label = columnOf(t.rows[0], {"name"});
        // A missing column counts as 0, and so does text that is not a number. Rows are expected
        // to be as long as the header, since the cell is taken without a length check.
        auto number = [&](size_t r, int c) { return c >= 0 ? std::atoi(t.rows[r][c].c_str()) : 0; };
        for (size_t r = 1; r < t.rows.size(); ++r) {
            for (size_t c = 0; c < t.rows[r].size(); ++c) {
                const std::string& cell = t.rows[r][c];
                // With a picture column only that column counts; without one, any cell ending in
                // ".png" does. The insert stands last so that rejected cells are not marked as
                // seen.
                if ((pic >= 0 && static_cast<int>(c) != pic) || !endsWith(cell, ".png") || !seen.insert(cell).second) continue;
                // Spreads the level over four tiers with integer division: levels 1 to 3 give 0, 4
                // and 5 give 1, 6 to 8 give 2, and 9 upwards give 3. A missing level gives 0.
                artgen::ItemPicture item{cell, number(r, kind), std::clamp((number(r, level) - 1) * 4 / 10, 0, 3),
                                         number(r, shape), label >= 0 ? t.rows[r][label] : std::string()};
                (isTool ? tools : equipment).push_back(item);
            }
        }
    }
}

// Newest modification time of the sources and the tool, to skip a build
// whose output is newer still.
fs::file_time_type newestInput(const PackBuildOptions& o) {
    fs::file_time_type newest = fs::file_time_type::min();
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(o.assetsDir, ec))
        if (e.is_regular_file(ec)) newest = std::max(newest, e.last_write_time(ec));
    // Counts the picture list and the running program as inputs, so a rebuilt tool also rebuilds
    // the pack. canonical() resolves the /proc link to the real program file.
    for (const std::string& p : {artgen::PictureNames::listPath(), std::string("/proc/self/exe")}) {
        const fs::path real = fs::canonical(p, ec);
        if (!ec) newest = std::max(newest, fs::last_write_time(real, ec));
    }
    return newest;
}

// Records the server address, which is an option and would not show in any file time; a different
// address makes the pack out of date.
std::string stampText(const PackBuildOptions& o) { return "server=" + o.serverUrl + "\n"; }

bool upToDate(const PackBuildOptions& o) {
    std::error_code ec;
    const fs::path digest = fs::path(o.outDir) / PackBuilder::kDigestTable;
    const fs::path stamp = fs::path(o.outDir) / PackBuilder::kStampFile;
    if (!fs::exists(digest, ec) || !fs::exists(stamp, ec)) return false;
    std::ifstream in(stamp);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text != stampText(o)) return false;
    // Equal times count as out of date, because a source changed within the clock's resolution
    // could otherwise be missed.
    return fs::last_write_time(digest, ec) > newestInput(o);
}

// Files the previous build wrote, from its digest table.
std::vector<std::string> previousFiles(const fs::path& outDir) {
    std::ifstream in(outDir / PackBuilder::kDigestTable, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> plain = VxCodec::Decode(bytes, CodecSettings::kTableKey);
    std::vector<std::string> out;
    std::string text(plain.begin(), plain.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t comma = line.find(',');
        const std::string name = line.substr(0, comma);
        // build() deletes files by these names, so a name with a slash or ".." is left out to keep
        // the deletions inside the output folder.
        if (!name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos) out.push_back(name);
        start = end + 1;
    }
    return out;
}

}  // namespace

// One table is stored under three names: 7 gives "vx007.vxk", "rvx007.vxk" and "fvx007.vxk".
// build() puts the same bytes in all three.
std::vector<std::string> PackBuilder::tableNames(int number) {
    char buf[3][32];
    std::snprintf(buf[0], sizeof buf[0], "vx%03d.vxk", number);
    std::snprintf(buf[1], sizeof buf[1], "rvx%03d.vxk", number);
    std::snprintf(buf[2], sizeof buf[2], "fvx%03d.vxk", number);
    return {buf[0], buf[1], buf[2]};
}

std::string PackBuilder::storedPictureName(const std::string& pictureName) {
    if (pictureName.size() < 3) return pictureName;
    // Replaces the last three characters, so it expects a three-letter extension: "a.png" becomes
    // "a.vxk".
    return pictureName.substr(0, pictureName.size() - 3) + "vxk";
}

std::string PackBuilder::digestOf(const std::vector<uint8_t>& bytes) { return VxMD5::hexDigest(bytes); }

int PackBuilder::build(const PackBuildOptions& o) {
    if (!o.force && upToDate(o)) {
        if (!o.quiet) std::cout << "data pack " << o.outDir << " is up to date\n";
        return kExitOk;
    }
    SourceError sourceError;
    std::optional<PackSourceSet> set = PackSources::load(o.assetsDir, o.serverUrl, sourceError);
    if (!set) return fail("pack build: " + sourceError.text());

    // The art inputs.
    artgen::ArtInputs inputs;
    inputs.rolePictures = rolePictures(*set);
    catalogueItems(*set, inputs.equipment, inputs.tools);
    std::set<int> sounds(set->soundNumbers.begin(), set->soundNumbers.end());
    // The set merges these fixed effects with the numbers from the sources, without duplicates and
    // in rising order.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 31, 32}) sounds.insert(n);
    inputs.soundNumbers.assign(sounds.begin(), sounds.end());
    // The figures read the roles and skills tables; the title shows the game's name.
    if (auto t = set->tables.find(2); t != set->tables.end()) inputs.roles = t->second.rows;
    if (auto t = set->tables.find(4); t != set->tables.end()) inputs.skills = t->second.rows;
    // If the text is missing, the title keeps its default.
    if (auto t = set->envTexts.find(kGameNameText); t != set->envTexts.end()) inputs.title = t->second;
    inputs.fontName = set->envTexts.count(0) ? set->envTexts.at(0) : "DejaVuSans.ttf";
    // The name is appended to folder paths below, so it must be a bare file name.
    if (inputs.fontName.empty() || inputs.fontName.find('/') != std::string::npos) {
        return fail("pack build: tables/env.csv: text 0 must name the label font file, e.g. DejaVuSans.ttf");
    }
    std::error_code ec;
    // The first folder that has the font wins, so a copy in the assets goes before the system's.
    for (const std::string& folder : {o.assetsDir + "/fonts/", std::string(kFontFolders[0]), std::string(kFontFolders[1])})
        if (inputs.fontPath.empty() && fs::exists(folder + inputs.fontName, ec)) inputs.fontPath = folder + inputs.fontName;
    if (inputs.fontPath.empty())
        return fail("pack build: the label font " + inputs.fontName +
                    " was not found (install Debian's fonts-dejavu-core or put it in assets/fonts/)");

    const fs::path out(o.outDir);
    fs::create_directories(out, ec);
    if (ec) return fail("pack build: cannot create " + o.outDir + ": " + ec.message());
    // Must be read before the digest table is removed on the next line, as that table is the only
    // record of the old files.
    const std::vector<std::string> stale = previousFiles(out);
    fs::remove(out / kDigestTable, ec);  // an interrupted build must not look finished
    // The process id keeps the temporary folders of builds running at the same time apart.
    const fs::path work = out / (".work-" + std::to_string(getpid()));
    fs::create_directories(work, ec);
    inputs.workDir = work.string();

    std::string error;
    std::vector<artgen::GeneratedFile> generated = artgen::ArtGenerator::generate(inputs, error);
    // Removed before the error is looked at, so a failed generation leaves no work folder behind.
    fs::remove_all(work, ec);
    if (!error.empty()) return fail("pack build: " + error);

    // Every picture the game names must have been drawn.
    std::set<std::string> pictures;
    for (const artgen::GeneratedFile& f : generated) {
        if (f.picture) pictures.insert(f.name);
        // Frames of a sheet count as produced pictures under their own names, as the tables and
        // the list may refer to them directly.
        pictures.insert(f.frames.begin(), f.frames.end());
    }
    std::ifstream listIn(artgen::PictureNames::listPath());
    const std::string listText{std::istreambuf_iterator<char>(listIn), std::istreambuf_iterator<char>()};
    std::string listError;
    auto names = artgen::PictureNames::parse(listText, listError);
    // An unreadable list reads as empty text, which is refused here; otherwise there would be no
    // names to check and the test would pass.
    if (!names || listText.empty())
        return fail("pack build: " + artgen::PictureNames::listPath() + ": " + (listText.empty() ? "cannot be read" : listError));
    std::vector<int> numbers;
    for (const artgen::RolePicture& r : inputs.rolePictures) numbers.push_back(r.number);
    for (const artgen::PictureName& entry : *names)
        for (const std::string& name : artgen::PictureNames::expand(entry, numbers))
            if (!pictures.count(name))
                return fail("pack build: " + artgen::PictureNames::listPath() + ": line " + std::to_string(entry.line) +
                            ", column 0: the picture " + name + " is not produced");
    // Skips the header row. The reported row counts from 1 with the header included, so the first
    // data row is 2, while columns count from 0.
    auto checkCells = [&](const SourceTable& t) -> bool {
        for (size_t r = 1; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.rows[r].size(); ++c)
                if (endsWith(t.rows[r][c], ".png") && !pictures.count(t.rows[r][c])) {
                    error = SourceError{t.file, static_cast<int>(r + 1), static_cast<int>(c),
                                        "the picture " + t.rows[r][c] + " is not produced"}
                                .text();
                    return false;
                }
        return true;
    };
    for (const auto& [number, table] : set->tables)
        if (!checkCells(table)) return fail("pack build: " + error);
    for (const SourceTable& t : set->catalogue)
        if (!checkCells(t)) return fail("pack build: " + error);

    // Write: tables, pictures, plain files; then the digest table.
    std::map<std::string, std::vector<uint8_t>> files;
    // Scrambles the text once and stores the result under the table's three names.
    auto addTable = [&](int number, const std::string& text) {
        const std::vector<uint8_t> stored = scramble(bytesOf(text), CodecSettings::kTableKey);
        for (const std::string& name : tableNames(number)) files[name] = stored;
    };
    addTable(1, set->fileOne);
    for (const auto& [number, table] : set->tables) addTable(number, table.bytes);
    for (artgen::GeneratedFile& f : generated) {
        // Pictures are scrambled and renamed to .vxk; other generated files, such as sounds, keep
        // their name and bytes.
        if (f.picture) files[storedPictureName(f.name)] = scramble(f.bytes, CodecSettings::kPictureKey);
        else files[f.name] = std::move(f.bytes);
    }
    std::string digest;
    // The map runs in name order, so the digest table does not depend on the order of generation.
    // The digests are of the bytes as stored, after scrambling.
    for (const auto& [name, bytes] : files) {
        if (!writeFile(out / name, bytes, error)) return fail("pack build: " + error);
        digest += name + "," + digestOf(bytes) + "\n";
    }
    // Deletes files that the previous build listed and this one no longer makes. Files that were
    // not in the old table are left alone.
    for (const std::string& name : stale)
        if (!files.count(name) && name != kDigestTable) fs::remove(out / name, ec);
    if (!writeFile(out / kStampFile, bytesOf(stampText(o)), error)) return fail("pack build: " + error);
    // Written after everything else: upToDate() takes this file's time as the time the build was
    // finished.
    if (!writeFile(out / kDigestTable, scramble(bytesOf(digest), CodecSettings::kTableKey), error))
        return fail("pack build: " + error);
    // The extra one is the digest table; the stamp file is not counted.
    if (!o.quiet) std::cout << "data pack " << o.outDir << ": " << files.size() + 1 << " files\n";
    return kExitOk;
}

}  // namespace vxtool
