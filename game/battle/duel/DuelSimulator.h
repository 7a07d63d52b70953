// Offline duels without a scene, for designers tuning stages and for the
// benchmark: a team against a stage of the data pack through DuelBattle, the
// player's side taking its last affordable skill, never persuading nor
// changing roles. Every draw goes through random_range: a seed fixes a run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/battle/duel/DuelSkills.h"
#include "game/battle/duel/DuelStage.h"
#include "game/roles/RoleStats.h"

class DuelSimulator {
public:
    struct Member {
        int oldId = 0;  // roles-table row
        int level = 1;
        int exp = 0;  // below the level's own experience: that experience
    };
    struct Result {
        int battleResult = -1;  // DuelBattle::kBattleVictory or kBattleDefeat
        int turns = 0;
        int enemiesBeaten = 0;
        int enemyCount = 0;
        std::vector<Member> team;  // each member's level and experience when the battle ended
    };
    using Log = std::function<void(const std::string& line)>;

    // The three roles of a new save at level 1.
    static std::vector<Member> defaultTeam();

    // Reads the skills, the stage and the team from the data folder set on
    // the engine's file system. The team becomes the owned roles of the
    // running game (G_aRoleData and "VxKorro_PlayerNum" are replaced), as a
    // new save would make them, so owned generals meet substitutes. False
    // with a reason when the stage or a member cannot be used.
    bool prepare(int stageNo, const std::vector<Member>& team, std::string& error);

    // One whole duel with fresh copies of the team and freshly filled
    // enemies; log, when set, hears every turn.
    Result run(const Log& log = {});

    const DuelStage& getStage() const { return m_stage; }
    const std::vector<RoleStats>& getTeam() const { return m_aTeam; }

private:
    DuelSkills m_skills;
    DuelStage m_stage;
    std::vector<Member> m_aMembers;
    std::vector<RoleStats> m_aTeam;  // filled from the owned records once
    int m_nVipRate = 1;
};
