// The numbers of one general in a battle or on a selection screen: identity,
// abilities, level and experience, waza, training counters, equipment bonuses
// and the derived battle values. No engine node here, so the duel simulator
// and the tests run the same arithmetic as the battles; Role adds the sprite.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/VxRoleData.h"

class RoleStats {
public:
    static constexpr int kLevelCap = 99;
    static constexpr int kKamiLevelCap = 199;
    static constexpr int kAbilityMax = 9999;
    static constexpr int kMaxHp = 9999;
    static constexpr int kMaxMp = 999;
    static constexpr int kWazaCount = 12;
    static constexpr int kWazaMax = 9;
    static constexpr int kTrainingCount = 6;
    static constexpr int kAdjustCount = 9;
    static constexpr int kEquPlusCount = 10;

    // Level-up gain counters, in this order.
    enum Gain {
        kGainKnowledge,
        kGainAttack,
        kGainDefence,
        kGainFarAttack,
        kGainFarDefence,
        kGainCeAttack,
        kGainCeDefence,
        kGainSpeed,
        kGainLucky,
        kGainCount
    };
    // Battle types: getBattlePower, equipment plus and battle adjust indexes.
    enum BattleType {
        kTypeMp = 0,
        kTypeAttack = 1,
        kTypeDefence = 2,
        kTypeFarAttack = 3,
        kTypeFarDefence = 4,
        kTypeCeAttack = 5,
        kTypeCeDefence = 6,
        kTypeSpeed = 7,
        kTypeLucky = 8,
        kTypeHp = 9
    };
    // Where savePlayerData leaves the battle values in the owned record.
    static constexpr int kRunHp = VxRoleData::kRunHp;
    static constexpr int kRunMaxHp = VxRoleData::kRunMaxHp;
    static constexpr int kRunMp = VxRoleData::kRunMp;
    static constexpr int kRunMaxMp = VxRoleData::kRunMaxMp;

    // A new role: level 1, kind 1, everything else 0, adjustments 100, army
    // grade -1, plus rate 100, no new waza (the member initialisers below).
    RoleStats() = default;
    // Back to a new role.
    void initData() { *this = RoleStats(); }

    // The three fills. A battle sets the kami flag and army grade of a table
    // or list enemy before filling it.
    // From the owned record at roleNo (1-based); false when there is none.
    bool setDataPlayerFromMem(int roleNo);
    // From row of the roles table, levelled up to level.
    bool setDataEnemy(int row, int level);
    // From a role text ("_"-joined, 51 fields or more); false for a shorter one.
    bool setDataEnemyByList(std::string_view list);
    // Back into the owned record; with save the record is stored as well.
    void savePlayerData(bool save);

    // Experience curve: the total experience of a level.
    static int64_t GetLevelExp(int kind, int level, bool kami);
    int64_t GetLevelExp(int level) const { return GetLevelExp(m_nKind, level, m_bKami); }
    // The base of a kind's curve.
    static int levelExpBase(int kind);

    // One level without looking at experience; false at the cap.
    bool levelUp(bool learnWaza, bool kamiMode);
    // As many level-ups as the experience pays for; returns the levels gained.
    int chkLevelUp();
    int getLevelCap() const { return m_bKami ? kKamiLevelCap : kLevelCap; }
    bool isFullLevel() const { return m_nLevel >= getLevelCap(); }
    int GetAllowLevel(int level) const { return level > getLevelCap() ? getLevelCap() : level; }
    // Adds experience; returns the amount added (with the waza11 bonus in battle).
    int getExp(int amount, bool inBattle);

    // Single training.
    int plusSingleAbility(int trainingIndex, int amount, bool save);
    void plusSingleExpTotal(int unused);
    void checkSingleExp();
    int getSingleTimesNeed(int trainingIndex) const;

    // Derived values.
    void initAblityPlusRate();
    void setAb(bool refill);
    int CalPower(int value, int powerIndex);
    int GetValueUnderMax(int value, int capIndex);
    // The cap of a cap index (0 knowledge, 1..6 attack to ce defence, 7 speed, 8 lucky).
    static int abilityCap(int capIndex, bool kami, int armyGrade);
    int getBattlePower(int type) const;

    void initBattleAdjust();
    void setBattleAdjust(int index, int percent);

    // Equipment bonuses of the worn pieces.
    void initEquPlus();
    void caluEquPlus();
    int getValueOnlyEqu(int type) const;
    std::string getEquPlusString();
    void addEquExp(int amount);

    // HP regeneration; returns the HP restored.
    int healthHp();

    // 1 kami, 0 no code, -1 a code that fails the check.
    int isKami();
    void setKami(bool on);

    // waza n (1..12); 0 outside.
    int getWaza(int n) const { return n >= 1 && n <= kWazaCount ? m_nWaza[n - 1] : 0; }
    int getAbilityGainTotal() const;

    // Level-up results.
    std::array<int, kGainCount> m_nLvUpGain{};
    int m_nNewWazaIndex = -1;
    int m_nNewWazaCount = 0;
    std::array<int, kAdjustCount> m_nBattleAdjust{100, 100, 100, 100, 100, 100, 100, 100, 100};

    // Identity.
    int m_nRoleNo = 0;  // owned: position in G_aRoleData; enemy: roles-table row
    bool m_bEnemy = false;
    int m_nBmp = 0;
    std::string m_strName;
    int m_nSkillKind = 0;
    int m_nLevel = 1;
    int m_nKind = 1;

    // Abilities.
    int m_nAttack = 0;
    int m_nDefence = 0;
    int m_nCeAttack = 0;
    int m_nCeDefence = 0;
    int m_nFarAttack = 0;
    int m_nFarDefence = 0;
    int m_nKnowledge = 0;
    int m_nSpeed = 0;
    int m_nLucky = 0;

    // Worn equipment ("eaid" of the owned piece, 0 = empty).
    int m_nWeaponID = 0;
    int m_nArmorID = 0;
    int m_nShieldID = 0;
    int m_nHelmetID = 0;
    int m_nAcceID = 0;

    int m_nAttackType = 0;
    int m_nExp = 0;
    int m_nMingSheng = 0;
    int m_nOldID = 0;
    int m_nPartyID = 0;
    std::array<int, 4> m_nSurrend{};
    int m_nSound1 = 0;
    int m_nSound2 = 0;
    std::array<int, kWazaCount> m_nWaza{};  // [0] is waza1
    std::array<int, kTrainingCount> m_nSingleExp{};
    int m_nSingleExpTotal = 0;  // training uses in this battle
    int m_nWin = 0;
    int m_nFail = 0;

    // Derived battle values.
    int m_nMaxHp = 0;
    int m_nMaxMp = 0;
    int m_nAttackPower = 0;
    int m_nDefencePower = 0;
    int m_nFarAttackPower = 0;
    int m_nFarDefencePower = 0;
    int m_nCeAttackPower = 0;
    int m_nCeDefencePower = 0;
    int m_nSpeedPower = 0;
    int m_nLuckyPower = 0;
    int m_nHp = 0;
    int m_nMp = 0;
    int m_nAbPlusRate = 100;

    bool m_bKami = false;
    int m_nArmyGrade = -1;
    int m_nCappedCount = 0;  // powers cut down to their cap so far
    std::array<int, kEquPlusCount> m_nEquPlus{};

private:
    // The integer field of record index i (the roles-table column, the list
    // field), or null for an index the role does not keep.
    int* recordField(int index);
    // The owned record of this role; null for an enemy or a number not owned.
    VxRoleData* ownedRecord() const;
    int& ability(Gain gain);
    // The ability of a training index (0..8); null outside.
    static int RoleStats::*trainingField(int trainingIndex);
    void raise(Gain gain, int amount);
    void applyOldId27();
};
