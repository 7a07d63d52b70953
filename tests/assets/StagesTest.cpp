// Checks the offline stages, the online soldiers, the talk lines, the waza,
// the tips and the reserved files: every row the battles address exists, every
// general a stage names is in the roles table, and the stages get harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "assets/Sources.h"

namespace {

// Stage row: number, title, chapter, then eight enemy slots of six cells, then the rewards.
constexpr size_t kTitle = 1;
// Slot n starts at cell 3 + 6 * n. The eighth slot (n = 7) starts at 45 and ends at 50, so the
// stage rewards begin at 51.
constexpr size_t kFirstSlot = 3;
constexpr size_t kSlotCells = 6;
constexpr size_t kSlots = 8;
// Offsets from the start of a slot, not positions in the row. In slot 2, which starts at cell 15,
// the role is in cell 16 and the level in cell 17.
enum SlotCell : size_t { kSpeech = 0, kRole = 1, kLevel = 2, kExp = 3, kFame = 4, kSurrender = 5 };
constexpr size_t kStageExp = 51, kStageFame = 52, kReward1 = 53, kReward2 = 54, kMap = 55, kStory = 56;
constexpr size_t kStageColumns = 57;
// Positions in the roles table, not in a stage row. They must stay in step with the column names
// in RolesTest.cpp.
constexpr size_t kRoleLevel = 4, kRoleName = 2;

long long num(const SourceTable& t, size_t r, size_t c) {
    auto v = t.number(r, c);
    // The value for an unreadable cell is below 1, so the slot loops treat an unreadable role as
    // an empty slot.
    return v ? *v : -999999;
}

bool isRole(long long row) {
    const SourceTable& roles = Sources::roles();
    // The order matters: the sign is checked before the cast to size_t, and the row and its width
    // before cell(), which throws outside the table. Row 0 is the header and never counts as a
    // general.
    return row >= 1 && size_t(row) < roles.rowCount() && roles.row(size_t(row)).size() > kRoleName &&
           !roles.cell(size_t(row), kRoleName).empty();
}

// Enemy levels of one stage, in slot order.
std::vector<long long> enemyLevels(size_t stage) {
    const SourceTable& stages = Sources::stages();
    std::vector<long long> levels;
    for (size_t slot = 0; slot < kSlots; ++slot) {
        const size_t c = kFirstSlot + kSlotCells * slot;
        // The first slot without a general ends the list, and anything after it is ignored.
        // EveryStageCanBeFought reports enemies placed behind such a gap.
        if (num(stages, stage, c + kRole) < 1) break;
        levels.push_back(num(stages, stage, c + kLevel));
    }
    return levels;
}

TEST(Stages, TableHasAtLeastFortyStages) {
    const SourceTable& stages = Sources::stages();
    for (const std::string& fault : stages.faults()) ADD_FAILURE() << fault;
    ASSERT_EQ(stages.columnCount(), kStageColumns);
    // 41 rows are the header plus forty stages.
    EXPECT_GE(stages.rowCount(), 41u);
}

TEST(Stages, EveryStageCanBeFought) {
    const SourceTable& stages = Sources::stages();
    const SourceTable& roles = Sources::roles();
    for (size_t r = 1; r < stages.rowCount(); ++r) {
        if (stages.row(r).size() != kStageColumns) continue;
        // The stage number has to equal the row index, so a stage can be addressed directly by its
        // number.
        EXPECT_EQ(num(stages, r, 0), static_cast<long long>(r)) << stages.where(r, 0);
        EXPECT_FALSE(stages.cell(r, kTitle).empty()) << stages.where(r, kTitle);
        EXPECT_FALSE(stages.cell(r, kStory).empty()) << stages.where(r, kStory);
        bool ended = false;
        size_t enemies = 0;
        for (size_t slot = 0; slot < kSlots; ++slot) {
            const size_t c = kFirstSlot + kSlotCells * slot;
            // Starts at kRole because the speech cell before it is text. Unused slots must hold
            // numbers too, for example 0, and not blank cells.
            for (size_t k = kRole; k < kSlotCells; ++k)
                EXPECT_TRUE(stages.number(r, c + k).has_value())
                    << stages.where(r, c + k) << " is not a number";
            const long long role = num(stages, r, c + kRole);
            // Once a slot is empty the flag stays set for the rest of the row, so an enemy in a
            // later slot is reported as unreachable.
            if (role < 1) {
                ended = true;
                continue;
            }
            EXPECT_FALSE(ended) << stages.where(r, c + kRole)
                                << ": an enemy after the end of the list is never fought";
            ++enemies;
            // Fatal, since the level check below needs this general's row. A wrong number ends the
            // test, and later stages are not checked in that run.
            ASSERT_TRUE(isRole(role)) << stages.where(r, c + kRole) << ": no general " << role;
            const long long level = num(stages, r, c + kLevel);
            // Compares the stage's level with the general's own level from the roles table; equal
            // is accepted.
            EXPECT_GE(level, num(roles, size_t(role), kRoleLevel))
                << stages.where(r, c + kLevel)
                << ": below the general's own level the stage level has no effect";
            EXPECT_LE(level, 199) << stages.where(r, c + kLevel);
            EXPECT_GT(num(stages, r, c + kExp), 0) << stages.where(r, c + kExp);
            EXPECT_GT(num(stages, r, c + kFame), 0) << stages.where(r, c + kFame);
            EXPECT_FALSE(stages.cell(r, c + kSpeech).empty()) << stages.where(r, c + kSpeech);
        }
        EXPECT_GE(enemies, 1u) << "stage " << r << " names no enemy";
        EXPECT_GT(num(stages, r, kStageExp), 0) << stages.where(r, kStageExp);
        EXPECT_GT(num(stages, r, kStageFame), 0) << stages.where(r, kStageFame);
        for (size_t c : {kReward1, kReward2}) {
            const long long reward = num(stages, r, c);
            // 0 means that no general is given; any other value must name an existing one.
            EXPECT_TRUE(reward == 0 || isRole(reward)) << stages.where(r, c) << ": no general " << reward;
        }
        EXPECT_GE(num(stages, r, kMap), 1) << stages.where(r, kMap);
        EXPECT_LE(num(stages, r, kMap), 7) << stages.where(r, kMap);
    }
}

TEST(Stages, DifficultyRisesFromTheFirstStage) {
    const SourceTable& stages = Sources::stages();
    // Fatal, because the code below relies on stage 1 and on a last data row being present.
    ASSERT_GE(stages.rowCount(), 41u);
    auto first = enemyLevels(1);
    ASSERT_FALSE(first.empty());
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 3) << "the first stage is the tutorial";

    // Mean enemy level of each block of ten stages rises block by block.
    double previous = 0;
    // With 41 rows the blocks start at 1, 11, 21 and 31. The last block may hold fewer than ten
    // stages and must still beat the one before.
    for (size_t begin = 1; begin < stages.rowCount(); begin += 10) {
        std::vector<long long> levels;
        for (size_t r = begin; r < std::min(begin + 10, stages.rowCount()); ++r) {
            auto l = enemyLevels(r);
            // Levels are pooled before averaging, so each enemy counts once and a stage with eight
            // enemies weighs more than a stage with one.
            levels.insert(levels.end(), l.begin(), l.end());
        }
        // An empty block would divide by zero below.
        ASSERT_FALSE(levels.empty());
        const double mean =
            double(std::accumulate(levels.begin(), levels.end(), 0LL)) / double(levels.size());
        EXPECT_GT(mean, previous) << "stages " << begin << " onward are not harder than the ten before";
        previous = mean;
    }
    auto last = enemyLevels(stages.rowCount() - 1);
    // max_element on an empty list returns end(), which must not be dereferenced.
    ASSERT_FALSE(last.empty());
    EXPECT_GE(*std::max_element(last.begin(), last.end()), 60)
        << "the last stage should call for strong generals";
}

TEST(Stages, SubstituteSoldiersCoverAFullEnemyTeam) {
    // An owned general is replaced by rows 1, 2, 3 ... in order, up to one per slot.
    const SourceTable& roles = Sources::roles();
    // Rows of the roles table count from 1, so this covers rows 1 to 8, one for each enemy slot.
    for (size_t row = 1; row <= kSlots; ++row) {
        ASSERT_TRUE(isRole(static_cast<long long>(row))) << "substitute soldier row " << row;
        // Column 43 is the greeting, named kGreeting in RolesTest.cpp.
        EXPECT_FALSE(roles.cell(row, 43).empty()) << "substitute soldier row " << row << " needs a greeting";
    }
}

TEST(Soldiers, LeadingOnlineSlotsHaveSoldiers) {
    const SourceTable& soldiers = Sources::soldiers();
    for (const std::string& fault : soldiers.faults()) ADD_FAILURE() << fault;
    // Cells 2 to 5 are read below, which takes six columns; the six rows are the header and five
    // soldiers.
    ASSERT_GE(soldiers.columnCount(), 6u);
    ASSERT_GE(soldiers.rowCount(), 6u) << "rows 1 to 5 fill up to five leading slots";
    for (size_t r = 1; r <= 5; ++r) {
        // Column 2 holds the row of a general in the roles table, so changes to that table can
        // make this check fail.
        EXPECT_TRUE(isRole(num(soldiers, r, 2))) << soldiers.where(r, 2);
        EXPECT_GT(num(soldiers, r, 3), 0) << soldiers.where(r, 3) << ": level factor";
        EXPECT_GT(num(soldiers, r, 4), 0) << soldiers.where(r, 4);
        EXPECT_GT(num(soldiers, r, 5), 0) << soldiers.where(r, 5);
    }
}

TEST(Talk, SurrenderAndGoodbyeRowsAreFilled) {
    const SourceTable& talk = Sources::talk();
    for (const std::string& fault : talk.faults()) ADD_FAILURE() << fault;
    ASSERT_EQ(talk.columnCount(), 3u);
    // 201 rows are the header plus 200 lines, which makes row 200, the last one read below,
    // available.
    ASSERT_GE(talk.rowCount(), 201u);
    for (size_t r = 1; r < talk.rowCount(); ++r)
        EXPECT_EQ(num(talk, r, 0), static_cast<long long>(r))
            << talk.where(r, 0) << ": rows are addressed by index";
    auto filled = [&](size_t r) {
        EXPECT_FALSE(talk.cell(r, 1).empty()) << talk.where(r, 1);
        EXPECT_FALSE(talk.cell(r, 2).empty()) << talk.where(r, 2);
    };
    // Both text columns must be filled in rows 101 to 160 and 171 to 200. Rows outside these
    // ranges may be blank, but their number still has to match the index.
    for (size_t r = 101; r <= 160; ++r) filled(r);
    for (size_t r = 171; r <= 200; ++r) filled(r);
}

TEST(Waza, TwelveNamedSkillsWithExplanations) {
    const SourceTable& waza = Sources::waza();
    for (const std::string& fault : waza.faults()) ADD_FAILURE() << fault;
    // Exactly the header and twelve rows, matching the twelve waza columns of the roles table.
    ASSERT_EQ(waza.rowCount(), 13u);
    ASSERT_GE(waza.columnCount(), 3u);
    for (size_t r = 1; r < waza.rowCount(); ++r) {
        EXPECT_FALSE(waza.cell(r, 1).empty()) << waza.where(r, 1);
        // The limit is in bytes, so a name in three-byte characters can have three of them.
        EXPECT_LE(waza.cell(r, 1).size(), 9u) << waza.where(r, 1) << " is too long for its button";
        EXPECT_FALSE(waza.cell(r, 2).empty()) << waza.where(r, 2);
    }
}

TEST(Tips, EveryPageHasText) {
    const SourceTable& tips = Sources::tips();
    for (const std::string& fault : tips.faults()) ADD_FAILURE() << fault;
    // Three rows are the header and two tips.
    ASSERT_GE(tips.rowCount(), 3u) << "paging needs at least two tips";
    ASSERT_GE(tips.columnCount(), 2u);
    for (size_t r = 1; r < tips.rowCount(); ++r) EXPECT_FALSE(tips.cell(r, 1).empty()) << tips.where(r, 1);
}

TEST(ReservedFiles, HoldOnlyTheirHeader) {
    for (const char* path : {"assets/tables/003-reserved.csv", "assets/tables/007-reserved.csv",
                             "assets/tables/011-reserved.csv"}) {
        // Loaded directly and not through Sources, which has no accessor for these files.
        SourceTable table = SourceTable::load(path);
        EXPECT_TRUE(table.faults().empty()) << path;
        // A missing file fails as well: it gives a fault and no rows.
        EXPECT_EQ(table.rowCount(), 1u) << path;
    }
}

// Unlike the other checks this one includes the header. It goes by each row's own size, so rows of
// the wrong width are searched completely and cell() stays in range.
TEST(Tables, NoCellHoldsAPercentSign) {
    // Table cells are never formats; a stray '%' would only invite one.
    for (const SourceTable* table :
         {&Sources::roles(), &Sources::skills(), &Sources::talk(), &Sources::waza(), &Sources::tips(),
          &Sources::stages(), &Sources::soldiers()})
        for (size_t r = 0; r < table->rowCount(); ++r)
            for (size_t c = 0; c < table->row(r).size(); ++c)
                EXPECT_EQ(table->cell(r, c).find('%'), std::string::npos) << table->where(r, c);
}

}  // namespace
