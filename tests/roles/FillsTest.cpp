// Filling a role from an owned record, from the roles table and from a role
// text; equipment bonuses of the worn pieces; writing back, experience and
// training into the owned record; kami.
#include <map>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "game/core/VxFunc.h"
#include "game/data/VxEquData.h"
#include "game/data/VxEquDataM.h"
#include "game/data/VxRoleData.h"
#include "game/roles/RoleStats.h"

namespace {

// Column keys given to roleRow must be from 0 to 53, because it writes to the cells without
// checking the index.
constexpr int kColumns = 54;

// A roles-table row: every cell 0 except column 0 (the row), the name and the given cells.
std::string roleRow(int row, const std::map<int, int>& cells) {
    std::vector<std::string> out(kColumns, "0");
    out[0] = std::to_string(row);
    out[2] = "Name" + std::to_string(row);
    out[43] = "Hello";
    out[44] = "A general";
    // The given cells are written last, so they also win over the row number, the name and the two
    // texts set above.
    for (const auto& [col, value] : cells) out[static_cast<size_t>(col)] = std::to_string(value);
    std::string line;
    for (size_t i = 0; i < out.size(); ++i) line += (i ? "," : "") + out[i];
    return line + "\n";
}

// A role text of n fields: field i holds values[i], or 0.
std::string roleText(size_t n, const std::map<size_t, int>& values) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        // Fields that are not given become 0, except field 2, which is the fixed word "Listed". A
        // test can thus tell a name taken from the text from one taken from the table.
        auto it = values.find(i);
        text += (i ? "_" : "") +
                (i == 2 ? std::string("Listed") : std::to_string(it == values.end() ? 0 : it->second));
    }
    return text;
}

// The tests share a roles table of rows 0 to 6, three owned roles and two owned pieces of
// equipment. Enemies are filled from the table or a text and owned roles from the list, so the
// same number can mean a table row in one test and an owned record in another.
class Fills : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Row 0 is a blank role that keeps each row's place equal to its number, so role 3 is row
        // 3.
        std::string csv = roleRow(0, {});
        csv += roleRow(1, {{1, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 30}, {23, 1}});
        csv += roleRow(2, {{1, 12}, {3, 3}, {4, 1}, {5, 3}, {23, 2}});
        csv += roleRow(
            3, {{1, 4}, {3, 1}, {4, 2}, {5, 1}, {6, 33}, {7, 22}, {13, 30}, {15, 7}, {23, 3}, {29, 20}});
        // The 27 in column 23 makes this the row whose skill kind is forced to 110, whatever its
        // other cells hold.
        csv += roleRow(4, {{1, 7}, {3, 5}, {4, 1}, {5, 7}, {23, 27}});
        csv += roleRow(5, {{1, 5}, {3, 4}, {4, 1}, {5, 4}, {23, 5}});
        csv += roleRow(6, {{1, 6}, {3, 6}, {4, 1}, {5, 6}, {23, 6}});
        data.writeTable("rvx002.vxk", csv);
        VxFunc::initStatic();  // before the lists are filled: it starts them afresh

        // Three owned roles; the second wears piece 7 (found), 8 (absent) and
        // 9 (its catalogue entry is missing).
        for (int n = 1; n <= 3; ++n) {
            VxRoleData* record = VxRoleData::create();
            // Numbers start at 1 and the list at 0: owned role n is G_aRoleData[n - 1].
            record->setValueByName("m_nID", n);
            record->setName("Owned" + std::to_string(n));
            record->setValueByName("m_nBmp", 10 + n);
            record->setValueByName("m_nLevel", 5);
            record->setValueByName("m_nKind", 2);
            record->setValueByName("m_nSkillKind", 2);
            record->setValueByName("m_nAttack", 100);
            record->setValueByName("m_nOldID", 40 + n);
            G_aRoleData.emplace_back(record);
        }
        VxRoleData& second = *G_aRoleData[1];
        // Level 150 lies above the cap of 99 for a role without kami, so filling this role must
        // cut it.
        second.setValueByName("m_nLevel", 150);
        second.setValueByName("m_nOldID", 27);
        second.setValueByName("m_nWeaponID", 7);
        second.setValueByName("m_nHelmetID", 8);
        second.setValueByName("m_nArmorID", 9);

        VxEquDataM* entry = VxEquDataM::create();
        // The sword below carries the same eqid 100, and its setEqIndex(0) points at this entry,
        // the first in the catalogue.
        entry->setValueByName("eqid", 100);
        G_aEquDataM.emplace_back(entry);
        VxEquData* sword = VxEquData::create();
        sword->setValueByName("eaid", 7);
        sword->setValueByName("eqid", 100);
        sword->setValueByName("a", 10);
        sword->setValueByName("hp", 50);
        sword->setValueByName("mp", 2);
        sword->setEqIndex(0);
        G_aEquData.emplace_back(sword);
        // This piece gets no eqid and no catalogue index. Its attack of 1000 is large on purpose:
        // were it counted by mistake, the bonus text would show it at once.
        VxEquData* stray = VxEquData::create();
        stray->setValueByName("eaid", 9);
        stray->setValueByName("a", 1000);
        G_aEquData.emplace_back(stray);
    }

    std::string storedRecord(int n) {
        auto it = host.store.find(VxRoleData::saveKey(n));
        // An empty text stands for a record that has not been stored, which lets the tests check
        // for saving and for not saving with one call.
        return it == host.store.end() ? std::string() : it->second.asString();
    }
};

TEST_F(Fills, TableEnemyIsLevelledToItsLevel) {
    RoleStats enemy;
    // Row 3 starts at level 2 in column 4, so reaching level 6 takes four level-ups.
    ASSERT_TRUE(enemy.setDataEnemy(3, 6));
    EXPECT_TRUE(enemy.m_bEnemy);
    EXPECT_EQ(enemy.m_nRoleNo, 3);
    EXPECT_EQ(enemy.m_strName, "Name3");
    EXPECT_EQ(enemy.m_nBmp, 4);
    EXPECT_EQ(enemy.m_nSound1, 20);
    EXPECT_EQ(enemy.m_nLevel, 6);
    // Four levels of kind 1: four fixed points and one random point each.
    const int abilities = enemy.m_nAttack + enemy.m_nDefence + enemy.m_nFarAttack + enemy.m_nFarDefence +
                          enemy.m_nCeAttack + enemy.m_nCeDefence + enemy.m_nKnowledge + enemy.m_nSpeed +
                          enemy.m_nLucky;
    // The random point may land on a different ability each time, so only the sum is fixed: 33 +
    // 22 + 30 = 85 from the table and 4 x 5 = 20 from levelling, 105 in all.
    EXPECT_EQ(abilities, 33 + 22 + 30 + 4 * 5);
    // Two of the fixed points of each level go to attack, at least 8 over four levels. Random
    // points can only add to that, hence a lower bound.
    EXPECT_GE(enemy.m_nAttack, 33 + 8);
    EXPECT_EQ(enemy.m_nHp, enemy.m_nMaxHp);
    EXPECT_EQ(enemy.m_nWeaponID, 7);
    // The text holds the ten bonuses in type order: 2 for mp first, 10 for attack second and 50
    // for hp last. The enemy's weapon number 7 happens to match our own sword.
    EXPECT_EQ(enemy.getEquPlusString(), "2_10_0_0_0_0_0_0_0_50") << "the lookup itself works";
    // A second enemy is filled because the lookup has just been called by hand on the first one.
    RoleStats fresh;
    fresh.setDataEnemy(3, 6);
    EXPECT_EQ(fresh.getValueOnlyEqu(1), 0) << "but an enemy never adds our equipment";
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded("rvx002.vxk")) << "the roles table is dropped again";

    RoleStats strong;
    // The flag has to be set before the fill, since the fill does the levelling.
    strong.m_bKami = true;
    strong.setDataEnemy(2, 120);
    EXPECT_EQ(strong.m_nLevel, 120) << "levels above 99 level in kami mode";

    RoleStats forced;
    forced.setDataEnemy(4, 1);
    EXPECT_EQ(forced.m_nSkillKind, 110);

    // A level beyond every cap (bad data or a hostile answer) ends at the cap.
    RoleStats huge;
    // The flag is not set by hand here, yet the level ends at the kami cap of 199 and not at 99,
    // because the requested level is above 99.
    huge.setDataEnemy(2, 2000000000);
    EXPECT_EQ(huge.m_nLevel, RoleStats::kKamiLevelCap);
}

TEST_F(Fills, ListEnemyTakesItsTableRowAndTheListValues) {
    // The keys are field positions in the role text. Field 4 is the level, 6 the attack, 21 the
    // experience and 23 the table row. Field 5 holds a 9 that must be ignored, because the kind
    // comes from the row.
    std::map<size_t, int> values = {{4, 150}, {5, 9},  {6, 321}, {7, 222}, {12, 44}, {21, 5000}, {22, 77},
                                    {23, 2},  {24, 3}, {31, 2},  {43, 12}, {49, 4},  {50, 2},    {51, 1}};
    // Fields 52 to 61 are the ten equipment bonuses, given the values 1 to 10, so a shifted read
    // would show in the comparison.
    for (size_t t = 0; t < 10; ++t) values[52 + t] = static_cast<int>(t + 1);

    RoleStats enemy;
    ASSERT_TRUE(enemy.setDataEnemyByList(roleText(62, values)));
    EXPECT_TRUE(enemy.m_bEnemy);
    EXPECT_EQ(enemy.m_nRoleNo, 2);
    EXPECT_EQ(enemy.m_strName, "Name2") << "the name comes from the table";
    EXPECT_EQ(enemy.m_nBmp, 2) << "picture 12 maps to 2";
    EXPECT_EQ(enemy.m_nSkillKind, 3);
    EXPECT_EQ(enemy.m_nKind, 3) << "the kind comes from the table, not field 5";
    EXPECT_EQ(enemy.m_nLevel, 99);
    EXPECT_EQ(enemy.m_nAttack, 321);
    EXPECT_EQ(enemy.m_nKnowledge, 44);
    EXPECT_EQ(enemy.m_nExp, 5000);
    EXPECT_EQ(enemy.m_nMingSheng, 77);
    EXPECT_EQ(enemy.m_nPartyID, 3);
    EXPECT_EQ(enemy.getWaza(1), 2);
    EXPECT_EQ(enemy.m_nSingleExp[0], 12);
    EXPECT_EQ(enemy.m_nWin, 4);
    EXPECT_EQ(enemy.m_nFail, 2);
    EXPECT_EQ(enemy.m_nEquPlus, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The tenth bonus, 10, belongs to hp and is added on top of m_nMaxHp when the battle value is
    // read.
    EXPECT_EQ(enemy.getBattlePower(RoleStats::kTypeHp), enemy.m_nMaxHp + 10);
    EXPECT_EQ(enemy.m_nHp, enemy.m_nMaxHp);

    // A row number that the table lacks is answered with row 5, while m_nOldID keeps the 99 from
    // the text. The 51 fields used here are the fewest that are accepted.
    values[23] = 99;  // beyond the table
    RoleStats stranger;
    ASSERT_TRUE(stranger.setDataEnemyByList(roleText(51, values)));
    EXPECT_EQ(stranger.m_nRoleNo, 5);
    EXPECT_EQ(stranger.m_strName, "Name5");
    EXPECT_EQ(stranger.m_nOldID, 99);
    EXPECT_EQ(stranger.m_nEquPlus, (std::array<int, 10>{})) << "51 fields carry no bonuses";

    // Row 27 is not in the table either, but the old ID still forces skill kind 110. With 61
    // fields the last bonus would be missing, so none of the ten is taken.
    values[23] = 27;
    RoleStats forced;
    forced.setDataEnemyByList(roleText(61, values));
    EXPECT_EQ(forced.m_nSkillKind, 110);
    EXPECT_EQ(forced.m_nEquPlus, (std::array<int, 10>{})) << "bonuses need more than 61 fields";

    RoleStats shortText;
    // With 50 fields the text is refused before anything is filled in, so the role number stays 0.
    EXPECT_FALSE(shortText.setDataEnemyByList(roleText(50, values)));
    EXPECT_EQ(shortText.m_nRoleNo, 0);
    EXPECT_FALSE(shortText.setDataEnemyByList(""));
}

TEST_F(Fills, HostileRoleTextsReadSafely) {
    // Numbers out of every range, words, signs: the role stays within its caps.
    std::string text;
    // Three kinds of field take turns: the largest int, a negative number too big for an int, and
    // a word. Field 23, which picks the table row, gets -3 instead.
    for (size_t i = 0; i < 62; ++i) {
        const char* field = i % 3 == 0 ? "2147483647" : (i % 3 == 1 ? "-99999999999" : "x9");
        text += (i ? "_" : "") + std::string(i == 23 ? "-3" : field);
    }
    RoleStats enemy;
    ASSERT_TRUE(enemy.setDataEnemyByList(text));
    EXPECT_LE(enemy.m_nLevel, 99);
    EXPECT_LE(enemy.m_nMaxHp, RoleStats::kMaxHp);
    EXPECT_LE(enemy.m_nMaxMp, RoleStats::kMaxMp);
    EXPECT_LE(enemy.m_nAttackPower, 9999);
    // Every battle value must stay at 1 or more, even when a field or bonus behind it is far below
    // zero.
    for (int t = 0; t <= 9; ++t) EXPECT_GE(enemy.getBattlePower(t), 1) << t;
    enemy.healthHp();
    enemy.setBattleAdjust(1, 2147483647);
    // A battle adjustment is cut to 200, however large the number passed in.
    EXPECT_EQ(enemy.m_nBattleAdjust[1], 200);
    EXPECT_EQ(enemy.getExp(2147483647, true), 2147483647);

    // An edited save with huge abilities and waza still levels up.
    G_aRoleData[0]->setValueByName("m_nAttack", 2147483647);
    // The twelve waza values are raised together with the attack, as levelling may read either.
    for (int w = 1; w <= 12; ++w) G_aRoleData[0]->setValueByName("waza" + std::to_string(w), 2147483647);
    RoleStats edited;
    edited.setDataPlayerFromMem(1);
    EXPECT_TRUE(edited.levelUp(true, false));
    // The attack is already the largest int, so a level's points must leave it there and not wrap
    // round to a negative number.
    EXPECT_EQ(edited.m_nAttack, 2147483647);
    // Training sets the ability to its limit of 9999 and returns the change. From 2147483647 that
    // is a large negative number, not the 5 that was asked for.
    EXPECT_EQ(edited.plusSingleAbility(0, 5, false), 9999 - 2147483647);
}

TEST_F(Fills, OwnedRoleWithItsWornEquipment) {
    RoleStats role;
    ASSERT_TRUE(role.setDataPlayerFromMem(2));
    EXPECT_FALSE(role.m_bEnemy);
    EXPECT_EQ(role.m_nRoleNo, 2);
    EXPECT_EQ(role.m_strName, "Owned2");
    EXPECT_EQ(role.m_nBmp, 12);
    EXPECT_EQ(role.m_nLevel, 99) << "clamped to the cap";
    EXPECT_EQ(role.m_nSkillKind, 110) << "old ID 27";
    EXPECT_EQ(role.m_nHp, role.m_nMaxHp);
    // The helmet number 8 has no owned piece and the armour number 9 has no catalogue entry, so
    // the sword alone supplies the 10, 50 and 2.
    EXPECT_EQ(role.getEquPlusString(), "2_10_0_0_0_0_0_0_0_50") << "pieces 8 and 9 are skipped";
    // m_nAttackPower stays free of equipment, and the bonus is added when the battle value is
    // read. Adding it to the field as well would count it twice.
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeAttack), role.m_nAttackPower + 10);
    EXPECT_EQ(role.getBattlePower(RoleStats::kTypeMp), role.m_nMaxMp + 2);

    // Only the piece that was found gains the 30. The second owned piece stays at 0 although the
    // role carries its number, and a gain of 0 changes nothing.
    role.addEquExp(30);
    role.addEquExp(0);
    EXPECT_EQ(G_aEquData[0]->getValueByName("exp"), 30);
    EXPECT_EQ(G_aEquData[1]->getValueByName("exp"), 0);

    RoleStats missing;
    // Number 4 is one past the three owned roles and 0 is below the first. Both return false and
    // leave the role at its starting level 1.
    EXPECT_FALSE(missing.setDataPlayerFromMem(4));
    EXPECT_FALSE(missing.setDataPlayerFromMem(0));
    EXPECT_EQ(missing.m_nLevel, 1);
}

TEST_F(Fills, SavingWritesTheBattleBack) {
    RoleStats role;
    role.setDataPlayerFromMem(1);
    // These fields are changed on the role only; the owned record keeps its old values until
    // savePlayerData copies them.
    role.m_nLevel = 7;
    role.m_nAttack = 150;
    role.m_nLucky = 9;
    role.m_nExp = 900;
    role.m_nMingSheng = 12;
    // The role's arrays count from 0 and the record's names from 1, so m_nWaza[11] is "waza12" and
    // m_nSingleExp[5] is "m_nSingleExp6".
    role.m_nWaza[11] = 3;
    role.m_nSingleExp[5] = 8;
    role.m_nWin = 2;
    role.m_nFail = 1;
    role.m_nKind = 9;  // not written back
    role.m_nHp = 40;
    role.m_nSingleExpTotal = 5;
    // False updates the record in memory only, and true also writes it to the store. Either way
    // the hp and mp of the battle go to the record's run values.
    role.savePlayerData(false);
    const VxRoleData& record = *G_aRoleData[0];
    EXPECT_EQ(record.getValueByName("m_nLevel"), 7);
    EXPECT_EQ(record.getValueByName("m_nAttack"), 150);
    EXPECT_EQ(record.getValueByName("m_nLucky"), 9);
    EXPECT_EQ(record.getValueByName("m_nExp"), 900);
    EXPECT_EQ(record.getValueByName("m_nMingSheng"), 12);
    EXPECT_EQ(record.getValueByName("waza12"), 3);
    EXPECT_EQ(record.getValueByName("m_nSingleExp6"), 8);
    EXPECT_EQ(record.getValueByName("m_nWin"), 2);
    EXPECT_EQ(record.getValueByName("m_nFail"), 1);
    EXPECT_EQ(record.getValueByName("m_nKind"), 2);
    EXPECT_EQ(record.getRunValue(RoleStats::kRunHp), 40);
    EXPECT_EQ(record.getRunValue(RoleStats::kRunMaxHp), role.m_nMaxHp);
    EXPECT_EQ(record.getRunValue(RoleStats::kRunMp), role.m_nMp);
    EXPECT_EQ(record.getRunValue(RoleStats::kRunMaxMp), role.m_nMaxMp);
    // Saving also sets the running total, which was 5, back to 0.
    EXPECT_EQ(role.m_nSingleExpTotal, 0);
    EXPECT_EQ(storedRecord(1), "") << "not stored without the flag";
    role.savePlayerData(true);
    EXPECT_NE(storedRecord(1), "");

    // An enemy's number is a table row, never an owned record.
    RoleStats enemy;
    // Enemy 1 has the same number as owned role 1. Were the enemy flag not heeded when saving, its
    // 5555 would replace the owned role's 150.
    enemy.setDataEnemy(1, 3);
    enemy.m_nAttack = 5555;
    enemy.savePlayerData(true);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nAttack"), 150);
}

TEST_F(Fills, ExperienceReachesTheRecordAndTheTotals) {
    // This is set before the fill because the role takes its waza values from the record at that
    // moment. The 9 turns a gain of 100 into 150.
    G_aRoleData[0]->setValueByName("waza11", 9);
    RoleStats role;
    role.setDataPlayerFromMem(1);
    EXPECT_EQ(role.getExp(100, true), 150) << "waza11 bonus in battle";
    EXPECT_EQ(role.m_nExp, 150);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nExp"), 150);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 150);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 150);
    EXPECT_EQ(VxFunc::G_lnExpOneBattle, 150);
    EXPECT_EQ(storedRecord(1), "") << "a battle saves at its end";

    // Outside a battle the 40 is added as it is and the record is stored at once. The overall
    // total rises to 190, while the total of the battle stays at 150.
    EXPECT_EQ(role.getExp(40, false), 40) << "no bonus outside a battle";
    EXPECT_EQ(role.m_nExp, 190);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nExp"), 190);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 190);
    EXPECT_EQ(VxFunc::G_lnExpOneBattle, 150);
    EXPECT_NE(storedRecord(1), "");

    // An enemy gets the plain 100 without the waza bonus. It keeps this to itself: neither the
    // owned record with the same number nor the total moves.
    RoleStats enemy;
    enemy.setDataEnemy(1, 1);
    EXPECT_EQ(enemy.getExp(100, true), 100);
    EXPECT_EQ(enemy.m_nExp, 100);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nExp"), 190);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 190);
}

TEST_F(Fills, TrainingReachesTheRecordAndTheTotals) {
    RoleStats role;
    role.setDataPlayerFromMem(3);
    // The record starts with attack 100, so 5 points make 105. The same 5 goes into both training
    // totals, and the record and the key for the totals are stored.
    EXPECT_EQ(role.plusSingleAbility(0, 5, true), 5);
    EXPECT_EQ(G_aRoleData[2]->getValueByName("m_nAttack"), 105);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, 5);
    EXPECT_EQ(VxFunc::G_lnTotalAb, 5);
    EXPECT_NE(storedRecord(3), "");
    EXPECT_TRUE(host.store.count(VxFunc::kCaningKey));

    // 150 points of practice in slot 1 turn into one point of defence when they are checked. The
    // total goes from 5 to 6, so this way of training is counted too.
    role.m_nSingleExp[1] = 150;
    role.checkSingleExp();
    EXPECT_EQ(G_aRoleData[2]->getValueByName("m_nDefence"), 1);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, 6);
}

TEST_F(Fills, KamiComesFromTheRecordsToken) {
    // The army name must be set before a token is made, as the token is valid only for that name.
    koVxEvn.setStringForKey("ARMY_NAME", "Wolves");
    G_aRoleData[2]->setValueByName("m_nLevel", 150);
    RoleStats role;
    role.setDataPlayerFromMem(3);
    // isKami gives 0 when the record has no token and -1 when it has one that does not fit.
    // Without a token the level of 150 is cut to 99.
    EXPECT_EQ(role.isKami(), 0);
    EXPECT_FALSE(role.m_bKami);
    EXPECT_EQ(role.m_nLevel, 99);

    // A text of digits that was not made by setKami must not switch kami on.
    G_aRoleData[2]->setKamiNo("123456789012345678");
    EXPECT_EQ(role.isKami(), -1);
    EXPECT_FALSE(role.m_bKami);

    // The reload below reads the level from the record, so 150 has to be there for the higher cap
    // to show.
    G_aRoleData[2]->setValueByName("m_nLevel", 150);
    // Switching kami on writes a token into the record and stores it, which is how a role filled
    // later from the same record knows about it.
    role.setKami(true);
    EXPECT_TRUE(role.m_bKami);
    EXPECT_FALSE(G_aRoleData[2]->getKamiNo().empty());
    EXPECT_NE(storedRecord(3), "");
    RoleStats reloaded;
    reloaded.setDataPlayerFromMem(3);
    EXPECT_TRUE(reloaded.m_bKami);
    EXPECT_EQ(reloaded.m_nLevel, 150) << "a kami role keeps levels above 99";
    EXPECT_EQ(reloaded.getLevelCap(), 199);

    // The token itself is untouched; only the name it is compared with has changed, and that alone
    // turns the answer to -1.
    koVxEvn.setStringForKey("ARMY_NAME", "Ravens");
    EXPECT_EQ(reloaded.isKami(), -1) << "the token belongs to the army";
    // Switching off clears the token, so the answer is 0 for none and no longer -1 for a wrong
    // one.
    role.setKami(false);
    EXPECT_EQ(role.isKami(), 0);

    RoleStats enemy;
    enemy.m_bKami = true;
    // Number 3 is also the owned role whose token was just cleared. The enemy still answers 1,
    // because its own flag decides and not that record.
    enemy.setDataEnemy(3, 1);
    EXPECT_EQ(enemy.isKami(), 1) << "an enemy keeps the flag its battle set";
}

}  // namespace
