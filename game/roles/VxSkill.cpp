// Skills-table rows as skill records.
#include "game/roles/VxSkill.h"

// Turns rows of a loaded skills table into reference-counted records: create makes an autoreleased
// object and createFromRow fills it from columns 1 to 12.
VxSkill* VxSkill::create() {
    return engine::createAutoreleased<VxSkill>();
}

bool VxSkill::init() {
    m_nMinLevel = m_nMaxLevel = m_nPower = m_nCol5 = m_nSuccessRate = 0;
    m_nCol8 = m_nCol9 = m_nCriticalRate = m_nSkillKind = m_nCol12 = 0;
    releaseString();
    return true;
}

// Column 0 is not read. The result is autoreleased, so a caller that keeps it beyond the current
// frame has to retain it.
VxSkill* VxSkill::createFromRow(const CsvUtil::Table& table, int row) {
    VxSkill* skill = create();
    auto number = [&table, row](int col) { return CsvUtil::toInt(table.cell(row, col)); };
    skill->m_nMinLevel = number(1);
    skill->m_nMaxLevel = number(2);
    skill->setName(table.cell(row, 3));
    skill->m_nPower = number(4);
    skill->m_nCol5 = number(5);
    skill->m_nSuccessRate = number(6);
    skill->m_nCriticalRate = number(7);
    skill->m_nCol8 = number(8);
    skill->m_nCol9 = number(9);
    skill->setComment(table.cell(row, 10));
    skill->m_nSkillKind = number(11);
    skill->m_nCol12 = number(12);
    return skill;
}

void VxSkill::releaseString() {
    m_strName.clear();
    m_strComment.clear();
}
