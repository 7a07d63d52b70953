// The duel's turns, pairs and rewards over the two teams' numbers; the
// scene and the simulator share every rule here.
#include "game/battle/duel/DuelBattle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "game/battle/duel/DuelSurrender.h"
#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"

// Runs a duel step by step for its caller. After start, a turn goes through startTurn,
// chooseSkills and up to two rounds of strike and afterStrike, whose Step tells what follows. A
// finished pair is paid by endOnePk and replaced by setNewPk; endBattle shares the stage rewards
// after a victory. Roles are held by pointer and changed in place, so they must outlive the duel.
// A vipRate below 1 counts as 1, because rewards are multiplied by it.
DuelBattle::DuelBattle(const DuelSkills& skills, int vipRate, bool online)
    : m_skills(skills), m_nVipRate(std::max(vipRate, 1)), m_bOnline(online) {}

// The slot of a role is the number of players added before it. A null role or a full team is
// refused with nothing changed.
bool DuelBattle::addPlayer(RoleStats* role) {
    if (role == nullptr || m_nPlayerCount >= kMaxPlayers) return false;
    m_aPlayers[static_cast<size_t>(m_nPlayerCount++)] = role;
    return true;
}

bool DuelBattle::addEnemy(const Enemy& enemy) {
    if (enemy.role == nullptr || m_nEnemyCount >= kMaxEnemies) return false;
    m_aEnemies[static_cast<size_t>(m_nEnemyCount)] = enemy;
    // The pointer is stored a second time because teams() needs an unbroken array of role
    // pointers. Both arrays must be filled at the same index before the count grows.
    m_aEnemyRoles[static_cast<size_t>(m_nEnemyCount)] = enemy.role;
    ++m_nEnemyCount;
    return true;
}

void DuelBattle::setStageRewards(int exp, int fame) {
    m_nStageExp = exp;
    m_nStageFame = fame;
}

// Refuses an empty side before touching any state. The counters and results are reset, but the
// roles keep the hit points and experience they have.
bool DuelBattle::start() {
    if (m_nPlayerCount == 0 || m_nEnemyCount == 0) return false;
    m_aAttackCount.fill(0);
    m_nTurnCount = 0;
    m_nActionsThisTurn = 0;
    m_bPlayerFirst = true;
    m_nPairResult = kPairNone;
    m_nBattleResult = kBattleRunning;
    m_strRecruitList.clear();
    enterPlayer(0);
    enterEnemy(0);
    return true;
}

// The slot must be a filled one, as the role is used without a test. Index -1 means no skill
// chosen yet: until chooseSkills runs, a strike by this role is a miss.
void DuelBattle::enterPlayer(int slot) {
    m_nPlayerSlot = slot;
    m_aPlayerSkills = m_skills.getSkillList(*getPlayer(slot), false);
    m_nPlayerSkillIndex = -1;
}

void DuelBattle::enterEnemy(int slot) {
    m_nEnemySlot = slot;
    m_aEnemySkills = m_skills.getSkillList(*getEnemy(slot), true);
    m_nEnemySkillIndex = -1;
    // Persuasion attempts count per enemy, so a new one starts again from 0.
    m_nPersuasionAttempts = 0;
    m_nSurrenderCode = 0;
}

void DuelBattle::rebuildPlayerSkills() {
    if (RoleStats* player = getActivePlayer()) m_aPlayerSkills = m_skills.getSkillList(*player, false);
    // The chosen index is kept unless the new list is too short for it.
    if (m_nPlayerSkillIndex >= static_cast<int>(m_aPlayerSkills.size())) m_nPlayerSkillIndex = -1;
}

DuelDamage::Teams DuelBattle::teams() const {
    // The spans look into the member arrays up to the present counts, so they are valid only while
    // this object lives and do not cover roles added later.
    return {std::span<RoleStats* const>(m_aPlayers.data(), static_cast<size_t>(m_nPlayerCount)),
            std::span<RoleStats* const>(m_aEnemyRoles.data(), static_cast<size_t>(m_nEnemyCount))};
}

// --- turns ------------------------------------------------------------------

DuelBattle::Regeneration DuelBattle::startTurn() {
    // Raised before anything is fought, so the first turn is 1. afterStrike and setNewPk compare
    // this number with kLastTurn.
    ++m_nTurnCount;
    m_nActionsThisTurn = 0;
    m_nPairResult = kPairNone;
    Regeneration regained;
    if (RoleStats* player = getActivePlayer()) regained.player = player->healthHp();
    if (RoleStats* enemy = getActiveEnemy()) regained.enemy = enemy->healthHp();
    return regained;
}

// Fixes both skills and who goes first. A false return leaves the earlier choice as it was, so the
// caller can ask for another index.
bool DuelBattle::chooseSkills(int playerSkillIndex) {
    if (getActivePlayer() == nullptr || getActiveEnemy() == nullptr) return false;
    // A side without any skill (a table short of rows) only misses.
    if (!m_aPlayerSkills.empty() &&
        (playerSkillIndex < 0 || playerSkillIndex >= static_cast<int>(m_aPlayerSkills.size())))
        return false;
    m_nPlayerSkillIndex = m_aPlayerSkills.empty() ? -1 : playerSkillIndex;
    // The enemy's choice depends on its previous index and its present m_nMp; enterEnemy sets that
    // index back to -1.
    m_nEnemySkillIndex =
        DuelSkills::getEnemyAttackSkill(m_aEnemySkills, m_nEnemySkillIndex, getActiveEnemy()->m_nMp);
    const RoleStats& player = *getActivePlayer();
    const RoleStats& enemy = *getActiveEnemy();
    const VxSkill* playerSkill = getPlayerSkill();
    const VxSkill* enemySkill = getEnemySkill();
    // Without a skill the role's bare speed stands in for the initiative.
    const int playerTotal = playerSkill != nullptr ? DuelSkills::getInitiative(player, *playerSkill)
                                                   : player.getBattlePower(RoleStats::kTypeSpeed);
    const int enemyTotal = enemySkill != nullptr ? DuelSkills::getInitiative(enemy, *enemySkill)
                                                 : enemy.getBattlePower(RoleStats::kTypeSpeed);
    // A tie goes to the player: 40 against 40 gives true.
    m_bPlayerFirst = enemyTotal <= playerTotal;
    m_nActionsThisTurn = 0;
    return true;
}

// The second action belongs to the side that did not begin. With m_bPlayerFirst false, the enemy
// strikes at count 0 and the player at count 1.
bool DuelBattle::isPlayerStriking() const {
    return m_nActionsThisTurn == 0 ? m_bPlayerFirst : !m_bPlayerFirst;
}

DuelDamage::Strike DuelBattle::strike() {
    if (getActivePlayer() == nullptr || getActiveEnemy() == nullptr) return {};
    const bool playerStrikes = isPlayerStriking();
    // Raised only after isPlayerStriking has read it. It also counts a miss for want of a skill,
    // otherwise the turn would never reach its two actions.
    ++m_nActionsThisTurn;
    RoleStats& player = *getActivePlayer();
    RoleStats& enemy = *getActiveEnemy();
    RoleStats& attacker = playerStrikes ? player : enemy;
    RoleStats& defender = playerStrikes ? enemy : player;
    const VxSkill* skill = playerStrikes ? getPlayerSkill() : getEnemySkill();
    if (skill == nullptr) {
        DuelDamage::Strike miss;
        miss.floatText = DuelDamage::kTextMiss;
        return miss;
    }
    // Counts strikes made with a skill, whatever damage follows. endBattle uses it to decide who
    // shares the stage rewards.
    if (playerStrikes) ++m_aAttackCount[static_cast<size_t>(m_nPlayerSlot)];
    DuelDamage::Strike result = DuelDamage::calDamage(attacker, defender, *skill, playerStrikes, teams());
    DuelDamage::applyStrike(attacker, defender, *skill, playerStrikes, m_nVipRate, result);
    return result;
}

DuelBattle::Step DuelBattle::afterStrike() {
    if (getActivePlayer() == nullptr || getActiveEnemy() == nullptr) return kStepBattleOver;
    // The enemy is tested first, so if both are at 0 the pair counts as won by the player.
    if (getActiveEnemy()->m_nHp <= 0) {
        m_nPairResult = kPairEnemyBeaten;
        return kStepPairOver;
    }
    if (getActivePlayer()->m_nHp <= 0) {
        m_nPairResult = kPairPlayerBeaten;
        return kStepPairOver;
    }
    // With both still standing, the second action ends the turn, and ending turn kLastTurn this
    // way loses the battle.
    if (m_nActionsThisTurn < 2) return kStepOtherStrikes;
    if (m_nTurnCount < kLastTurn) return kStepNextTurn;
    m_nBattleResult = kBattleDefeat;
    return kStepBattleOver;
}

// --- pairs ------------------------------------------------------------------

DuelBattle::PairEnd DuelBattle::endOnePk(int r) {
    // Pays the active player for the result r. With a fighter missing or an unknown r, it returns
    // an empty PairEnd and changes nothing.
    PairEnd end;
    RoleStats* player = getActivePlayer();
    const Enemy* enemy = getEnemyEntry(m_nEnemySlot);
    if (player == nullptr || enemy == nullptr) return end;
    // Held in 64 bits so the products below cannot overflow; clampToInt brings the results back
    // into range.
    const int64_t vip = m_nVipRate;
    int64_t fame = 0;
    int64_t exp = 0;
    switch (r) {
        case kPairEnemyBeaten:
            ++player->m_nWin;
            fame = std::max<int64_t>(enemy->fame * vip, 1);
            exp = enemy->exp * vip;
            player->m_nMingSheng = clampToInt(player->m_nMingSheng + fame);
            break;
        case kPairPlayerBeaten:
            ++player->m_nFail;
            // A defeat costs a quarter of the enemy's fame but at least 1, and the rate does not
            // raise the loss: fame 10 costs 2. The player's total stops at 0.
            fame = std::max<int64_t>(enemy->fame / 4, 1);
            exp = enemy->exp / 10 * vip;
            player->m_nMingSheng = clampToInt(std::max<int64_t>(player->m_nMingSheng - fame, 0));
            break;
        case kPairRecruited:
            // Recruiting pays half as much again. Fame 5 at rate 1 gives 15 / 2 = 7. Experience is
            // rounded before the rate applies, so 5 at rate 2 gives 7 * 2 = 14.
            fame = std::max<int64_t>(enemy->fame * vip * 3 / 2, 1);
            exp = int64_t{enemy->exp} * 3 / 2 * vip;
            player->m_nMingSheng = clampToInt(player->m_nMingSheng + fame);
            break;
        default:
            return end;
    }
    end.result = r;
    end.fame = clampToInt(fame);
    // Must be taken before the experience is added and the level checked, as getNewSkill compares
    // the levels before and after.
    end.oldLevel = player->m_nLevel;
    if (!player->isFullLevel()) end.exp = player->getExp(clampToInt(std::max<int64_t>(exp, 0)), true);
    // A beaten role has received its experience by now, but no level-up is worked out for it here.
    if (r == kPairPlayerBeaten) return end;

    end.levels = player->chkLevelUp();
    if (end.levels > 0) {
        player->setAb(true);
        end.newSkill = m_skills.getNewSkill(player->m_nSkillKind, end.oldLevel, player->m_nLevel);
        // The active list was built before the level-up and would lack the new skill.
        if (end.newSkill != nullptr) rebuildPlayerSkills();
    }
    if (!player->isFullLevel()) player->checkSingleExp();
    return end;
}

DuelBattle::Step DuelBattle::setNewPk() {
    if (m_nPairResult == kPairEnemyBeaten || m_nPairResult == kPairRecruited) {
        // Tested before the turn limit, so beating the last enemy on the last turn is still a
        // victory.
        if (m_nEnemySlot >= m_nEnemyCount - 1) {
            m_nBattleResult = kBattleVictory;
            return kStepBattleOver;
        }
        if (m_nTurnCount >= kLastTurn) {
            m_nBattleResult = kBattleDefeat;
            return kStepBattleOver;
        }
        enterEnemy(m_nEnemySlot + 1);
        return kStepEnemyEnters;
    }
    if (m_nPairResult == kPairPlayerBeaten) {
        int next = -1;
        // Searches from slot 0, so the first role in team order with hit points left enters, even
        // one placed before the beaten role.
        for (int slot = 0; slot < m_nPlayerCount && next < 0; ++slot) {
            if (getPlayer(slot)->m_nHp > 0) next = slot;
        }
        if (next < 0 || m_nTurnCount >= kLastTurn) {
            m_nBattleResult = kBattleDefeat;
            return kStepBattleOver;
        }
        enterPlayer(next);
        return kStepPlayerEnters;
    }
    return kStepNextTurn;
}

// A change goes through enterPlayer and so drops the chosen skill; the empty, active and beaten
// slots are refused.
bool DuelBattle::changePlayer(int slot) {
    RoleStats* role = getPlayer(slot);
    if (role == nullptr || slot == m_nPlayerSlot || role->m_nHp <= 0) return false;
    enterPlayer(slot);
    return true;
}

int DuelBattle::persuade() {
    RoleStats* player = getActivePlayer();
    const Enemy* enemy = getEnemyEntry(m_nEnemySlot);
    if (player == nullptr || enemy == nullptr) return DuelSurrender::kNever;
    // Raised before the call, so the first attempt is passed on as 1.
    ++m_nPersuasionAttempts;
    m_nSurrenderCode =
        DuelSurrender::chkSurrender(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), m_nVipRate,
                                    m_nPersuasionAttempts, enemy->surrender, *player, *enemy->role);
    if (m_nSurrenderCode == DuelSurrender::kJoined) {
        VxFunc::createNewSaveData(enemy->role->m_nRoleNo, false, 0, true, false);
        if (m_bOnline) {
            // The separator goes only between numbers: roles 12 and 7 give "12_7".
            if (!m_strRecruitList.empty()) m_strRecruitList += '_';
            m_strRecruitList += std::to_string(enemy->role->m_nRoleNo);
        }
        // Ends the pair without a final blow; setNewPk then brings in the next enemy or declares
        // victory.
        m_nPairResult = kPairRecruited;
    }
    return m_nSurrenderCode;
}

// --- the end ----------------------------------------------------------------

DuelBattle::Shares DuelBattle::endBattle() {
    Shares shares;
    if (m_nBattleResult != kBattleVictory) return shares;
    for (int slot = 0; slot < m_nPlayerCount; ++slot) {
        // To share, a role must have struck at least once and still have hit points.
        const bool sharing = m_aAttackCount[static_cast<size_t>(slot)] > 0 && getPlayer(slot)->m_nHp > 0;
        shares.slots[static_cast<size_t>(slot)] = sharing;
        if (sharing) ++shares.sharers;
    }
    if (shares.sharers > 0) {
        // The remainder is dropped: 100 experience among 3 sharers gives 33 each.
        shares.exp = m_nStageExp / shares.sharers;
        shares.fame = m_nStageFame / shares.sharers;
    } else {
        // Nobody struck (the last enemy was persuaded first): the role that
        // won the battle takes the whole rewards.
        shares.exp = m_nStageExp;
        shares.fame = m_nStageFame;
        shares.slots[static_cast<size_t>(m_nPlayerSlot)] = true;
    }
    for (int slot = 0; slot < m_nPlayerCount; ++slot) {
        if (!shares.slots[static_cast<size_t>(slot)]) continue;
        RoleStats& role = *getPlayer(slot);
        // A role at full level takes no experience but still receives the fame below.
        if (!role.isFullLevel()) role.getExp(std::max(shares.exp, 0), true);
        role.m_nMingSheng = clampToInt(int64_t{role.m_nMingSheng} + shares.fame);
    }
    return shares;
}

// --- access -----------------------------------------------------------------

RoleStats* DuelBattle::getPlayer(int slot) const {
    return slot >= 0 && slot < m_nPlayerCount ? m_aPlayers[static_cast<size_t>(slot)] : nullptr;
}

// The pointer leads into this object's own array, so it must not be kept beyond the duel's life.
const DuelBattle::Enemy* DuelBattle::getEnemyEntry(int slot) const {
    return slot >= 0 && slot < m_nEnemyCount ? &m_aEnemies[static_cast<size_t>(slot)] : nullptr;
}

RoleStats* DuelBattle::getEnemy(int slot) const {
    const Enemy* entry = getEnemyEntry(slot);
    return entry != nullptr ? entry->role : nullptr;
}

int DuelBattle::getAttackCount(int slot) const {
    return slot >= 0 && slot < m_nPlayerCount ? m_aAttackCount[static_cast<size_t>(slot)] : 0;
}

// Null for -1 or an index past the list; strike turns that into a miss. The skill is borrowed from
// the list, so do not keep it across enterPlayer or rebuildPlayerSkills.
const VxSkill* DuelBattle::getPlayerSkill() const {
    const int i = m_nPlayerSkillIndex;
    return i >= 0 && i < static_cast<int>(m_aPlayerSkills.size())
               ? m_aPlayerSkills[static_cast<size_t>(i)].get()
               : nullptr;
}

const VxSkill* DuelBattle::getEnemySkill() const {
    const int i = m_nEnemySkillIndex;
    return i >= 0 && i < static_cast<int>(m_aEnemySkills.size())
               ? m_aEnemySkills[static_cast<size_t>(i)].get()
               : nullptr;
}
