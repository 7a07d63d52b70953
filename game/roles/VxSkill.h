// One row of the skills table as the battles use it. Which column means what
// to a battle (initiative bonus, MP cost, effect number) is the battle's business.
#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "game/data/CsvUtil.h"

class VxSkill : public engine::Ref {
public:
    VxSkill() = default;
    static VxSkill* create();
    bool init();
    // A skill from row of a loaded skills table.
    static VxSkill* createFromRow(const CsvUtil::Table& table, int row);

    void setName(std::string_view name) { m_strName = name; }
    void setComment(std::string_view comment) { m_strComment = comment; }
    const std::string& getName() const { return m_strName; }
    const std::string& getComment() const { return m_strComment; }
    void releaseString();

    int m_nMinLevel = 0;      // column 1
    int m_nMaxLevel = 0;      // column 2
    int m_nPower = 0;         // column 4
    int m_nCol5 = 0;          // column 5
    int m_nSuccessRate = 0;   // column 6
    int m_nCol8 = 0;          // column 8
    int m_nCol9 = 0;          // column 9
    int m_nCriticalRate = 0;  // column 7
    int m_nSkillKind = 0;     // column 11, the skill kind code
    int m_nCol12 = 0;         // column 12

private:
    std::string m_strName;     // column 3
    std::string m_strComment;  // column 10
};
