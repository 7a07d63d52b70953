// Whole duels against the stages of the built data pack: what must always
// hold over many seeded battles (HP and MP within bounds, adjustments within
// 50..200, an end within thirty turns, the same battle from the same seed),
// and vxtool sim duel itself.
#include <filesystem>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "engine/FileSystem.h"
#include "game/battle/duel/DuelBattle.h"
#include "game/battle/duel/DuelSimulator.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "support/PackTestSupport.h"

namespace {

// Plays whole duels on the pack's stages and checks them from outside. SetUp opens the pack and
// counts its stages; then a DuelSimulator is prepared with a stage and a team. From there a battle
// runs in one of two ways: playAtRandom drives DuelBattle call by call on its own copies of the
// roles, or DuelSimulator::run plays it alone. The random choices come from the shared generator,
// so seeding it fixes a battle. The last test goes through vxtool and sees only exit codes and
// printed text.
const std::string kPack = testsupport::packFolder();

class Simulator : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A fatal failure inside a helper ends just that helper. The macro ends SetUp too, so no
        // table is read without a pack.
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        engine::FileSystem::getInstance()->setDataFolder(testsupport::packFolder());
        VxFunc::initStatic();
        // The row count includes the header line, hence the one less. Stages are numbered from 1
        // to stageCount.
        stageCount =
            VxFunc::getCsv()->getFileRowColNum(VxFunc::getEnvFileName(DuelStage::kStagesFile)).first - 1;
        // With no stages the loops over them would run zero times and pass without having played
        // anything.
        ASSERT_GT(stageCount, 0);
    }
    int stageCount = 0;
};

// Uses EXPECT throughout, so one call reports each bound a role has broken, and the text in where
// tells after which step.
void expectSound(const RoleStats& role, const std::string& where) {
    EXPECT_GE(role.m_nHp, 0) << where;
    EXPECT_LE(role.m_nHp, role.m_nMaxHp) << where;
    EXPECT_GE(role.m_nMp, 0) << where;
    for (int adjust : role.m_nBattleAdjust) {
        EXPECT_GE(adjust, 50) << where;
        EXPECT_LE(adjust, 200) << where;
    }
}

// Plays a battle with the simulator's team and stage, choosing at random:
// any skill (affordable or not), now and then a persuasion or a change.
int playAtRandom(const DuelSimulator& sim, const DuelSkills& skills, const std::string& where) {
    // The battle gets pointers into these two vectors and changes the roles through them. Both
    // need their final size before the first address is taken and have to outlive the battle; a
    // later push_back could move the roles and leave the pointers dangling.
    std::vector<RoleStats> players = sim.getTeam();
    std::vector<RoleStats> enemies(sim.getStage().m_aEnemies.size());
    DuelBattle battle(skills, 1, false);
    for (RoleStats& p : players) battle.addPlayer(&p);
    for (size_t i = 0; i < enemies.size(); ++i) {
        const DuelStage::Enemy& slot = sim.getStage().m_aEnemies[i];
        enemies[i].setDataEnemy(slot.row, slot.level);
        battle.addEnemy({&enemies[i], slot.exp, slot.fame, slot.surrender});
    }
    // -1 stands for a battle that was not played to its end; the caller accepts only a victory or
    // a defeat.
    if (!battle.start()) return -1;
    auto check = [&](const std::string& step) {
        for (const RoleStats& p : players) expectSound(p, where + step);
        for (const RoleStats& e : enemies) expectSound(e, where + step);
        EXPECT_LE(battle.getTurnCount(), DuelBattle::kLastTurn) << where;
    };
    DuelBattle::Step step = DuelBattle::kStepNextTurn;
    int turns = 0;
    while (step != DuelBattle::kStepBattleOver) {
        // Counts the passes of this loop by itself. If the battle's own turn count stood still,
        // the test would still stop in pass 31 instead of hanging.
        if (++turns > DuelBattle::kLastTurn) {
            ADD_FAILURE() << where << ": no end after 30 turns";
            return -1;
        }
        battle.startTurn();
        // In one turn out of ten. The index is drawn from the whole team, so it may also name the
        // role already fighting or a fallen one.
        if (random_range(0, 9) == 0) battle.changePlayer(random_range(0, battle.getPlayerCount() - 1));
        // The roll comes first, so persuasion is tried in about one turn out of twenty. A success
        // ends the pair without a strike; after a failure the turn goes on with skills as usual.
        if (random_range(0, 19) == 0 && battle.persuade() == 1) {
            step = DuelBattle::kStepPairOver;
        } else {
            // Read after the possible change above, because another role may have a list of
            // another length.
            const int count = static_cast<int>(battle.getPlayerSkills().size());
            EXPECT_TRUE(battle.chooseSkills(random_range(0, count - 1)));
            // The chosen skills lead to at least one strike. afterStrike tells whether another
            // follows in the same turn, and the roles are checked before it moves on.
            do {
                battle.strike();
                check(" strike");
                step = battle.afterStrike();
            } while (step == DuelBattle::kStepOtherStrikes);
        }
        if (step == DuelBattle::kStepPairOver) {
            // The finished pair has to be settled before setNewPk sets up the next one. Its answer
            // replaces kStepPairOver and decides whether the outer loop goes on.
            battle.endOnePk(battle.getPairResult());
            check(" pair end");
            step = battle.setNewPk();
        }
    }
    battle.endBattle();
    check(" end");
    return battle.getBattleResult();
}

TEST_F(Simulator, RandomPlayKeepsEveryRoleSoundAndAlwaysEnds) {
    DuelSkills skills;
    ASSERT_TRUE(skills.load());
    for (int stage = 1; stage <= stageCount; ++stage) {
        for (const std::vector<DuelSimulator::Member>& team :
             {DuelSimulator::defaultTeam(),
              std::vector<DuelSimulator::Member>{{91, 60}, {24, 70}, {26, 99}}}) {
            DuelSimulator sim;
            std::string error;
            ASSERT_TRUE(sim.prepare(stage, team, error)) << error;
            for (uint32_t seed = 1; seed <= 3; ++seed) {
                // Gives each pairing of seed and stage its own number as long as there are fewer
                // than 977 stages: seed 3 on stage 2 becomes 2933.
                game::seedRandom(seed * 977 + static_cast<uint32_t>(stage));
                const int result = playAtRandom(sim, skills, "stage " + std::to_string(stage));
                EXPECT_TRUE(result == DuelBattle::kBattleVictory || result == DuelBattle::kBattleDefeat);
                // Stops at the first unsound battle, so that its messages aren't buried under
                // those of the battles after it.
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(Simulator, TheSameSeedPlaysTheSameBattle) {
    auto transcript = [](int stage, uint32_t seed, const std::vector<DuelSimulator::Member>& team) {
        // Seeded before prepare, so that any draw made while preparing is repeated as well. The
        // checks inside are EXPECT because ASSERT needs a function that returns void.
        game::seedRandom(seed);
        DuelSimulator sim;
        std::string error;
        EXPECT_TRUE(sim.prepare(stage, team, error)) << error;
        std::string text;
        const DuelSimulator::Result result =
            sim.run([&text](const std::string& line) { text += line + "\n"; });
        EXPECT_GE(result.turns, 1);
        EXPECT_LE(result.turns, DuelBattle::kLastTurn);
        return text;
    };
    // Two seeds may happen to play the same battle on one stage, so a difference on one of the
    // three is enough.
    int differ = 0;
    for (int stage : {1, stageCount / 2, stageCount}) {
        const auto strong = std::vector<DuelSimulator::Member>{{91, 50}, {24, 50}, {26, 50}};
        const std::string first = transcript(stage, 42, strong);
        EXPECT_EQ(first, transcript(stage, 42, strong)) << "stage " << stage;
        if (first != transcript(stage, 43, strong)) ++differ;
    }
    EXPECT_GT(differ, 0) << "the seed changes nothing";
}

TEST_F(Simulator, RunsStartFromTheSameTeamAndEnemiesEachTime) {
    DuelSimulator sim;
    std::string error;
    ASSERT_TRUE(sim.prepare(1, DuelSimulator::defaultTeam(), error)) << error;
    // A copy taken before the runs; a reference would follow any change to the team and the
    // comparison at the end would prove nothing.
    const std::vector<RoleStats> before = sim.getTeam();
    int wins = 0;
    for (int i = 0; i < 50; ++i) {
        const DuelSimulator::Result result = sim.run();
        EXPECT_EQ(result.enemyCount, static_cast<int>(sim.getStage().m_aEnemies.size()));
        if (result.battleResult == DuelBattle::kBattleVictory) {
            ++wins;
            EXPECT_EQ(result.enemiesBeaten, result.enemyCount);
        }
    }
    EXPECT_GT(wins, 0);  // the first stage is made to be won
    // Has to hold before the loop indexes both vectors with the same i.
    ASSERT_EQ(sim.getTeam().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(sim.getTeam()[i].m_nExp, before[i].m_nExp);
        EXPECT_EQ(sim.getTeam()[i].m_nLevel, before[i].m_nLevel);
    }
}

// Refused are a stage past the last, an unknown role, level 0, an empty team and a team of six.
// Where the message is checked, it names what was wrong. The same simulator then prepares a valid
// team, so the refusals leave nothing behind that blocks it.
TEST_F(Simulator, PrepareRefusesWhatItCannotPlay) {
    DuelSimulator sim;
    std::string error;
    EXPECT_FALSE(sim.prepare(stageCount + 1, DuelSimulator::defaultTeam(), error));
    EXPECT_NE(error.find("stage"), std::string::npos);
    EXPECT_FALSE(sim.prepare(1, {{100000, 1}}, error));
    EXPECT_NE(error.find("100000"), std::string::npos);
    EXPECT_FALSE(sim.prepare(1, {{91, 0}}, error));
    EXPECT_FALSE(sim.prepare(1, {}, error));
    EXPECT_FALSE(sim.prepare(1, std::vector<DuelSimulator::Member>(6, {91, 1}), error));
    ASSERT_TRUE(sim.prepare(1, {{91, 30}}, error)) << error;
    ASSERT_EQ(sim.getTeam().size(), 1u);
    EXPECT_EQ(sim.getTeam()[0].m_nLevel, 30);
    // Experience has to match the level given, not start from nothing at level 30.
    EXPECT_GE(sim.getTeam()[0].m_nExp, sim.getTeam()[0].GetLevelExp(30));
}

TEST_F(Simulator, VxtoolPrintsTurnsOrRates) {
    const packtest::ToolRun one =
        packtest::runVxtool({"sim", "duel", "--data", kPack, "--stage", "1", "--seed", "5"});
    ASSERT_EQ(one.exitCode, 0) << one.output;
    EXPECT_NE(one.output.find("Turn 1: "), std::string::npos) << one.output;
    EXPECT_TRUE(one.output.find("Victory after") != std::string::npos ||
                one.output.find("Defeat after") != std::string::npos)
        << one.output;
    // The same command once more: with a seed given, two separate runs print the same text.
    EXPECT_EQ(packtest::runVxtool({"sim", "duel", "--data", kPack, "--stage", "1", "--seed", "5"}).output,
              one.output);

    const packtest::ToolRun many =
        packtest::runVxtool({"sim", "duel", "--data", kPack, "--stage", "2", "--seed", "5", "--runs", "20",
                             "--team", "91:40,24:40"});
    ASSERT_EQ(many.exitCode, 0) << many.output;
    EXPECT_NE(many.output.find("20 runs: win rate "), std::string::npos) << many.output;
    EXPECT_NE(many.output.find("average turns "), std::string::npos) << many.output;
    // Several runs print their averages only, without the lines of single turns.
    EXPECT_EQ(many.output.find("Turn 1"), std::string::npos);

    struct Bad {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 2 means the command line itself is wrong: no seed, an unknown simulation, a stage
    // that is no number, zero runs, a team member without a level. Code 1 means it could be read
    // but names a stage or folder that doesn't exist.
    const std::vector<Bad> bad = {
        {{"sim", "duel", "--data", kPack, "--stage", "1"}, 2},
        {{"sim", "war", "--data", kPack, "--stage", "1", "--seed", "1"}, 2},
        {{"sim", "duel", "--data", kPack, "--stage", "x", "--seed", "1"}, 2},
        {{"sim", "duel", "--data", kPack, "--stage", "1", "--seed", "1", "--runs", "0"}, 2},
        {{"sim", "duel", "--data", kPack, "--stage", "1", "--seed", "1", "--team", "91"}, 2},
        {{"sim", "duel", "--data", kPack, "--stage", "9999", "--seed", "1"}, 1},
        {{"sim", "duel", "--data", kPack + "/absent", "--stage", "1", "--seed", "1"}, 1},
    };
    for (const Bad& b : bad) {
        const packtest::ToolRun run = packtest::runVxtool(b.args);
        EXPECT_EQ(run.exitCode, b.exitCode) << run.output;
        EXPECT_FALSE(run.output.empty());
    }
}

}  // namespace
