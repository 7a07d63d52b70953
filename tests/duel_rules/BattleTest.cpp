// The battle over the two teams: initiative within a turn, the thirty-turn
// limit, the rewards at the end of a pair, the next pair, voluntary change,
// persuasion and the victory shares.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "duel_rules/DuelTestSupport.h"
#include "game/battle/duel/DuelBattle.h"
#include "game/battle/duel/DuelSurrender.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"

namespace {

using dueltest::makeRole;
using dueltest::RoleNumbers;

constexpr int kPokeKind = 50;   // 0 Poke (1 damage), 1 Smash (kills), from level 2 also Lunge
constexpr int kEnemyKind = 60;  // Tap, Jab, Swing: three plain skills
constexpr int kBruteKind = 61;  // one skill that kills

// The columns min and max bound the role levels a skill is open to, so a level 1 role of kind 50
// has Poke and Smash, and Lunge joins them at level 2. Success is 100 and critical 0 in all seven
// rows, because the tests count exact damage: 29 Pokes must take an enemy from 100 HP to 71.
const char* kSkills =
    "kind,min,max,name,power,init,success,critical,spare,mp,comment,code,effect\n"
    "50,1,199,Poke,1,0,100,0,0,0,c,4,1\n"
    "50,1,199,Smash,1000,0,100,0,0,0,c,1,1\n"
    "50,2,199,Lunge,10,0,100,0,0,0,c,1,1\n"
    "60,1,199,Tap,1,0,100,0,0,0,c,5,1\n"
    "60,1,199,Jab,1,0,100,0,0,0,c,5,1\n"
    "60,1,199,Swing,1,0,100,0,0,0,c,5,1\n"
    "61,1,199,Crush,5000,0,100,0,0,0,c,1,1\n";

// These are positions in the active role's skill list, not ids from the table. They follow the row
// order for kind 50, so moving those rows changes what the tests strike with.
constexpr int kPoke = 0;
constexpr int kSmash = 1;

class Battle : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        skills.load(CsvUtil::parse(kSkills));
    }

    // A player role that strikes first and never gains experience (at the cap).
    RoleStats& addPlayer(RoleNumbers numbers = {.speed = 100, .level = RoleStats::kLevelCap}) {
        // Passing numbers replaces the whole default argument, not single fields: a test that
        // gives just .speed = 20 also loses the level cap and takes the level RoleNumbers holds by
        // default.
        players.push_back(makeRole(numbers));
        players.back().m_nSkillKind = kPokeKind;
        players.back().m_strName = "Player" + std::to_string(players.size());
        // The reference stays good while the vector stays within its reserved room. It dies when a
        // test clears players.
        return players.back();
    }
    // The default enemy is slower than the default player and has enough HP to outlast thirty
    // turns of Poke. As with addPlayer, a test that gives its own numbers has to repeat .speed = 1
    // if it needs the slow enemy.
    RoleStats& addEnemy(RoleNumbers numbers = {.hp = 1000, .speed = 1}, int skillKind = kEnemyKind) {
        enemies.push_back(makeRole(numbers));
        enemies.back().m_nSkillKind = skillKind;
        enemies.back().m_bEnemy = true;
        return enemies.back();
    }
    // Roles must be added before this call, since the battle gets the address of each one here.
    // Later changes to a role are therefore seen by the running battle. A second call destroys the
    // earlier battle, and references returned for it die with it. The same exp, fame and surrender
    // go to all the enemies.
    DuelBattle& start(int vipRate = 1, bool online = false, int exp = 0, int fame = 0, int surrender = -2) {
        battle = std::make_unique<DuelBattle>(skills, vipRate, online);
        for (RoleStats& p : players) battle->addPlayer(&p);
        for (RoleStats& e : enemies) battle->addEnemy({&e, exp, fame, surrender});
        EXPECT_TRUE(battle->start());
        return *battle;
    }
    // One whole turn with the player's skill; the step that ends it.
    DuelBattle::Step playTurn(int skill) {
        // The order is fixed: startTurn, chooseSkills, then strike and afterStrike in pairs. The
        // loop goes round again when the other side still has its strike to make; a first strike
        // that kills ends it after one round, and the fallen side never strikes.
        battle->startTurn();
        // An EXPECT and not an ASSERT, since ASSERT macros return without a value and this method
        // returns a step.
        EXPECT_TRUE(battle->chooseSkills(skill));
        DuelBattle::Step step;
        do {
            battle->strike();
            step = battle->afterStrike();
        } while (step == DuelBattle::kStepOtherStrikes);
        return step;
    }

    DuelSkills skills;
    // Reserved so that the battle's pointers stay valid.
    std::vector<RoleStats> players = reserved();
    std::vector<RoleStats> enemies = reserved();
    // Declared after the role vectors so that it is destroyed before them; the battle holds
    // pointers into both.
    std::unique_ptr<DuelBattle> battle;

private:
    // Returning the local vector moves it or builds it in place, so the reserved capacity
    // survives; a copy would not promise that. A ninth role would reallocate the vector and leave
    // the battle with stale pointers.
    static std::vector<RoleStats> reserved() {
        std::vector<RoleStats> v;
        v.reserve(8);
        return v;
    }
};

TEST_F(Battle, StartNeedsARoleOnEachSide) {
    DuelBattle empty(skills, 1, false);
    EXPECT_FALSE(empty.start());
    // A battle that failed to start refuses skills and reports itself over, so a caller's loop on
    // afterStrike ends.
    EXPECT_FALSE(empty.chooseSkills(0));
    EXPECT_EQ(empty.afterStrike(), DuelBattle::kStepBattleOver);
    RoleStats role = makeRole({});
    // The same role fills all the slots: addPlayer does not reject duplicates, it stops at
    // kMaxPlayers.
    for (int i = 0; i < DuelBattle::kMaxPlayers; ++i) EXPECT_TRUE(empty.addPlayer(&role));
    EXPECT_FALSE(empty.addPlayer(&role));
    EXPECT_FALSE(empty.addPlayer(nullptr));
    // A full team of players still cannot start without an enemy.
    EXPECT_FALSE(empty.start());
}

// The skills used here have init 0, so the two speeds decide: 20 against 20 goes to the player, 20
// against 21 to the enemy.
TEST_F(Battle, EqualInitiativeLetsThePlayerStrikeFirst) {
    addPlayer({.speed = 20});
    addEnemy({.speed = 20});
    DuelBattle& b = start();
    b.startTurn();
    ASSERT_TRUE(b.chooseSkills(kPoke));
    EXPECT_TRUE(b.isPlayerFirst());
    EXPECT_TRUE(b.isPlayerStriking());
    b.strike();
    EXPECT_EQ(b.getAttackCount(0), 1);
    EXPECT_EQ(b.afterStrike(), DuelBattle::kStepOtherStrikes);
    EXPECT_FALSE(b.isPlayerStriking());
    b.strike();
    EXPECT_EQ(b.afterStrike(), DuelBattle::kStepNextTurn);

    // Changed while the battle runs, to show that initiative is worked out anew when skills are
    // chosen and not kept from the start or the last turn.
    enemies[0].m_nSpeedPower = 21;
    b.startTurn();
    ASSERT_TRUE(b.chooseSkills(kPoke));
    EXPECT_FALSE(b.isPlayerFirst());
    EXPECT_FALSE(b.isPlayerStriking());
    EXPECT_FALSE(b.chooseSkills(7));  // not in the list
}

TEST_F(Battle, TheEnemyStepsDownItsSkillsAndANewEnemyStartsAtTheTop) {
    addPlayer();
    addEnemy({.hp = 50, .speed = 1});
    addEnemy();
    DuelBattle& b = start();
    std::vector<int> used;
    for (int turn = 0; turn < 4; ++turn) {
        playTurn(kPoke);
        // The index read after a turn is the skill the enemy used in that turn.
        used.push_back(b.getEnemySkillIndex());
    }
    // With three skills the enemy goes from the last, 2, down to 0 and then wraps round to 2.
    EXPECT_EQ(used, (std::vector<int>{2, 1, 0, 2}));
    ASSERT_EQ(playTurn(kSmash), DuelBattle::kStepPairOver);
    b.endOnePk(b.getPairResult());
    ASSERT_EQ(b.setNewPk(), DuelBattle::kStepEnemyEnters);
    // Between pairs the index is -1, meaning no skill chosen yet. Without that reset the new enemy
    // would carry on from where the beaten one stopped instead of using skill 2 first.
    EXPECT_EQ(b.getEnemySkillIndex(), -1);
    playTurn(kPoke);
    EXPECT_EQ(b.getEnemySkillIndex(), 2);
}

// The turn count runs on across pairs. The first enemy takes turn 1, so the second gets the 29
// turns that are left and not thirty of its own.
TEST_F(Battle, TheEndOfTurnThirtyWithBothAliveIsADefeat) {
    addPlayer();
    addEnemy({.hp = 50, .speed = 1});
    addEnemy();
    DuelBattle& b = start();
    ASSERT_EQ(playTurn(kSmash), DuelBattle::kStepPairOver);
    b.endOnePk(b.getPairResult());
    ASSERT_EQ(b.setNewPk(), DuelBattle::kStepEnemyEnters);
    // Turns 2 to 29, 28 in number, must pass without ending the battle; the next call plays turn
    // thirty.
    for (int turn = 2; turn < DuelBattle::kLastTurn; ++turn)
        ASSERT_EQ(playTurn(kPoke), DuelBattle::kStepNextTurn);
    EXPECT_EQ(playTurn(kPoke), DuelBattle::kStepBattleOver);
    EXPECT_EQ(b.getTurnCount(), 30);
    EXPECT_EQ(b.getBattleResult(), DuelBattle::kBattleDefeat);
    EXPECT_GT(enemies[1].m_nHp, 0);
    EXPECT_EQ(b.endBattle().sharers, 0);  // nothing is shared after a defeat
}

TEST_F(Battle, BeatingTheLastEnemyOnTurnThirtyIsAVictory) {
    addPlayer();
    addEnemy({.hp = 100, .speed = 1});
    DuelBattle& b = start();
    for (int turn = 1; turn < DuelBattle::kLastTurn; ++turn)
        ASSERT_EQ(playTurn(kPoke), DuelBattle::kStepNextTurn);
    // Twenty-nine Pokes of 1 damage: 100 - 29 = 71. It proves that the kill below falls on turn
    // thirty itself.
    EXPECT_EQ(enemies[0].m_nHp, 71);
    // The kill is reported as the end of a pair, not of the battle, even on the last turn. Victory
    // or defeat is settled later, in setNewPk.
    ASSERT_EQ(playTurn(kSmash), DuelBattle::kStepPairOver);
    EXPECT_EQ(b.getPairResult(), DuelBattle::kPairEnemyBeaten);
    b.endOnePk(b.getPairResult());
    EXPECT_EQ(b.setNewPk(), DuelBattle::kStepBattleOver);
    EXPECT_EQ(b.getBattleResult(), DuelBattle::kBattleVictory);
}

// The same course as the test before, with one more enemy waiting. With no turn left to fight it,
// setNewPk ends the battle instead of bringing it in.
TEST_F(Battle, AnEnemyBeatenOnTurnThirtyWithMoreToComeIsADefeat) {
    addPlayer();
    addEnemy({.hp = 100, .speed = 1});
    addEnemy();
    DuelBattle& b = start();
    for (int turn = 1; turn < DuelBattle::kLastTurn; ++turn) playTurn(kPoke);
    ASSERT_EQ(playTurn(kSmash), DuelBattle::kStepPairOver);
    b.endOnePk(b.getPairResult());
    EXPECT_EQ(b.setNewPk(), DuelBattle::kStepBattleOver);
    EXPECT_EQ(b.getBattleResult(), DuelBattle::kBattleDefeat);
}

TEST_F(Battle, PairRewardsOfEachResult) {
    struct Case {
        int result;
        int exp;  // the enemy's rewards
        int fame;
        int startFame;
        int expGained;
        int fameAmount;
        int fameAfter;
        int wins;
        int fails;
    };
    // The battle runs at vipRate 2. A win pays the enemy's numbers times the rate, 40 to 80. A
    // defeat brings a tenth, 400 to 40 and doubled to 80, and takes fame: 10 to 1, doubled to 2. A
    // recruit pays half as much again as a win, 30 to 45 and doubled to 90, and counts neither as
    // a win nor as a failure.
    const std::vector<Case> cases = {
        {DuelBattle::kPairEnemyBeaten, 40, 10, 5, 80, 20, 25, 1, 0},
        {DuelBattle::kPairEnemyBeaten, 40, 0, 5, 80, 1, 6, 1, 0},  // fame at least 1
        {DuelBattle::kPairPlayerBeaten, 400, 10, 5, 80, 2, 3, 0, 1},
        {DuelBattle::kPairPlayerBeaten, 400, 10, 1, 80, 2, 0, 0, 1},  // never below 0
        {DuelBattle::kPairRecruited, 30, 10, 5, 90, 30, 35, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing keeps the reserved capacity, but the battle of the last round still points at
        // the old roles, so it must not be used until start replaces it.
        players.clear();
        enemies.clear();
        RoleStats& player = addPlayer({.speed = 100, .level = 1});
        player.m_nMingSheng = c.startFame;
        player.m_nKind = 2;  // level 2 needs 100
        addEnemy();
        DuelBattle& b = start(2, false, c.exp, c.fame);
        // The result is handed in without a turn being played, so the rewards are checked apart
        // from the fighting.
        const DuelBattle::PairEnd end = b.endOnePk(c.result);
        EXPECT_EQ(end.result, c.result);
        EXPECT_EQ(end.exp, c.expGained) << c.result;
        // The amount reported is the full one: with fame 1 and a loss of 2 it says 2, though the
        // role's fame could fall by just 1.
        EXPECT_EQ(end.fame, c.fameAmount) << c.result;
        EXPECT_EQ(player.m_nMingSheng, c.fameAfter) << c.result;
        EXPECT_EQ(player.m_nWin, c.wins);
        EXPECT_EQ(player.m_nFail, c.fails);
        // The largest gain in the table is 90, short of the 100 for level 2, so no case brings a
        // level.
        EXPECT_EQ(end.levels, 0);
    }
    EXPECT_EQ(battle->endOnePk(DuelBattle::kPairNone).result, DuelBattle::kPairNone);
}

TEST_F(Battle, AWinThatPaysForLevelsRefillsTheRoleAndUnlocksSkills) {
    RoleStats& player = addPlayer({.hp = 200, .speed = 100, .level = 1});
    player.m_nKind = 2;
    // Well under the maximum of 200, so that the refill can be seen.
    player.m_nHp = 20;
    addEnemy();
    DuelBattle& b = start(1, false, 150, 1);
    ASSERT_EQ(b.getPlayerSkills().size(), 2u);
    // 150 experience passes the 100 for level 2. The pair's end raises the level, fills the HP and
    // rebuilds the skill list, which now has Lunge as well.
    const DuelBattle::PairEnd end = b.endOnePk(DuelBattle::kPairEnemyBeaten);
    EXPECT_EQ(end.levels, 1);
    EXPECT_EQ(end.oldLevel, 1);
    EXPECT_EQ(player.m_nLevel, 2);
    EXPECT_EQ(player.m_nHp, player.m_nMaxHp);
    ASSERT_NE(end.newSkill, nullptr);
    EXPECT_EQ(end.newSkill->getName(), "Lunge");
    EXPECT_EQ(b.getPlayerSkills().size(), 3u);

    // A beaten role gains experience but is not levelled here.
    players.clear();
    enemies.clear();
    RoleStats& beaten = addPlayer({.speed = 100, .level = 1});
    beaten.m_nKind = 2;
    addEnemy();
    // This replaces the first battle, so b and player are dead from here on.
    DuelBattle& again = start(1, false, 5000, 1);
    EXPECT_EQ(again.endOnePk(DuelBattle::kPairPlayerBeaten).levels, 0);
    // A tenth of 5000 is 500, well past the 100 for level 2, and the level still stays at 1.
    EXPECT_EQ(beaten.m_nExp, 500);
    EXPECT_EQ(beaten.m_nLevel, 1);
}

TEST_F(Battle, ABeatenRoleIsFollowedByTheFirstLivingSlot) {
    addPlayer({.hp = 10, .speed = 1, .level = RoleStats::kLevelCap});
    // Slot 1 is down before the battle starts, so the search for a successor has to pass over it
    // and reach slot 2.
    addPlayer({.hp = 10, .speed = 1, .level = RoleStats::kLevelCap}).m_nHp = 0;
    addPlayer({.hp = 10, .speed = 1, .level = RoleStats::kLevelCap});
    addEnemy({.hp = 1000, .speed = 50}, kBruteKind);
    DuelBattle& b = start();
    ASSERT_EQ(playTurn(kPoke), DuelBattle::kStepPairOver);
    EXPECT_EQ(b.getPairResult(), DuelBattle::kPairPlayerBeaten);
    EXPECT_EQ(b.getAttackCount(0), 0);  // it fell before it struck
    b.endOnePk(b.getPairResult());
    ASSERT_EQ(b.setNewPk(), DuelBattle::kStepPlayerEnters);
    EXPECT_EQ(b.getPlayerSlot(), 2);
    ASSERT_EQ(playTurn(kPoke), DuelBattle::kStepPairOver);
    b.endOnePk(b.getPairResult());
    // Slot 2 was the last one standing; with no living role left the battle ends as a defeat.
    EXPECT_EQ(b.setNewPk(), DuelBattle::kStepBattleOver);
    EXPECT_EQ(b.getBattleResult(), DuelBattle::kBattleDefeat);
}

TEST_F(Battle, AVoluntaryChangeKeepsTheTurn) {
    addPlayer();
    addPlayer().m_nSkillKind = kEnemyKind;
    addPlayer().m_nHp = 0;
    addEnemy();
    DuelBattle& b = start();
    b.startTurn();
    EXPECT_FALSE(b.changePlayer(0));  // already active
    EXPECT_FALSE(b.changePlayer(2));  // fallen
    EXPECT_FALSE(b.changePlayer(5));
    // The change comes after startTurn and before chooseSkills. It swaps in the new role's skill
    // list and leaves the turn count at 1.
    ASSERT_TRUE(b.changePlayer(1));
    EXPECT_EQ(b.getPlayerSlot(), 1);
    EXPECT_EQ(b.getPlayerSkills().size(), 3u);
    EXPECT_EQ(b.getTurnCount(), 1);
    ASSERT_TRUE(b.chooseSkills(2));
    b.strike();
    // A strike is credited to the slot that was active when it was made. endBattle relies on these
    // counts to choose who shares.
    EXPECT_EQ(b.getAttackCount(1), 1);
    EXPECT_EQ(b.getAttackCount(0), 0);
}

TEST_F(Battle, TheFifthPersuasionFailsAndANewEnemyStartsAfresh) {
    RoleStats& player = addPlayer();
    // Fame 0 against 10 makes the first four attempts fail for the same reason, so the fifth
    // answer can come from the count alone.
    player.m_nMingSheng = 0;
    addEnemy({.hp = 50, .speed = 1}).m_nMingSheng = 10;
    addEnemy().m_nMingSheng = 10;
    DuelBattle& b = start(1, false, 0, 0, 1);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(b.persuade(), DuelSurrender::kLessFame);
        // A refused attempt counts too.
        EXPECT_EQ(b.getPersuasionAttempts(), attempt);
    }
    EXPECT_EQ(b.persuade(), DuelSurrender::kTooManyAttempts);
    EXPECT_EQ(b.getSurrenderCode(), DuelSurrender::kTooManyAttempts);
    ASSERT_EQ(playTurn(kSmash), DuelBattle::kStepPairOver);
    b.endOnePk(b.getPairResult());
    ASSERT_EQ(b.setNewPk(), DuelBattle::kStepEnemyEnters);
    // The count belongs to the enemy, not to the battle: the next one can be persuaded again from
    // zero.
    EXPECT_EQ(b.getPersuasionAttempts(), 0);
    EXPECT_EQ(b.persuade(), DuelSurrender::kLessFame);
}

// A seed whose next draw from 0..1 is 1.
uint32_t joiningSeed() {
    for (uint32_t seed = 1;; ++seed) {
        game::seedRandom(seed);
        // The test draw uses up the 1, so the caller has to seed again with the returned value
        // before the code that should get it.
        if (random_range(0, 1) == 1) return seed;
    }
}

TEST_F(Battle, AWinWithoutStrikesGivesTheStageRewardsToTheActiveRole) {
    // The recruit joins the roster from the roles table.
    std::string roles = "id,bmp,name\n";
    for (int row = 1; row <= 7; ++row)
        roles += std::to_string(row) + ",1,General" + std::to_string(row) + "\n";
    data.writeTable("rvx002.vxk", roles);
    VxFunc::initStatic();

    addPlayer({.hp = 500, .speed = 100, .level = 1});
    RoleStats& second = addPlayer({.hp = 500, .speed = 100, .level = 1});
    RoleStats& enemy = addEnemy({.hp = 800});
    // Ties the enemy to row 7 of the table above, which is where the recruit's name General7 comes
    // from.
    enemy.m_nRoleNo = 7;
    enemy.m_nHp = 100;  // an eighth: the odds are 1 in 2
    DuelBattle& b = start(1, true, 0, 0, 1);
    b.setStageRewards(500, 40);
    // Slot 1 is made active so that the rewards can be told apart from a payment to slot 0 by
    // default.
    ASSERT_TRUE(b.changePlayer(1));

    // Seeded right before persuade, so that its draw is the first after the seed. A draw in
    // between would upset the outcome.
    game::seedRandom(joiningSeed());
    ASSERT_EQ(b.persuade(), DuelSurrender::kJoined);
    EXPECT_EQ(b.getPairResult(), DuelBattle::kPairRecruited);
    ASSERT_EQ(G_aRoleData.size(), 1u);
    EXPECT_EQ(G_aRoleData[0]->getName(), "General7");
    EXPECT_EQ(b.getRecruitList(), "7");
    b.endOnePk(DuelBattle::kPairRecruited);
    ASSERT_EQ(b.setNewPk(), DuelBattle::kStepBattleOver);
    ASSERT_EQ(b.getBattleResult(), DuelBattle::kBattleVictory);

    // Read after endOnePk, so that what the pair itself paid is not counted as a share.
    const int fameBefore = second.m_nMingSheng;
    const int expBefore = second.m_nExp;
    const DuelBattle::Shares shares = b.endBattle();
    // Nobody struck, so there are no sharers and the active role takes the rewards whole and
    // undivided. A defeat reports 0 sharers too, so that number alone does not mean nothing was
    // paid.
    EXPECT_EQ(shares.sharers, 0);
    EXPECT_EQ(shares.exp, 500);
    EXPECT_EQ(shares.fame, 40);
    EXPECT_TRUE(shares.slots[1]);
    EXPECT_FALSE(shares.slots[0]);
    EXPECT_EQ(second.m_nExp, expBefore + 500);
    EXPECT_EQ(second.m_nMingSheng, fameBefore + 40);
    EXPECT_EQ(players[0].m_nExp, 0);
}

TEST_F(Battle, SharesGoToTheLivingRolesThatStruck) {
    addPlayer({.speed = 100, .level = 1});
    addPlayer({.speed = 100, .level = 1});
    addPlayer({.speed = 100, .level = 1});
    addPlayer({.speed = 100, .level = RoleStats::kLevelCap});
    addEnemy({.hp = 50, .speed = 1});
    DuelBattle& b = start();
    b.setStageRewards(301, 31);
    playTurn(kPoke);       // slot 0 strikes
    players[0].m_nHp = 0;  // and falls later
    // These turns are cut short after one strike, enough to raise the attack counts of slots 1 and
    // 3. The enemy has taken three Pokes by the end and lives on at 47 HP.
    for (int slot : {1, 3}) {
        b.startTurn();
        ASSERT_TRUE(b.changePlayer(slot));
        ASSERT_TRUE(b.chooseSkills(kPoke));
        b.strike();
    }
    ASSERT_TRUE(b.changePlayer(1));
    const int expBefore = players[1].m_nExp;
    ASSERT_EQ(playTurn(kSmash), DuelBattle::kStepPairOver);
    b.endOnePk(b.getPairResult());
    ASSERT_EQ(b.setNewPk(), DuelBattle::kStepBattleOver);
    // The beaten enemy pays slot 1 through endOnePk first; the share is measured from this later
    // value.
    const int expAfterPair = players[1].m_nExp;
    ASSERT_GE(expAfterPair, expBefore);

    const DuelBattle::Shares shares = b.endBattle();
    EXPECT_EQ(shares.sharers, 2);  // slots 1 and 3
    // Two sharers: 301 / 2 gives 150 and 31 / 2 gives 15, with the odd remainder dropped.
    EXPECT_EQ(shares.exp, 150);
    EXPECT_EQ(shares.fame, 15);
    EXPECT_EQ(shares.slots, (std::array<bool, 5>{false, true, false, true, false}));
    EXPECT_EQ(players[1].m_nExp, expAfterPair + 150);
    // The capped role still counts as a sharer, so slot 1 gets 150 and not the whole 301.
    EXPECT_EQ(players[3].m_nExp, 0);  // at its level cap: fame only
    EXPECT_EQ(players[3].m_nMingSheng, 15);
    // Slot 2 lived but made no strike, so it has no part in the shares.
    EXPECT_EQ(players[2].m_nMingSheng, 0);
}

}  // namespace
