// The table cache: parsing, the out-of-range rules and bad files.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

#include "game/data/CsvUtil.h"
#include "game/data/FileLoadUtil.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"

namespace {

// Serves scrambled tables from memory through the replaceable reader.
class CsvUtilTest : public ::testing::Test {
protected:
    // Installs a reader that answers from the files map. The reader belongs to a shared object and
    // captures this fixture, so it is valid only while the fixture lives.
    void SetUp() override {
        FileLoadUtil::sharedFileLoadUtil()->setFileReader(
            [this](const std::string& name, std::vector<uint8_t>& b) {
                // Counted before the lookup, so failed reads count too; the test of the missing
                // file relies on that.
                ++reads[name];
                auto it = files.find(name);
                if (it == files.end()) return false;
                b = it->second;
                return true;
            });
    }
    // Takes the reader away from the shared object, which outlives the fixture the lambda points
    // to.
    void TearDown() override { FileLoadUtil::sharedFileLoadUtil()->setFileReader(nullptr); }

    // Scrambles the text with the table key, as the loader expects to undo it. Only the backing
    // file changes: a table that csv has already cached keeps its old content.
    void put(const std::string& name, const std::string& text) {
        files[name] =
            VxCodec::Encode(std::vector<uint8_t>(text.begin(), text.end()), CodecSettings::kTableKey);
    }

    std::map<std::string, std::vector<uint8_t>> files;
    // Number of reads per name, which shows whether an answer came from the cache.
    std::map<std::string, int> reads;
    CsvUtil csv;
};

TEST_F(CsvUtilTest, ColumnsAreThoseOfRowZero) {
    // The text has five rows: three cells, two, none, five, and a last one without a line feed.
    // The column count 3 comes from row 0 alone.
    put("t.vxk", "a,b,c\n1,2\n\nx,y,z,w,v\nlast");
    EXPECT_EQ(csv.getFileRowColNum("t.vxk"), std::make_pair(5, 3));
    EXPECT_EQ(csv.get(0, 2, "t.vxk"), "c");
    EXPECT_EQ(csv.get(1, 1, "t.vxk"), "2");
    EXPECT_EQ(csv.get(1, 2, "t.vxk"), "");  // row 1 is short
    EXPECT_EQ(csv.get(2, 0, "t.vxk"), "");  // an empty line is an empty row
    EXPECT_EQ(csv.get(3, 2, "t.vxk"), "z");
    EXPECT_EQ(csv.get(3, 3, "t.vxk"), "");  // exists, but row 0 has 3 cells
    EXPECT_EQ(csv.get(4, 0, "t.vxk"), "last");
    // Positions far outside and negative ones must give the empty value, not fail.
    for (auto [row, col] : {std::pair{5, 0}, {-1, 0}, {0, -1}, {100000, 100000}}) {
        EXPECT_EQ(csv.get(row, col, "t.vxk"), "") << row << "," << col;
        EXPECT_EQ(csv.getInt(row, col, "t.vxk"), 0);
    }
    EXPECT_EQ(reads["t.vxk"], 1);  // cached after the first read
}

TEST_F(CsvUtilTest, RowFiveWithMoreCellsThanRowZero) {
    put("t.vxk", "h0,h1,h2\nr1\nr2\nr3\nr4\na,b,c,d,e\n");
    // Cell "d" exists in row 5, but column 3 is beyond the three columns of row 0.
    EXPECT_EQ(csv.get(5, 3, "t.vxk"), "");
    EXPECT_EQ(csv.get(5, 2, "t.vxk"), "c");
}

TEST_F(CsvUtilTest, CellsFollowTheSplitRules) {
    // The rows split into "a" and "b", then an empty cell and "a", then two empty cells: each
    // comma ends a cell, and an empty rest after the last one is dropped.
    put("t.vxk", "a,b,\n,a\n,,\n");
    const CsvUtil::Table& t = csv.table("t.vxk");
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cellCount(0), 2);  // a trailing empty cell is dropped
    EXPECT_EQ(t.cell(1, 0), "");
    EXPECT_EQ(t.cell(1, 1), "a");
    EXPECT_EQ(t.cellCount(2), 2);
}

TEST_F(CsvUtilTest, MissingEmptyAndUnterminatedFiles) {
    put("empty.vxk", "");
    put("nolf.vxk", "0,zero\n1,one");
    put("lf.vxk", "0,zero\n1,one\n");
    // Two line feeds make two rows without cells, so the size is 2 by 0 and not 0 by 0.
    put("blank.vxk", "\n\n");
    EXPECT_FALSE(csv.loadFile("missing.vxk"));
    // An empty file loads successfully and a missing one does not, yet both then answer as a table
    // of no rows.
    EXPECT_TRUE(csv.loadFile("empty.vxk"));
    for (const char* name : {"missing.vxk", "empty.vxk"}) {
        EXPECT_EQ(csv.getFileRowColNum(name), std::make_pair(0, 0)) << name;
        EXPECT_EQ(csv.get(0, 0, name), "") << name;
        EXPECT_EQ(csv.getInt(0, 0, name), 0) << name;
        // Even the empty text is not found, since there is no row to compare it with.
        EXPECT_EQ(csv.findValueInWithLine("", 0, name), -1) << name;
    }
    EXPECT_EQ(csv.getFileRowColNum("nolf.vxk"), std::make_pair(2, 2));
    EXPECT_EQ(csv.getFileRowColNum("lf.vxk"), std::make_pair(2, 2));
    EXPECT_EQ(csv.get(1, 1, "nolf.vxk"), "one");
    EXPECT_EQ(csv.getFileRowColNum("blank.vxk"), std::make_pair(2, 0));
    EXPECT_EQ(csv.get(0, 0, "blank.vxk"), "");
    // A missing file is remembered as empty, not read again on every get.
    csv.get(0, 0, "missing.vxk");
    EXPECT_EQ(reads["missing.vxk"], 1);
}

TEST_F(CsvUtilTest, NumbersFromCells) {
    // The trailing comma adds no cell, so there are 12 columns.
    put("n.vxk", "12,-7,  3x,x3,+4,2.5,1e3,-0.25e1,99999999999,-99999999999,1e999,1e-999,\n");
    EXPECT_EQ(csv.getFileRowColNum("n.vxk").second, 12);
    // Whole numbers are read up to the first character that does not fit: "  3x" gives 3, "1e3"
    // gives 1 and "-0.25e1" gives 0. Values out of range stop at the limits of int. The last two
    // columns are checked as floats only.
    const int ints[] = {12, -7, 3, 0, 4, 2, 1, 0, INT_MAX, INT_MIN};
    for (int col = 0; col < 10; ++col) EXPECT_EQ(csv.getInt(0, col, "n.vxk"), ints[col]) << col;
    EXPECT_FLOAT_EQ(csv.getFloat(0, 5, "n.vxk"), 2.5f);
    EXPECT_FLOAT_EQ(csv.getFloat(0, 6, "n.vxk"), 1000.0f);
    EXPECT_FLOAT_EQ(csv.getFloat(0, 7, "n.vxk"), -2.5f);
    EXPECT_FLOAT_EQ(csv.getFloat(0, 3, "n.vxk"), 0.0f);
    EXPECT_FLOAT_EQ(csv.getFloat(0, 2, "n.vxk"), 3.0f);
    // Too large for a float gives infinity; the too small value in the next column gives 0.
    EXPECT_TRUE(std::isinf(csv.getFloat(0, 10, "n.vxk")));
    EXPECT_FLOAT_EQ(csv.getFloat(0, 11, "n.vxk"), 0.0f);
}

TEST_F(CsvUtilTest, FindValueInWithLine) {
    put("f.vxk", "id,name\n1,Liu Bei\n2,Guan Yu\n3,Liu Bei\n");
    // The header counts as row 0, and of the two equal cells in rows 1 and 3 the first is
    // returned.
    EXPECT_EQ(csv.findValueInWithLine("Liu Bei", 1, "f.vxk"), 1);
    EXPECT_EQ(csv.findValueInWithLine("Guan", 1, "f.vxk"), -1);  // whole cell only
    EXPECT_EQ(csv.findValueInWithLine("3", 0, "f.vxk"), 3);
    // Column 2 does not exist in this table, so nothing matches.
    EXPECT_EQ(csv.findValueInWithLine("Liu Bei", 2, "f.vxk"), -1);
}

TEST_F(CsvUtilTest, ReloadReplacesAndReleaseDrops) {
    put("r.vxk", "old\n");
    EXPECT_EQ(csv.get(0, 0, "r.vxk"), "old");
    put("r.vxk", "new\n");
    // The changed file is not noticed while the table is cached; only loadFile, or a release
    // followed by a new read, brings in the new content.
    EXPECT_EQ(csv.get(0, 0, "r.vxk"), "old");
    csv.loadFile("r.vxk");
    EXPECT_EQ(csv.get(0, 0, "r.vxk"), "new");
    put("r.vxk", "newer\n");
    csv.releaseFile("r.vxk");
    EXPECT_FALSE(csv.isLoaded("r.vxk"));
    EXPECT_EQ(csv.get(0, 0, "r.vxk"), "newer");
    put("s.vxk", "s\n");
    csv.get(0, 0, "s.vxk");
    // Drops the whole cache: s.vxk goes as well, although only r.vxk is named.
    csv.releaseAllVX("r.vxk");
    EXPECT_FALSE(csv.isLoaded("r.vxk"));
    EXPECT_FALSE(csv.isLoaded("s.vxk"));
}

TEST(CsvUtilParse, KeepsZeroBytesAndUtf8AsTheyAre) {
    // The length 8 is given because a plain literal would end at the zero byte: 3 bytes, a comma,
    // "a", zero, "b" and the line feed.
    CsvUtil::Table t = CsvUtil::parse(std::string("\xE5\x88\x98,a\0b\n", 8));
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.cell(0, 0), "\xE5\x88\x98");
    EXPECT_EQ(t.cell(0, 1), std::string_view("a\0b", 3));
    EXPECT_EQ(t.cell(0, 2), "");
    EXPECT_EQ(t.cell(1, 0), "");
}

}  // namespace
