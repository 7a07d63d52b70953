// The pack built from assets/ verifies, unpacks to its sources, and its
// digest table catches a changed or missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/BitmapFontData.h"
#include "engine/Image.h"
#include "engine/TmxMap.h"
#include "support/DataPack.h"
#include "support/PackTestSupport.h"

namespace packtest {
namespace fs = std::filesystem;
namespace {

// The pack the build made in its data folder: the one the game runs on.
class PackTest : public ::testing::Test {
protected:
    // A fatal failure in requirePack also ends SetUp, and GoogleTest then leaves out the test
    // body, so the tests can count on the pack.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(testsupport::requirePack()); }
    static fs::path pack() { return testsupport::packFolder(); }
    // The server address the pack was built with, when one was given.
    static std::string serverOverride() {
        const std::string stamp = readFile(pack() / ".pack-stamp");
        const size_t at = stamp.find("server=");
        // Callers take an empty result to mean that no address was given.
        if (at == std::string::npos) return {};
        const size_t end = stamp.find('\n', at);
        // "server=" has 7 characters: with at = 10 and the line break at 30, the address is the 13
        // characters from 17 on. Without a line break it runs to the end of the stamp.
        return stamp.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    }
};

// Maps row numbers to texts. Only the first comma splits a line, so commas within a text survive.
// Rows with an empty text are left out, which lets a table that lists blank rows equal one that
// omits them. A repeated number keeps its last text, and a first cell that is no number makes stoi
// throw.
std::map<int, std::string> envTexts(const std::string& csv) {
    std::map<int, std::string> out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma != std::string::npos && comma + 1 < line.size()) out[std::stoi(line.substr(0, comma))] = line.substr(comma + 1);
    }
    return out;
}

TEST_F(PackTest, VerifiesUnpacksAndMatchesItsSources) {
    const ToolRun verify = runVxtool({"pack", "verify", pack().string()});
    EXPECT_EQ(verify.exitCode, 0) << verify.output;

    ScratchDir plain("unpacked");
    const ToolRun unpack = runVxtool({"pack", "unpack", pack().string(), plain.str()});
    // Everything below reads the unpacked folder, so the test cannot go on without it.
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;

    // Numbered tables ship verbatim, under all three language names.
    const std::regex numbered("([0-9]{3})-.*\\.csv");
    std::smatch m;
    for (const auto& e : fs::directory_iterator(sourceDir() + "/assets/tables")) {
        // Needs to be a named string: the match results point into it and are read further down.
        const std::string name = e.path().filename().string();
        // 011-reserved.csv captures 011 and is looked for as vx011.csv, rvx011.csv and fvx011.csv.
        // env.csv has no number in front and is compared separately.
        if (!std::regex_match(name, m, numbered)) continue;
        for (const char* prefix : {"vx", "rvx", "fvx"})
            EXPECT_EQ(readFile(plain.path() / (prefix + m[1].str() + ".csv")), readFile(e.path())) << prefix << name;
    }
    // Data file 1 holds every environment text at its row, in every language.
    std::map<int, std::string> shipped = envTexts(readFile(plain.path() / "env.csv"));
    std::map<int, std::string> sources = envTexts(readFile(sourceDir() + "/assets/tables/env.csv"));
    if (!serverOverride().empty()) {
        // A given address replaces the source text of row 596. It is checked here and then taken
        // out of both maps, so that all other rows can still be compared at once.
        EXPECT_EQ(shipped[596], serverOverride());
        shipped.erase(596);
        sources.erase(596);
    }
    EXPECT_EQ(shipped, sources);
    EXPECT_EQ(readFile(plain.path() / "vx001.csv"), readFile(plain.path() / "rvx001.csv"));
    EXPECT_EQ(readFile(plain.path() / "vx001.csv"), readFile(plain.path() / "fvx001.csv"));
    std::istringstream fileOne(readFile(plain.path() / "rvx001.csv"));
    int row = 0;
    for (std::string line; std::getline(fileOne, line); ++row) ASSERT_EQ(line.substr(0, line.find(',')), std::to_string(row));

    // Every stored picture unscrambles to a PNG; maps, font and sounds are readable.
    const std::regex tableName("(r|f)?vx[0-9]{3}\\.vxk|vx99\\.vxk");
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(pack())) {
        const std::string name = e.path().filename().string();
        // A .vxk file that does not have a table's name is taken for a picture: btn_10045.vxk is
        // one, rvx001.vxk and vx99.vxk are not.
        if (e.path().extension() == ".vxk" && !std::regex_match(name, tableName)) {
            const std::string png = readFile(plain.path() / (e.path().stem().string() + ".png"));
            engine::Image image;
            EXPECT_TRUE(image.initWithPngData(reinterpret_cast<const uint8_t*>(png.data()), png.size())) << name;
            ++pictures;
        }
        if (e.path().extension() == ".vxt") {
            auto map = engine::parseTmx(readFile(e.path()));
            // ASSERT, because the lines below dereference the map.
            ASSERT_TRUE(map) << name;
            EXPECT_GE(map->width, 22);
            EXPECT_GE(map->height, 16);
            EXPECT_EQ(map->tileWidth, 24);
            // at throws when a map has no tileset, so that case fails the test instead of reading
            // past the end.
            EXPECT_TRUE(fs::exists(pack() / map->tilesets.at(0).imageSource)) << name;
        }
        if (e.path().extension() == ".mp3") {
            const std::string mp3 = readFile(e.path());
            ASSERT_GT(mp3.size(), 200u) << name;
            // Without the cast a signed char would hold -1 here and never equal 255.
            EXPECT_EQ(static_cast<uint8_t>(mp3[0]), 0xFF) << name;  // a frame header, no tag first
        }
    }
    // Keeps the loop from passing merely because it met few pictures or none.
    EXPECT_GT(pictures, 100);
    auto font = engine::parseBitmapFont(readFile(pack() / "kaiti20.fnt"));
    ASSERT_TRUE(font);
    EXPECT_NE(font->glyph('A'), nullptr);
    EXPECT_NE(font->glyph('~'), nullptr);
    EXPECT_TRUE(fs::exists(pack() / font->pages.at(0)));
}

TEST_F(PackTest, HasTheFilesTheGameLoadsByName) {
    for (const char* name : {"m00.vxt", "m01.vxt", "m07.vxt", "mu00.mp3", "mu06.mp3", "ef00.mp3", "ef07.mp3", "ef32.mp3",
                             "vx99.vxk", "rvx001.vxk", "vxp01.vxk", "vxp01.vxp", "btn_10045.vxk", "rmg006.vxk"})
        EXPECT_TRUE(fs::exists(pack() / name)) << name;
    // The font name is read from row 0 of the source table, so a new name there needs no change
    // here.
    const std::string fontName = envTexts(readFile(sourceDir() + "/assets/tables/env.csv"))[0];
    EXPECT_TRUE(fs::exists(pack() / fontName)) << fontName;
    EXPECT_EQ(readFile(pack() / fontName), readFile("/usr/share/fonts/truetype/dejavu/" + fontName));
}

TEST_F(PackTest, DigestTableCatchesAChangedByteAndAMissingFile) {
    ScratchDir copy("copy");
    // The damage is done to a copy, because the other tests read the folder that pack() returns.
    for (const auto& e : fs::directory_iterator(pack())) fs::copy(e.path(), copy.path() / e.path().filename());
    // The untouched copy has to verify first, so that the failures below can be put down to the
    // damage alone.
    ASSERT_EQ(runVxtool({"pack", "verify", copy.str()}).exitCode, 0);

    std::string bytes = readFile(copy.path() / "btn_10045.vxk");
    // Flips the lowest bit of the middle byte. The size stays the same, so only a check of the
    // content can notice.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    writeFile(copy.path() / "btn_10045.vxk", bytes);
    ToolRun run = runVxtool({"pack", "verify", copy.str()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("btn_10045.vxk"), std::string::npos) << run.output;

    // Puts the good file back, so the second failure comes from the missing table only. Without
    // overwrite_existing the copy would report an error, as the target exists.
    fs::copy_file(pack() / "btn_10045.vxk", copy.path() / "btn_10045.vxk", fs::copy_options::overwrite_existing);
    fs::remove(copy.path() / "rvx002.vxk");
    run = runVxtool({"pack", "verify", copy.str()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("rvx002.vxk"), std::string::npos) << run.output;
}

TEST_F(PackTest, BuildIsDeterministicAndSkipsWhenUpToDate) {
    ScratchDir second("again");
    const ToolRun first = runVxtool({"pack", "build", sourceDir() + "/assets", second.str(), "--quiet"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Generated files are the same bytes (tables are the sources' own bytes).
    const std::regex tableName("(r|f)?vx[0-9]{3}\\.vxk|vx99\\.vxk");
    for (const auto& e : fs::directory_iterator(pack())) {
        const std::string name = e.path().filename().string();
        // Names with a leading dot, such as .pack-stamp, are not part of the comparison.
        if (std::regex_match(name, tableName) || name[0] == '.') continue;
        // EXPECT_TRUE on the comparison keeps whole binary files out of the failure message, where
        // EXPECT_EQ would print them.
        EXPECT_TRUE(readFile(e.path()) == readFile(second.path() / name)) << name;
    }
    // The same target again, now already built. This run goes without --quiet because its message
    // is what gets checked.
    const ToolRun again = runVxtool({"pack", "build", sourceDir() + "/assets", second.str()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.output.find("up to date"), std::string::npos) << again.output;
}

TEST_F(PackTest, PicturesOfTheListAreAllInThePack) {
    const std::set<std::string> offered = picturesIn(pack());
    const std::vector<int> roles = rolePicturesIn(pack());
    // With no roles, an entry that depends on them could expand to no names and pass without a
    // check.
    ASSERT_FALSE(roles.empty());
    for (const ListedPicture& entry : pictureList())
        for (const std::string& name : expand(entry, roles)) EXPECT_TRUE(offered.count(name)) << name << " (" << entry.pattern << ")";
}

}  // namespace
}  // namespace packtest
