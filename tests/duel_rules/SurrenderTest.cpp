// Persuasion: the order of chkSurrender's tests, its odds, the surrender
// values of stage and online codes, and the talk rows.
#include <vector>

#include "support/CoreTestSupport.h"
#include "duel_rules/DuelTestSupport.h"
#include "game/battle/duel/DuelSurrender.h"
#include "game/core/Random.h"

namespace {

using dueltest::makeRole;

// Each test calls DuelSurrender's static functions directly on plain values and roles from
// makeRole. The first two take chkSurrender through its early refusals and then its random draw;
// the others check the code conversions and the talk rows.
class Surrender : public coretest::CoreTest {};

TEST_F(Surrender, ResultsComeInTheirOrder) {
    struct Case {
        const char* what;
        int owned;
        int vip;
        int attempt;
        int value;
        int playerFame;
        int enemyFame;
        int expected;
    };
    // Fame and attempts make every later test fail too, so each line shows
    // which test comes first.
    const std::vector<Case> cases = {
        {"roster full", 99, 1, 5, 1, 0, 10, DuelSurrender::kRosterFull},
        {"roster full at VIP 3", 198, 3, 5, 1, 0, 10, DuelSurrender::kRosterFull},
        {"room at VIP 3", 150, 3, 5, 1, 0, 10, DuelSurrender::kTooManyAttempts},
        {"fifth attempt", 10, 1, 5, 1, 50, 10, DuelSurrender::kTooManyAttempts},
        {"sixth attempt", 10, 1, 6, 1, 50, 10, DuelSurrender::kTooManyAttempts},
        {"never", 10, 1, 4, 0, 0, 10, DuelSurrender::kNever},
        {"cannot", 10, 1, 1, -2, 0, 10, DuelSurrender::kCannot},
        {"less fame", 10, 1, 1, 3, 9, 10, DuelSurrender::kLessFame},
    };
    // The base role is copied for every case, so one row's fame can't carry over into the next.
    const RoleStats player = makeRole({});
    for (const Case& c : cases) {
        RoleStats p = player;
        p.m_nMingSheng = c.playerFame;
        RoleStats enemy = makeRole({});
        enemy.m_nMingSheng = c.enemyFame;
        EXPECT_EQ(DuelSurrender::chkSurrender(c.owned, c.vip, c.attempt, c.value, p, enemy), c.expected)
            << c.what;
    }
}

TEST_F(Surrender, OddsFollowTheHpOfBothRoles) {
    struct Case {
        int playerHp;
        int enemyHp;  // of 800
        int range;    // the draw is uniform in 0..range; 1 succeeds
    };
    // Value 1: full HP on both sides and equal fame draws from 0..10; a
    // weaker player triples the range; an enemy down to an eighth drops the
    // tenfold.
    for (const Case c : {Case{800, 800, 10}, Case{700, 800, 30}, Case{800, 100, 1}, Case{50, 100, 3}}) {
        RoleStats player = makeRole({.hp = 800});
        player.m_nHp = c.playerHp;
        RoleStats enemy = makeRole({.hp = 800});
        enemy.m_nHp = c.enemyHp;
        int joined = 0;
        // Seeding twice with the same number lets the test predict the draw. This holds only while
        // chkSurrender's first use of the generator is that one draw; another draw before it would
        // shift the sequence.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            game::seedRandom(seed);
            const bool expected = random_range(0, c.range) == 1;
            game::seedRandom(seed);
            // No roster, a first attempt, value 1 and equal fame pass all the earlier tests, so
            // only the draw decides.
            const int result = DuelSurrender::chkSurrender(0, 1, 1, 1, player, enemy);
            ASSERT_EQ(result, expected ? DuelSurrender::kJoined : DuelSurrender::kRefused)
                << "range " << c.range << " seed " << seed;
            joined += expected ? 1 : 0;
        }
        // Guards against a run in which no seed joins: even range 30, a 1 in 31 chance, should
        // give about ten in 300.
        EXPECT_GT(joined, 0) << c.range;
    }
}

TEST_F(Surrender, StageAndOnlineCodes) {
    struct Case {
        int code;
        int vip;
        int stage;
        int online;
    };
    // On a stage, 1001 to 2000 lose 1000 from VIP 2 up (1012 gives 12) and become -2 at VIP 1.
    // Smaller positive values are divided by the rate, rounding down: 6 / 3 = 2, 3 / 4 = 0.
    // Online, VIP 3 halves a positive value (1012 to 506), and 2001 becomes 1 at VIP 4 but -2 at
    // VIP 2. A plain -2 is never divided.
    const std::vector<Case> cases = {
        {2001, 4, -2, 1},   {2001, 2, -2, -2},    {1012, 2, 12, 1012}, {1012, 1, -2, 1012},
        {1012, 3, 12, 506}, {1000, 2, 500, 1000}, {6, 1, 6, 6},        {6, 3, 2, 3},
        {3, 4, 0, 3},       {0, 4, 0, 0},         {-2, 4, -2, -2},     {2000, 3, 1000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DuelSurrender::getStageSurrenderValue(c.code, c.vip), c.stage)
            << c.code << " at VIP " << c.vip;
        EXPECT_EQ(DuelSurrender::getOnlineSurrenderValue(c.code, c.vip), c.online)
            << c.code << " at VIP " << c.vip;
    }
}

TEST_F(Surrender, TalkRows) {
    // Each positive k has its own block of ten rows: 111 to 120 for k = 1, up to 151 to 160 for k
    // = 5. Zero and below give the fixed row 101 - k.
    for (int k = 1; k <= 5; ++k) {
        for (int i = 0; i < 50; ++i) {
            const int row = DuelSurrender::getTalkRow(k);
            EXPECT_GE(row, 10 * k + 101);
            EXPECT_LE(row, 10 * k + 110);
        }
    }
    EXPECT_EQ(DuelSurrender::getTalkRow(0), 101);
    EXPECT_EQ(DuelSurrender::getTalkRow(-2), 103);
    for (int i = 0; i < 100; ++i) {
        const int row = DuelSurrender::getGoodbyeRow();
        EXPECT_GE(row, 171);
        EXPECT_LE(row, 200);
    }
}

}  // namespace
