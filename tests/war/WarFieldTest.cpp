// The war's turn logic on hand-made roles: the order table with its ties, a
// role that falls before its turn to strike, targets that fell, the 20-turn
// limit, heads and the victory shares.
#include <gtest/gtest.h>

#include <array>

#include "support/CoreTestSupport.h"
#include "engine/Ref.h"
#include "game/battle/war/WarField.h"
#include "game/core/Random.h"

namespace {

// Drives WarField turn by turn on roles the test owns. The fixture's build() hands the field
// pointers to its role records and one shared skill, and each test then sets HP or speed before
// asking for a fight order, a target or a strike. A turn runs in a fixed sequence: orders are
// chosen, setFightOrder builds the table, seekEntry(0) finds the first striker, then strikeCurrent
// and continueFight alternate until the turn or the battle is over. The skill's extreme success
// and critical rates keep hits and criticals from hanging on a random draw.
engine::RefPtr<VxSkill> makeSkill(int successRate, int speedBonus = 0) {
    engine::RefPtr<VxSkill> s(VxSkill::create());
    s->m_nSkillKind = 1;
    s->m_nPower = 50;
    s->m_nCol5 = speedBonus;
    s->m_nSuccessRate = successRate;
    s->m_nCriticalRate = -1000;
    return s;
}

class WarFieldTest : public coretest::CoreTest {
protected:
    // n roles a side, each with one skill that hits (or always misses).
    void build(int players, int enemies, bool hits = true) {
        skill = makeSkill(hits ? 1000 : -1000);
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < (side == 0 ? players : enemies); ++i) {
                RoleStats& r = roles[static_cast<size_t>(side)][static_cast<size_t>(i)];
                r.m_nKind = 2;
                r.m_nLevel = 20;
                r.m_nHp = r.m_nMaxHp = 9999;
                r.m_nAttackPower = r.m_nDefencePower = 100;
                r.m_nSpeedPower = 10;
                r.m_nLuckyPower = 10;
                // The field gets the address of the record, so a test can change a role after
                // build() and the field works with the new value. A failed assertion here leaves
                // build() but not the test that called it.
                ASSERT_TRUE(field.addRole(side, &r, {skill}, 10, 2));
            }
        }
    }
    RoleStats& at(int side, int slot) { return roles[static_cast<size_t>(side)][static_cast<size_t>(slot)]; }

    // Declared before the field, so the records outlive the field that points to them.
    std::array<std::array<RoleStats, 5>, 2> roles{};
    engine::RefPtr<VxSkill> skill;
    WarField field;
};

TEST_F(WarFieldTest, OrderIsFastestFirstWithTiesToPlayersAndLowerSlots) {
    build(3, 2);
    at(1, 1).m_nSpeedPower = 20;
    // Player 2 has fallen and must get no entry, which leaves four of the five roles in the table.
    at(0, 2).m_nHp = 0;
    field.setFightOrder();
    const auto& order = field.order();
    // Enemy 1 leads with speed 20. The other three tie at 10, so players 0 and 1 come before enemy
    // 0.
    const std::array<std::pair<int, int>, 4> expected = {{{1, 1}, {0, 0}, {0, 1}, {1, 0}}};  // (side, slot)
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(order[i].side, expected[i].first) << "entry " << i;
        EXPECT_EQ(order[i].slot, expected[i].second) << "entry " << i;
    }
    for (size_t i = expected.size(); i < order.size(); ++i) {
        EXPECT_EQ(order[i].side, -1);
        EXPECT_EQ(order[i].speed, -1);
    }
    EXPECT_EQ(order[0].speed, 20);
}

TEST_F(WarFieldTest, ARoleThatFallsBeforeItsEntryDoesNotStrike) {
    build(1, 2);
    at(0, 0).m_nSpeedPower = 30;
    // Any hit fells enemy 0, and the player's speed of 30 against 10 puts that hit before the
    // enemy's own entry.
    at(1, 0).m_nHp = 1;
    field.chooseEnemyOrders();
    field.member(0, 0).target = 0;
    field.setFightOrder();
    ASSERT_TRUE(field.seekEntry(0));
    const WarField::StrikeOutcome first = field.strikeCurrent();
    EXPECT_TRUE(first.fell);
    EXPECT_EQ(field.headsTaken(), 3);  // level 20
    EXPECT_EQ(at(0, 0).m_nWin, 1);
    ASSERT_EQ(field.continueFight(), WarField::kNextStrike);
    const AttackSpeed next = field.order()[static_cast<size_t>(field.currentEntry())];
    EXPECT_EQ(next.side, 1);
    EXPECT_EQ(next.slot, 1) << "the fallen enemy 0 is skipped";
    const WarField::StrikeOutcome second = field.strikeCurrent();
    // Enemy 1 can only aim at player 0, whose 9999 HP outlast the strike, so the table runs out
    // and the turn ends without a winner.
    EXPECT_EQ(second.target, 0);
    EXPECT_EQ(field.continueFight(), WarField::kTurnOver);
}

TEST_F(WarFieldTest, FallenTargetsAreChosenAgain) {
    build(3, 3);
    field.member(0, 0).target = 1;
    at(1, 1).m_nHp = 0;
    // With slots 0 and 1 down, the stored target 1 is no longer valid and slot 2 is the one enemy
    // left.
    at(1, 0).m_nHp = 0;
    EXPECT_EQ(field.resolveTarget(0, 0), 2) << "the first living enemy";
    field.member(1, 2).target = 0;
    at(0, 0).m_nHp = 0;
    // Slot 1 still has 9999 HP, so the lowest-HP rule must pick slot 2 with 50.
    at(0, 2).m_nHp = 50;
    EXPECT_EQ(field.resolveTarget(1, 2), 2) << "the enemy's tactics: lowest HP";
    at(0, 1).m_nHp = at(0, 2).m_nHp = 0;
    EXPECT_EQ(field.resolveTarget(1, 2), -1);
}

TEST_F(WarFieldTest, TheTwentiethTurnEndsInDefeat) {
    build(2, 2, false);
    WarField::Next next = WarField::kTurnOver;
    // Each strike misses, so the loop can only end through the turn limit. endTurn() is called
    // between turns but not after the last one.
    while (next == WarField::kTurnOver) {
        field.startTurn();
        field.chooseEnemyOrders();
        field.setFightOrder();
        ASSERT_TRUE(field.seekEntry(0));
        do {
            field.strikeCurrent();
            next = field.continueFight();
        } while (next == WarField::kNextStrike);
        if (next == WarField::kTurnOver) field.endTurn();
        // Stops the test if the limit fails to work, where the loop would otherwise run forever.
        ASSERT_LE(field.turn(), WarField::kTurnLimit);
    }
    EXPECT_EQ(field.turn(), 20);
    EXPECT_EQ(field.result(), WarField::kDefeat);
    EXPECT_TRUE(field.anyAlive(0));
    EXPECT_TRUE(field.anyAlive(1));
}

TEST_F(WarFieldTest, TheLastEnemyFallingIsAVictoryAndStrikersShare) {
    build(3, 1);
    at(1, 0).m_nHp = 1;
    // Slot 2 strikes first and ends the battle, so slots 0 and 1 never act and get no share.
    at(0, 2).m_nSpeedPower = 50;
    field.choosePlayerOrdersByRule();
    field.chooseEnemyOrders();
    field.setFightOrder();
    ASSERT_TRUE(field.seekEntry(0));
    EXPECT_TRUE(field.strikeCurrent().fell);
    EXPECT_EQ(field.continueFight(), WarField::kBattleOver);
    EXPECT_EQ(field.result(), WarField::kVictory);
    EXPECT_EQ(field.sharingSlots(), std::vector<int>{2});
    EXPECT_EQ(field.headCount(), 3);
}

TEST_F(WarFieldTest, DivisorsOfThePlayersChosenSkill) {
    build(4, 4);
    // The tens digit is the divisor against the front row and the ones digit the one against the
    // back row, giving 12 here.
    EXPECT_EQ(field.getDivisorCode(0), 2 + 10 * 1);  // kind 2, attack skill, front
    EXPECT_EQ(field.getDivisor(3, 3), 4);
    EXPECT_EQ(field.getDivisor(3, 0), 2);
}

}  // namespace
