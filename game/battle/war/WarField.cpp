// The team war's turn logic on plain role numbers, shared by the war scene
// and the simulator.
#include "game/battle/war/WarField.h"

#include <algorithm>

#include "game/core/VxFunc.h"

// Fills a side from slot 0 without gaps, which is why loops elsewhere can stop at count(side). The
// role pointer is borrowed and must outlive the field.
bool WarField::addRole(int side, RoleStats* role, VxSkillList skills, int expReward, int fameReward) {
    if (!validSide(side) || role == nullptr) return false;
    int& n = m_nCount[static_cast<size_t>(side)];
    if (n >= kSlots) return false;
    Member& m = m_aMembers[static_cast<size_t>(side)][static_cast<size_t>(n)];
    // Starts the slot from the defaults: no skill or target chosen and no strikes counted.
    m = Member();
    m.role = role;
    m.skills = std::move(skills);
    m.expReward = expReward;
    m.fameReward = fameReward;
    // The same pointer is kept in a second table because roles() needs the side's pointers in one
    // contiguous row; both must be written together.
    m_aRoles[static_cast<size_t>(side)][static_cast<size_t>(n)] = role;
    ++n;
    return true;
}

// A bad side or slot yields one shared spare member, reset at each such call, so whatever a caller
// writes there is discarded and never reaches a real slot.
WarField::Member& WarField::member(int side, int slot) {
    static Member none;
    if (!validSide(side) || !validSlot(slot)) {
        none = Member();
        return none;
    }
    return m_aMembers[static_cast<size_t>(side)][static_cast<size_t>(slot)];
}

const WarField::Member& WarField::member(int side, int slot) const {
    static const Member none;
    if (!validSide(side) || !validSlot(slot)) return none;
    return m_aMembers[static_cast<size_t>(side)][static_cast<size_t>(slot)];
}

// A slot at or past the count gives null here; a negative one passes this test but ends at the
// empty member, whose role is null too.
RoleStats* WarField::role(int side, int slot) const {
    return slot < count(side) ? member(side, slot).role : nullptr;
}

WarSide WarField::roles(int side) const {
    if (!validSide(side)) return {};
    return WarSide(m_aRoles[static_cast<size_t>(side)].data(), static_cast<size_t>(count(side)));
}

bool WarField::isAlive(int side, int slot) const {
    return WarRules::isAlive(role(side, slot));
}

bool WarField::anyAlive(int side) const {
    return firstLiving(side) >= 0;
}

int WarField::firstLiving(int side) const {
    return nextLiving(side, -1);
}

// Looks strictly after slot and does not wrap: with 0 and 2 alive, 0 leads to 2 and 2 leads to -1.
// firstLiving relies on this by starting from -1.
int WarField::nextLiving(int side, int slot) const {
    for (int s = std::max(slot + 1, 0); s < count(side); ++s) {
        if (isAlive(side, s)) return s;
    }
    return -1;
}

int WarField::prevLiving(int side, int slot) const {
    // A slot past the end is pulled back to the count, so with 4 roles a start at 9 begins the
    // search at slot 3.
    for (int s = std::min(slot, count(side)) - 1; s >= 0; --s) {
        if (isAlive(side, s)) return s;
    }
    return -1;
}

const VxSkill* WarField::chosenSkill(int side, int slot) const {
    const Member& m = member(side, slot);
    if (m.skills.empty()) return nullptr;
    // An unset choice of -1 also becomes index 0, so a role without an order still strikes with
    // its first skill. The pointer returned belongs to the member's list.
    const size_t i =
        m.skill >= 0 && static_cast<size_t>(m.skill) < m.skills.size() ? static_cast<size_t>(m.skill) : 0;
    return m.skills[i].get();
}

int WarField::getDivisorCode(int playerSlot) const {
    const RoleStats* r = role(kPlayerSide, playerSlot);
    const VxSkill* skill = chosenSkill(kPlayerSide, playerSlot);
    // 11 reads as divisor 1 for both rows.
    if (r == nullptr || skill == nullptr) return 11;
    return WarRules::getAttackAreaPowerCode(WarRules::getRangeClass(r->m_nKind), playerSlot,
                                            skill->m_nSkillKind);
}

int WarField::getDivisor(int playerSlot, int targetSlot) const {
    const int code = getDivisorCode(playerSlot);
    // The units digit serves the back slots and the tens digit the front ones: code 21 gives 2 in
    // front and 1 behind.
    return targetSlot >= WarRules::kFrontSlots ? code % 10 : code / 10;
}

void WarField::chooseEnemyOrders() {
    const WarSide players = roles(kPlayerSide);
    for (int slot = 0; slot < count(kEnemySide); ++slot) {
        Member& m = member(kEnemySide, slot);
        if (!isAlive(kEnemySide, slot)) {
            m.skill = -1;
            m.target = -1;
            continue;
        }
        m.skill = WarRules::setOneEnemyAttackSkill2(*m.role, m.skills);
        m.target = WarRules::getTargetByTactics(players, m_settings.tactics, true);
    }
}

void WarField::choosePlayerOrdersByRule() {
    const WarSide enemies = roles(kEnemySide);
    for (int slot = 0; slot < count(kPlayerSide); ++slot) {
        Member& m = member(kPlayerSide, slot);
        // A fallen player role keeps its old orders, where chooseEnemyOrders clears them;
        // setFightOrder leaves it out by its life, not by its skill index.
        if (!isAlive(kPlayerSide, slot)) continue;
        m.skill = DuelSkills::getLastAffordableSkill(m.skills, m.role->m_nMp);
        m.target = WarRules::getTargetByTactics(enemies, WarRules::kLowestHp, true);
    }
}

// Initiative depends on the chosen skill and is worked out once here, so both sides' orders must
// be set before this call. A skill changed afterwards does not move the role in the turn's order.
void WarField::setFightOrder() {
    m_aOrder.fill(AttackSpeed{});
    for (int side : {kPlayerSide, kEnemySide}) {
        for (int slot = 0; slot < count(side); ++slot) {
            const VxSkill* skill = chosenSkill(side, slot);
            if (!isAlive(side, slot) || skill == nullptr) continue;
            m_aOrder[static_cast<size_t>(side * kSlots + slot)] =
                AttackSpeed{slot, side, DuelSkills::getInitiative(*role(side, slot), *skill)};
        }
    }
    // Stable: equal speeds keep table order, players first, lower slots first.
    std::stable_sort(m_aOrder.begin(), m_aOrder.end(), compare_AttackSpeed);
    // One before the first entry, because continueFight seeks from the index plus one.
    m_nOrderIndex = -1;
}

bool WarField::seekEntry(int from) {
    for (int i = std::max(from, 0); i < kOrderEntries; ++i) {
        const AttackSpeed& e = m_aOrder[static_cast<size_t>(i)];
        // Life is tested again here because a role that was standing when the table was built may
        // have fallen earlier in the same turn.
        if (e.side >= 0 && isAlive(e.side, e.slot)) {
            m_nOrderIndex = i;
            return true;
        }
    }
    // Parked past the end, not at -1: strikeCurrent then returns an empty outcome, and another
    // continueFight finds no entry instead of starting the table over.
    m_nOrderIndex = kOrderEntries;
    return false;
}

int WarField::resolveTarget(int side, int slot) {
    Member& m = member(side, slot);
    const int other = side == kPlayerSide ? kEnemySide : kPlayerSide;
    // A chosen target is kept as long as it lives. A replacement is written back to the member, so
    // it also holds for later calls.
    if (!isAlive(other, m.target)) {
        m.target = side == kPlayerSide
                       ? firstLiving(kEnemySide)
                       : WarRules::getTargetByTactics(roles(kPlayerSide), m_settings.tactics, true);
    }
    return m.target;
}

WarField::StrikeOutcome WarField::strike(int side, int slot, int target) {
    StrikeOutcome out;
    out.side = side;
    out.slot = slot;
    out.target = target;
    const int other = side == kPlayerSide ? kEnemySide : kPlayerSide;
    RoleStats* attacker = role(side, slot);
    RoleStats* defender = role(other, target);
    out.skill = chosenSkill(side, slot);
    // An impossible strike returns with fell false and no damage, before the strike is counted, so
    // it can't earn the role a share of the rewards.
    if (!WarRules::isAlive(attacker) || !WarRules::isAlive(defender) || out.skill == nullptr) return out;

    const bool playerStrikes = side == kPlayerSide;
    if (playerStrikes) ++member(side, slot).strikes;
    const DuelDamage::Teams teams{roles(kPlayerSide), roles(kEnemySide)};
    out.strike = WarRules::calDamage(*attacker, slot, *defender, target, *out.skill, playerStrikes,
                                     m_settings.attackBonus, m_settings.defenceBonus, teams);
    // Applied before the fall is tested, since the test reads the defender's remaining HP, and
    // before floatExp is summed from out.strike.
    DuelDamage::applyStrike(*attacker, *defender, *out.skill, playerStrikes, m_settings.vipRate, out.strike);

    if (defender->m_nHp <= 0) {
        // Overkill is cut to zero, so a defender with 30 HP hit for 50 ends at 0 and not at -20.
        defender->m_nHp = 0;
        out.fell = true;
        if (playerStrikes) {
            m_nHeadsTaken += WarRules::getHeads(*defender);
            // The rewards are those given to addRole for this slot, still without the VIP rate,
            // which is handed to killedOneRole separately.
            const Member& fallen = member(other, target);
            out.killExp =
                WarRules::killedOneRole(*attacker, fallen.expReward, fallen.fameReward, m_settings.vipRate);
        } else {
            m_nHeadsLost += WarRules::getHeads(*defender);
            WarRules::killedPlayerRole(*defender);
        }
    }
    out.floatExp = playerStrikes ? out.strike.exp + out.killExp : 0;
    return out;
}

WarField::StrikeOutcome WarField::strikeCurrent() {
    if (m_nOrderIndex < 0 || m_nOrderIndex >= kOrderEntries) return {};
    const AttackSpeed e = m_aOrder[static_cast<size_t>(m_nOrderIndex)];
    return strike(e.side, e.slot, resolveTarget(e.side, e.slot));
}

// The player's side is checked first, so if nobody stood on either side it would be a defeat. When
// the entries run out, turns 1 to 19 give kTurnOver, while turn 20 ends as a defeat even with
// player roles standing.
WarField::Next WarField::continueFight() {
    if (!anyAlive(kPlayerSide)) {
        m_nResult = kDefeat;
        return kBattleOver;
    }
    if (!anyAlive(kEnemySide)) {
        m_nResult = kVictory;
        return kBattleOver;
    }
    if (seekEntry(m_nOrderIndex + 1)) return kNextStrike;
    if (m_nTurn < kTurnLimit) return kTurnOver;
    m_nResult = kDefeat;
    return kBattleOver;
}

// Touches neither the turn count nor the order table; startTurn and setFightOrder do that for the
// next turn.
void WarField::endTurn() {
    WarRules::regenerate(roles(kPlayerSide));
    WarRules::regenerate(roles(kEnemySide));
}

// Fallen enemies are included, so this is the whole side's total and not what is left to beat.
int WarField::headCount() const {
    int heads = 0;
    for (const RoleStats* r : roles(kEnemySide)) {
        if (r != nullptr) heads += WarRules::getHeads(*r);
    }
    return heads;
}

std::vector<int> WarField::sharingSlots() const {
    std::vector<int> slots;
    for (int slot = 0; slot < count(kPlayerSide); ++slot) {
        // Strikes count over the whole battle. If slot 0 struck and lives, slot 1 struck and fell,
        // and slot 2 lives but never struck, the result is slot 0 alone.
        if (member(kPlayerSide, slot).strikes > 0 && isAlive(kPlayerSide, slot)) slots.push_back(slot);
    }
    return slots;
}
