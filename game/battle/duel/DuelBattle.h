// One duel battle without a scene: the two teams, the active pair and their
// skill lists, turns, strikes, pair ends, voluntary change, persuasion and the
// victory shares. The duel scene drives it between its animations and
// dialogs; the simulator drives it in a loop.
#pragma once

#include <array>
#include <string>

#include "game/battle/duel/DuelDamage.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/roles/RoleStats.h"

// One turn: startTurn, chooseSkills, strike, afterStrike (kStepOtherStrikes:
// strike and afterStrike again). kStepPairOver: endOnePk(getPairResult()),
// then setNewPk. Persuasion that succeeds: endOnePk(kPairRecruited), setNewPk.
// Roles are held, not owned: they must outlive the battle.
class DuelBattle {
public:
    static constexpr int kMaxPlayers = 5;
    static constexpr int kMaxEnemies = 8;
    static constexpr int kLastTurn = 30;

    enum PairResult { kPairNone = -1, kPairEnemyBeaten = 0, kPairPlayerBeaten = 2, kPairRecruited = 4 };
    enum BattleResult { kBattleRunning = -1, kBattleVictory = 0, kBattleDefeat = 2 };
    // What comes next, after afterStrike and setNewPk.
    enum Step {
        kStepOtherStrikes,  // the side that has not struck this turn strikes now
        kStepNextTurn,      // the turn is over; startTurn
        kStepPairOver,      // a role fell: getPairResult() says which
        kStepBattleOver,    // getBattleResult() is set
        kStepEnemyEnters,   // setNewPk made the next enemy active
        kStepPlayerEnters,  // setNewPk made the next living player role active
    };

    struct Enemy {
        RoleStats* role = nullptr;
        int exp = 0;         // reward for beating it, before the VIP rate
        int fame = 0;        // likewise
        int surrender = -2;  // surrender value (DuelSurrender)
    };

    // HP regained by the two active roles at the start of a turn.
    struct Regeneration {
        int player = 0;
        int enemy = 0;
    };

    // What endOnePk gave the active player role.
    struct PairEnd {
        int result = kPairNone;
        int exp = 0;   // experience gained (0 at the level cap)
        int fame = 0;  // fame added (or, when beaten, taken; at least 1)
        int oldLevel = 0;
        int levels = 0;                     // gained (after a win or a recruit)
        const VxSkill* newSkill = nullptr;  // first skill the levels unlocked
    };

    // The victory shares of endBattle.
    struct Shares {
        int sharers = 0;  // slots that struck and still live
        int exp = 0;      // experience share (stage experience / sharers)
        int fame = 0;     // fame share
        // The slots that got a share. Without sharers the active player role
        // takes the whole stage rewards, rather than a division by zero.
        std::array<bool, kMaxPlayers> slots{};
    };

    // skills must outlive the battle. vipRate: VxFunc::getVipRate (at least 1).
    DuelBattle(const DuelSkills& skills, int vipRate, bool online);

    // Setup, in team order; false when the team is full or the role is null.
    bool addPlayer(RoleStats* role);
    bool addEnemy(const Enemy& enemy);
    // Already multiplied by the VIP rate (offline) or from the server (online).
    void setStageRewards(int exp, int fame);
    // The first slot of each side active, its skill list built. False when a
    // side has no role.
    bool start();

    // turn count + 1, regeneration of both active roles.
    Regeneration startTurn();
    // The player's skill by index into getPlayerSkills(), the enemy's by
    // getEnemyAttackSkill, then the initiative. False for an index outside
    // the list (nothing changes). The scene offers only affordable skills.
    bool chooseSkills(int playerSkillIndex);
    // The side that strikes next in this turn.
    bool isPlayerStriking() const;
    // That side strikes with its chosen skill: calDamage and applyStrike; a
    // player strike counts for the active slot.
    DuelDamage::Strike strike();
    // After the damage float: a fallen role ends the pair; else the other side
    // strikes, or the turn ends (a defeat at the end of the last turn).
    Step afterStrike();

    // Wins or fails, fame and experience of the active player role for pair
    // result r; after a win or a recruit also the level check (a role that
    // levelled is refilled, and its skill list rebuilt when a skill became
    // available) and, below the level cap, the single-training check. Saving
    // the role is the caller's business.
    PairEnd endOnePk(int r);
    // The next pair after the pair result: kStepEnemyEnters,
    // kStepPlayerEnters or kStepBattleOver.
    Step setNewPk();

    // Makes a living player slot other than the active one active, with its
    // skill list; the turn is not used up. False when it cannot.
    bool changePlayer(int slot);
    // One persuasion attempt against the active enemy (counted first). On
    // kJoined the enemy's general joins the roster, online its role number is
    // added to the recruit list, and the pair result is kPairRecruited.
    int persuade();

    // The victory shares of the stage rewards, given to the roles (experience
    // unless at the level cap, with getExp in battle); nothing on a defeat.
    Shares endBattle();

    // State.
    int getTurnCount() const { return m_nTurnCount; }
    int getPairResult() const { return m_nPairResult; }
    int getBattleResult() const { return m_nBattleResult; }
    bool isPlayerFirst() const { return m_bPlayerFirst; }
    int getVipRate() const { return m_nVipRate; }

    int getPlayerCount() const { return m_nPlayerCount; }
    int getEnemyCount() const { return m_nEnemyCount; }
    int getPlayerSlot() const { return m_nPlayerSlot; }
    int getEnemySlot() const { return m_nEnemySlot; }
    RoleStats* getPlayer(int slot) const;
    const Enemy* getEnemyEntry(int slot) const;
    RoleStats* getEnemy(int slot) const;
    RoleStats* getActivePlayer() const { return getPlayer(m_nPlayerSlot); }
    RoleStats* getActiveEnemy() const { return getEnemy(m_nEnemySlot); }
    int getAttackCount(int slot) const;

    const VxSkillList& getPlayerSkills() const { return m_aPlayerSkills; }
    const VxSkillList& getEnemySkills() const { return m_aEnemySkills; }
    int getPlayerSkillIndex() const { return m_nPlayerSkillIndex; }
    int getEnemySkillIndex() const { return m_nEnemySkillIndex; }
    // The chosen skills of this turn; null before chooseSkills.
    const VxSkill* getPlayerSkill() const;
    const VxSkill* getEnemySkill() const;
    // Rebuilds the active player role's list (after a change of its level).
    void rebuildPlayerSkills();

    int getPersuasionAttempts() const { return m_nPersuasionAttempts; }
    int getSurrenderCode() const { return m_nSurrenderCode; }
    // Online: role numbers of the recruited enemies joined by "_".
    const std::string& getRecruitList() const { return m_strRecruitList; }
    int getStageExp() const { return m_nStageExp; }
    int getStageFame() const { return m_nStageFame; }

private:
    DuelDamage::Teams teams() const;
    void enterEnemy(int slot);
    void enterPlayer(int slot);

    const DuelSkills& m_skills;
    int m_nVipRate;
    bool m_bOnline;

    std::array<RoleStats*, kMaxPlayers> m_aPlayers{};
    std::array<int, kMaxPlayers> m_aAttackCount{};
    std::array<Enemy, kMaxEnemies> m_aEnemies{};
    std::array<RoleStats*, kMaxEnemies> m_aEnemyRoles{};  // the roles of m_aEnemies, for Teams
    int m_nPlayerCount = 0;
    int m_nEnemyCount = 0;
    int m_nPlayerSlot = 0;
    int m_nEnemySlot = 0;

    VxSkillList m_aPlayerSkills;
    VxSkillList m_aEnemySkills;
    int m_nPlayerSkillIndex = -1;
    int m_nEnemySkillIndex = -1;

    int m_nTurnCount = 0;
    int m_nActionsThisTurn = 0;
    bool m_bPlayerFirst = true;
    int m_nPairResult = kPairNone;
    int m_nBattleResult = kBattleRunning;
    int m_nSurrenderCode = 0;
    int m_nPersuasionAttempts = 0;
    std::string m_strRecruitList;
    int m_nStageExp = 0;
    int m_nStageFame = 0;
};
