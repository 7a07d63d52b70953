// Every picture name the game's sources use is in the data pack: literal
// names directly, patterns expanded over the numbers the picture list gives
// them. The pack in the build's data folder is the one checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/DataPack.h"
#include "support/PackTestSupport.h"

namespace packtest {
namespace fs = std::filesystem;
namespace {

fs::path builtPack() { return testsupport::packFolder(); }

// The string literals of a C++ source, comments skipped.
std::vector<std::string> stringLiterals(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (text[i] == '\'') {
            while (++i < text.size() && text[i] != '\'') i += text[i] == '\\';
        } else if (text[i] == '"') {
            std::string literal;
            while (++i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                literal += text[i];
            }
            out.push_back(literal);
        }
    }
    return out;
}

// String literals ending in ".png" in the game's sources, with where they stand.
std::vector<std::pair<std::string, std::string>> pictureLiterals() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex picture("[A-Za-z0-9_%]+\\.png");
    for (const auto& e : fs::recursive_directory_iterator(sourceDir() + "/game")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const std::string& literal : stringLiterals(readFile(e.path())))
            if (std::regex_match(literal, picture)) out.emplace_back(literal, fs::relative(e.path(), sourceDir()).string());
    }
    return out;
}

TEST(PictureNames, SourceScanSkipsComments) {
    EXPECT_EQ(stringLiterals("a(\"x.png\"); // \"bg.png\"\n/* \"c.png\" */ b('\"', \"d\\\"e.png\");"),
              (std::vector<std::string>{"x.png", "d\"e.png"}));
}

TEST(PictureNames, ListExpandsPatternsOverTheirRanges) {
    const std::vector<std::string> names = expand({"k%02d_%02d.png", {"1-2", "3-4"}}, {});
    EXPECT_EQ(names, (std::vector<std::string>{"k01_03.png", "k01_04.png", "k02_03.png", "k02_04.png"}));
    EXPECT_EQ(expand({"%02d%02d_%02d.png", {"@pictures", "1-1", "25-25"}}, {7, 12}),
              (std::vector<std::string>{"0701_25.png", "1201_25.png"}));
    EXPECT_EQ(expand({"o%03d.png", {"8-8"}}, {}), std::vector<std::string>{"o008.png"});
}

TEST(PictureNames, EveryPictureTheGameNamesIsInTheBuiltPack) {
    ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
    const std::set<std::string> offered = picturesIn(builtPack());
    const std::vector<int> roles = rolePicturesIn(builtPack());
    const std::vector<ListedPicture> list = pictureList();
    for (const auto& [name, where] : pictureLiterals()) {
        if (name.find('%') == std::string::npos) {
            EXPECT_TRUE(offered.count(name)) << name << " used in " << where;
            continue;
        }
        // A pattern must be in the list, so the pack knows which numbers it takes.
        auto entry = std::find_if(list.begin(), list.end(), [&](const ListedPicture& l) { return l.pattern == name; });
        ASSERT_NE(entry, list.end()) << "the pattern " << name << " used in " << where
                                     << " is not in tools/artgen/picture-names.txt";
        for (const std::string& expanded : expand(*entry, roles)) EXPECT_TRUE(offered.count(expanded)) << expanded << " (" << where << ")";
    }
}

}  // namespace
}  // namespace packtest
