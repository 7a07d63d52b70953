// The skills of a duel: the skills table read once, the skill list of a role,
// the enemy's choice, the simulated player's choice and the initiative of a
// turn. The team war builds its skill lists from the same code.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "game/data/CsvUtil.h"
#include "game/roles/RoleStats.h"
#include "game/roles/VxSkill.h"

// The skills a role may use, in skills-table order (the last is the strongest).
using VxSkillList = std::vector<engine::RefPtr<VxSkill>>;

class DuelSkills {
public:
    // Skill kind codes (skill column 11) with a rule of their own; any other
    // code is a plain attack against defence.
    enum Code {
        kCodeFar = 2,          // far attack against far defence
        kCodeCe = 3,           // ce attack against ce defence
        kCodeDefenceDown = 4,  // defender's three defence adjustments × 80 %
        kCodeAttackDown = 5,   // defender's three attack adjustments × 80 %
        kCodeSpare = 6,        // attack, but never below 1 HP
        kCodeDefenceUp = 101,  // attacker's three defence adjustments × 120 %
        kCodeAttackUp = 102,   // attacker's three attack adjustments × 120 %
        kCodeCure = 103,       // heals the player's living roles
        kCodeClear = 201,      // every adjustment of both sides back to 100
    };
    static constexpr int kSkillsFile = 4;

    // A status skill deals exactly 1 damage and has no affinity or critical.
    static bool isStatusCode(int code);
    // False for the codes an enemy never uses (6, 103, 201).
    static bool isEnemyCode(int code);

    // Reads the skills table (data file 4) through VxFunc's table cache. The
    // table is dropped again unless it was loaded before. False when it has
    // no skill rows.
    bool load();
    // From a table already in memory (row 0 is the header).
    void load(const CsvUtil::Table& table);
    bool empty() const { return m_aRows.empty(); }

    // The rows of that skill kind group whose level range holds level; for an
    // enemy without codes 6, 103 and 201. The skill objects are shared, never
    // changed by a battle.
    VxSkillList getSkillList(int skillKind, int level, bool enemy) const;
    VxSkillList getSkillList(const RoleStats& role, bool enemy) const {
        return getSkillList(role.m_nSkillKind, role.m_nLevel, enemy);
    }
    // The first row of the skill kind that a level-up from oldLevel to
    // newLevel made available (minimum level above oldLevel and at most
    // newLevel, newLevel not above its maximum); null when there is none.
    VxSkill* getNewSkill(int skillKind, int oldLevel, int newLevel) const;

    // MP cost (column 9) within mp.
    static bool isAffordable(const VxSkill& skill, int mp) { return skill.m_nCol9 <= mp; }
    // The enemy's skill: previousIndex is the index it used last (-1 for a
    // new enemy). Opens with the last affordable skill, then steps down the
    // list, from the top again after index 0; 0 when nothing is affordable
    // or the list is empty.
    static int getEnemyAttackSkill(const VxSkillList& skills, int previousIndex, int mp);
    // The last affordable skill, the simulated player's choice; 0 when none.
    static int getLastAffordableSkill(const VxSkillList& skills, int mp);

    // Skill column 5 plus the role's speed power (battle type 7).
    static int getInitiative(const RoleStats& role, const VxSkill& skill);
    // The enemy strikes first only with a strictly greater initiative.
    static bool isEnemyFirst(const RoleStats& player, const VxSkill& playerSkill, const RoleStats& enemy,
                             const VxSkill& enemySkill);

private:
    struct Row {
        int group;  // column 0
        engine::RefPtr<VxSkill> skill;
    };
    std::vector<Row> m_aRows;
};
