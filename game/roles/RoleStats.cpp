// The role arithmetic: fills from the owned record, the roles table and a role
// text; the experience curve and level-ups; derived powers with their caps;
// battle adjustments, equipment bonuses, single training, regeneration, kami.
#include "game/roles/RoleStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/Random.h"
#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"
#include "game/data/StringUtil.h"
#include "game/data/VxDataTable.h"
#include "game/data/VxKami.h"
#include "game/data/VxRoleData.h"

namespace {

constexpr int kFallbackRow = 5;
constexpr int kForcedSkillOldId = 27;
constexpr int kForcedSkillKind = 110;

// Record (and roles-table column, and role-text field) indexes.
constexpr int kBmpIndex = 1;
// Fields 0 and 2 are left out of the integer copies: recordField gives null for both, so the fills
// set the name on its own.
constexpr int kNameIndex = 2;
constexpr int kLevelIndex = 4;
constexpr int kKindIndex = 5;
constexpr int kFirstAbilityIndex = 6;
constexpr int kLastAbilityIndex = 14;
constexpr int kExpIndex = 21;
constexpr int kFameIndex = 22;
constexpr int kOldIdIndex = 23;
constexpr int kFirstWazaIndex = 31;
constexpr int kLastWazaIndex = 42;
constexpr int kFirstTrainingIndex = 43;
// The index loops of the player and list fills and of savePlayerData end here, so a record field
// above 50 needs this bound, recordField and kMinListFields changed together.
constexpr int kLastKeptIndex = 50;  // m_nFail
// Indexes 0 to 50 make 51 fields. The ten equipment bonuses are optional and sit at 52 to 61,
// which is why a text needs 62 fields to carry them; field 51 is not read.
constexpr size_t kMinListFields = 51;
constexpr size_t kListEquPlusFirst = 52;
constexpr size_t kListWithEquPlus = 62;

// The owned piece worn under an id, when both it and its catalogue entry exist.
VxEquData* wornPiece(int eaid) {
    int catPos = -1;
    const int pos = VxFunc::getEqu2Index(eaid, &catPos);
    if (pos < 0 || catPos < 0) return nullptr;
    return G_aEquData[static_cast<size_t>(pos)].get();
}

// The bonus keys in battle-type order.
constexpr std::array<const char*, RoleStats::kEquPlusCount> kEquKeys = {"mp",  "a",   "d",     "fara", "fard",
                                                                        "cea", "ced", "speed", "luck", "hp"};

// Record keys of the training indexes 0..8.
constexpr std::array<const char*, 9> kTrainingKeys = {"m_nAttack",     "m_nDefence",  "m_nFarAttack",
                                                      "m_nFarDefence", "m_nCeAttack", "m_nCeDefence",
                                                      "m_nKnowledge",  "m_nSpeed",    "m_nLucky"};

}  // namespace

// --- fields -----------------------------------------------------------------

int* RoleStats::recordField(int index) {
    // Record indexes 0..24; 0 (the record number) and 2 (the name) are no
    // integers of the role.
    static constexpr std::array<int RoleStats::*, 25> kHead = {
        nullptr,
        &RoleStats::m_nBmp,
        nullptr,
        &RoleStats::m_nSkillKind,
        &RoleStats::m_nLevel,
        &RoleStats::m_nKind,
        &RoleStats::m_nAttack,
        &RoleStats::m_nDefence,
        &RoleStats::m_nCeAttack,
        &RoleStats::m_nCeDefence,
        &RoleStats::m_nFarAttack,
        &RoleStats::m_nFarDefence,
        &RoleStats::m_nKnowledge,
        &RoleStats::m_nSpeed,
        &RoleStats::m_nLucky,
        &RoleStats::m_nWeaponID,
        &RoleStats::m_nArmorID,
        &RoleStats::m_nShieldID,
        &RoleStats::m_nHelmetID,
        &RoleStats::m_nAcceID,
        &RoleStats::m_nAttackType,
        &RoleStats::m_nExp,
        &RoleStats::m_nMingSheng,
        &RoleStats::m_nOldID,
        &RoleStats::m_nPartyID,
    };
    // Each test below relies on the earlier ones having taken the lower indexes, so their order
    // matters: 25 to 28 are the four m_nSurrend slots, 29 and 30 the sounds, 31 to 42 the twelve
    // waza, and the training counters start at 43.
    if (index < 0) return nullptr;
    if (index < static_cast<int>(kHead.size())) {
        int RoleStats::*field = kHead[static_cast<size_t>(index)];
        return field == nullptr ? nullptr : &(this->*field);
    }
    if (index <= 28) return &m_nSurrend[static_cast<size_t>(index - 25)];
    if (index == 29) return &m_nSound1;
    if (index == 30) return &m_nSound2;
    if (index <= kLastWazaIndex) return &m_nWaza[static_cast<size_t>(index - kFirstWazaIndex)];
    if (index < kFirstTrainingIndex + kTrainingCount)
        return &m_nSingleExp[static_cast<size_t>(index - kFirstTrainingIndex)];
    if (index == 49) return &m_nWin;
    if (index == kLastKeptIndex) return &m_nFail;
    return nullptr;
}

// Role numbers start at 1 while G_aRoleData starts at 0, so role 1 is element 0. An enemy gives
// null even when its number fits, because there m_nRoleNo is a row of the roles table and would
// hit some unrelated owned record.
VxRoleData* RoleStats::ownedRecord() const {
    if (m_bEnemy || m_nRoleNo < 1 || static_cast<size_t>(m_nRoleNo) > G_aRoleData.size()) return nullptr;
    return G_aRoleData[static_cast<size_t>(m_nRoleNo - 1)].get();
}

// The table must stay in the order of the Gain values, since the gain itself is the index; there
// is no range check.
int& RoleStats::ability(Gain gain) {
    static constexpr std::array<int RoleStats::*, kGainCount> kFields = {
        &RoleStats::m_nKnowledge, &RoleStats::m_nAttack,     &RoleStats::m_nDefence,
        &RoleStats::m_nFarAttack, &RoleStats::m_nFarDefence, &RoleStats::m_nCeAttack,
        &RoleStats::m_nCeDefence, &RoleStats::m_nSpeed,      &RoleStats::m_nLucky};
    return this->*kFields[static_cast<size_t>(gain)];
}

// Training order differs from gain order: attack comes first and knowledge is 6. It must match
// kTrainingKeys entry by entry, because plusSingleAbility uses one index for the member here and
// for the record key there.
int RoleStats::*RoleStats::trainingField(int trainingIndex) {
    static constexpr std::array<int RoleStats::*, 9> kFields = {
        &RoleStats::m_nAttack,     &RoleStats::m_nDefence,  &RoleStats::m_nFarAttack,
        &RoleStats::m_nFarDefence, &RoleStats::m_nCeAttack, &RoleStats::m_nCeDefence,
        &RoleStats::m_nKnowledge,  &RoleStats::m_nSpeed,    &RoleStats::m_nLucky};
    if (trainingIndex < 0 || trainingIndex >= static_cast<int>(kFields.size())) return nullptr;
    return kFields[static_cast<size_t>(trainingIndex)];
}

// Changes an ability and its gain counter together; chkLevelUp later adds up the counters for the
// running totals, so a level-up gain written straight to the member would be missed there.
void RoleStats::raise(Gain gain, int amount) {
    int& value = ability(gain);
    value = clampToInt(int64_t{value} + amount);
    m_nLvUpGain[gain] += amount;
}

// Has to run after both m_nOldID and m_nSkillKind are filled, otherwise the loaded skill kind
// would overwrite the forced one.
void RoleStats::applyOldId27() {
    if (m_nOldID == kForcedSkillOldId) m_nSkillKind = kForcedSkillKind;
}

int RoleStats::getAbilityGainTotal() const {
    int total = 0;
    for (int g : m_nLvUpGain) total += g;
    return total;
}

// --- fills ------------------------------------------------------------------

bool RoleStats::setDataPlayerFromMem(int roleNo) {
    // Checked before anything is assigned, so a failed fill leaves the role as it was.
    if (roleNo < 1 || static_cast<size_t>(roleNo) > G_aRoleData.size()) return false;
    const VxRoleData& record = *G_aRoleData[static_cast<size_t>(roleNo - 1)];
    // The enemy flag and the role number must be set before isKami below, which goes through
    // ownedRecord and would otherwise judge by the previous fill.
    m_bEnemy = false;
    m_nRoleNo = roleNo;
    m_strName = record.getName();
    for (int i = kBmpIndex; i <= kLastKeptIndex; ++i) {
        if (int* field = recordField(i)) *field = record.getValueByNo(i);
    }
    applyOldId27();
    // The kami flag comes before setAb because the ability caps depend on it.
    isKami();
    m_nLevel = std::max(1, GetAllowLevel(m_nLevel));  // a stored or sent level of 0 or less is no level
    setAb(true);
    return true;
}

// Loads a row at its own level, then raises it step by step with levelUp to the level asked for.
// The draws make two enemies of the same row and level differ. A row already at or above that
// level keeps its values.
bool RoleStats::setDataEnemy(int row, int level) {
    m_bEnemy = true;
    m_nRoleNo = row;
    {
        VxDataTable roles(VxDataTable::kRoles);
        m_strName = roles.get(row, kNameIndex);
        // Stops at the last waza: training counters, wins and failures are not taken from the
        // table, so those members keep what they held.
        for (int col = kBmpIndex; col <= kLastWazaIndex; ++col) {
            if (int* field = recordField(col)) *field = roles.getInt(row, col);
        }
    }
    applyOldId27();
    // Stops at the cap: a huge level from a stage row or a server entry must not spin.
    for (int l = m_nLevel; l < level; ++l)
        if (!levelUp(true, level > kLevelCap)) break;
    setAb(true);
    return true;
}

// Rebuilds a role from its text without any level-up: the abilities in the text are taken as
// final. Name, picture, skill kind and kind come from the table row found through the old id, not
// from the text.
bool RoleStats::setDataEnemyByList(std::string_view list) {
    const std::vector<std::string> fields = StringUtil::sharedStrUtil()->split(list, '_');
    if (fields.size() < kMinListFields) return false;
    auto number = [&fields](size_t i) { return VxFunc::toInt(fields[i]); };
    m_bEnemy = true;
    m_nOldID = number(kOldIdIndex);
    m_nRoleNo = VxFunc::getCanUseOldID(m_nOldID, kFallbackRow);
    int bmp = 0;
    m_strName = VxFunc::getRoleNameFormCSV(m_nRoleNo, &bmp, &m_nSkillKind, &m_nKind);
    m_nBmp = VxFunc::getSurrendBmpNo(bmp);
    for (int i = kLevelIndex; i <= kLastKeptIndex; ++i) {
        // The kind was already set from the table; reading field 5 would overwrite it.
        if (i == kKindIndex) continue;
        if (int* field = recordField(i)) *field = number(static_cast<size_t>(i));
    }
    m_nLevel = std::max(1, GetAllowLevel(m_nLevel));  // a stored or sent level of 0 or less is no level
    if (fields.size() >= kListWithEquPlus) {
        for (size_t t = 0; t < m_nEquPlus.size(); ++t) m_nEquPlus[t] = number(kListEquPlusFirst + t);
    }
    applyOldId27();
    setAb(true);
    return true;
}

// Writes back only what play changes: level, abilities, experience, fame, waza, training counters,
// wins and failures, then the current and maximum HP and MP as run values. Equipment ids, picture,
// party and sounds are not copied. With save false the record in memory is updated but not stored.
void RoleStats::savePlayerData(bool save) {
    // Reset before the record check, so it is cleared for enemies too.
    m_nSingleExpTotal = 0;
    VxRoleData* record = ownedRecord();
    if (record == nullptr) return;
    auto copy = [this, record](int i) {
        if (const int* field = recordField(i)) record->setValueByNo(i, *field);
    };
    copy(kLevelIndex);
    for (int i = kFirstAbilityIndex; i <= kLastAbilityIndex; ++i) copy(i);
    copy(kExpIndex);
    copy(kFameIndex);
    for (int i = kFirstWazaIndex; i <= kLastKeptIndex; ++i) copy(i);
    record->setRunValue(kRunHp, m_nHp);
    record->setRunValue(kRunMaxHp, m_nMaxHp);
    record->setRunValue(kRunMp, m_nMp);
    record->setRunValue(kRunMaxMp, m_nMaxMp);
    if (save) record->saveRoleData();
}

// --- experience and levels --------------------------------------------------

int RoleStats::levelExpBase(int kind) {
    static constexpr std::array<int, 9> kBases = {108, 100, 102, 104, 106, 110, 105, 107, 107};
    // An unknown kind gets the middle base of 105 rather than an index outside the table.
    return kind >= 1 && kind <= 9 ? kBases[static_cast<size_t>(kind - 1)] : 105;
}

// Total experience needed to reach a level, not the step from the one before. Levels 2 to 14 are a
// geometric sum with ratio 1.4, so base 100 gives 100 for level 2. Levels over the cap cost the
// same as the cap.
int64_t RoleStats::GetLevelExp(int kind, int level, bool kami) {
    const int cap = kami ? kKamiLevelCap : kLevelCap;
    if (level > cap) level = cap;
    if (level <= 1) return 0;
    // The exact order of these operations is part of the curve: it decides
    // where the truncation lands (level 3 of base 100 is 239, not 240).
    const double b = levelExpBase(kind);
    const double lv = level;
    if (level <= 14) return static_cast<int64_t>(b * (1 - std::pow(1.4, lv - 1)) / (1 - 1.4));
    // The total at level 14 is the start of the next stretch, whose added term is 0 at level 14,
    // so the pieces join. For base 100 it is about 19592.9; level 15 adds 5000 * (1 + 15 / 37),
    // about 7027.0, and gives 26619.
    const double e14 = b * (1 - std::pow(1.4, 13)) / (1 - 1.4);
    double exp = e14 + (5000 * lv - 70000) * (1 + lv / 37);
    // This term is likewise 0 at level 50 and only makes the curve steeper from 51 on.
    if (level > 50) exp += 10000 * (lv - 50) * (1 + (lv - 50) / 3.5);
    return static_cast<int64_t>(exp);
}

// Raises one level: fixed gains by kind, drawn points, and at most one waza step. It does not look
// at experience and leaves the derived powers alone, so setAb must follow. False means the cap was
// reached and nothing changed.
bool RoleStats::levelUp(bool learnWaza, bool kamiMode) {
    const int cap = kamiMode ? kKamiLevelCap : kLevelCap;
    if (m_nLevel >= cap) return false;
    ++m_nLevel;

    int points = m_bEnemy ? 1 : 4;
    // Kami mode replaces the points of both sides. The level is already raised here, so 16 points
    // start with the step to level 99.
    if (kamiMode) points = m_nLevel > 98 ? 16 : 8;

    if (m_nOldID == 115 && m_nLevel == kKamiLevelCap) {
        raise(kGainFarAttack, 300);
        raise(kGainSpeed, 300);
    }
    // Fixed gains by kind, in gain-counter order (knowledge, attack, defence,
    // far attack, far defence, ce attack, ce defence, speed, lucky); row 0
    // serves kind 7 and any unknown kind.
    static constexpr std::array<std::array<int, kGainCount>, 10> kFixedGains = {{
        {0, 1, 1, 0, 1, 1, 1, 0, 0},
        {0, 2, 1, 0, 0, 0, 0, 1, 0},
        {0, 1, 1, 0, 1, 1, 0, 0, 0},
        {0, 0, 0, 1, 1, 1, 1, 0, 0},
        {2, 0, 0, 0, 0, 2, 1, 0, 0},
        {0, 1, 1, 0, 0, 1, 1, 0, 0},
        {1, 0, 1, 0, 1, 1, 1, 0, 0},
        {0, 1, 1, 0, 1, 1, 1, 0, 0},
        {0, 2, 1, 0, 0, 0, 0, 1, 0},
        {0, 0, 0, 1, 1, 1, 0, 2, 0},
    }};
    // An owned role of kind 1, for example, gets attack 2, defence 1 and speed 1 here, plus 4
    // drawn points outside kami mode: 8 in all, or 10 when the new level is a multiple of ten.
    const size_t kindRow = m_nKind >= 1 && m_nKind <= 9 ? static_cast<size_t>(m_nKind) : 0;
    for (int g = 0; g < kGainCount; ++g)
        raise(static_cast<Gain>(g), kFixedGains[kindRow][static_cast<size_t>(g)]);
    // Counted like every other gain, so the running ability totals stay the
    // sum of what the roles hold.
    if (m_nLevel % 10 == 0) raise(kGainKnowledge, 2);

    // Three draws for each ability, knowledge last.
    static constexpr std::array<Gain, 9> kDrawn = {kGainAttack,     kGainDefence,  kGainFarAttack,
                                                   kGainFarDefence, kGainCeAttack, kGainCeDefence,
                                                   kGainSpeed,      kGainLucky,    kGainKnowledge};
    for (int i = 0; i < points; ++i) raise(kDrawn[static_cast<size_t>(game::randomDraw() % 27 / 3)], 1);

    int64_t wazaSum = 0;
    for (int w : m_nWaza) wazaSum += w;
    // The sum test is what keeps the redraw loop below finite: with all waza at the maximum no
    // draw could succeed.
    if (learnWaza && wazaSum <= kWazaCount * kWazaMax - 1) {
        // Below the full sum some waza is still under 9, so this ends.
        size_t i = 0;
        do {
            // The draw gives 0 to 11. Indexes 0 to 10 each have 4 chances in 45, but index 11 only
            // the single value 44, so the last waza is rarely learned.
            i = static_cast<size_t>(game::randomDraw() % 45 / 4);
        } while (m_nWaza[i] > kWazaMax - 1);
        ++m_nWaza[i];
        ++m_nNewWazaCount;
        m_nNewWazaIndex = static_cast<int>(i);
    }
    return true;
}

// Raises as many levels as the experience covers and returns how many. Experience is compared with
// totals and never spent. The gain counters and new-waza fields are cleared first, so afterwards
// they describe this call alone; a role at full level returns before that and keeps the old ones.
int RoleStats::chkLevelUp() {
    if (isFullLevel()) return 0;
    m_nLvUpGain.fill(0);
    m_nNewWazaIndex = -1;
    m_nNewWazaCount = 0;
    const int start = m_nLevel;
    for (int l = m_nLevel + 1; l <= getLevelCap(); ++l) {
        if (m_nExp < GetLevelExp(l)) break;
        levelUp(true, m_bKami);
    }
    const int gained = m_nLevel - start;
    if (gained == 0) return 0;
    if (!m_bEnemy) {
        // Learned waza steps count as ability points in the totals, next to the nine abilities.
        const int64_t plus = m_nNewWazaCount + getAbilityGainTotal();
        VxFunc::G_S_lnTotalAbPlus += plus;
        VxFunc::G_lnTotalAb += plus;
    }
    return gained;
}

// Outside battle the amount is added as it is; in battle waza 10 raises it first, so 200 with that
// waza at 5 becomes 250. The return value is what was granted. No level is raised here; chkLevelUp
// does that.
int RoleStats::getExp(int amount, bool inBattle) {
    if (!inBattle) {
        m_nExp = clampToInt(int64_t{m_nExp} + amount);
        if (ownedRecord() != nullptr) VxFunc::addExpByTool(m_nRoleNo, amount, true);
        return amount;
    }
    const int gained = CalPower(amount, 10);
    m_nExp = clampToInt(int64_t{m_nExp} + gained);
    if (VxRoleData* record = ownedRecord()) {
        // Battle experience goes into the record at once, without waiting for savePlayerData.
        record->setValueByNo(kExpIndex, m_nExp);
        VxFunc::G_S_lnTotalExpPlus += gained;
        VxFunc::G_lnTotalExp += gained;
        VxFunc::G_lnExpOneBattle += gained;
    }
    return gained;
}

// --- single training --------------------------------------------------------

int RoleStats::plusSingleAbility(int trainingIndex, int amount, bool save) {
    int RoleStats::*field = trainingField(trainingIndex);
    if (field == nullptr) return 0;
    int& value = this->*field;
    const int old = value;
    value = clampToInt(std::min<int64_t>(int64_t{old} + amount, kAbilityMax));
    const int diff = clampToInt(int64_t{value} - old);
    VxRoleData* record = ownedRecord();
    if (record == nullptr) return diff;
    if (diff != 0) {
        VxFunc::G_S_lnTotalAbPlus += diff;
        VxFunc::G_lnTotalAb += diff;
    }
    record->setValueByName(kTrainingKeys[static_cast<size_t>(trainingIndex)], value);
    if (save) {
        record->saveRoleData();
        VxFunc::saveCaningValue();
    }
    return diff;
}

void RoleStats::plusSingleExpTotal(int /*unused*/) {
    if (!m_bEnemy) ++m_nSingleExpTotal;
}

// Training gets dearer once an ability passes a threshold that grows with the army grade. At grade
// 5 the threshold is 1499; an ability of 1502 is 3 over and needs 150 + 300 = 450 times, or 400
// for a kami. Up to the threshold the base alone applies.
int RoleStats::getSingleTimesNeed(int trainingIndex) const {
    int threshold = 9999;
    if (m_nArmyGrade < 2)
        threshold = 999;
    else if (m_nArmyGrade < 20)
        threshold = 100 * m_nArmyGrade + 999;
    const int base = m_bKami ? 100 : 150;
    int RoleStats::*field = trainingIndex < kTrainingCount ? trainingField(trainingIndex) : nullptr;
    const int64_t over = field == nullptr ? 0 : int64_t{this->*field} - threshold;
    return over < 1 ? base : clampToInt(base + 100 * over);
}

void RoleStats::checkSingleExp() {
    if (isFullLevel()) return;
    for (int i = 0; i < kTrainingCount; ++i) {
        int& counter = m_nSingleExp[static_cast<size_t>(i)];
        // One point per training and call at most. The counter restarts at 0, so any surplus over
        // the need is dropped.
        if (counter >= getSingleTimesNeed(i)) {
            plusSingleAbility(i, 1, false);
            counter = 0;
        }
    }
}

// --- derived values ---------------------------------------------------------

void RoleStats::initAblityPlusRate() {
    const int id = m_nOldID;
    auto in = [id](int lo, int hi) { return id >= lo && id <= hi; };
    int a = 0;
    if (id == 21 || in(27, 30) || id == 115 || id == 281 || id == 295 || id == 296)
        a = 5;
    else if (in(22, 26) || id == 31 || id == 32 || id == 35 || id == 38 || id == 59 || id == 283 ||
             in(286, 288) || id == 291)
        a = 4;
    else if (id == 33 || id == 36 || id == 37 || in(41, 49) || id == 289 || id == 290 || id == 297)
        a = 3;
    else if (id == 34 || id == 39 || id == 40 || in(50, 58) || in(60, 78) || id == 104 || in(292, 294) ||
             id == 298)
        a = 2;
    else if (id == 79)
        a = 1;
    m_nAbPlusRate = 100 + a * (m_nLevel / 30 + 1);
}

// Recomputes everything derived from level, abilities, waza and equipment. Call it after any of
// those change. Without refill, current HP and MP are left alone.
void RoleStats::setAb(bool refill) {
    // Must come first, since CalPower multiplies the first six powers by this rate.
    initAblityPlusRate();
    // Level 50 gives 590 before the waza bonus. Kind 5 then makes it 737, as the fraction of 737.5
    // is cut off.
    int hp = CalPower(clampToInt(int64_t{10} * m_nLevel + 90), 8);
    switch (m_nKind) {
        case 2:
            hp = static_cast<int>(hp * 1.2);
            break;
        case 3:
            hp = static_cast<int>(hp * 0.9);
            break;
        case 4:
            hp = static_cast<int>(hp * 0.8);
            break;
        case 5:
            hp = static_cast<int>(hp * 1.25);
            break;
        case 6:
            hp = static_cast<int>(hp * 1.1);
            break;
        default:
            break;
    }
    m_nMaxHp = std::min(hp, kMaxHp);
    m_nMaxMp = std::min(CalPower(m_nKnowledge, 7), kMaxMp);
    if (refill) {
        m_nHp = m_nMaxHp;
        m_nMp = m_nMaxMp;
    }
    m_nAttackPower = CalPower(m_nAttack, 0);
    m_nDefencePower = CalPower(m_nDefence, 1);
    m_nFarAttackPower = CalPower(m_nFarAttack, 2);
    m_nFarDefencePower = CalPower(m_nFarDefence, 3);
    m_nCeAttackPower = CalPower(m_nCeAttack, 4);
    m_nCeDefencePower = CalPower(m_nCeDefence, 5);
    m_nSpeedPower = CalPower(m_nSpeed, 6);
    m_nLuckyPower = CalPower(m_nLucky, 9);
    // Enemies wear no owned pieces; recomputing would wipe the bonuses that came with a role text.
    if (!m_bEnemy) caluEquPlus();
}

// Applies cap, waza bonus and rate in that order, so the result may exceed the cap. An attack of
// 600 capped to 500, with waza 5 and a rate of 115, becomes 625 and then 718. An index outside 0
// to 11 returns the value unchanged.
int RoleStats::CalPower(int value, int powerIndex) {
    if (powerIndex < 0 || powerIndex > 11) return value;
    // Power and cap indexes differ: powers 0 to 6 use caps 1 to 7, MP uses cap 0 and luck cap 8.
    // Powers 8, 10 and 11 have no cap.
    if (powerIndex <= 6)
        value = GetValueUnderMax(value, powerIndex + 1);
    else if (powerIndex == 7)
        value = GetValueUnderMax(value, 0);
    else if (powerIndex == 9)
        value = GetValueUnderMax(value, 8);
    const int w = m_nWaza[static_cast<size_t>(powerIndex)];
    if (w >= 1 && w <= 8)
        value = clampToInt(static_cast<int64_t>(value * (1 + 0.05 * w)));
    else if (w == 9)
        value = clampToInt(static_cast<int64_t>(value * 1.5));
    if (powerIndex <= 5) value = clampToInt(int64_t{value} * m_nAbPlusRate / 100);
    return value;
}

int RoleStats::abilityCap(int capIndex, bool kami, int armyGrade) {
    if (capIndex < 0 || capIndex > 8) return std::numeric_limits<int>::max();
    if (!kami) return capIndex == 0 ? 999 : 500;
    if (capIndex == 0 || capIndex >= 7) return 9999;
    const int base = capIndex % 2 == 1 ? 800 : 700;  // attacks 800, defences 700
    const int g = armyGrade;
    if (g < 0 || g > 20) return 9999;
    if (g == 0) return base;
    if (g == 1) return base + 100;
    if (g <= 5) return base + 100 * g;
    // Kami caps grow faster from grade 6 on: an attack cap is 1300 at grade 5, 1460 at grade 6 and
    // 5800 at grade 20.
    return base + g * (10 * g + 50);
}

int RoleStats::GetValueUnderMax(int value, int capIndex) {
    if (capIndex < 0 || capIndex > 8) return value;
    const int cap = abilityCap(capIndex, m_bKami, m_nArmyGrade);
    if (cap >= value) return value;
    // Only the six attack and defence caps are counted; knowledge, speed and luck are cut
    // silently.
    if (capIndex >= 1 && capIndex <= 6) ++m_nCappedCount;
    return cap;
}

int RoleStats::getBattlePower(int type) const {
    int64_t value = 0;
    switch (type) {
        case kTypeMp:
            value = m_nMaxMp;
            break;
        case kTypeAttack:
            value = m_nAttackPower;
            break;
        case kTypeDefence:
            value = m_nDefencePower;
            break;
        case kTypeFarAttack:
            value = m_nFarAttackPower;
            break;
        case kTypeFarDefence:
            value = m_nFarDefencePower;
            break;
        case kTypeCeAttack:
            value = m_nCeAttackPower;
            break;
        case kTypeCeDefence:
            value = m_nCeDefencePower;
            break;
        case kTypeSpeed:
            value = m_nSpeedPower;
            break;
        case kTypeLucky:
            value = m_nLuckyPower;
            break;
        case kTypeHp:
            value = m_nMaxHp;
            break;
        default:
            return 1;
    }
    // The adjustment scales only the six attack and defence powers, and before equipment is added:
    // 300 at 150 percent with a bonus of 40 is 490, not 510. The result is at least 1.
    if (type >= kTypeAttack && type <= kTypeCeDefence)
        value = value * m_nBattleAdjust[static_cast<size_t>(type)] / 100;
    value += m_nEquPlus[static_cast<size_t>(type)];
    return clampToInt(std::max<int64_t>(value, 1));
}

void RoleStats::initBattleAdjust() {
    m_nBattleAdjust.fill(100);
}

void RoleStats::setBattleAdjust(int index, int percent) {
    if (index < 0 || index >= kAdjustCount) return;
    int& adjust = m_nBattleAdjust[static_cast<size_t>(index)];
    // Adjustments multiply rather than replace: from 100, two calls with 150 give 150 and then
    // 225, held at 200. The range is 50 to 200 percent.
    adjust = clampToInt(std::clamp<int64_t>(int64_t{percent} * adjust / 100, 50, 200));
}

// --- equipment --------------------------------------------------------------

void RoleStats::initEquPlus() {
    m_nEquPlus.fill(0);
}

void RoleStats::caluEquPlus() {
    // Cleared first so that repeated calls do not stack the same pieces.
    initEquPlus();
    for (int id : {m_nWeaponID, m_nArmorID, m_nShieldID, m_nHelmetID, m_nAcceID}) {
        const VxEquData* piece = wornPiece(id);
        if (piece == nullptr) continue;
        for (size_t t = 0; t < m_nEquPlus.size(); ++t)
            m_nEquPlus[t] = clampToInt(int64_t{m_nEquPlus[t]} + piece->getValueByName(kEquKeys[t]));
    }
}

int RoleStats::getValueOnlyEqu(int type) const {
    return type >= 0 && type < kEquPlusCount ? m_nEquPlus[static_cast<size_t>(type)] : 0;
}

// The ten numbers come out in battle-type order, the order in which setDataEnemyByList reads them
// from field 52 on.
std::string RoleStats::getEquPlusString() {
    caluEquPlus();
    std::string out;
    for (size_t t = 0; t < m_nEquPlus.size(); ++t) {
        if (t > 0) out += '_';
        out += std::to_string(m_nEquPlus[t]);
    }
    return out;
}

void RoleStats::addEquExp(int amount) {
    if (amount == 0) return;
    for (int id : {m_nWeaponID, m_nArmorID, m_nShieldID, m_nHelmetID, m_nAcceID}) {
        if (VxEquData* piece = wornPiece(id)) piece->plusExp(amount);
    }
}

// --- regeneration and kami --------------------------------------------------

int RoleStats::healthHp() {
    const int missing = clampToInt(int64_t{m_nMaxHp} - m_nHp);
    const int w = m_nWaza[kWazaCount - 1];
    if (missing <= 0 || w <= 0) return 0;
    const double part = w <= 8 ? static_cast<double>(missing) * w * 0.05 : missing * 0.5;
    const int restored = std::min(static_cast<int>(part), missing);
    m_nHp += restored;
    return restored;
}

int RoleStats::isKami() {
    // Table and list enemies keep the flag their battle gave them.
    if (m_bEnemy) return m_bKami ? 1 : 0;
    // Cleared before the lookup so that a role without a record never keeps an old flag.
    m_bKami = false;
    if (ownedRecord() == nullptr) return 0;
    const int status = VxKami::isKami(m_nRoleNo);
    // Only status 1 switches the flag on, while the caller gets the status itself.
    m_bKami = status == 1;
    return status;
}

void RoleStats::setKami(bool on) {
    if (ownedRecord() == nullptr) return;
    VxKami::setKami(m_nRoleNo, on);
    // The flag is read back from VxKami instead of being copied from the argument, so both agree.
    // The powers still follow the old caps until setAb runs.
    isKami();
}
