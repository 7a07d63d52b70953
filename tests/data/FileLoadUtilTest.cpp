// Data-file reading: the data folder, refused names and lines of a table file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/data/FileLoadUtil.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the seed and the test. The loader is one shared
// object, so its folder and reader are set on entry and the folder is reset on exit.
class FileLoadUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ov-fileload-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "sub");
        // Drops a reader that an earlier test may have left, so files really come from the folder.
        util->setFileReader(nullptr);
        util->setDataFolder(dir.string());
    }
    void TearDown() override {
        util->setDataFolder("");
        fs::remove_all(dir);
    }
    // Opened as binary so that the bytes reach the disk unchanged.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    fs::path dir;
    FileLoadUtil* util = FileLoadUtil::sharedFileLoadUtil();
};

TEST_F(FileLoadUtilTest, ReadsTheDataFolderAndRefusesEscapes) {
    write("a.vxk", std::string("x\0y", 3));
    write("sub/b.vxk", "b");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(util->readFile("a.vxk", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'x', 0, 'y'}));
    EXPECT_TRUE(util->readFile("sub/b.vxk", bytes));
    // Refused are the empty name, "..", even where the path leads back inside, an absolute path to
    // an existing file, a backslash and a zero byte. A folder and a missing file fail too.
    for (std::string bad : {std::string(), std::string("../a.vxk"), std::string("sub/../a.vxk"),
                            (dir / "a.vxk").string(), std::string("sub\\b.vxk"), std::string("a.vxk\0z", 7),
                            std::string("sub"), std::string("none.vxk")}) {
        // Filled beforehand, so the check below proves that a failed read empties the buffer.
        bytes = {1};
        EXPECT_FALSE(util->readFile(bad, bytes)) << bad;
        EXPECT_TRUE(bytes.empty()) << bad;
    }
}

TEST_F(FileLoadUtilTest, ReplaceableReaderStillGetsOnlySafeNames) {
    std::vector<std::string> asked;
    util->setFileReader([&](const std::string& name, std::vector<uint8_t>& b) {
        asked.push_back(name);
        b = {'k'};
        return true;
    });
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(util->readFile("vx99.vxk", bytes));
    EXPECT_FALSE(util->readFile("../etc/passwd", bytes));
    // The name with ".." was refused before the reader was asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"vx99.vxk"}));
    // The reader refers to local variables of this test and has to go before they do.
    util->setFileReader(nullptr);
}

TEST_F(FileLoadUtilTest, DataLinesAreTheUnscrambledTextCutAtLineFeeds) {
    const std::string text = "0,Font\n1,Hello\n\n3,End";
    std::vector<uint8_t> scrambled =
        VxCodec::Encode(std::vector<uint8_t>(text.begin(), text.end()), CodecSettings::kTableKey);
    write("t.vxk", std::string(scrambled.begin(), scrambled.end()));
    // The empty line stays as an entry, and the last line counts without a line feed.
    EXPECT_EQ(util->getDataLines("t.vxk"), (std::vector<std::string>{"0,Font", "1,Hello", "", "3,End"}));
    EXPECT_TRUE(util->getDataLines("missing.vxk").empty());
    write("empty.vxk", "");
    // Starts with content to show that reading an empty file succeeds and still clears the output.
    std::string out = "junk";
    EXPECT_TRUE(util->readDataText("empty.vxk", out));
    EXPECT_EQ(out, "");
}

}  // namespace
