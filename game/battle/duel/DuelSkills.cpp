// The skills table as skill lists, the enemy's and the simulated player's
// choice, and initiative.
#include "game/battle/duel/DuelSkills.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/core/VxFunc.h"
#include "game/data/VxDataTable.h"

bool DuelSkills::isStatusCode(int code) {
    switch (code) {
        case kCodeDefenceDown:
        case kCodeAttackDown:
        case kCodeDefenceUp:
        case kCodeAttackUp:
        case kCodeCure:
        case kCodeClear:
            return true;
        default:
            return false;
    }
}

// Works by exclusion: a code the enum does not know passes and may be used by an enemy.
bool DuelSkills::isEnemyCode(int code) {
    return code != kCodeSpare && code != kCodeCure && code != kCodeClear;
}

bool DuelSkills::load() {
    load(VxDataTable(kSkillsFile).table());
    return !empty();
}

// Replaces what was loaded before and keeps the table's order. The two choosing methods walk lists
// from the end and depend on that order.
void DuelSkills::load(const CsvUtil::Table& table) {
    m_aRows.clear();
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.cellCount(row) == 0) continue;
        m_aRows.push_back({CsvUtil::toInt(table.cell(row, 0)), VxSkill::createFromRow(table, row)});
    }
}

// Both ends of the level range count: a skill for levels 5 to 10 is listed at 5 and at 10. The
// enemy filter shortens the list, so an index is valid only for the list it was taken from.
VxSkillList DuelSkills::getSkillList(int skillKind, int level, bool enemy) const {
    VxSkillList list;
    for (const Row& row : m_aRows) {
        const VxSkill& skill = *row.skill;
        if (row.group != skillKind || level < skill.m_nMinLevel || level > skill.m_nMaxLevel) continue;
        if (enemy && !isEnemyCode(skill.m_nSkillKind)) continue;
        list.push_back(row.skill);
    }
    return list;
}

// With a minimum of 8 and a maximum of 20, going from 6 to 9 finds the row, while going from 8 to
// 9 does not. When several rows qualify, the first in table order wins. The pointer stays owned by
// m_aRows, so a reload can end it.
VxSkill* DuelSkills::getNewSkill(int skillKind, int oldLevel, int newLevel) const {
    for (const Row& row : m_aRows) {
        const VxSkill& skill = *row.skill;
        if (row.group == skillKind && skill.m_nMinLevel > oldLevel && skill.m_nMinLevel <= newLevel &&
            newLevel <= skill.m_nMaxLevel)
            return row.skill.get();
    }
    return nullptr;
}

int DuelSkills::getEnemyAttackSkill(const VxSkillList& skills, int previousIndex, int mp) {
    const int count = static_cast<int>(skills.size());
    if (count == 0) return 0;
    // An index left over from a longer list counts as 0 and so restarts at the top.
    if (previousIndex >= count) previousIndex = 0;
    // A new enemy (or one that used index 0) starts again from the top.
    const int from = previousIndex <= 0 ? count - 1 : previousIndex - 1;
    // With four affordable skills the indexes run 3, 2, 1, 0, 3. The search only goes down: if
    // nothing below is affordable the answer is 0, even when a higher skill could be paid for.
    for (int i = from; i >= 0; --i) {
        if (isAffordable(*skills[static_cast<size_t>(i)], mp)) return i;
    }
    return 0;
}

int DuelSkills::getLastAffordableSkill(const VxSkillList& skills, int mp) {
    for (int i = static_cast<int>(skills.size()) - 1; i >= 0; --i) {
        if (isAffordable(*skills[static_cast<size_t>(i)], mp)) return i;
    }
    return 0;
}

int DuelSkills::getInitiative(const RoleStats& role, const VxSkill& skill) {
    // Added in 64 bits and clamped, so large values cannot wrap round and reverse the order of the
    // strikes.
    const int64_t total = int64_t{skill.m_nCol5} + role.getBattlePower(RoleStats::kTypeSpeed);
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

bool DuelSkills::isEnemyFirst(const RoleStats& player, const VxSkill& playerSkill, const RoleStats& enemy,
                              const VxSkill& enemySkill) {
    return getInitiative(enemy, enemySkill) > getInitiative(player, playerSkill);
}
