// An offline stage row: six cells per enemy slot, the stage's own values
// after the eighth slot, substitutes for generals the player owns, and the
// surrender values and rewards for the army's VIP rate.
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "game/battle/duel/DuelStage.h"
#include "game/core/VxFunc.h"
#include "game/data/VxRoleData.h"
#include "game/roles/RoleStats.h"

namespace {

// A stage row: slots of (speech, role, level, exp, fame, surrender), padded
// to eight, then exp, fame, two reward generals, map and story.
std::string stageRow(int no, const std::vector<std::vector<std::string>>& slots, const std::string& tail) {
    std::string row = std::to_string(no) + ",Title" + std::to_string(no) + ",Chapter";
    for (size_t i = 0; i < 8; ++i) {
        const std::vector<std::string> slot =
            i < slots.size() ? slots[i] : std::vector<std::string>{"", "0", "0", "0", "0", "0"};
        for (const std::string& cell : slot) row += "," + cell;
    }
    return row + "," + tail + "\n";
}

std::string stageTable() {
    std::string header = "no,title,chapter";
    for (int i = 1; i <= 8; ++i) {
        for (const char* name : {"speech", "role", "level", "exp", "fame", "surrender"})
            header += std::string(",") + name + std::to_string(i);
    }
    header += ",exp,fame,reward1,reward2,map,story\n";
    std::string table = header;
    table += stageRow(1,
                      {{"Come on!", "10", "3", "20", "4", "2"},
                       {"Again!", "40", "5", "30", "5", "1012"},
                       {"Never!", "41", "6", "40", "6", "2500"},
                       {"Me too", "42", "7", "50", "7", "0"}},
                      "100,14,86,0,3,The story");
    // The list ends at the first slot without a role.
    table += stageRow(2,
                      {{"One", "10", "1", "1", "1", "3"},
                       {"", "0", "0", "0", "0", "0"},
                       {"Lost", "11", "1", "1", "1", "1"}},
                      "5,1,0,0,9,Short");
    table += stageRow(3, {}, "5,1,0,0,1,Empty");
    table += stageRow(4, {{"Huge", "10", "2000000000", "1", "1", "1"}}, "5,1,0,0,1,Wild");
    return table;
}

std::string rolesTable() {
    std::string table = "id";
    for (int c = 1; c < 45; ++c) table += ",c" + std::to_string(c);
    table += "\n";
    for (int row = 1; row <= 42; ++row) {
        table += std::to_string(row);
        for (int c = 1; c < 45; ++c)
            table += c == 43 ? ",Soldier line " + std::to_string(row) : std::string(",0");
        table += "\n";
    }
    return table;
}

class Stage : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        data.writeTable("rvx009.vxk", stageTable());
        data.writeTable("rvx002.vxk", rolesTable());
        VxFunc::initStatic();
    }
    void own(int oldId) {
        VxRoleData* record = VxRoleData::create();
        record->setValueByName("m_nOldID", oldId);
        G_aRoleData.emplace_back(record);
        koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int64_t>(G_aRoleData.size()));
    }
};

TEST_F(Stage, ReadsEverySlotAndTheStageValues) {
    DuelStage stage;
    ASSERT_TRUE(stage.load(1, 2));
    EXPECT_EQ(stage.m_strTitle, "Title1");
    EXPECT_EQ(stage.m_strStory, "The story");
    EXPECT_EQ(stage.m_nExp, 200);
    EXPECT_EQ(stage.m_nFame, 28);
    EXPECT_EQ(stage.m_nRewardGeneral1, 86);
    EXPECT_EQ(stage.m_nRewardGeneral2, 0);
    EXPECT_EQ(stage.m_nMap, 3);
    ASSERT_EQ(stage.m_aEnemies.size(), 4u);
    struct Expected {
        const char* speech;
        int row, level, exp, fame, surrender;
    };
    const std::vector<Expected> expected = {
        {"Come on!", 10, 3, 20, 4, 1},  // 2 / VIP rate 2
        {"Again!", 40, 5, 30, 5, 12},   // a VIP army's code
        {"Never!", 41, 6, 40, 6, -2},
        {"Me too", 42, 7, 50, 7, 0},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const DuelStage::Enemy& e = stage.m_aEnemies[i];
        EXPECT_EQ(e.speech, expected[i].speech);
        EXPECT_EQ(e.row, expected[i].row);
        EXPECT_EQ(e.level, expected[i].level);
        EXPECT_EQ(e.exp, expected[i].exp);  // the VIP rate comes at the end of the pair
        EXPECT_EQ(e.fame, expected[i].fame);
        EXPECT_EQ(e.surrender, expected[i].surrender) << i;
        EXPECT_FALSE(e.substitute);
    }
    // Tables the stage loaded are not left in the cache.
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded(VxFunc::getEnvFileName(9)));
}

TEST_F(Stage, OwnedGeneralsSendSoldiersInTheirPlace) {
    own(40);
    own(42);
    DuelStage stage;
    ASSERT_TRUE(stage.load(1, 1));
    ASSERT_EQ(stage.m_aEnemies.size(), 4u);
    EXPECT_EQ(stage.m_aEnemies[0].row, 10);
    EXPECT_EQ(stage.m_aEnemies[0].surrender, 2);
    const DuelStage::Enemy& first = stage.m_aEnemies[1];
    EXPECT_TRUE(first.substitute);
    EXPECT_EQ(first.row, 1);
    EXPECT_EQ(first.level, 5);
    EXPECT_EQ(first.exp, 30);
    EXPECT_EQ(first.surrender, -2);
    EXPECT_EQ(first.speech, "Soldier line 1");
    EXPECT_EQ(stage.m_aEnemies[2].row, 41);
    const DuelStage::Enemy& second = stage.m_aEnemies[3];
    EXPECT_TRUE(second.substitute);
    EXPECT_EQ(second.row, 2);
    EXPECT_EQ(second.speech, "Soldier line 2");
}

TEST_F(Stage, ListsEndAtTheFirstEmptySlot) {
    DuelStage stage;
    ASSERT_TRUE(stage.load(2, 1));
    ASSERT_EQ(stage.m_aEnemies.size(), 1u);
    EXPECT_EQ(stage.m_nMap, 9);  // kept as it is: the scene draws a map for it
    EXPECT_FALSE(stage.load(3, 1));
    EXPECT_TRUE(stage.m_aEnemies.empty());
    EXPECT_FALSE(stage.load(5, 1));
    EXPECT_FALSE(stage.load(0, 1));
    ASSERT_TRUE(stage.load(4, 1));
    EXPECT_EQ(stage.m_aEnemies[0].level, RoleStats::kKamiLevelCap);
    EXPECT_FALSE(stage.load(-1, 1));
}

}  // namespace
