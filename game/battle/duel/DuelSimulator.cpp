// A duel played by rule from the first turn to the end, with a line of text
// per turn for whoever listens.
#include "game/battle/duel/DuelSimulator.h"

#include <algorithm>

#include "game/battle/duel/DuelBattle.h"
#include "game/core/VxFunc.h"

namespace {

constexpr int kRolesFile = 2;
// prepare() sets this count back to 0 together with clearing G_aRoleData, so the count and the
// records start from the same empty roster.
constexpr const char* kOwnedCountKey = "VxKorro_PlayerNum";

std::string hpText(const RoleStats& role) {
    return role.m_strName + " (HP " + std::to_string(role.m_nHp) + "/" + std::to_string(role.m_nMaxHp) +
           " MP " + std::to_string(role.m_nMp) + "/" + std::to_string(role.m_nMaxMp) + ")";
}

// A null skill is printed as a placeholder rather than read. A miss ends the line at once, so
// damage, affinity and the rest are read only for a strike that hit.
std::string strikeText(const RoleStats& attacker, const VxSkill* skill, const DuelDamage::Strike& strike) {
    std::string line =
        "  " + attacker.m_strName + ": " + (skill != nullptr ? skill->getName() : "(no skill)");
    if (!strike.hit) return line + " misses";
    line += " hits for " + std::to_string(strike.damage);
    if (strike.critical) line += ", critical";
    if (strike.affinity == DuelDamage::kAffinityStrong) line += ", strong";
    if (strike.affinity == DuelDamage::kAffinityWeak) line += ", weak";
    switch (strike.floatText) {
        case DuelDamage::kTextDefenceDown:
            line += ", defences down";
            break;
        case DuelDamage::kTextAttackDown:
            line += ", attacks down";
            break;
        case DuelDamage::kTextDefenceUp:
            line += ", own defences up";
            break;
        case DuelDamage::kTextAttackUp:
            line += ", own attacks up";
            break;
        case DuelDamage::kTextCure:
            line += ", cures the team";
            break;
        case DuelDamage::kTextClear:
            line += ", clears every adjustment";
            break;
        default:
            break;
    }
    if (strike.expGained > 0) line += " (+" + std::to_string(strike.expGained) + " exp)";
    return line;
}

// Reads the names from the active pair, so run() calls it after endOnePk, which gives the PairEnd,
// and before setNewPk, which can put another role in front.
std::string pairText(const DuelBattle& battle, const DuelBattle::PairEnd& end) {
    const RoleStats& player = *battle.getActivePlayer();
    const RoleStats& enemy = *battle.getActiveEnemy();
    std::string line = "  " + (end.result == DuelBattle::kPairPlayerBeaten
                                   ? player.m_strName + " is beaten by " + enemy.m_strName
                                   : enemy.m_strName + " is beaten");
    // The sign is chosen here from the result, and end.fame is taken as an amount: a fame of 5
    // prints as "-5 fame" when the player's role is beaten and as "+5 fame" otherwise.
    line += "; " + player.m_strName + " " + std::to_string(end.exp) + " exp, " +
            (end.result == DuelBattle::kPairPlayerBeaten ? "-" : "+") + std::to_string(end.fame) + " fame";
    if (end.levels > 0)
        line += ", level " + std::to_string(end.oldLevel) + " -> " + std::to_string(player.m_nLevel);
    if (end.newSkill != nullptr) line += ", learns " + end.newSkill->getName();
    return line;
}

}  // namespace

std::vector<DuelSimulator::Member> DuelSimulator::defaultTeam() {
    return {{91, 1}, {24, 1}, {26, 1}};
}

// The order matters: the skills and the roles table first, then the owned roles rebuilt from the
// team, then the stage, whose loading looks at the owned roles. A false return after the clearing
// leaves the roster already replaced and m_aTeam perhaps only partly filled, so run() belongs
// after a true return.
bool DuelSimulator::prepare(int stageNo, const std::vector<Member>& team, std::string& error) {
    VxFunc::initStatic();
    if (team.empty() || team.size() > static_cast<size_t>(DuelBattle::kMaxPlayers)) {
        error = "a team has 1 to " + std::to_string(DuelBattle::kMaxPlayers) + " members";
        return false;
    }
    // Read once per simulator: a campaign prepares it again for every stage and try.
    if (m_skills.empty() && !m_skills.load()) {
        error = "the skills table (" + VxFunc::getEnvFileName(DuelSkills::kSkillsFile) + ") has no skills";
        return false;
    }
    // Kept in the cache for the runs: every enemy is filled from it afresh.
    VxFunc::getCsv()->loadFile(VxFunc::getEnvFileName(kRolesFile));

    // The old roster goes before any member is made. Otherwise the record numbers below would not
    // start at 1, and the stage would send substitutes for generals that are not in this team.
    G_aRoleData.clear();
    koVxEvn.setIntegerForKey(kOwnedCountKey, 0);
    m_aTeam.clear();
    m_aMembers = team;
    for (const Member& member : team) {
        if (member.level < 1 || member.level > RoleStats::kLevelCap) {
            error = "level " + std::to_string(member.level) + " is not within 1.." +
                    std::to_string(RoleStats::kLevelCap);
            return false;
        }
        // The new record is appended to G_aRoleData, which is what lets the size of the vector
        // serve as its number just below.
        if (VxFunc::createNewSaveData(member.oldId, false, 0, false, false) == nullptr) {
            error = "the roles table has no general " + std::to_string(member.oldId);
            return false;
        }
        RoleStats role;
        // Roster numbers count from 1, so the size after the append is the number of the record
        // just made: the first member is number 1, held at index 0.
        role.setDataPlayerFromMem(static_cast<int>(G_aRoleData.size()));
        // The condition does all the work. It stops at the wanted level or as soon as levelUp
        // returns false, so a role may stay below member.level.
        while (role.m_nLevel < member.level && role.levelUp(true, false)) {
        }
        // Takes the largest of three values, using the level actually reached. If that level
        // begins at 500 experience, a member with exp 0 gets 500 and one with exp 620 keeps 620.
        role.m_nExp = static_cast<int>(
            std::max<int64_t>({role.m_nExp, role.GetLevelExp(role.m_nLevel), int64_t{member.exp}}));
        role.setAb(true);
        m_aTeam.push_back(std::move(role));
    }

    // The offline rate. It is kept because run() hands the same rate to DuelBattle that the
    // stage's rewards and surrender values were worked out with.
    m_nVipRate = VxFunc::getVipRate(false);
    // Comes last because DuelStage::load asks VxFunc::getNewID whether each enemy general is
    // owned, and the answer depends on the records made in the loop above.
    if (!m_stage.load(stageNo, m_nVipRate)) {
        error = "stage " + std::to_string(stageNo) + " is not in the stage table or names no enemy";
        return false;
    }
    return true;
}

// Plays turns until the battle reports its end. m_aTeam and m_stage are only read, so one
// prepare() serves many runs. Each turn strikes until no further strike is due, and a decided pair
// is closed and replaced before the next turn.
DuelSimulator::Result DuelSimulator::run(const Log& log) {
    Result result;
    result.enemyCount = static_cast<int>(m_stage.m_aEnemies.size());
    // This total is global and would otherwise carry over from the previous run.
    VxFunc::G_lnExpOneBattle = 0;

    std::vector<RoleStats> players = m_aTeam;
    // Sized in full before the battle is built, because the battle is given the addresses of the
    // elements. Adding to either vector later could move the roles and leave those pointers
    // dangling.
    std::vector<RoleStats> enemies(m_stage.m_aEnemies.size());
    DuelBattle battle(m_skills, m_nVipRate, false);
    for (RoleStats& player : players) battle.addPlayer(&player);
    for (size_t i = 0; i < enemies.size(); ++i) {
        const DuelStage::Enemy& slot = m_stage.m_aEnemies[i];
        // The row may already be a substitute's, since DuelStage makes that choice while loading.
        enemies[i].setDataEnemy(slot.row, slot.level);
        battle.addEnemy({&enemies[i], slot.exp, slot.fame, slot.surrender});
    }
    battle.setStageRewards(m_stage.m_nExp, m_stage.m_nFame);
    // When the battle cannot start, the result keeps battleResult at -1 and an empty team, with
    // only enemyCount filled in.
    if (!battle.start()) return result;

    DuelBattle::Step step = DuelBattle::kStepNextTurn;
    while (step != DuelBattle::kStepBattleOver) {
        battle.startTurn();
        battle.chooseSkills(
            DuelSkills::getLastAffordableSkill(battle.getPlayerSkills(), battle.getActivePlayer()->m_nMp));
        if (log) {
            log("Turn " + std::to_string(battle.getTurnCount()) + ": " + hpText(*battle.getActivePlayer()) +
                " against " + hpText(*battle.getActiveEnemy()));
        }
        do {
            // Read before strike() and afterStrike(), so the log names the side that struck this
            // blow whatever those calls do to the battle's state.
            const bool playerStrikes = battle.isPlayerStriking();
            const DuelDamage::Strike strike = battle.strike();
            if (log) {
                log(strikeText(playerStrikes ? *battle.getActivePlayer() : *battle.getActiveEnemy(),
                               playerStrikes ? battle.getPlayerSkill() : battle.getEnemySkill(), strike));
            }
            step = battle.afterStrike();
        } while (step == DuelBattle::kStepOtherStrikes);

        if (step == DuelBattle::kStepPairOver) {
            // The pair is closed first, then counted and logged, and only then does setNewPk
            // choose who comes next. Only kPairEnemyBeaten adds to enemiesBeaten.
            const DuelBattle::PairEnd end = battle.endOnePk(battle.getPairResult());
            if (end.result == DuelBattle::kPairEnemyBeaten) ++result.enemiesBeaten;
            if (log) log(pairText(battle, end));
            step = battle.setNewPk();
            if (log && step == DuelBattle::kStepEnemyEnters)
                log("  " + battle.getActiveEnemy()->m_strName + " steps forward");
            if (log && step == DuelBattle::kStepPlayerEnters)
                log("  " + battle.getActivePlayer()->m_strName + " steps in");
        }
    }
    // Has to come before the lines below, so that whatever it changes in the players' levels and
    // experience shows in the result.
    const DuelBattle::Shares shares = battle.endBattle();
    result.battleResult = battle.getBattleResult();
    result.turns = battle.getTurnCount();
    // Members and roles were added pairwise in prepare(), so the same index means the same
    // general. The double bound covers lists of unequal length.
    for (size_t i = 0; i < players.size() && i < m_aMembers.size(); ++i)
        result.team.push_back({m_aMembers[i].oldId, players[i].m_nLevel, players[i].m_nExp});
    if (log) {
        std::string line = result.battleResult == DuelBattle::kBattleVictory ? "Victory" : "Defeat";
        line += " after " + std::to_string(result.turns) + " turns, " + std::to_string(result.enemiesBeaten) +
                " of " + std::to_string(result.enemyCount) + " enemies beaten";
        if (result.battleResult == DuelBattle::kBattleVictory) {
            // No sharers at all is printed as 1.
            line += "; " + std::to_string(std::max(shares.sharers, 1)) + " sharing " +
                    std::to_string(shares.exp) + " exp and " + std::to_string(shares.fame) + " fame each";
        }
        log(line);
    }
    return result;
}
