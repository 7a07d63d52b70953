// Data-file and picture names by language.
#include <gtest/gtest.h>

#include "game/data/DataFileNames.h"

namespace {

// The language chooses a prefix: none for 1, "f" for 2 and "r" for 3. Language 0 gets the "f"
// names as well.
TEST(DataFileNames, NamesByLanguage) {
    struct Case {
        int language;
        std::string first, last, picture;
    };
    const Case cases[] = {
        {1, "vx001.vxk", "vx011.vxk", "bg01.png"},
        {2, "fvx001.vxk", "fvx011.vxk", "fbg01.png"},
        {3, "rvx001.vxk", "rvx011.vxk", "rbg01.png"},
        {0, "fvx001.vxk", "fvx011.vxk", "fbg01.png"},
    };
    for (const auto& c : cases) {
        // The numbered names are built once per language and passed to each lookup, whereas a
        // picture name is made directly from the language.
        auto names = DataFileNames::initCsvFileName(c.language);
        EXPECT_EQ(DataFileNames::getEnvFileName(names, 1), c.first) << c.language;
        EXPECT_EQ(DataFileNames::getEnvFileName(names, 11), c.last) << c.language;
        EXPECT_EQ(DataFileNames::getFileNameByLanguage(c.language, "bg01.png"), c.picture) << c.language;
        // Each name must stay below 20 characters.
        for (const auto& n : names) EXPECT_LT(n.size(), 20u);
    }
    auto names = DataFileNames::initCsvFileName(3);
    EXPECT_EQ(DataFileNames::getEnvFileName(names, 5), "rvx005.vxk");
    // Numbers start at 1, so 0 and 12 lie just outside the eleven names.
    EXPECT_EQ(DataFileNames::getEnvFileName(names, 0), "");
    EXPECT_EQ(DataFileNames::getEnvFileName(names, 12), "");
}

}  // namespace
