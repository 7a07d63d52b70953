// The team war without a screen: both sides' roles by slot with their skill
// lists, orders and rewards, the strike order of a turn, one strike with its
// falls, the end of a turn and the result. The war scene drives it between
// its animations; the simulator drives it straight through.
#pragma once

#include <array>
#include <vector>

#include "game/battle/duel/DuelDamage.h"
#include "game/battle/duel/DuelSkills.h"
#include "game/battle/war/AttackSpeed.h"
#include "game/battle/war/WarRules.h"
#include "game/roles/RoleStats.h"

class WarField {
public:
    static constexpr int kSlots = WarRules::kSlots;
    static constexpr int kOrderEntries = 2 * kSlots;
    static constexpr int kTurnLimit = 20;

    enum Side { kPlayerSide = 0, kEnemySide = 1 };
    enum Result { kRunning = -1, kVictory = 0, kDefeat = 2 };
    // What follows a strike (continueFight).
    enum Next { kNextStrike, kTurnOver, kBattleOver };

    struct Member {
        RoleStats* role = nullptr;  // not owned
        VxSkillList skills;
        int skill = -1;     // chosen skill index
        int page = -1;      // skill page shown while giving orders
        int target = -1;    // slot on the other side
        int strikes = 0;    // strikes made in this battle
        int expReward = 0;  // enemies: what beating it gives, before the VIP rate
        int fameReward = 0;
    };

    // The war's inputs.
    struct Settings {
        int attackBonus = 0;   // P, percent
        int defenceBonus = 0;  // Q, percent
        int tactics = 0;       // T, the enemy's
        int vipRate = 1;
    };

    // What one strike did.
    struct StrikeOutcome {
        int side = -1;
        int slot = -1;
        int target = -1;
        const VxSkill* skill = nullptr;
        DuelDamage::Strike strike;
        bool fell = false;  // the target fell to this strike
        int killExp = 0;    // experience the attacker gained for the fall
        int floatExp = 0;   // the experience float: the hit's share plus killExp
    };

    WarField() = default;
    explicit WarField(const Settings& settings) : m_settings(settings) {}

    const Settings& settings() const { return m_settings; }
    void setSettings(const Settings& settings) { m_settings = settings; }

    // Puts a role into the next free slot of a side; false when the side is full.
    bool addRole(int side, RoleStats* role, VxSkillList skills, int expReward = 0, int fameReward = 0);
    int count(int side) const { return validSide(side) ? m_nCount[static_cast<size_t>(side)] : 0; }
    Member& member(int side, int slot);
    const Member& member(int side, int slot) const;
    RoleStats* role(int side, int slot) const;
    WarSide roles(int side) const;

    bool isAlive(int side, int slot) const;
    bool anyAlive(int side) const;
    int firstLiving(int side) const;
    // The nearest living slot after (before) slot; -1 when there is none.
    int nextLiving(int side, int slot) const;
    int prevLiving(int side, int slot) const;

    // The chosen skill, index 0 when the choice is out of the list; null for an empty list.
    const VxSkill* chosenSkill(int side, int slot) const;
    // The target-mark divisors of a player role's chosen skill, as B + 10·F.
    int getDivisorCode(int playerSlot) const;
    int getDivisor(int playerSlot, int targetSlot) const;

    // Every enemy's skill and target (setOneEnemyAttackSkill2, tactics with
    // front preference); fallen enemies get -1 and -1.
    void chooseEnemyOrders();
    // The simulated player: the last affordable skill, the target by tactics 0.
    void choosePlayerOrdersByRule();

    // The order table: living roles of both sides, fastest first, ties to the
    // player's side and then to the lower slot. Starts the turn's strikes.
    void setFightOrder();
    const std::array<AttackSpeed, kOrderEntries>& order() const { return m_aOrder; }
    // The entry that strikes now; -1 before the first and after the last.
    int currentEntry() const { return m_nOrderIndex; }
    // Moves to the first entry at or after from whose role is alive; false when none is left.
    bool seekEntry(int from);

    // The striker's target, re-chosen when it has fallen: the first living
    // enemy for a player role, the tactics for an enemy. -1 when none lives.
    int resolveTarget(int side, int slot);
    // The strike of a role at a target slot with its chosen skill: damage,
    // HP and MP, experience, and the fall of the target.
    StrikeOutcome strike(int side, int slot, int target);
    // The current entry's strike, its target resolved first.
    StrikeOutcome strikeCurrent();

    // After a strike: the battle is over (result set), the next entry strikes
    // (current entry moved), or the turn is over.
    Next continueFight();
    // A new turn: the turn count grows. Returns it.
    int startTurn() { return ++m_nTurn; }
    // End of a turn: living roles of both sides regenerate.
    void endTurn();
    int turn() const { return m_nTurn; }
    int result() const { return m_nResult; }

    // Heads: the enemies' sum, the fallen enemies', the fallen player roles'.
    int headCount() const;
    int headsTaken() const { return m_nHeadsTaken; }
    int headsLost() const { return m_nHeadsLost; }
    // Player slots that struck at least once and still live.
    std::vector<int> sharingSlots() const;

private:
    static bool validSide(int side) { return side == kPlayerSide || side == kEnemySide; }
    static bool validSlot(int slot) { return slot >= 0 && slot < kSlots; }

    Settings m_settings;
    std::array<std::array<Member, kSlots>, 2> m_aMembers{};
    std::array<std::array<RoleStats*, kSlots>, 2> m_aRoles{};
    std::array<int, 2> m_nCount{};
    std::array<AttackSpeed, kOrderEntries> m_aOrder{};
    int m_nOrderIndex = -1;
    int m_nTurn = 0;
    int m_nResult = kRunning;
    int m_nHeadsTaken = 0;
    int m_nHeadsLost = 0;
};
