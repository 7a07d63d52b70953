// Whole wars on the built data pack through the simulator: the same seed
// gives the same war, and over many seeds no HP goes below 0 and every war
// ends within 20 turns, won only with the enemy side fallen.
#include <gtest/gtest.h>

#include <sstream>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "engine/FileSystem.h"
#include "game/battle/war/WarSimulator.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"

namespace {

class WarSimulatorTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
        VxFunc::initStatic();
        ASSERT_TRUE(simulator.load());
    }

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
    EXPECT_NE(logOf(12, options), first);
}

TEST_F(WarSimulatorTest, InvariantsHoldOverManySeeds) {
    WarSimulator::Options options;
    int victories = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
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
        ASSERT_TRUE(s.result == WarField::kVictory || s.turns == 20 || s.headsLost > 0) << "seed " << seed;
    }
    EXPECT_GT(victories, 0);
}

TEST_F(WarSimulatorTest, StrengthDecidesTheWar) {
    WarSimulator::Options options;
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
    options.team = {};
    const WarSimulator::Summary none = simulator.run(options);
    EXPECT_EQ(none.turns, 0) << "a side without roles: no war";
    EXPECT_EQ(none.result, WarField::kDefeat);
}

}  // namespace
