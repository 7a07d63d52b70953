// The combined-action queue as battles script it: the finish callback and its
// tag, the step codes, and the timed strike sounds and effects; the effect
// sprite on its own; skill records from a table row.
#include <algorithm>

#include "Battlefield.h"
#include "engine/SoundEngine.h"
#include "game/core/VxFunc.h"
#include "game/roles/VxEffect.h"
#include "game/roles/VxSkill.h"

namespace {

using rolestest::Battlefield;

// Tests queue steps on a role, start the queue and step frames until the callback has written its
// tag into the list. An empty list therefore means that no run has reported its end.
class CombinedActions : public Battlefield {
protected:
    // The tags the finish callback reported.
    std::vector<int> finished;

    Player* scriptedRole(int kind = 1) {
        Player* role = makeRole(kind);
        role->setCallbackFunc(this, &CombinedActions::roleActionEnd);
        return role;
    }
    // The tag is read from the node at the moment of the call, so the list keeps the value of each
    // run even though the role's own combi tag is cleared afterwards.
    void roleActionEnd(engine::Node* node) { finished.push_back(node->getTag()); }

    static bool played(const std::string& file) {
        const auto files = effectsPlayed();
        return std::find(files.begin(), files.end(), file) != files.end();
    }
};

TEST_F(CombinedActions, FinishReportsTheTagOr20) {
    Player* role = scriptedRole();
    role->addCombiAction(4, Role::kLeft, 0, 0);
    role->startCombiAction();
    EXPECT_TRUE(role->isRunningCombi());
    // Three frames are enough for one turning step to be carried out and for the emptied queue to
    // report its end.
    step(3);
    EXPECT_EQ(finished, std::vector<int>{20}) << "no tag set";
    EXPECT_FALSE(role->isRunningCombi());
    EXPECT_EQ(role->getCombiActionCount(), 0u);
    EXPECT_EQ(role->getCurrentIndex(), -1);

    // The second run has its own tag, so the list grows from {20} to {20, 5}. The tag then falls
    // back to 0, and a later run would need it set again.
    role->setCombiTag(5);
    role->addCombiAction(4, Role::kBack, 0, 0);
    role->startCombiAction();
    step(3);
    EXPECT_EQ(finished, (std::vector<int>{20, 5}));
    EXPECT_EQ(role->getCombiTag(), 0) << "the tag is used once";

    // Starting with an empty queue must neither leave the role marked as running nor call back, so
    // the list stays at two entries.
    role->startCombiAction();
    step(5);
    EXPECT_FALSE(role->isRunningCombi()) << "nothing pending, nothing runs";
    EXPECT_EQ(finished.size(), 2u);
}

TEST_F(CombinedActions, CodesCountModulo1000) {
    Player* role = scriptedRole();
    // The role stands on cell (5, 5), so the later target (5, 9) lies in the same column and the
    // turn can only go along the rows, to kBack.
    role->setPosition(VxFunc::cellToPixel(5, 5));
    // 1004 modulo 1000 is 4, the same turning step as in the test above; 2005 below counts as 5 in
    // the same way.
    role->addCombiAction(1004, Role::kLeft, 0, 0);
    role->startCombiAction();
    step(1);
    EXPECT_EQ(role->getDirection(), Role::kLeft);
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleLeft);

    role->addCombiAction(2005, 5, 9, 0);  // face the cell above
    role->addCombiAction(99, 0, 0, 0);    // unknown: done at once
    // The two steps added after the start belong to the same run, which is why a single 20 is
    // reported for all three.
    step(6);
    EXPECT_EQ(role->getDirection(), Role::kBack);
    EXPECT_EQ(finished, std::vector<int>{20});
}

TEST_F(CombinedActions, WalkThenStrikeWithAnEffect) {
    Player* role = scriptedRole(1);
    role->setPosition(100, 100);
    role->setCombiTag(110);
    // The walk covers only 8 pixels, from x = 100 to 108, and must be over before the strike
    // begins.
    role->addCombiAction(1, 108, 100, 0);
    role->addCombiAction(6, 20, 4, 3);  // face a cell to the right, strike, effect 3
    role->startCombiAction();

    int frames = 0;
    int attackFrame = -1;
    int effectFrame = -1;
    // The limit of 400 frames, about 6.7 s, ends the loop when the callback does not come; the
    // checks below then fail instead of the test hanging.
    while (finished.empty() && frames < 400) {
        step(1);
        ++frames;
        // -1 means not seen yet, so only the first frame of the strike is kept. The scale is
        // checked in that same frame because it is back to normal once the strike is over.
        if (attackFrame < 0 && role->getAnimState() == Role::kStateAttackRight) {
            attackFrame = frames;
            EXPECT_FLOAT_EQ(role->getScale(), role->getScaleBattleRate());
        }
        if (effectFrame < 0 && role->getEffect()->isVisible()) effectFrame = frames;
    }
    EXPECT_EQ(role->getPosition(), engine::Vec2(108, 100));
    ASSERT_GT(attackFrame, 0);
    ASSERT_GT(effectFrame, 0);
    // Frames are turned into seconds at 60 per second. A gap of 36 frames (0.6 s) or 37 (0.617 s)
    // passes, while 35 or 38 fails.
    const double delay = (effectFrame - attackFrame) / 60.0;
    EXPECT_GE(delay, 0.6);
    EXPECT_LT(delay, 0.62);
    EXPECT_EQ(role->getEffect()->getEffectNo(), 3);
    // With code 6 the two numbers name the cell to face and do not move the effect, which stays at
    // the role's origin. Code 7, in the defence test, places it at its numbers.
    EXPECT_EQ(role->getEffect()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(played("ef01.mp3")) << "the effect replaces the strike sound";
    EXPECT_TRUE(played("ef13.mp3")) << "effect 3 has sound 13";
    EXPECT_EQ(finished, std::vector<int>{110});
    EXPECT_GE(frames - attackFrame, 100) << "the strike ends with its animation";
    EXPECT_FLOAT_EQ(role->getScale(), role->getScaleNormalRate());
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleRight);
}

TEST_F(CombinedActions, AStrikeWithoutEffectPlaysTheKindsSound) {
    Player* role = scriptedRole(9);
    role->addCombiAction(2, 0, 0, 0);
    role->startCombiAction();
    // 36 frames make 600 ms, one short of the time at which the sound is due. Two more frames make
    // 633 ms, and the sound must have played.
    step(36);
    EXPECT_FALSE(played("ef03.mp3")) << "not before 601 ms";
    step(2);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"ef03.mp3"}) << "kind 9 strikes with sound 3";
    // The list is checked again after the whole animation, to show that the timed sound plays once
    // and is not repeated in later frames.
    step(100);
    EXPECT_EQ(finished, std::vector<int>{20});
    EXPECT_EQ(effectsPlayed().size(), 1u);

    // The index is the kind. Kinds 0 and 10 lie on either side of the range 1 to 9 and both get
    // sound 2.
    const int sounds[] = {2, 1, 2, 3, 4, 5, 6, 2, 2, 3, 2};
    for (int kind = 0; kind <= 10; ++kind) EXPECT_EQ(Role::attackSoundOf(kind), sounds[kind]) << kind;
}

TEST_F(CombinedActions, DefenceSoundOrEffectAtTheStepsPoint) {
    Player* role = scriptedRole();
    role->addCombiAction(3, 0, 0, 0);
    role->startCombiAction();
    step(110);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"ef07.mp3"});
    EXPECT_EQ(finished, std::vector<int>{20});

    // The sound log keeps growing, so the first run's ef07.mp3 has to go before the second run can
    // be compared with an exact list.
    engine::SoundEngine::getInstance()->clearCalls();
    role->addCombiAction(7, 3, 4, 5);  // face cell (3, 4), defend, effect 5 at (3, 4)
    role->startCombiAction();
    // After 38 frames (633 ms) the effect is on show but its sound is not yet due, as the effect
    // waits another 100 ms by itself. The eight frames below bring the total to 767 ms, past both
    // delays.
    step(38);
    EXPECT_TRUE(role->getEffect()->isVisible());
    EXPECT_EQ(role->getEffect()->getPosition(), engine::Vec2(3, 4));
    EXPECT_EQ(role->getEffect()->getEffectNo(), 5);
    step(8);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"ef11.mp3"})
        << "effect 5 has sound 11, no defence sound";
}

TEST_F(CombinedActions, StoppingDropsTheQueueWithoutACallback) {
    Player* role = scriptedRole();
    role->setPosition(0, 0);
    role->addCombiAction(1, 200, 0, 0);
    role->addCombiAction(2, 0, 0, 0);
    role->startCombiAction();
    // The stop comes 50 ms into the run, with a strike still queued behind the walk of 200 pixels;
    // both have to go.
    step(3);
    role->stopCombiAction();
    EXPECT_FALSE(role->isRunningCombi());
    EXPECT_EQ(role->getCombiActionCount(), 0u);
    // A few more frames give a late callback the chance to show itself.
    step(5);
    EXPECT_TRUE(finished.empty());
}

TEST_F(Battlefield, EffectSpriteShowsPlaysAndHides) {
    VxEffect* effect = VxEffect::create();
    scene->addChild(effect);
    EXPECT_FALSE(effect->isVisible());
    EXPECT_EQ(effect->getAnchorPoint(), engine::Vec2(0, 0));
    effect->ShowEff(9);
    EXPECT_TRUE(effect->isVisible());
    // Six frames are exactly 100 ms and the sound needs more than that, so it plays in the
    // seventh.
    step(6);
    EXPECT_TRUE(effectsPlayed().empty()) << "100 ms is not yet more than 100 ms";
    step(1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"ef31.mp3"});
    // This makes 99 frames since ShowEff, with the sprite still visible. The hundredth, at about
    // 1.67 s, hides it.
    step(92);
    EXPECT_TRUE(effect->isVisible());
    step(1);
    EXPECT_FALSE(effect->isVisible()) << "hidden after its four frames";

    // The sheet made for these tests has effects 1 to 14 only. Number 20 shows no picture but
    // still plays a sound, the number 0 that soundOf also gives for 0 and 15.
    effect->ShowEff(20);
    EXPECT_FALSE(effect->isVisible());
    step(8);
    EXPECT_EQ(effectsPlayed().back(), "ef00.mp3");

    const int sounds[] = {0, 11, 12, 13, 14, 11, 12, 13, 14, 31, 31, 32, 32, 32, 32, 0};
    for (int n = 0; n <= 15; ++n) EXPECT_EQ(VxEffect::soundOf(n), sounds[n]) << n;
}

TEST(Skills, ARowOfTheSkillsTable) {
    const CsvUtil::Table table =
        CsvUtil::parse("kind,min,max,name,power\n7,3,40,Storm of arrows,12,4,90,5,1,6,Many at once,2,9\n");
    // Row 0 is the heading, so the skill is row 1. The heading names five columns and the row has
    // thirteen cells, so the cells are found by position: cell 4 is the power 12, cell 10 the
    // comment.
    VxSkill* skill = VxSkill::createFromRow(table, 1);
    EXPECT_EQ(skill->m_nMinLevel, 3);
    EXPECT_EQ(skill->m_nMaxLevel, 40);
    EXPECT_EQ(skill->getName(), "Storm of arrows");
    EXPECT_EQ(skill->m_nPower, 12);
    EXPECT_EQ(skill->m_nCol5, 4);
    EXPECT_EQ(skill->m_nSuccessRate, 90);
    EXPECT_EQ(skill->m_nCriticalRate, 5);
    EXPECT_EQ(skill->m_nCol8, 1);
    EXPECT_EQ(skill->m_nCol9, 6);
    EXPECT_EQ(skill->getComment(), "Many at once");
    EXPECT_EQ(skill->m_nSkillKind, 2);
    EXPECT_EQ(skill->m_nCol12, 9);
    // Both texts are emptied by this call, so they have to be compared before it.
    skill->releaseString();
    EXPECT_TRUE(skill->getName().empty());
    EXPECT_TRUE(skill->getComment().empty());

    VxSkill* empty = VxSkill::create();
    EXPECT_EQ(empty->m_nPower, 0);
    EXPECT_TRUE(empty->getName().empty());
}

}  // namespace
