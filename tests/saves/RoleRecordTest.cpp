// Role records: the reading rules, storage, the migration from the old keys,
// making a record from the roles table, and loading every role at start.
#include "game/net/FieldSplit.h"
#include "saves/SavesTestSupport.h"

namespace {

using savetest::roleRow;
using savetest::roleText;
using savetest::SavesTest;

// A record needs 51 fields, 0 to 50. Field 51, the proof, may be absent and then reads as empty,
// and fields beyond it are ignored. The generated text gives field i the value 100 + i, so m_nWin,
// field 49, reads as 149 and the proof as "151".
TEST(RoleRecordText, FieldCountBoundaries) {
    struct Case {
        int fields;
        int result;
        const char* kami;
    };
    const Case cases[] = {{50, -1, "before"}, {51, 0, ""}, {52, 0, "151"}, {60, 0, "151"}};
    for (const Case& c : cases) {
        engine::RefPtr<VxRoleData> role(VxRoleData::create());
        // These two values are set beforehand so that a rejected text can be seen to leave the
        // object alone, and so that a text without a proof can be seen to clear the old one.
        role->setKamiNo("before");
        role->setValueByName("m_nWin", 7);
        EXPECT_EQ(role->readSaveDataFromString(roleText(c.fields)), c.result) << c.fields;
        EXPECT_EQ(role->getKamiNo(), c.kami) << c.fields;
        EXPECT_EQ(role->getValueByName("m_nWin"), c.result == 0 ? 149 : 7) << "rejected: unchanged";
    }
}

TEST(RoleRecordText, LoadingClearsEquipmentAndFixesOldId27) {
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    // Field 23 is the old ID, and 27 there forces the skill kind to 110. Field 4 is the level,
    // where "x9" does not parse. The equipment fields 15 to 19 arrive as 115 to 119, so the zeros
    // below come from the loading itself.
    ASSERT_EQ(role->readSaveDataFromString(roleText(52, 100, {{23, "27"}, {3, "5"}, {4, "x9"}})), 0);
    for (const char* slot : {"m_nWeaponID", "m_nArmorID", "m_nShieldID", "m_nHelmetID", "m_nAcceID"})
        EXPECT_EQ(role->getValueByName(slot), 0) << slot;
    EXPECT_EQ(role->getValueByName("m_nSkillKind"), 110);
    EXPECT_EQ(role->getValueByName("m_nLevel"), 0) << "a number that is not one reads as 0";
    EXPECT_EQ(role->getName(), "Name");
    // Asking for the name as a number gives 0, not an error.
    EXPECT_EQ(role->getValueByName("m_strName"), 0);
    EXPECT_EQ(role->getValueByName("m_nBmp"), 101);
    EXPECT_EQ(role->getValueByName("m_nFail"), 150);
}

TEST(RoleRecordText, RoundTrip) {
    engine::RefPtr<VxRoleData> a(VxRoleData::create());
    ASSERT_EQ(a->readSaveDataFromString(roleText(52)), 0);
    // The name holds both separators, "_" between a record's fields and "#" between records. Each
    // becomes a blank when the text is made; left in, the "_" would push the later fields one
    // place on.
    a->setName("Zhuge_Liang#");
    engine::RefPtr<VxRoleData> b(VxRoleData::create());
    ASSERT_EQ(b->readSaveDataFromString(a->genSaveString()), 0);
    EXPECT_EQ(b->genSaveString(), a->genSaveString());
    EXPECT_EQ(b->getName(), "Zhuge Liang ") << "separators never reach the text";
}

class RoleRecords : public SavesTest {};

TEST_F(RoleRecords, StoredRecordIsReadBackUnderItsNumber) {
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    // Field 0 is the record's number, and saving derives the key from it: 4 gives "VXRD4".
    ASSERT_EQ(role->readSaveDataFromString(roleText(52, 100, {{0, "4"}, {15, "0"}})), 0);
    ASSERT_TRUE(role->saveRoleData());
    EXPECT_EQ(storedLine("VXRD4"), role->genSaveString());
    EXPECT_EQ(storedText("VXRD4").find("Name"), std::string::npos) << "scrambled";

    engine::RefPtr<VxRoleData> back(VxRoleData::create());
    ASSERT_EQ(back->readSaveData(4), 0);
    EXPECT_EQ(back->genSaveString(), role->genSaveString());

    // A record whose own number was damaged is still saved back where it came from.
    host.store["VXRD2"] = VxFunc::encodeStoredString(roleText(51, 100, {{0, "9"}}));
    // The number asked for wins over the one inside the text. If the 9 were kept, the next save
    // would go to "VXRD9" and leave this record stale.
    ASSERT_EQ(back->readSaveData(2), 0);
    EXPECT_EQ(back->getValueByName("m_nID"), 2);
}

TEST_F(RoleRecords, UnreadableRecordIsRefusedAndNeverWrittenOver) {
    // An old-form key for the same record is present on purpose: a damaged new-form record must
    // not be taken for a missing one and replaced by a migration.
    host.store["p1_Name"] = std::string("Old Guan");
    // The two cases fail at different steps. The first decodes but is one field short of the 51
    // needed; the second cannot be decoded at all.
    for (const std::string& stored : {VxFunc::encodeStoredString(roleText(50)), std::string("%%%")}) {
        host.store["VXRD1"] = stored;
        engine::RefPtr<VxRoleData> role(VxRoleData::create());
        role->setName("kept");
        EXPECT_EQ(role->readSaveData(1), -1);
        EXPECT_EQ(role->getName(), "kept");
        EXPECT_EQ(storedText("VXRD1"), stored);
    }
}

// With no "VXRD2" in the store, reading record 2 collects its values from the "p2_" keys. The
// loading rules still apply: old ID 27 replaces skill kind 4 with 110, and weapon 8 is taken off.
TEST_F(RoleRecords, OldKeysAreMigrated) {
    auto& s = host.store;
    s["p2_Name"] = std::string("Ma Chao");
    s["p2_Bmp"] = int32_t{14};
    s["p2_Level"] = int32_t{33};
    s["p2_OldID"] = int32_t{27};
    s["p2_SkillKind"] = int32_t{4};
    s["p2_WeaponID"] = int32_t{8};
    s["p2_Surrend0"] = int32_t{61};
    s["p2_Surrend3"] = int32_t{64};
    s["p2_waza12"] = int32_t{9};
    s["p2_singleExp6"] = int32_t{66};
    s["p2_Fail"] = int32_t{3};
    s["p2_KamiNo"] = std::string("proof");
    s["p1_Level"] = int32_t{99};  // another record's keys

    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    ASSERT_EQ(role->readSaveData(2), 0);
    EXPECT_EQ(role->getValueByName("m_nID"), 2);
    EXPECT_EQ(role->getName(), "Ma Chao");
    EXPECT_EQ(role->getValueByName("m_nBmp"), 14);
    EXPECT_EQ(role->getValueByName("m_nLevel"), 33);
    EXPECT_EQ(role->getValueByName("m_nSkillKind"), 110) << "old ID 27";
    EXPECT_EQ(role->getValueByName("m_nWeaponID"), 0);
    // The old keys count these from 0 and the members from 1, so "p2_Surrend0" lands in
    // m_nSurrend1 and "p2_Surrend3" in m_nSurrend4.
    EXPECT_EQ(role->getValueByName("m_nSurrend1"), 61);
    EXPECT_EQ(role->getValueByName("m_nSurrend4"), 64);
    EXPECT_EQ(role->getValueByName("waza12"), 9);
    EXPECT_EQ(role->getValueByName("m_nSingleExp6"), 66);
    EXPECT_EQ(role->getValueByName("m_nFail"), 3);
    EXPECT_EQ(role->getKamiNo(), "proof");
    EXPECT_EQ(storedLine("VXRD2"), role->genSaveString()) << "saved in the new form";

    // The old store has no record 3: nothing to migrate, nothing written.
    engine::RefPtr<VxRoleData> missing(VxRoleData::create());
    EXPECT_EQ(missing->readSaveData(3), -1);
    EXPECT_EQ(host.store.count("VXRD3"), 0u);
}

TEST_F(RoleRecords, NewRecordFromTheRolesTable) {
    writeRoleTable(30, {{12, roleRow(12, {{1, "21"},
                                          {2, "Huang Zhong"},
                                          {23, "0"},
                                          {21, "70"},
                                          {48, "8"},
                                          {49, "5"},
                                          {50, "6"},
                                          {15, "3"}})}});
    // Four roles are counted already, so the new record gets number 5, the count is raised to 5
    // and the record is stored as "VXRD5".
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 4);
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    role->setKamiNo("stale");
    ASSERT_EQ(role->createNewData(12, false, 0, false, true), 0);
    EXPECT_EQ(role->getValueByName("m_nID"), 5);
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 5);
    // Field 4 of the environment text is the role count. It has to be stored along with the
    // record, or the next start would not load role 5.
    EXPECT_EQ(FieldSplit::split(storedLine("VX_LINE_FIX"), '#')[4], "5") << "environment saved";
    EXPECT_EQ(role->getValueByName("m_nBmp"), 1) << "picture 21 maps like a recruited general";
    EXPECT_EQ(role->getName(), "Huang Zhong");
    EXPECT_EQ(role->getValueByName("m_nAttack"), 16);
    // A role made from the table keeps the weapon from cell 15; it is reading a saved record that
    // clears equipment.
    EXPECT_EQ(role->getValueByName("m_nWeaponID"), 3);
    EXPECT_EQ(role->getValueByName("m_nSingleExp1"), 0) << "a text cell reads as 0";
    EXPECT_EQ(role->getValueByName("m_nSingleExp6"), 8);
    EXPECT_EQ(role->getValueByName("m_nOldID"), 12) << "old ID 0 becomes the row";
    // Cells 49 and 50 hold 5 and 6, but a new role starts with no wins or losses.
    EXPECT_EQ(role->getValueByName("m_nWin"), 0);
    EXPECT_EQ(role->getValueByName("m_nFail"), 0);
    EXPECT_EQ(role->getKamiNo(), "");
    EXPECT_EQ(storedLine("VXRD5"), role->genSaveString());
    EXPECT_FALSE(VxFunc::getCsv()->isLoaded("rvx002.vxk")) << "the table is released";
    EXPECT_EQ(VxFunc::G_lnTotalExp, 0) << "not counted";

    // Reused: the record keeps its number and proof and leaves the roster alone.
    role->setKamiNo("proof");
    // Row 7 is now written into the existing record 2. The count stays at 5 and the proof
    // survives, unlike the "stale" one above, and this time the row's experience of 50 is added to
    // the totals.
    ASSERT_EQ(role->createNewData(7, true, 2, true, true), 0);
    EXPECT_EQ(role->getValueByName("m_nID"), 2);
    EXPECT_EQ(role->getValueByName("m_nOldID"), 7);
    EXPECT_EQ(role->getKamiNo(), "proof");
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 5);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 50);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 50);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, role->getRoleAbTotal());
    EXPECT_EQ(VxFunc::readCaningValue(), VxFunc::CaningState::RolesChanged)
        << "the counted role is not owned, so the stored totals do not match the roster";
}

TEST_F(RoleRecords, RowsTheTableDoesNotHaveMakeNoRecord) {
    writeRoleTable(5);
    // The table has rows 1 to 5, so these are the values just outside both ends and a negative
    // one. The row must be checked before anything is counted, added or stored, as the empty store
    // below shows.
    for (int row : {0, 6, -1}) {
        EXPECT_EQ(VxFunc::createNewSaveData(row, false, 0, true, true), nullptr) << row;
    }
    EXPECT_TRUE(G_aRoleData.empty());
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 0);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 0);
    EXPECT_TRUE(host.store.empty());
}

TEST_F(RoleRecords, EveryRoleIsLoadedAtStart) {
    writeRoleTable(5);
    // Records are numbered in the order they are made, not by row: rows 3, 1 and 5 become records
    // 1, 2 and 3.
    for (int row : {3, 1, 5}) ASSERT_NE(VxFunc::createNewSaveData(row, false, 0, false, true), nullptr);
    std::vector<std::string> saved;
    for (const auto& role : G_aRoleData) saved.push_back(role->genSaveString());
    // Clearing the list and the environment imitates a new start, so what follows can come only
    // from the store.
    G_aRoleData.clear();
    koVxEvn.initData();

    ASSERT_EQ(VxFunc::readAllSaveData(), 0);
    ASSERT_EQ(G_aRoleData.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(G_aRoleData[i]->genSaveString(), saved[i]);

    // A count that promises a record the store does not have stops the start.
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 4);
    EXPECT_EQ(VxFunc::readAllRoleData(), -1);
    EXPECT_EQ(host.store.count("VXRD4"), 0u);
}

}  // namespace
