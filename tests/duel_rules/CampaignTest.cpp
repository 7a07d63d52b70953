// The campaign played through by rule: the team a player has on reaching
// each stage (the strongest five, the generals earlier stages gave, the
// experience their battles brought) and vxtool sim campaign's table and chart.
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelCampaign.h"
#include "game/battle/duel/DuelStage.h"
#include "game/core/Random.h"
#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "support/PackTestSupport.h"

namespace {

using Member = DuelSimulator::Member;

TEST(CampaignTeam, TheFiveHighestLevelsEarlierRecruitsFirstAmongEquals) {
    const std::vector<Member> roster = {{1, 3}, {2, 7}, {3, 3}, {4, 1}, {5, 9}, {6, 3}, {7, 2}};
    std::vector<int> picked;
    for (const Member& m : DuelCampaign::pickTeam(roster)) picked.push_back(m.oldId);
    EXPECT_EQ(picked, (std::vector<int>{5, 2, 1, 3, 6}));
    EXPECT_EQ(DuelCampaign::pickTeam({{9, 1}}).size(), 1u);
}

class Campaign : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
    }
    void TearDown() override {
        engine::AutoreleasePool::shared().drain();
        CoreTest::TearDown();
    }
};

const Member* find(const std::vector<Member>& team, int oldId) {
    for (const Member& m : team)
        if (m.oldId == oldId) return &m;
    return nullptr;
}

TEST_F(Campaign, GeneralsJoinAfterTheirStageAndNobodyLosesExperience) {
    game::seedRandom(11);
    DuelCampaign::Options options;
    options.runs = 5;
    options.lastStage = 4;
    std::vector<DuelCampaign::Stage> stages;
    std::string error;
    ASSERT_TRUE(DuelCampaign::play(options, stages, error)) << error;
    ASSERT_EQ(stages.size(), 4u);

    DuelStage first;
    ASSERT_TRUE(first.load(1, 1));
    ASSERT_GT(first.m_nRewardGeneral1, 0);
    EXPECT_EQ(find(stages[0].team, first.m_nRewardGeneral1), nullptr);
    EXPECT_NE(find(stages[1].team, first.m_nRewardGeneral1), nullptr);

    for (size_t s = 0; s < stages.size(); ++s) {
        EXPECT_EQ(stages[s].stageNo, static_cast<int>(s + 1));
        EXPECT_EQ(stages[s].runs, 5);
        EXPECT_GT(stages[s].attempts, 0) << "stage " << s + 1;
        EXPECT_LE(stages[s].team.size(), 5u);
        if (s == 0) continue;
        for (const Member& before : stages[s - 1].team) {
            const Member* after = find(stages[s].team, before.oldId);
            if (after == nullptr) continue;  // left out for a stronger general
            EXPECT_GE(after->level, before.level) << before.oldId;
            EXPECT_GE(after->exp, before.exp) << before.oldId;
        }
    }
    // The opening stages are won by the first team's battles: someone gained.
    int64_t firstExp = 0, lastExp = 0;
    for (const Member& m : stages.front().team) firstExp += m.exp;
    for (const Member& m : stages.back().team) lastExp += m.exp;
    EXPECT_GT(lastExp, firstExp);
}

TEST_F(Campaign, VxtoolPrintsTheTableAndDrawsTheChart) {
    const std::string pack = testsupport::packFolder();
    const packtest::ScratchDir scratch("campaign");
    const std::string chart = scratch.str() + "/campaign.png";
    const std::vector<std::string> args = {"sim",  "campaign", "--data", pack,    "--seed", "5",
                                           "--runs", "10",     "--stages", "3", "--plot", chart};
    const packtest::ToolRun run = packtest::runVxtool(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "stage\twin%\tturns\ttries\tteam\ttitle");
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.rfind(std::to_string(stage) + "\t", 0), 0u) << line;
    }
    EXPECT_EQ(packtest::runVxtool(args).output, run.output);

    engine::Image picture;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::FileSystem::readFileAtPath(chart, bytes)) << chart;
    ASSERT_TRUE(picture.initWithPngData(bytes.data(), bytes.size()));
    EXPECT_EQ(picture.width(), 960);
    EXPECT_EQ(picture.height(), 480);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"sim", "campaign", "--data", pack},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--runs", "0"},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--stages", "x"},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--fast"}}) {
        const packtest::ToolRun refused = packtest::runVxtool(bad);
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
    }
    EXPECT_EQ(packtest::runVxtool({"sim", "campaign", "--data", pack + "/absent", "--seed", "1"}).exitCode, 1);
}

}  // namespace
