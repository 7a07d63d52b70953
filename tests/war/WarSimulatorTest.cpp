// Whole wars on the built data pack through the simulator: the same seed
// gives the same war, and over many seeds no HP goes below 0 and every war
// ends within 20 turns, won only with the enemy side fallen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "support/PackTestSupport.h"
#include "engine/FileSystem.h"
#include "game/battle/war/WarSimulator.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"

namespace {

// Runs complete wars on the real data pack and checks what must hold whatever the dice say. The
// fixture loads the simulator once per test, and the random generator is seeded before the wars
// that are compared or swept, so a failing seed can be run again. One test compares logs, one
// sweeps 200 seeds with changing settings and one uses sides of very unequal strength. The last
// test leaves the fixture and goes through the command line tool, comparing its output and exit
// codes.
class WarSimulatorTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A missing pack ends the set-up here, before anything tries to load from it.
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        // The folder has to be known before the simulator loads its data.
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
        VxFunc::initStatic();
        ASSERT_TRUE(simulator.load());
    }

    // The simulator is kept between calls, so equal logs also show that one war leaves nothing
    // behind that changes the next.
    std::string logOf(uint32_t seed, const WarSimulator::Options& options) {
        game::seedRandom(seed);
        std::ostringstream log;
        simulator.run(options, &log);
        return log.str();
    }

    WarSimulator simulator;
};

TEST_F(WarSimulatorTest, TheSameSeedGivesTheSameWar) {
    const WarSimulator::Options options;
    const std::string first = logOf(11, options);
    EXPECT_NE(first.find("turn 1\n"), std::string::npos) << first;
    EXPECT_EQ(logOf(11, options), first);
    // Guards against a log that ignores the seed, which would pass the equality check as well.
    EXPECT_NE(logOf(12, options), first);
}

TEST_F(WarSimulatorTest, InvariantsHoldOverManySeeds) {
    WarSimulator::Options options;
    int victories = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // The three settings repeat after 5, 3 and 4 seeds. These share no factor, so each of the
        // 60 combinations comes up within any 60 seeds in a row: tactics 0 to 4, bonus 0, 10 or
        // 20, enemy level 10, 25, 40 or 55.
        options.settings.tactics = static_cast<int>(seed % 5);
        options.settings.attackBonus = static_cast<int>(seed % 3) * 10;
        options.enemyLevel = 10 + static_cast<int>(seed % 4) * 15;
        game::seedRandom(seed);
        const WarSimulator::Summary s = simulator.run(options);
        ASSERT_TRUE(s.minHpOk) << "seed " << seed;
        ASSERT_GE(s.turns, 1) << "seed " << seed;
        ASSERT_LE(s.turns, 20) << "seed " << seed;
        ASSERT_TRUE(s.result == WarField::kVictory || s.result == WarField::kDefeat) << "seed " << seed;
        if (s.result == WarField::kVictory) {
            ++victories;
            EXPECT_GT(s.headsTaken, 0) << "seed " << seed;
        }
        // A defeat needs a cause: either the war reached turn 20 or the player's side lost heads.
        ASSERT_TRUE(s.result == WarField::kVictory || s.turns == 20 || s.headsLost > 0) << "seed " << seed;
    }
    // Without at least one victory the checks inside the victory branch would never have run.
    EXPECT_GT(victories, 0);
}

TEST_F(WarSimulatorTest, StrengthDecidesTheWar) {
    WarSimulator::Options options;
    // Level 80 against 3 is wide enough that luck must not turn the war, so each of the five seeds
    // has to win.
    options.level = 80;
    options.enemy = {1, 2, 3};
    options.enemyLevel = 3;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        game::seedRandom(seed);
        EXPECT_EQ(simulator.run(options).result, WarField::kVictory) << "seed " << seed;
    }
    options.team = {1};
    options.level = 1;
    options.enemy = {30, 28, 29};
    options.enemyLevel = 90;
    game::seedRandom(3);
    EXPECT_EQ(simulator.run(options).result, WarField::kDefeat);
    // An empty team must come back at once as a defeat with 0 turns instead of starting a war.
    options.team = {};
    const WarSimulator::Summary none = simulator.run(options);
    EXPECT_EQ(none.turns, 0) << "a side without roles: no war";
    EXPECT_EQ(none.result, WarField::kDefeat);
}

}  // namespace

// The province form of the tool: a defence as the server serves it, levels
// per role and the defender's tactic by name; each must change the war.
TEST(SimWarTool, TakesAProvinceDefenceAndItsTactic) {
    const std::string pack = testsupport::packFolder();
    const std::vector<std::string> base = {"sim", "war", "--data", pack, "--seed", "4",
                                           "--team", "22:40-24:40-26:40-27:40-37:40"};
    // Each run starts from a fresh copy of the base arguments with the same seed, so a difference
    // in output comes from the added options.
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        return packtest::runVxtool(args);
    };
    // Roles are separated by '#' and their five fields by '_'. The first two are the row and the
    // level, as the comparison with the --enemy form below shows.
    const packtest::ToolRun served = run({"--defence", "21_60_0_5_5#28_60_0_5_5#29_60_0_5_5#31_60_0_5_5#33_60_0_5_5"});
    ASSERT_EQ(served.exitCode, 0) << served.output;
    EXPECT_NE(served.output.find("P0 "), std::string::npos);
    // Enemies are counted from 0, so E4 shows that all five were read.
    EXPECT_NE(served.output.find("E4 "), std::string::npos);
    EXPECT_NE(served.output.find(" Lv.60 "), std::string::npos) << served.output;
    EXPECT_NE(served.output.find(" Lv.40 "), std::string::npos) << served.output;
    // The same defence given as rows and levels is the same war.
    EXPECT_EQ(run({"--enemy", "21:60-28:60-29:60-31:60-33:60"}).output, served.output);
    // The tactic by its word is the tactic by its number, and a tactic changes the strikes.
    const packtest::ToolRun fastest = run({"--defence", "21_60_0_5_5#28_60_0_5_5", "--tactic", "fastest"});
    ASSERT_EQ(fastest.exitCode, 0) << fastest.output;
    EXPECT_EQ(run({"--defence", "21_60_0_5_5#28_60_0_5_5", "--tactics", "1"}).output, fastest.output);
    // Stays false until one tactic gives other output than fastest; after that the remaining tool
    // runs are skipped.
    bool differs = false;
    for (const char* t : {"weakest", "strongest", "far", "ce"})
        differs = differs || run({"--defence", "21_60_0_5_5#28_60_0_5_5", "--tactic", t}).output != fastest.output;
    EXPECT_TRUE(differs);

    // One broken input per row: a role with four fields instead of five, six roles where a side
    // holds five, level 0, an unknown tactic word, and a tactic number past the last one, 4.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--defence", "21_60_0_5"},
             {"--defence", "21_60_0_5_5#28_60_0_5_5#29_60_0_5_5#31_60_0_5_5#33_60_0_5_5#34_60_0_5_5"},
             {"--enemy", "21:0"},
             {"--tactic", "sneaky"},
             {"--tactic", "5"}}) {
        const packtest::ToolRun r = run(bad);
        // Asks for exit code 2 exactly, so that a crash or another failure does not pass as a
        // refusal.
        EXPECT_EQ(r.exitCode, 2) << bad[1] << ": " << r.output;
    }
}
