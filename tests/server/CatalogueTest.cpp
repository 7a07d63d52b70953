// The designer's catalogue as the server reads it: the shipped files load
// with every column, the provinces are named as the game names them, a
// description keeps its commas, and a bad row stops the start naming its file
// and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ServerTestSupport.h"
#include "server/core/Catalogue.h"
#include "server/core/ServerData.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

const char* const kEquipmentHeader =
    "eqid,kindid,type,name,picture,canlist,level,price,a,d,fara,fard,cea,ced,speed,luck,hp,mp,description\n";
// Here the description is not last: effect and value follow it, so a comma in the text shifts them
// when columns are counted from the front.
const char* const kToolHeader = "key,name,number,price,picture,description,effect,value\n";
const char* const kOreHeader = "kind,index,env,picture,baseprice,onsale\n";

// Gives each test a folder of its own, filled with small catalogue files and removed afterwards. A
// test writes all three files with writeAll and then loads them, either through loadError or
// directly.
class CatalogueFiles : public ::testing::Test {
protected:
    void SetUp() override { dir_ = tempFolder("catalogue"); }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // load right after sees the full text. An existing file is replaced, which lets a loop reuse
    // the folder.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
    // Writes the three files together, since the load needs each of them; a test that is about one
    // file passes good rows for the others.
    void writeAll(const std::string& equipment, const std::string& tools, const std::string& ores) {
        write("equipment.csv", kEquipmentHeader + equipment);
        write("tools.csv", kToolHeader + tools);
        write("ores.csv", kOreHeader + ores);
    }
    // The DataError message of loading the folder ("" when it loads).
    std::string loadError() {
        // Catches DataError alone. Any other exception leaves the helper and fails the test, so it
        // cannot pass for a refused row.
        try {
            server::Catalogue::load(dir_);
        } catch (const server::DataError& e) {
            return e.what();
        }
        return "";
    }
    std::string dir_;
};

TEST(Catalogue, ShippedFilesLoadIntoTheServerData) {
    // Goes through ServerData, so the test also covers the path from the assets folder to the
    // catalogue. The values below are copied from the shipped files and must change with them.
    const server::ServerData data = server::ServerData::load(OSTREVALE_SOURCE_DIR "/assets");
    const server::Catalogue& c = data.catalogue();
    ASSERT_FALSE(c.equipment().empty());
    ASSERT_FALSE(c.tools().empty());
    ASSERT_EQ(c.ores().size(), 8u);

    // A lookup returns a null pointer for an unknown id, hence the stop before each first use.
    const server::EquipmentRecord* sword = c.findEquipment(1);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->name, "Iron Sword");
    EXPECT_EQ(sword->picture, "eq001.png");
    EXPECT_EQ(sword->price, 200);
    EXPECT_EQ(sword->a, 8);
    EXPECT_EQ(sword->description, "A plain soldier's sword. Better than bare hands.");

    const server::ToolRecord* manual = c.findTool("t01");
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->number, 1);
    EXPECT_EQ(manual->price, 300);
    EXPECT_EQ(manual->effect, 1);
    EXPECT_EQ(manual->value, 5);

    // Ores are looked up by kind, not by index: asking for 2 gives the record whose index is 1.
    const server::OreRecord* second = c.findOre(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->env, 1001);
    EXPECT_EQ(second->basePrice, 20);
    EXPECT_TRUE(second->onSale);
    EXPECT_FALSE(c.findOre(1)->onSale);
    EXPECT_EQ(c.findEquipment(9999), nullptr);
    EXPECT_EQ(c.findTool("none"), nullptr);
}

// The server's province names reach the player beside the game's own (the
// province lobby's lines, the news under the province's title): both tables
// name province n alike.
TEST(Catalogue, TheServerNamesEachProvinceAsTheGameDoes) {
    const server::ServerData data = server::ServerData::load(OSTREVALE_SOURCE_DIR "/assets");
    std::map<int, std::string> game;
    std::ifstream env(OSTREVALE_SOURCE_DIR "/assets/tables/env.csv");
    for (std::string line; std::getline(env, line);) {
        const size_t comma = line.find(',');
        // Skips headers and broken lines, and keeps std::stoi from throwing. In "721,Name" the
        // first character that is no digit is the comma at 3, so the row counts; in "id,name" it
        // is at 0, so it does not.
        if (comma == std::string::npos || comma == 0 || line.find_first_not_of("0123456789") != comma) continue;
        const int number = std::stoi(line.substr(0, comma));
        // The game keeps province n under number 720 + n, so 721 becomes 1 and 733 becomes 13. The
        // name is the whole rest of the line.
        if (number > 720 && number <= 733) game[number - 720] = line.substr(comma + 1);
    }
    // Also catches an env.csv that could not be opened, as the loop would then leave the map
    // empty.
    ASSERT_EQ(game.size(), 13u);
    ASSERT_EQ(data.provinces().size(), 13u);
    // Indexing the map with an unknown number yields an empty name, so a wrong n shows as a failed
    // comparison and not as a crash.
    for (const server::ProvinceRow& row : data.provinces()) EXPECT_EQ(row.name, game[row.n]) << "province " << row.n;
}

TEST_F(CatalogueFiles, ADescriptionKeepsItsCommas) {
    // The tool row splits into ten pieces for eight columns: five before the description, three
    // that belong to it, and two after it. The checks on effect and value below show that those
    // come from the end of the row.
    writeAll("7,2,1,Spear,e.png,1-2,3,450,14,0,0,0,0,0,0,0,0,0,Long, sharp, heavy.\n",
             "t9,Drill,2,300,t.png,Defence +5, for a day, or two.,2,5\n", "1,0,1000,o.png,0,0\n");
    // Loads once only for the message, so a refused row is reported with its reason before the
    // real load.
    ASSERT_EQ(loadError(), "");
    const server::Catalogue c = server::Catalogue::load(dir_);
    EXPECT_EQ(c.findEquipment(7)->description, "Long, sharp, heavy.");
    EXPECT_EQ(c.findEquipment(7)->canlist, "1-2");
    EXPECT_EQ(c.findTool("t9")->description, "Defence +5, for a day, or two.");
    EXPECT_EQ(c.findTool("t9")->effect, 2);
    EXPECT_EQ(c.findTool("t9")->value, 5);
}

TEST_F(CatalogueFiles, ABadRowNamesItsFileAndLine) {
    // One good row for each file. A case replaces or extends just one of them, so the other two
    // files cannot cause the error.
    const std::string goodEquipment = "1,1,1,Sword,e.png,0,1,200,8,0,0,0,0,0,0,0,0,0,Plain.\n";
    const std::string goodTool = "t1,Manual,1,300,t.png,Attack +5.,1,5\n";
    const std::string goodOre = "1,0,1000,o.png,0,0\n";
    struct Case {
        const char* what;
        std::string equipment, tools, ores;
        std::string expected;  // start of the message after the folder
    };
    const std::vector<Case> cases = {
        {"price not a number", goodEquipment + "2,1,1,Axe,e.png,0,1,lots,8,0,0,0,0,0,0,0,0,0,x\n", goodTool, goodOre,
         "/equipment.csv:3: price is not a number"},
        {"too few columns", "1,1,1,Sword,e.png,0,1,200,8\n", goodTool, goodOre, "/equipment.csv:2: 19 columns"},
        {"eqid twice", goodEquipment + goodEquipment, goodTool, goodOre, "/equipment.csv:3: eqid 1 appears twice"},
        {"separator in a name", "1,1,1,Sw^ord,e.png,0,1,200,8,0,0,0,0,0,0,0,0,0,x\n", goodTool, goodOre,
         "/equipment.csv:2: name may not hold"},
        {"list separator in a picture", "1,1,1,Sword,e_1.png,0,1,200,8,0,0,0,0,0,0,0,0,0,x\n", goodTool, goodOre,
         "/equipment.csv:2: picture may not hold"},
        {"canlist not role ids", "1,1,1,Sword,e.png,all,1,200,8,0,0,0,0,0,0,0,0,0,x\n", goodTool, goodOre,
         "/equipment.csv:2: canlist"},
        {"tool value missing", goodEquipment, "t1,Manual,1,300,t.png,Attack,1,\n", goodOre,
         "/tools.csv:2: value is not a number"},
        {"tool key twice", goodEquipment, goodTool + goodTool, goodOre, "/tools.csv:3: key t1 appears twice"},
        {"negative tool price", goodEquipment, "t1,Manual,1,-3,t.png,Attack,1,5\n", goodOre,
         "/tools.csv:2: price may not be negative"},
        {"ore kind out of range", goodEquipment, goodTool, "9,0,1000,o.png,0,0\n", "/ores.csv:2: kind must be 1-8"},
        {"ore slot twice", goodEquipment, goodTool, goodOre + "2,0,1001,o.png,5,1\n",
         "/ores.csv:3: index 0 appears twice"},
        {"ore onsale not a flag", goodEquipment, goodTool, "1,0,1000,o.png,0,2\n", "/ores.csv:2: onsale must be"},
    };
    for (const Case& c : cases) {
        writeAll(c.equipment, c.tools, c.ores);
        const std::string error = loadError();
        // Searching backwards from position 0 tests whether the message starts with the expected
        // text, so a case may leave out the end of the wording. A load that succeeds gives "" and
        // fails here too.
        EXPECT_EQ(error.rfind(dir_ + c.expected, 0), 0u) << c.what << ": " << error;
    }
    // The last case left good equipment and tools behind, so the missing file is the only cause
    // left. This message is compared in full.
    fs::remove(dir_ + "/ores.csv");
    EXPECT_EQ(loadError(), "cannot read " + dir_ + "/ores.csv");
}

}  // namespace
}  // namespace servertest
