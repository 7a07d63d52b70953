// Data-file names, environment texts, env texts as formats, the roles-table
// lookups and the start-up check of the data files against their digests.
#include <cctype>
#include <filesystem>

#include "support/CoreTestSupport.h"
#include "engine/Log.h"
#include "game/core/VxFunc.h"
#include "game/net/VxMD5.h"

namespace {

using coretest::CoreTest;

// Adds the environment table that the lookups below read. The numbers are sparse on purpose: the
// tests also ask for numbers between and beyond these rows.
class TextTables : public CoreTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, because the table is written through it.
        CoreTest::SetUp();
        writeEnv({{0, "DejaVu Sans"},
                  {200, "/vx/chkver"},
                  {515, "share"},
                  {566, "Version %s"},
                  {567, "Level %d of %d"},
                  {596, "http://game.example.invalid"},
                  {665, "general message"}});
    }
};

// File numbers run from 1 to 11, and a number on either side gives an empty name. The fixture
// starts in the language with the "r" prefix.
TEST_F(TextTables, FileNamesFollowTheLanguage) {
    EXPECT_EQ(VxFunc::getEnvFileName(1), "rvx001.vxk");
    EXPECT_EQ(VxFunc::getEnvFileName(11), "rvx011.vxk");
    EXPECT_EQ(VxFunc::getEnvFileName(0), "");
    EXPECT_EQ(VxFunc::getEnvFileName(12), "");
    EXPECT_EQ(VxFunc::getFileNameByLanguage("mg006.png"), "rmg006.png");
    VxFunc::setGInt(GInt::Language, 1);
    // Called after each language change, before the numbered names are asked for again.
    VxFunc::initCsvFileName();
    EXPECT_EQ(VxFunc::getEnvFileName(2), "vx002.vxk");
    EXPECT_EQ(VxFunc::getFileNameByLanguage("mg006.png"), "mg006.png");
    VxFunc::setGInt(GInt::Language, 2);
    VxFunc::initCsvFileName();
    EXPECT_EQ(VxFunc::getEnvFileName(10), "fvx010.vxk");
    EXPECT_EQ(VxFunc::getFileNameByLanguage("mg006.png"), "fmg006.png");
}

TEST_F(TextTables, EnvironmentTextsByNumber) {
    EXPECT_EQ(VxFunc::getDataEnv(515), "share");
    EXPECT_EQ(VxFunc::getFontName(), "DejaVu Sans");
    // Message 3 has no row of its own here, and the answer is the text stored under 665.
    EXPECT_EQ(VxFunc::getMsgFromEnv(3), "general message");
    // The address is text 596 with the text of the given number appended, here the path under 200.
    EXPECT_EQ(VxFunc::getUrlVX(200), "http://game.example.invalid/vx/chkver");
    // A number inside the table's range but without a text reads as "-", whereas numbers outside
    // the range give an empty text.
    EXPECT_EQ(VxFunc::getDataEnv(201), "-");
    EXPECT_EQ(VxFunc::getDataEnv(5000), "");
    EXPECT_EQ(VxFunc::getDataEnv(-1), "");
    EXPECT_TRUE(VxFunc::getCsv()->isLoaded("rvx001.vxk")) << "file 1 stays cached";
    VxFunc::ReleaseCsv();
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded("rvx001.vxk"));
}

// The file is removed before the first lookup of this test, so no lookup here can have cached it.
TEST_F(TextTables, MissingDataFileGivesEmptyTexts) {
    std::filesystem::remove(data.path() + "/rvx001.vxk");
    EXPECT_EQ(VxFunc::getDataEnv(515), "");
    EXPECT_EQ(VxFunc::getFontName(), "");
    // The address is empty as a whole, not a half-built one.
    EXPECT_EQ(VxFunc::getUrlVX(200), "");
}

// The format comes from a data file, so the kinds and number of the arguments can only be checked
// at run time. A mismatch must still return readable text and leave a line in the log.
TEST_F(TextTables, EnvTextsAsFormatsAreTypeChecked) {
    VxFunc::initStatic();
    // Capturing starts after initStatic, so the check for an empty log speaks only of the
    // formatting calls.
    engine::LogCapture log;
    EXPECT_EQ(VxFunc::formatEnv(566, "1.19"), "Version 1.19");
    EXPECT_EQ(VxFunc::formatEnv(567, 3, 9), "Level 3 of 9");
    EXPECT_TRUE(log.lines().empty());

    // Wrong kinds, too few and too many arguments never reach printf.
    const std::string wrongKind = VxFunc::formatEnv(566, 42);
    // Only the presence of the value is checked; the exact wording around it is left open.
    EXPECT_NE(wrongKind.find("42"), std::string::npos);
    EXPECT_FALSE(log.lines().empty());
    // Emptied between the cases, otherwise the log line of the previous case would satisfy the
    // next check.
    log.clear();
    EXPECT_NE(VxFunc::formatEnv(567, 3).find("Level 3"), std::string::npos);
    EXPECT_FALSE(log.lines().empty());
    log.clear();
    // In printf %n writes through a pointer argument. Here it must take no argument at all, so "a"
    // goes to the %s after it.
    EXPECT_EQ(VxFunc::formatText("%n %s", "a"), "%n a") << "an unknown conversion stays as written";
    EXPECT_FALSE(log.lines().empty());
}

// Puts a small roles table on top of the environment texts. Its header is row 0, so the ids 1 and
// 2 stand in rows 1 and 2.
class RoleTable : public TextTables {
protected:
    void SetUp() override {
        TextTables::SetUp();
        data.writeTable("rvx002.vxk",
                        "id,bmp,name,kind,c4,x\n"
                        "1,11,Cao Cao,3,0,44\n"
                        "2,25,Liu Bei,5,0,55\n");
    }
};

TEST_F(RoleTable, NamePictureAndKindFromTheRolesTable) {
    int bmp = 0, kind = 0, x = 0;
    // The name is returned and the other cells come back through the pointers: id 2 gives bmp 25,
    // kind 5 and x 55, the last cell of its row.
    EXPECT_EQ(VxFunc::getRoleNameFormCSV(2, &bmp, &kind, &x), "Liu Bei");
    EXPECT_EQ(bmp, 25);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(x, 55);
    EXPECT_EQ(VxFunc::GetBmpNo(1), 11);
    // An unknown id must overwrite the results of the lookup before it: bmp goes from 25 back to
    // 0.
    EXPECT_EQ(VxFunc::getRoleNameFormCSV(9, &bmp, &kind, &x), "");
    EXPECT_EQ(bmp, 0);
    // An id found in the table is returned as it is; 3 is not in it, so the second argument comes
    // back instead.
    EXPECT_EQ(VxFunc::getCanUseOldID(2, 5), 2);
    EXPECT_EQ(VxFunc::getCanUseOldID(3, 5), 5);
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded("rvx002.vxk")) << "released after a lookup";

    // Loaded by the caller this time. The lookup must release only what it loaded itself, or a
    // scene would lose its table.
    VxFunc::getCsv()->loadFile("rvx002.vxk");
    EXPECT_EQ(VxFunc::GetBmpNo(2), 25);
    EXPECT_TRUE(VxFunc::getCsv()->isLoaded("rvx002.vxk")) << "a table a scene loaded stays";
}

// Provides two tables and one raw file to be checked. The digest table vx99.vxk is left out, so
// each test writes its own and can begin without one.
class FileCheck : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        writeEnv({{0, "font"}});
        data.writeTable("rvx002.vxk", "a,b\n1,2\n");
        // Holds a zero byte and 255, so the digest has to cover plain binary data and not stop at
        // the zero.
        data.writeRaw("btn.vxk", {1, 2, 3, 0, 255});
    }
    // Hashes the current content of the file, so a digest taken before a later write no longer
    // fits.
    std::string digestOf(const std::string& name) const { return VxMD5::hexDigest(data.read(name)); }
    void writeDigests(const std::string& csv) const { data.writeTable("vx99.vxk", csv); }
};

TEST_F(FileCheck, GoodTablePasses) {
    writeDigests("rvx001.vxk," + digestOf("rvx001.vxk") + "\nrvx002.vxk," + digestOf("rvx002.vxk") +
                 "\nbtn.vxk," + digestOf("btn.vxk") + "\n");
    EXPECT_TRUE(VxFunc::checkFileSystemVX());
    // The digest table is needed only during the check and must not stay in the cache.
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded("vx99.vxk"));
}

TEST_F(FileCheck, ChangedFileFails) {
    writeDigests("rvx001.vxk," + digestOf("rvx001.vxk") + "\nbtn.vxk," + digestOf("btn.vxk") + "\n");
    // Written after the digests were taken, with only the last byte changed from 255 to 254. The
    // order matters: digests taken afterwards would match again.
    data.writeRaw("btn.vxk", {1, 2, 3, 0, 254});
    EXPECT_FALSE(VxFunc::checkFileSystemVX());
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded("vx99.vxk")) << "the table is dropped on a mismatch";
}

// Each step replaces the digest table and leaves one thing wrong, so every refusal has a single
// cause.
TEST_F(FileCheck, EmptyMissingOrBrokenTablesFail) {
    EXPECT_FALSE(VxFunc::checkFileSystemVX()) << "no table";
    writeDigests("");
    EXPECT_FALSE(VxFunc::checkFileSystemVX()) << "empty table";
    writeDigests("gone.vxk," + digestOf("btn.vxk") + "\n");
    EXPECT_FALSE(VxFunc::checkFileSystemVX()) << "listed file missing";
    // The digest is right except for the case of its letters, which shows that the comparison is
    // exact.
    std::string upper = digestOf("btn.vxk");
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    writeDigests("btn.vxk," + upper + "\n");
    EXPECT_FALSE(VxFunc::checkFileSystemVX()) << "digests are lower-case";
    writeDigests("btn.vxk\n");
    EXPECT_FALSE(VxFunc::checkFileSystemVX()) << "no digest column";
    // One character over the limit. The file exists and its digest is right, so only the length of
    // the name can cause the refusal.
    const std::string longName(30, 'a');
    data.writeRaw(longName, {1});
    writeDigests(longName + "," + digestOf(longName) + "\n");
    EXPECT_FALSE(VxFunc::checkFileSystemVX()) << "names are at most 29 characters";
}

}  // namespace
