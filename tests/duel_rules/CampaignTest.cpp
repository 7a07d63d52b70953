// The campaign played through by rule: the team a player has on reaching
// each stage (the strongest five, the generals earlier stages gave, the
// experience their battles brought), playthroughs pooled, vxtool sim
// campaign's table and chart, and the shipped stages' difficulty curve.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelCampaign.h"
#include "game/battle/duel/DuelStage.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "support/PackTestSupport.h"

namespace {

using Member = DuelSimulator::Member;

// Levels 9 and 7 come first, then the three generals at level 3 in roster order: 1, 3, 6. That
// fills the five places, and generals 7 and 4, at levels 2 and 1, are left out. The sort must keep
// the order of equals for this to hold.
TEST(CampaignTeam, TheFiveHighestLevelsEarlierRecruitsFirstAmongEquals) {
    const std::vector<Member> roster = {{1, 3}, {2, 7}, {3, 3}, {4, 1}, {5, 9}, {6, 3}, {7, 2}};
    std::vector<int> picked;
    for (const Member& m : DuelCampaign::pickTeam(roster)) picked.push_back(m.oldId);
    EXPECT_EQ(picked, (std::vector<int>{5, 2, 1, 3, 6}));
    // A roster smaller than five gives a smaller team; it is not padded.
    EXPECT_EQ(DuelCampaign::pickTeam({{9, 1}}).size(), 1u);
}

// Runs are fixed at 10, so each win is worth ten points of win rate. The first team member carries
// the lead level that the pool reports as lowest and highest.
DuelCampaign::Stage stageOf(int stageNo, int lead, int wins, double turns, int attempts) {
    DuelCampaign::Stage stage;
    stage.stageNo = stageNo;
    stage.title = "S" + std::to_string(stageNo);
    stage.team = {{91, lead}, {24, 1}};
    stage.wins = wins;
    stage.runs = 10;
    stage.averageTurns = turns;
    stage.attempts = attempts;
    return stage;
}

TEST(CampaignPool, EachStagePoolsThePlaythroughsThatReachedIt) {
    // The second playthrough stops at stage 2 (not won), the third never
    // got past stage 1.
    const std::vector<std::vector<DuelCampaign::Stage>> playthroughs = {
        {stageOf(1, 3, 10, 4, 1), stageOf(2, 5, 6, 10, 2), stageOf(3, 8, 5, 12, 1)},
        {stageOf(1, 2, 8, 6, 1), stageOf(2, 4, 0, 30, 0)},
        {stageOf(1, 1, 9, 5, 3)},
    };
    const std::vector<DuelCampaign::Summary> pooled = DuelCampaign::pool(playthroughs);
    ASSERT_EQ(pooled.size(), 3u);
    EXPECT_EQ(pooled[0].reached, 3);
    EXPECT_EQ(pooled[0].won, 3);
    // Wins are pooled over all runs: 10 + 8 + 9 of 30 is 90 percent.
    EXPECT_DOUBLE_EQ(pooled[0].winRate(), 90.0);
    EXPECT_DOUBLE_EQ(pooled[0].averageTurns, 5.0);
    // Attempts 1, 1 and 3 over the three playthroughs that won the stage.
    EXPECT_DOUBLE_EQ(pooled[0].averageTries, 5.0 / 3);
    EXPECT_EQ(pooled[0].lowestLead, 1);
    EXPECT_EQ(pooled[0].highestLead, 3);
    EXPECT_EQ(pooled[1].reached, 2);
    EXPECT_EQ(pooled[1].won, 1);
    // The playthrough that failed here still counts towards the rate: 6 + 0 wins of 20 runs.
    EXPECT_DOUBLE_EQ(pooled[1].winRate(), 30.0);
    // It is left out of the tries, though, since its 0 attempts stand for a stage not won: 2 over
    // one playthrough, not 2 over two.
    EXPECT_DOUBLE_EQ(pooled[1].averageTries, 2.0);
    EXPECT_EQ(pooled[2].reached, 1);
    EXPECT_EQ(pooled[2].title, "S3");
    EXPECT_TRUE(DuelCampaign::pool({}).empty());

    // Path 0 runs on the given seed itself; later paths get seeds of their own, which also differ
    // from one base seed to the next.
    EXPECT_EQ(DuelCampaign::pathSeed(7, 0), 7u);
    EXPECT_NE(DuelCampaign::pathSeed(7, 1), DuelCampaign::pathSeed(8, 1));
    EXPECT_NE(DuelCampaign::pathSeed(7, 1), DuelCampaign::pathSeed(7, 2));
}

class Campaign : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A fatal failure inside a helper returns from that helper alone. The macro makes it end
        // SetUp as well, before the folder is set.
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        // Comes after the base SetUp, so that the pack's folder is the one in force during the
        // test.
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
    }
    void TearDown() override {
        // Objects waiting in the pool are released first, while what the base fixture set up is
        // still there.
        engine::AutoreleasePool::shared().drain();
        CoreTest::TearDown();
    }
};

// Returns null when the general is not in the team. The pointer leads into the vector passed in,
// so it must not outlive it; a temporary team would leave it dangling.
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
    // Four entries mean the playthrough got as far as stage 4, which the checks on neighbouring
    // stages below depend on.
    ASSERT_EQ(stages.size(), 4u);

    DuelStage first;
    ASSERT_TRUE(first.load(1, 1));
    // Makes sure stage 1 gives a general at all; otherwise the two lookups below would prove
    // nothing.
    ASSERT_GT(first.m_nRewardGeneral1, 0);
    // A stage's team is the one the player has on reaching it, so the general is missing at stage
    // 1 and present from stage 2.
    EXPECT_EQ(find(stages[0].team, first.m_nRewardGeneral1), nullptr);
    EXPECT_NE(find(stages[1].team, first.m_nRewardGeneral1), nullptr);

    for (size_t s = 0; s < stages.size(); ++s) {
        EXPECT_EQ(stages[s].stageNo, static_cast<int>(s + 1));
        EXPECT_EQ(stages[s].runs, 5);
        EXPECT_GT(stages[s].attempts, 0) << "stage " << s + 1;
        EXPECT_LE(stages[s].team.size(), 5u);
        // The first stage has no earlier team to compare with.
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
    // Teams are recorded on arrival, so the last sum holds what stages 1 to 3 brought and nothing
    // from stage 4.
    for (const Member& m : stages.front().team) firstExp += m.exp;
    for (const Member& m : stages.back().team) lastExp += m.exp;
    EXPECT_GT(lastExp, firstExp);
}

TEST_F(Campaign, VxtoolPrintsTheTableAndDrawsTheChart) {
    const std::string pack = testsupport::packFolder();
    const packtest::ScratchDir scratch("campaign");
    const std::string chart = scratch.str() + "/campaign.png";
    const std::vector<std::string> args = {"sim",    "campaign", "--data",  pack, "--seed", "5",      "--runs",
                                           "10",     "--paths",  "2",       "--stages", "3", "--plot", chart};
    const packtest::ToolRun run = packtest::runVxtool(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "stage\twin%\tturns\treached\ttries\tlead\ttitle");
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_TRUE(std::getline(lines, line));
        // rfind with position 0 tests for a prefix. The tab after the number keeps stage 1 from
        // matching a row that starts with 10.
        EXPECT_EQ(line.rfind(std::to_string(stage) + "\t", 0), 0u) << line;
        // Both of the two paths have to reach the stage.
        EXPECT_NE(line.find("\t2/2\t"), std::string::npos) << line;
    }
    // The same arguments run a second time must print the same text: the seed alone decides the
    // outcome.
    EXPECT_EQ(packtest::runVxtool(args).output, run.output);

    engine::Image picture;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::FileSystem::readFileAtPath(chart, bytes)) << chart;
    ASSERT_TRUE(picture.initWithPngData(bytes.data(), bytes.size()));
    EXPECT_EQ(picture.width(), 960);
    EXPECT_EQ(picture.height(), 480);

    // Exit code 2 is for a command line that cannot be accepted: the seed left out, zero runs, a
    // stage count that is no number, zero paths, an unknown option.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"sim", "campaign", "--data", pack},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--runs", "0"},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--stages", "x"},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--paths", "0"},
             {"sim", "campaign", "--data", pack, "--seed", "1", "--fast"}}) {
        const packtest::ToolRun refused = packtest::runVxtool(bad);
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
    }
    // Here the arguments are well formed and the data folder is missing, which gives 1 instead of
    // 2.
    EXPECT_EQ(packtest::runVxtool({"sim", "campaign", "--data", pack + "/absent", "--seed", "1"}).exitCode, 1);
}

// The reached column stays text, such as 40/40, because the test compares it whole.
struct CurvePoint {
    int stage = 0;
    double winRate = 0;
    std::string reached;
};

// The rows of vxtool sim campaign's table: stage, win rate, reached.
std::vector<CurvePoint> curveOf(const std::string& table) {
    std::vector<CurvePoint> curve;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        CurvePoint point;
        std::string turns;
        // The header drops out by itself, since its first word does not parse as a number. Reading
        // stops at the fourth column, so spaces in a title further right cannot shift the fields.
        if (cells >> point.stage >> point.winRate >> turns >> point.reached) curve.push_back(point);
    }
    return curve;
}

// What a player meets over forty playthroughs of the shipped stages: an easy
// start, a fall to a fair fight by stage 10, no stage much harder or easier
// than the one before, and every stage reached on every playthrough.
TEST_F(Campaign, TheShippedStagesFollowTheDifficultyCurve) {
    VxFunc::initStatic();
    // The first row of the table is its header, hence one less than the row count.
    const int stageCount =
        VxFunc::getCsv()->getFileRowColNum(VxFunc::getEnvFileName(DuelStage::kStagesFile)).first - 1;
    ASSERT_GE(stageCount, 10);
    const packtest::ToolRun run = packtest::runVxtool(
        {"sim", "campaign", "--data", testsupport::packFolder(), "--seed", "1", "--runs", "25", "--paths", "40"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<CurvePoint> curve = curveOf(run.output);
    EXPECT_EQ(curve.size(), static_cast<size_t>(stageCount)) << run.output;
    // An ASSERT, because index 9 is read below and a shorter curve would be read past its end.
    ASSERT_GE(curve.size(), 10u);
    EXPECT_GE(curve[0].winRate, 90) << run.output;
    // Index 9 is stage 10, which has to land between 40 and 70 percent.
    EXPECT_GE(curve[9].winRate, 40) << run.output;
    EXPECT_LE(curve[9].winRate, 70) << run.output;
    for (size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].stage, static_cast<int>(i + 1));
        EXPECT_EQ(curve[i].reached, "40/40") << "stage " << i + 1;
        if (i > 0) {
            // The limit holds in both directions: 80 followed by 55 passes with a step of 25,
            // while 80 followed by 45 fails with 35.
            EXPECT_LE(std::abs(curve[i].winRate - curve[i - 1].winRate), 30) << "stage " << i + 1;
        }
    }
}

}  // namespace
