// A bad edit of the pack sources stops the build and names the file, the
// line (row) and the column at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/PackTestSupport.h"

namespace packtest {
namespace fs = std::filesystem;
namespace {

// Copies the asset sources into a scratch folder, spoils one file there and runs vxtool's pack
// build on the copy. A case holds the damage as a function, together with the file name and the
// place that the output must mention. The build has to exit with 1, and in the table-driven test
// vx99.vxk must not appear in the output folder.
struct BadCase {
    const char* what;
    std::function<void(const fs::path& assets)> spoil;
    const char* file;
    const char* where;  // what the message must say about the place
};

// The text follows the last byte directly, so the file must already end in a line break or the new
// row would join the old one.
void append(const fs::path& p, const std::string& text) { writeFile(p, readFile(p) + text); }

// A small extra table: a header of three cells, then the given rows.
void extraTable(const fs::path& assets, const std::string& rows) {
    writeFile(assets / "tables/011-reserved.csv", "id,name,note\n1,a,b\n" + rows);
}

TEST(BadSources, BuildFailsNamingFileRowAndColumn) {
    // Columns count from 0: "2,c" lacks column 2, and "2,c,d,e" has a column 3 too many. Text
    // 99990 asks for a number and a text, which does not agree with dd.
    const std::vector<BadCase> cases = {
        {"missing column", [](const fs::path& a) { extraTable(a, "2,c\n"); }, "tables/011-reserved.csv", "line 3 (row 2), column 2"},
        {"stray comma", [](const fs::path& a) { extraTable(a, "2,c,d,e\n"); }, "tables/011-reserved.csv", "line 3 (row 2), column 3"},
        {"carriage return", [](const fs::path& a) { extraTable(a, "2,c\r,d\n"); }, "tables/011-reserved.csv", "line 3 (row 2), column 1"},
        {"quoted line break", [](const fs::path& a) { extraTable(a, "2,\"two\nlines\",d\n"); }, "tables/011-reserved.csv",
         "line 3 (row 2), column 1"},
        {"env format mismatch",
         [](const fs::path& a) {
             append(a / "tables/env.csv", "99990,You have %d gold and %s\n");
             append(a / "tables/env-formats.csv", "99990,dd\n");
         },
         "tables/env.csv", "column 1: text 99990"},
        {"env numbers out of order", [](const fs::path& a) { append(a / "tables/env.csv", "5,late\n"); }, "tables/env.csv", "column 0"},
    };
    for (const BadCase& c : cases) {
        // Each case gets its own copy, or the damage of earlier cases would still be there and
        // could be reported first.
        ScratchDir dir("bad");
        fs::copy(sourceDir() + "/assets", dir.path() / "assets", fs::copy_options::recursive);
        c.spoil(dir.path() / "assets");
        const ToolRun run = runVxtool({"pack", "build", (dir.path() / "assets").string(), (dir.path() / "out").string()});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.output.find(c.file), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.where), std::string::npos) << c.what << ": " << run.output;
        EXPECT_FALSE(fs::exists(dir.path() / "out" / "vx99.vxk")) << c.what;
    }
}

TEST(BadSources, APictureUsedButNotProducedFailsTheBuild) {
    ScratchDir dir("bad");
    fs::copy(sourceDir() + "/assets", dir.path() / "assets", fs::copy_options::recursive);
    // The row for o001.png comes first, so the message must single out row 2 and not just the
    // table.
    writeFile(dir.path() / "assets/catalogue/ore-offers.csv", "id,picture\n1,o001.png\n2,nosuch.png\n");
    const ToolRun run = runVxtool({"pack", "build", (dir.path() / "assets").string(), (dir.path() / "out").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("catalogue/ore-offers.csv: line 3 (row 2), column 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nosuch.png"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace packtest
