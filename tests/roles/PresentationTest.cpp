// The visible role: frame names, the animations with their states and
// mirroring, facings, walking pixel by pixel, a sheet rebuilt at a new stage,
// and the display scales.
#include "Battlefield.h"
#include "game/core/VxFunc.h"
#include "game/roles/VxEffect.h"

namespace {

using rolestest::Battlefield;

TEST(RoleFrames, NamesByPictureStageAndFrame) {
    // The name is the picture in two digits, the stage in two digits and the frame in two digits.
    // The stage is 01 below level 10, 02 from 10 and 03 from 30, so picture 12 changes from 1202
    // to 1203 between levels 29 and 30.
    EXPECT_EQ(Role::frameName(3, 1, 1), "0301_01.png");
    EXPECT_EQ(Role::frameName(3, 9, 25), "0301_25.png");
    EXPECT_EQ(Role::frameName(3, 10, 7), "0302_07.png");
    EXPECT_EQ(Role::frameName(12, 29, 14), "1202_14.png");
    EXPECT_EQ(Role::frameName(12, 30, 14), "1203_14.png");
    EXPECT_EQ(Role::frameName(41, 199, 3), "4103_03.png");
}

class Presentation : public Battlefield {};

TEST_F(Presentation, ANewRoleShowsItsFirstFrame) {
    Player* role = makeRole();
    EXPECT_TRUE(shows(role, "0301_01.png"));
    // With the anchor at the lower left corner, a position names the corner of the picture and not
    // its middle.
    EXPECT_EQ(role->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(role->getTag(), 0);
    EXPECT_EQ(role->getDirection(), Role::kFront);
    EXPECT_EQ(role->getWalkState(), Role::kWalkIdle);
    EXPECT_EQ(role->getCombiTag(), 0);
    VxEffect* effect = role->getEffect();
    ASSERT_NE(effect, nullptr);
    // As a child of the role the effect moves with it, and it stays hidden until it is played.
    EXPECT_EQ(effect->getParent(), role);
    EXPECT_EQ(effect->getZOrder(), Role::kEffectZOrder);
    EXPECT_FALSE(effect->isVisible());
}

TEST_F(Presentation, IdleTwiceRestartsNothing) {
    Player* role = makeRole();
    role->idleFront();
    step(30);  // half a second: the second idle frame
    ASSERT_TRUE(shows(role, "0301_02.png"));
    // Asking for the state that is already running must leave the animation alone, since callers
    // may ask for it in every frame.
    role->idleFront();
    step(1);
    EXPECT_TRUE(shows(role, "0301_02.png")) << "a restart would show frame 01 again";
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleFront);
    // By now 51 frames have passed since the first call, and the loop has come round to its first
    // picture.
    step(20);
    EXPECT_TRUE(shows(role, "0301_01.png")) << "the loop goes on";
}

TEST_F(Presentation, AnimationsTheirFramesAndTheMirror) {
    Player* role = makeRole();
    role->idleRight();
    step(1);
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleRight);
    // Facing right is shown by mirroring the sprite, not by pictures of its own.
    EXPECT_TRUE(role->isFlipX());
    EXPECT_TRUE(shows(role, "0301_05.png"));
    role->knee();
    step(1);
    EXPECT_EQ(role->getAnimState(), Role::kStateKnee);
    EXPECT_TRUE(role->isFlipX()) << "kneeling keeps the mirror";
    EXPECT_TRUE(shows(role, "0301_07.png"));
    // Unlike kneeling, idleBack sets the mirror itself, so no flip is left over from facing right.
    role->idleBack();
    step(1);
    EXPECT_FALSE(role->isFlipX());
    EXPECT_TRUE(shows(role, "0301_03.png"));

    // A one-shot animation: four frames of 0.4167 s, then idle in the facing.
    role->setDirection(Role::kLeft);
    // The facing was set to left beforehand because the role returns to the idle of its facing
    // when the attack is over.
    role->attackLeft();
    step(1);
    EXPECT_EQ(role->getAnimState(), Role::kStateAttackLeft);
    EXPECT_FALSE(role->isFlipX());
    EXPECT_TRUE(shows(role, "0301_22.png"));
    // 26 frames are 0.433 s, just past the 0.4167 s of the first picture.
    step(25);
    EXPECT_TRUE(shows(role, "0301_23.png"));
    // 99 frames are 1.65 s, still inside the last picture, which ends at 1.667 s.
    step(73);
    EXPECT_TRUE(shows(role, "0301_25.png"));
    EXPECT_EQ(role->getAnimState(), Role::kStateAttackLeft);
    step(1);  // 100 frames: the animation has ended
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleLeft);

    role->setDirection(Role::kRight);
    // defence() takes its side from the facing, where the attack above named it in the call.
    role->defence();
    step(1);
    EXPECT_EQ(role->getAnimState(), Role::kStateDefenceRight);
    EXPECT_TRUE(role->isFlipX());
    EXPECT_TRUE(shows(role, "0301_11.png"));
    // Together with the single step before, this makes the 100 frames of a one-shot animation.
    step(99);
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleRight);
}

TEST_F(Presentation, FacingByNumberAndByCell) {
    Player* role = makeRole();
    // Indexed by the facing number: 0 front, 1 back, 2 left, 3 right.
    const int states[] = {Role::kStateIdleFront, Role::kStateIdleBack, Role::kStateIdleLeft,
                          Role::kStateIdleRight};
    // Counts down because a new role already faces front; beginning with 0 would not show that the
    // call has an effect.
    for (int facing = 3; facing >= 0; --facing) {
        role->setDirection(facing);
        EXPECT_EQ(role->getAnimState(), states[facing]) << facing;
    }

    // Cell (5, 5), a little inside it.
    role->setPosition(VxFunc::cellToPixel(5, 5) + engine::Vec2(7, 20));
    struct Case {
        int x;
        int y;
        int facing;
    };
    // The column decides first: (4, 9) is four rows away but one column to the left, so the role
    // faces left. Only in the same column does the row count, a higher one meaning back and a
    // lower one front. The role's own cell means front.
    const Case cases[] = {{6, 5, Role::kRight}, {4, 9, Role::kLeft},  {5, 6, Role::kBack},
                          {5, 4, Role::kFront}, {5, 5, Role::kFront}, {9, 0, Role::kRight}};
    for (const Case& c : cases) {
        role->setDirection(c.x, c.y);
        EXPECT_EQ(role->getDirection(), c.facing) << c.x << "," << c.y;
        EXPECT_EQ(role->getAnimState(), states[c.facing]);
    }
}

TEST_F(Presentation, WalkIsHorizontalFirstFourPixelsAFrame) {
    struct Expect {
        float x;
        float y;
        int facing;
    };
    Player* role = makeRole();
    role->setPosition(100, 100);
    role->walkTo(110, 110);
    // At x = 108 less than a full step is left, so the role turns to the other axis and leaves the
    // last 2 pixels open. When y is that close too, one last frame puts it exactly on the target
    // in both.
    const Expect rightThenUp[] = {{104, 100, Role::kRight},
                                  {108, 100, Role::kRight},
                                  {108, 104, Role::kBack},
                                  {108, 108, Role::kBack},
                                  {110, 110, Role::kBack}};
    for (const Expect& e : rightThenUp) {
        // Checked before the step, because the last step already changes the state to arrived.
        EXPECT_EQ(role->getWalkState(), Role::kWalking);
        step(1);
        EXPECT_EQ(role->getPosition(), engine::Vec2(e.x, e.y));
        EXPECT_EQ(role->getDirection(), e.facing);
    }
    EXPECT_EQ(role->getWalkState(), Role::kArrived);
    EXPECT_EQ(role->getAnimState(), Role::kStateIdleBack);
    step(3);
    EXPECT_EQ(role->getPosition(), engine::Vec2(110, 110)) << "arrived roles stay";

    // Starts from the arrived state, to show that a role can be sent off again, here with a target
    // between whole pixels.
    role->walkTo(101, 99.5f);
    // The same rule downwards: x stops at 102 with 1 pixel left, y at 102 with 2.5 left, and the
    // last frame lands on 101 and 99.5 without rounding.
    const Expect leftThenDown[] = {{106, 110, Role::kLeft},
                                   {102, 110, Role::kLeft},
                                   {102, 106, Role::kFront},
                                   {102, 102, Role::kFront},
                                   {101, 99.5f, Role::kFront}};
    for (const Expect& e : leftThenDown) {
        step(1);
        EXPECT_EQ(role->getPosition(), engine::Vec2(e.x, e.y));
        EXPECT_EQ(role->getDirection(), e.facing);
    }
}

TEST_F(Presentation, ARebuiltSheetShowsTheNewStage) {
    Player* role = makeRole(1, 9);
    role->idleFront();
    step(1);
    ASSERT_TRUE(shows(role, "0301_01.png"));
    role->m_nLevel = 10;
    // Level 10 begins the second stage. The sheet is rebuilt by this call after the level was set,
    // and the running idle animation has to pick up the new pictures.
    role->setSprite();
    step(1);
    EXPECT_TRUE(shows(role, "0302_01.png"));
    // The second picture proves that the animation itself uses the new stage, not just the frame
    // shown at the moment of rebuilding.
    step(30);
    EXPECT_TRUE(shows(role, "0302_02.png"));
}

TEST_F(Presentation, ScalesByKindOldIdAndKami) {
    struct Case {
        int kind;
        int oldId;
        bool kami;
        double normal;
        double battle;
    };
    // The factors multiply. Kind 1 gives 1.2 normally and 1.4 x 1.1 = 1.54 in battle; old id 21
    // gives a further 1.32 and 1.4, so both together make 1.584 and 2.156. Kami adds 1.2 to each,
    // as in the last row.
    const Case cases[] = {
        {2, 0, false, 1.0, 1.1},
        {1, 0, false, 1.2, 1.54},
        {9, 100, false, 1.2, 1.54},
        {2, 21, false, 1.32, 1.54},
        {1, 21, false, 1.584, 2.156},
        {2, 35, false, 1.21, 1.32},
        {2, 60, false, 1.1, 1.21},
        {2, 281, false, 1.32, 1.54},
        {6, 281, false, 1.584, 2.156},
        {2, 290, false, 1.1, 1.1},
        {2, 297, false, 1.21, 1.32},
        {2, 0, true, 1.2, 1.32},
        {8, 23, true, 1.2 * 1.1 * 1.1 * 1.2, 1.4 * 1.1 * 1.2 * 1.2},
    };
    for (const Case& c : cases) {
        Player* role = makeRole(c.kind);
        role->m_nOldID = c.oldId;
        role->m_bKami = c.kami;
        // Kind, old id and kami are set as plain fields, so the rates have to be computed again
        // after them.
        role->initScaleRate();
        EXPECT_FLOAT_EQ(role->getScaleNormalRate(), static_cast<float>(c.normal)) << c.kind << "/" << c.oldId;
        EXPECT_FLOAT_EQ(role->getScaleBattleRate(), static_cast<float>(c.battle)) << c.kind << "/" << c.oldId;
    }

    Player* role = makeRole(1);
    role->setScaleNormal();
    EXPECT_FLOAT_EQ(role->getScale(), 1.2f);
    role->setScaleBattle();
    EXPECT_FLOAT_EQ(role->getScale(), 1.4f * 1.1f);
    role->setScalePoint();
    role->setScaleDefense();
    // Both calls leave the battle scale set just before them untouched.
    EXPECT_FLOAT_EQ(role->getScale(), 1.4f * 1.1f) << "point and defence scales only in a war";

    // Switches to a war, where this same role of kind 1 gets 1.0, 1.2 and 1.3 instead of the rates
    // computed from its kind.
    VxFunc::setGInt(GInt::BattleKind, 1);
    role->setScaleNormal();
    EXPECT_FLOAT_EQ(role->getScale(), 1.0f);
    role->setScaleBattle();
    EXPECT_FLOAT_EQ(role->getScale(), 1.2f);
    role->setScalePoint();
    EXPECT_FLOAT_EQ(role->getScale(), 1.3f);
}

}  // namespace
