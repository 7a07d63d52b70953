// The headless team war: generals from the roles table, orders by rule, the
// war's turn loop.
#include "game/battle/war/WarSimulator.h"

#include <algorithm>

#include "game/core/VxFunc.h"

namespace {

// Plays a whole war in one call and sums it up. load reads the skills that run later hands to each
// role, so it comes first. run fills both sides, lets each choose its orders by rule, then
// alternates strikeCurrent and continueFight until the field reports the turn or the battle over.
// The roles and the field are local to run, so each war starts afresh.
constexpr int kRolesFile = 2;

const char* sideName(int side) {
    return side == WarField::kPlayerSide ? "P" : "E";
}

// Expects to be called after the strike, since the HP it prints is the defender's current value,
// as in "P0 A -> E2 B (skill): 120 critical, HP 30/150". Nothing is written if a role or the skill
// is missing.
void logStrike(std::ostream& log, const WarField& field, const WarField::StrikeOutcome& out) {
    const int other = out.side == WarField::kPlayerSide ? WarField::kEnemySide : WarField::kPlayerSide;
    const RoleStats* attacker = field.role(out.side, out.slot);
    const RoleStats* defender = field.role(other, out.target);
    if (attacker == nullptr || defender == nullptr || out.skill == nullptr) return;
    log << "  " << sideName(out.side) << out.slot << ' ' << attacker->m_strName << " -> " << sideName(other)
        << out.target << ' ' << defender->m_strName << " (" << out.skill->getName() << "): ";
    if (!out.strike.hit) {
        log << "miss";
    } else {
        log << out.strike.damage;
        if (out.strike.critical) log << " critical";
        if (out.strike.affinity == DuelDamage::kAffinityStrong) log << " effective";
        if (out.strike.affinity == DuelDamage::kAffinityWeak) log << " resisted";
    }
    log << ", HP " << defender->m_nHp << '/' << defender->m_nMaxHp;
    if (out.fell) log << ", falls";
    log << '\n';
}

}  // namespace

bool WarSimulator::load() {
    // The roles table stays cached: every war fills ten roles from it.
    VxFunc::getCsv()->table(VxFunc::getEnvFileName(kRolesFile));
    return m_skills.load();
}

WarSimulator::Summary WarSimulator::run(const Options& options, std::ostream* log) const {
    // Default-initialised on purpose: value-initialising this array crashes clang 14.
    std::array<std::array<RoleStats, WarField::kSlots>, 2> roles;
    // The field is given pointers into roles, so roles is declared first and outlives it; the
    // fixed arrays never move their elements.
    WarField field(options.settings);
    // The slot advances only when a row fills, so sides have no gaps, while a level is looked up
    // by the row's place in the list. Rows 22, 0, 26 put 26 in slot 1 with the third level.
    auto fill = [&](int side, const std::vector<int>& rows, const std::vector<int>& levels, int level) {
        size_t slot = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (slot >= WarField::kSlots) break;
            RoleStats& r = roles[static_cast<size_t>(side)][slot];
            // A missing, zero or negative entry falls back to the side's level, which is itself
            // raised to at least 1 below.
            const int own = i < levels.size() && levels[i] > 0 ? levels[i] : level;
            if (rows[i] < 1 || !r.setDataEnemy(rows[i], std::max(own, 1))) continue;
            field.addRole(side, &r, m_skills.getSkillList(r, side == WarField::kEnemySide));
            ++slot;
        }
    };
    fill(WarField::kPlayerSide, options.team, options.teamLevels, options.level);
    fill(WarField::kEnemySide, options.enemy, options.enemyLevels, options.enemyLevel);

    Summary summary;
    // Either side being empty ends the war as a defeat, even if it is the enemy's, with no turns
    // or strikes counted and nothing logged.
    if (field.count(WarField::kPlayerSide) == 0 || field.count(WarField::kEnemySide) == 0) {
        summary.result = WarField::kDefeat;
        return summary;
    }
    if (log) {
        for (int side : {WarField::kPlayerSide, WarField::kEnemySide}) {
            for (int slot = 0; slot < field.count(side); ++slot) {
                const RoleStats* r = field.role(side, slot);
                *log << sideName(side) << slot << ' ' << r->m_strName << " Lv." << r->m_nLevel << " HP "
                     << r->m_nHp << " MP " << r->m_nMp << " class " << WarRules::getRangeClass(r->m_nKind)
                     << '\n';
            }
        }
    }

    // Any value but kBattleOver would do here; it only lets the loop start.
    WarField::Next next = WarField::kTurnOver;
    while (next != WarField::kBattleOver) {
        const int turn = field.startTurn();
        if (log) *log << "turn " << turn << '\n';
        field.choosePlayerOrdersByRule();
        field.chooseEnemyOrders();
        field.setFightOrder();
        // If seekEntry(0) finds nothing to start with, continueFight decides whether a strike
        // follows or the turn or battle is over.
        next = field.seekEntry(0) ? WarField::kNextStrike : field.continueFight();
        while (next == WarField::kNextStrike) {
            const WarField::StrikeOutcome out = field.strikeCurrent();
            ++summary.strikes;
            // Both sides are checked after every strike, and once minHpOk is false it stays false.
            for (int side : {WarField::kPlayerSide, WarField::kEnemySide}) {
                for (const RoleStats* r : field.roles(side))
                    summary.minHpOk = summary.minHpOk && r->m_nHp >= 0;
            }
            // Logged before the fight moves on, so the line shows the HP this strike left.
            if (log) logStrike(*log, field, out);
            next = field.continueFight();
        }
        // Skipped once the battle is decided, so the summary is read without another end of turn.
        if (next == WarField::kTurnOver) field.endTurn();
    }
    summary.result = field.result();
    summary.turns = field.turn();
    summary.headsTaken = field.headsTaken();
    summary.headsLost = field.headsLost();
    if (log)
        *log << (summary.result == WarField::kVictory ? "victory" : "defeat") << " after " << summary.turns
             << " turns, heads taken " << summary.headsTaken << ", lost " << summary.headsLost << '\n';
    return summary;
}
