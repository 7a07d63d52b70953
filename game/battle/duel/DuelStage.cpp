// Reading an offline stage: enemy slot i fills columns 3 + 6i … 8 + 6i
// (speech, role, level, experience, fame, surrender code), the stage's own
// values follow the eighth slot.
#include "game/battle/duel/DuelStage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/battle/duel/DuelSurrender.h"
#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"
#include "game/data/VxDataTable.h"
#include "game/roles/RoleStats.h"

namespace {

constexpr int kTitleColumn = 1;
constexpr int kFirstSlotColumn = 3;
constexpr int kSlotWidth = 6;
constexpr int kExpColumn = 51;
constexpr int kFameColumn = 52;
constexpr int kReward1Column = 53;
constexpr int kReward2Column = 54;
constexpr int kMapColumn = 55;
constexpr int kStoryColumn = 56;

// A cell within the header's columns, as the table cache reads it.
std::string_view cellOf(const CsvUtil::Table& table, int row, int col) {
    return col < table.columnCount() ? table.cell(row, col) : std::string_view();
}

int intOf(const CsvUtil::Table& table, int row, int col) {
    return CsvUtil::toInt(cellOf(table, row, col));
}

int timesVip(int value, int vipRate) {
    return clampToInt(int64_t{value} * std::max(vipRate, 1));
}

}  // namespace

bool DuelStage::load(int stageNo, int vipRate) {
    VxDataTable stages(kStagesFile);
    return load(stages.table(), stageNo, vipRate);
}

bool DuelStage::load(const CsvUtil::Table& stages, int stageNo, int vipRate) {
    *this = DuelStage();
    m_nStageNo = stageNo;
    if (stageNo < 1 || stageNo >= stages.rowCount()) return false;
    const int row = stageNo;
    m_strTitle = cellOf(stages, row, kTitleColumn);
    m_strStory = cellOf(stages, row, kStoryColumn);
    m_nExp = timesVip(intOf(stages, row, kExpColumn), vipRate);
    m_nFame = timesVip(intOf(stages, row, kFameColumn), vipRate);
    m_nRewardGeneral1 = intOf(stages, row, kReward1Column);
    m_nRewardGeneral2 = intOf(stages, row, kReward2Column);
    m_nMap = intOf(stages, row, kMapColumn);

    VxDataTable roles(VxDataTable::kRoles);
    int substitutes = 0;
    for (int i = 0; i < kMaxEnemies; ++i) {
        const int c = kFirstSlotColumn + kSlotWidth * i;
        Enemy enemy;
        enemy.row = intOf(stages, row, c + 1);
        if (enemy.row < 1) break;
        enemy.speech = cellOf(stages, row, c);
        // No role goes beyond the kami cap; a wild level would only make
        // the fill count up to it.
        enemy.level = std::min(intOf(stages, row, c + 2), RoleStats::kKamiLevelCap);
        enemy.exp = intOf(stages, row, c + 3);
        enemy.fame = intOf(stages, row, c + 4);
        if (VxFunc::getNewID(enemy.row) != 0) {
            // A general the player owns sends a common soldier instead.
            enemy.row = ++substitutes;
            enemy.substitute = true;
            enemy.surrender = DuelSurrender::kCannot;
            enemy.speech = cellOf(roles.table(), enemy.row, kGreetingColumn);
        } else {
            enemy.surrender = DuelSurrender::getStageSurrenderValue(intOf(stages, row, c + 5), vipRate);
        }
        m_aEnemies.push_back(std::move(enemy));
    }
    return !m_aEnemies.empty();
}
