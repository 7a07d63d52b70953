// Small builders of the duel rule tests: roles with the battle powers a case
// needs (set directly, no tables) and skills with the columns it needs.
#pragma once

#include "engine/Ref.h"
#include "game/roles/RoleStats.h"
#include "game/roles/VxSkill.h"

namespace dueltest {

// Kind 5 has no affinity against any skill kind.
constexpr int kNeutralKind = 5;

struct RoleNumbers {
    int attack = 100;
    int defence = 100;
    int hp = 1000;
    int mp = 100;
    int speed = 10;
    int lucky = 10;
    int kind = kNeutralKind;
    int level = 1;
};

inline RoleStats makeRole(const RoleNumbers& numbers) {
    RoleStats role;
    role.m_nLevel = numbers.level;
    role.m_nKind = numbers.kind;
    role.m_nAttackPower = role.m_nFarAttackPower = role.m_nCeAttackPower = numbers.attack;
    role.m_nDefencePower = role.m_nFarDefencePower = role.m_nCeDefencePower = numbers.defence;
    role.m_nMaxHp = role.m_nHp = numbers.hp;
    role.m_nMaxMp = role.m_nMp = numbers.mp;
    role.m_nSpeedPower = numbers.speed;
    role.m_nLuckyPower = numbers.lucky;
    role.m_strName = "Role";
    return role;
}

struct SkillNumbers {
    int code = 1;
    int power = 10;
    int success = 100;
    int critical = 0;
    int cost = 0;
    int initiative = 0;
    int minLevel = 1;
    int maxLevel = 199;
};

inline engine::RefPtr<VxSkill> makeSkill(const SkillNumbers& numbers) {
    engine::RefPtr<VxSkill> skill(VxSkill::create());
    skill->m_nSkillKind = numbers.code;
    skill->m_nPower = numbers.power;
    skill->m_nSuccessRate = numbers.success;
    skill->m_nCriticalRate = numbers.critical;
    skill->m_nCol9 = numbers.cost;
    skill->m_nCol5 = numbers.initiative;
    skill->m_nMinLevel = numbers.minLevel;
    skill->m_nMaxLevel = numbers.maxLevel;
    skill->setName("Skill");
    return skill;
}

}  // namespace dueltest
