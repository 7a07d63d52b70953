// Skill lists from the skills table, the skill a level-up unlocks, the
// enemy's and the simulated player's choice, and initiative.
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "duel_rules/DuelTestSupport.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/core/VxFunc.h"

namespace {

using dueltest::makeRole;
using dueltest::makeSkill;

// kind,minlevel,maxlevel,name,power,initiative,success,critical,spare,mp,comment,code,effect
const char* kSkills =
    "kind,min,max,name,power,init,success,critical,spare,mp,comment,code,effect\n"
    "1,1,199,Charge,30,10,92,8,0,0,c,1,1\n"
    "1,1,199,Unhorse,24,6,88,0,0,0,c,6,5\n"
    "1,5,199,Mend,0,0,100,0,0,6,c,103,2\n"
    "1,10,19,Trample,38,8,88,10,0,5,c,1,5\n"
    "1,10,199,Calm,0,0,100,0,0,5,c,201,3\n"
    "2,1,199,Volley,30,0,90,5,0,0,c,2,4\n"
    "1,20,199,Rampage,60,4,80,10,0,12,c,1,6\n";

// Keeps the order of the list, so the comparisons below check the order of the skills as well as
// which ones are there.
std::vector<std::string> names(const VxSkillList& list) {
    std::vector<std::string> out;
    for (const auto& skill : list) out.push_back(skill->getName());
    return out;
}

class Skills : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Parsed from the text above, so these tests need no table in the data folder.
        skills.load(CsvUtil::parse(kSkills));
    }
    DuelSkills skills;
};

// Both level limits are inclusive and the rows keep the table's order. Mend starts at 5 and is
// there at level 5; Trample runs from 10 to 19, so it is there at 12 and gone at 20. A kind
// without rows gives an empty list.
TEST_F(Skills, ListsHoldTheRowsOfTheSkillKindWithinTheirLevels) {
    using Names = std::vector<std::string>;
    struct Case {
        int kind;
        int level;
        bool enemy;
        Names expected;
    };
    const std::vector<Case> cases = {
        {1, 1, false, {"Charge", "Unhorse"}},
        {1, 5, false, {"Charge", "Unhorse", "Mend"}},
        {1, 12, false, {"Charge", "Unhorse", "Mend", "Trample", "Calm"}},
        {1, 20, false, {"Charge", "Unhorse", "Mend", "Calm", "Rampage"}},
        // The enemy's lists never hold codes 6, 103 and 201.
        {1, 12, true, {"Charge", "Trample"}},
        {1, 20, true, {"Charge", "Rampage"}},
        {2, 50, true, {"Volley"}},
        {3, 50, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(skills.getSkillList(c.kind, c.level, c.enemy)), c.expected)
            << "kind " << c.kind << " level " << c.level << (c.enemy ? " enemy" : "");
}

// The answer is the first row in table order that starts above the old level, not above the new
// one, and is still open at the new level. From 9 to 10 both Trample and Calm start, and Trample
// stands first. Volley starts at 1, so a role coming from level 1 had it already. Null means
// nothing new.
TEST_F(Skills, TheSkillALevelUpUnlocks) {
    auto name = [this](int kind, int from, int to) {
        const VxSkill* skill = skills.getNewSkill(kind, from, to);
        return skill != nullptr ? skill->getName() : std::string("-");
    };
    EXPECT_EQ(name(1, 4, 5), "Mend");
    EXPECT_EQ(name(1, 5, 9), "-");
    EXPECT_EQ(name(1, 9, 10), "Trample");
    EXPECT_EQ(name(1, 9, 25), "Calm");  // Trample ends at 19
    EXPECT_EQ(name(1, 19, 20), "Rampage");
    EXPECT_EQ(name(2, 1, 99), "-");
}

TEST_F(Skills, LoadsTheSkillsTableOfTheDataFolder) {
    data.writeTable("rvx004.vxk", kSkills);
    DuelSkills fromFile;
    ASSERT_TRUE(fromFile.load());
    EXPECT_EQ(names(fromFile.getSkillList(1, 20, true)), (std::vector<std::string>{"Charge", "Rampage"}));
    // Not left in the table cache by a load that found it absent.
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded(VxFunc::getEnvFileName(4)));
    DuelSkills missing;
    // A table with a header but no rows counts as a failed load. Writing over the same file works
    // because the first load left nothing in the cache.
    data.writeTable("rvx004.vxk", "kind,min,max\n");
    EXPECT_FALSE(missing.load());
}

TEST_F(Skills, EnemyChoiceStepsDownTheAffordableSkills) {
    // Costs of a list of four.
    VxSkillList list;
    for (int cost : {0, 5, 10, 20}) list.push_back(makeSkill({.cost = cost}));
    struct Case {
        int previous;
        int mp;
        int chosen;
    };
    const std::vector<Case> cases = {
        {-1, 100, 3},                            // a new enemy opens with the last affordable skill
        {3, 100, 2},                             // then steps down
        {2, 100, 1},  {1, 100, 0}, {0, 100, 3},  // and starts from the top again
        {-1, 15, 2},                             // skips what it cannot pay
        {3, 4, 0},    {9, 100, 3},               // an index beyond the list counts as 0
        {-1, -1, 0},                             // MP below every cost: index 0
        {2, -1, 0},
    };
    // With previous 3 and 4 MP the search begins at index 2, passes over the costs 10 and 5 and
    // ends at index 0, which is free.
    for (const Case& c : cases)
        EXPECT_EQ(DuelSkills::getEnemyAttackSkill(list, c.previous, c.mp), c.chosen)
            << "previous " << c.previous << " mp " << c.mp;
    VxSkillList expensive;
    for (int cost : {30, 40}) expensive.push_back(makeSkill({.cost = cost}));
    // Index 0 is also the answer when no skill can be paid or the list is empty, so a caller can't
    // take it as proof that the skill exists or is affordable.
    EXPECT_EQ(DuelSkills::getEnemyAttackSkill(expensive, -1, 10), 0);
    EXPECT_EQ(DuelSkills::getEnemyAttackSkill({}, -1, 10), 0);

    EXPECT_EQ(DuelSkills::getLastAffordableSkill(list, 100), 3);
    EXPECT_EQ(DuelSkills::getLastAffordableSkill(list, 12), 2);
    EXPECT_EQ(DuelSkills::getLastAffordableSkill(expensive, 10), 0);
}

// Initiative is the role's speed plus the skill's own value, and the enemy goes first only with a
// strictly higher sum. At speed 36 it has 46 against 45 and leads; at 35 the sums are equal and
// the player does.
TEST_F(Skills, InitiativeTiesGoToThePlayer) {
    RoleStats player = makeRole({.speed = 40});
    RoleStats enemy = makeRole({.speed = 35});
    const auto fast = makeSkill({.initiative = 10});
    const auto slow = makeSkill({.initiative = 5});
    EXPECT_EQ(DuelSkills::getInitiative(player, *fast), 50);
    EXPECT_FALSE(DuelSkills::isEnemyFirst(player, *slow, enemy, *fast));  // 45 against 45
    EXPECT_TRUE(DuelSkills::isEnemyFirst(player, *slow, makeRole({.speed = 36}), *fast));
    EXPECT_FALSE(DuelSkills::isEnemyFirst(player, *fast, enemy, *slow));
}

}  // namespace
