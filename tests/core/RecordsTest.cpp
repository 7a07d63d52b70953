// The field tables of the save environment, the role record and the two
// equipment records, and the save strings built from them.
#include <algorithm>

#include "support/CoreTestSupport.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"

namespace {

using coretest::CoreTest;

// Name lookup is exact and case-sensitive, and a miss gives -1. Numbered keys run in steps:
// VX_ZHOU_DEF_n sits at 26 + 2(n - 1) and VX_ZHOU_ATT_n one higher, so n = 14 gives 52 and 53.
// Moving an entry would shift fields in saves that already exist.
TEST(SaveEnvironment, KeyTable) {
    const std::pair<const char*, int> keys[] = {
        {"VER", 0},
        {"ARMY_NAME", 1},
        {"VxKorro_PlayerNum", 4},
        {"VxNoneYeList", 10},
        {"ARMY_LV", 11},
        {"ARMY_P1", 13},
        {"ARMY_P9", 21},
        {"qiyong2", 23},
        {"qiyong3", 25},
        {"VX_ZHOU_DEF_1", 26},
        {"VX_ZHOU_ATT_1", 27},
        {"VX_ZHOU_DEF_14", 52},
        {"VX_ZHOU_ATT_14", 53},
        {"qiyong4", 54},
        {"VX_SUNCE_LT", 55},
        {"END", 56},
        {"", -1},
        {"army_name", -1},
        {"ARMY_P10", -1},
    };
    for (auto [key, index] : keys) EXPECT_EQ(VxEnv::getIndexByName(key), index) << key;
    // Slot 24 has an empty name, yet looking up "" gives -1, so this slot has to be reached by its
    // index.
    EXPECT_EQ(VxEnv::getKeyName(24), "");
}

TEST(SaveEnvironment, NewRecordAndItsSaveString) {
    VxEnv env;
    const std::string line = env.genSaveString();
    // 56 separators make 57 fields: "110" at 0, empty texts at 1 to 55, and END at 56.
    EXPECT_EQ(line, "110" + std::string(56, '#') + "END");
    EXPECT_EQ(env.getIntegerForKey("ARMY_LV"), 0);
    EXPECT_EQ(env.getStringForKey("nothing"), "");

    // The save string writes its own first and last field, so new values for VER and END do not
    // show in it, and an unknown key is ignored. The line therefore stays the same as that of a
    // fresh record.
    env.setIntegerForKey("VER", 5);
    env.setStringForKey("END", "x");
    env.setStringForKey("unknown", "x");
    EXPECT_EQ(env.genSaveString(), line) << "only fields 1…55 are written";

    env.setStringForKey("VX_SUNCE_LT", "1-2");
    env.setIntegerForKey("ARMY_P2", 99999999);
    // Values are kept as text and turned into numbers on reading, up to the first character that
    // does not fit: "12abc" gives 12, "1-2" gives 1 and "abc" gives 0.
    env.setStringForKey("ARMY_LV", "12abc");
    EXPECT_EQ(env.getIntegerForKey("ARMY_P2"), 99999999);
    EXPECT_EQ(env.getIntegerForKey("ARMY_LV"), 12);
    EXPECT_EQ(env.getIntegerForKey("VX_SUNCE_LT"), 1);
    env.setStringForKey("ARMY_LV", "abc");
    EXPECT_EQ(env.getIntegerForKey("ARMY_LV"), 0);
    const auto fields = FieldSplit::split(env.genSaveString(), '#');
    // The field count stays 57 whatever is filled in, and a value's place in the split line equals
    // its key index: ARMY_P2 is 13 + 1 = 14.
    ASSERT_EQ(fields.size(), 57u);
    EXPECT_EQ(fields[55], "1-2");
    EXPECT_EQ(fields[14], "99999999");
}

class SavedRecords : public CoreTest {};

TEST_F(SavedRecords, EnvironmentIsStoredScrambled) {
    koVxEvn.setStringForKey("ARMY_NAME", "Shu");
    koVxEvn.saveEnvData();
    // The raw stored text is checked twice: the plain name must not be visible in it, and decoding
    // it must give back exactly the line that genSaveString builds.
    const std::string raw = host.store.at("VX_LINE_FIX").asString();
    EXPECT_EQ(raw.find("Shu"), std::string::npos);
    EXPECT_EQ(VxFunc::decodeStoredString(raw), koVxEvn.genSaveString());
}

// Names map to fixed positions, with waza1 to waza12 at 31 to 42 and m_nSingleExp1 to
// m_nSingleExp6 at 43 to 48. Case matters: m_nexp is not found although m_nExp is 21. The qiyong
// names lie past 51, the last position that is saved.
TEST(RoleRecord, FieldTable) {
    const std::pair<const char*, int> fields[] = {
        {"m_nID", 0},          {"m_nBmp", 1},
        {"m_strName", 2},      {"m_nSkillKind", 3},
        {"m_nLucky", 14},      {"m_nWeaponID", 15},
        {"m_nAcceID", 19},     {"m_nExp", 21},
        {"m_nOldID", 23},      {"m_nSurrend1", 25},
        {"m_nSurrend4", 28},   {"m_nSound2", 30},
        {"waza1", 31},         {"waza12", 42},
        {"m_nSingleExp1", 43}, {"m_nSingleExp6", 48},
        {"m_nWin", 49},        {"m_nFail", 50},
        {"m_strKamiNo", 51},   {"qiyong2", 53},
        {"m_nexp", -1},        {"", -1},
    };
    for (auto [name, index] : fields) EXPECT_EQ(VxRoleData::getIndexByName(name), index) << name;
}

TEST(RoleRecord, ValuesTotalsAndSaveString) {
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    role->setValueByName("m_nID", 3);
    role->setValueByName("m_nBmp", 12);
    role->setName("Zhao Yun");
    role->setKamiNo("k1");
    for (int i = 6; i <= 14; ++i) role->setValueByNo(i, i);   // abilities: 6 + … + 14 = 90
    for (int i = 31; i <= 42; ++i) role->setValueByNo(i, 1);  // twelve waza values
    role->setValueByName("m_nFail", 4);
    role->setValueByName("qiyong1", 77);
    // The total is 90 from positions 6 to 14 plus 12 from the waza values. The 4 in m_nFail and
    // the 77 in qiyong1 are already set here and must not count.
    EXPECT_EQ(role->getRoleAbTotal(), 102);
    EXPECT_EQ(role->plusExp(40), 40);
    EXPECT_EQ(role->plusValueByName("m_nWin", 2), 2);
    // Unknown names read as 0 and are ignored on writing, and adding to position 54, just past the
    // table, also gives 0 instead of touching memory.
    EXPECT_EQ(role->getValueByName("nothing"), 0);
    role->setValueByName("nothing", 5);
    EXPECT_EQ(role->plusValueByNo(54, 1), 0);

    const auto fields = FieldSplit::split(role->genSaveString(), '_');
    // Fields 0 to 51 make 52, so qiyong1 with its 77 is left out.
    ASSERT_EQ(fields.size(), 52u);
    EXPECT_EQ(fields[0], "3");
    EXPECT_EQ(fields[1], "12");
    EXPECT_EQ(fields[2], "Zhao Yun");
    EXPECT_EQ(fields[21], "40");
    EXPECT_EQ(fields[50], "4");
    EXPECT_EQ(fields[51], "k1") << "the spare fields are not saved";
    EXPECT_EQ(VxRoleData::saveKey(3), "VXRD3");

    // After clear the name is empty and the numbers are 0, but the text set by setKamiNo survives,
    // so a record that is used again still carries its old one.
    role->clear();
    EXPECT_EQ(role->getName(), "");
    EXPECT_EQ(role->getValueByName("m_nExp"), 0);
    EXPECT_EQ(role->getKamiNo(), "k1") << "the proof text stays";
}

TEST(EquipmentRecords, OwnedPiece) {
    engine::RefPtr<VxEquData> piece(VxEquData::create());
    EXPECT_EQ(piece->getEqIndex(), -1);
    // Fifteen values are one short of the sixteen a piece needs. The count is settled before
    // anything is stored, which is why eaid is still 0 afterwards.
    EXPECT_EQ(piece->readDataFromString("1_2_3_4_5_6_7_8_9_10_11_12_13_14_15"), -1);
    EXPECT_EQ(piece->getValueByName("eaid"), 0) << "a short record changes nothing";
    ASSERT_EQ(piece->readDataFromString("5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_19"), 0);
    EXPECT_EQ(piece->getValueByName("eqid"), 12);
    EXPECT_EQ(piece->getValueByName("mp"), 19);
    EXPECT_EQ(piece->genSaveString(), "5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_19");

    // changeRoleID leaves 21, a value from the loaded record, in roleidb. setRoleID touches roleid
    // alone: had it also noted the previous role, roleidb would now be 35.
    piece->changeRoleID(35);
    EXPECT_EQ(piece->getValueByName("roleid"), 35);
    EXPECT_EQ(piece->getValueByName("roleidb"), 21);
    piece->setRoleID(0);
    EXPECT_EQ(piece->getValueByName("roleidb"), 21);
    // The return value is the new total, 30 + 5, not the amount added.
    EXPECT_EQ(piece->plusExp(5), 35);

    const int32_t bonuses[] = {100, 101, 102};
    // The values go in order into the ten bonuses that start at a and end at mp. Three values
    // replace the first three, so fard, the fourth, keeps its 13.
    piece->lvUp(bonuses, 3);
    EXPECT_EQ(piece->getValueByName("lv"), 2);
    EXPECT_EQ(piece->getValueByName("a"), 100);
    EXPECT_EQ(piece->getValueByName("fara"), 102);
    EXPECT_EQ(piece->getValueByName("fard"), 13) << "only the given values change";
    // Twelve values are two more than there are bonuses. The tenth lands in mp and the two nines
    // are dropped.
    const int32_t tooMany[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9};
    piece->lvUp(tooMany, 12);
    EXPECT_EQ(piece->getValueByName("mp"), 1);
    EXPECT_EQ(piece->getValueByName("eaid"), 5) << "a level-up never writes past the bonuses";
}

TEST(EquipmentRecords, CatalogueEntry) {
    engine::RefPtr<VxEquDataM> entry(VxEquDataM::create());
    // A catalogue entry needs six fields, and here the last one, the list, is absent.
    EXPECT_EQ(entry->readDataFromString("7_2_1_Sword_eq07.png"), -1);
    ASSERT_EQ(entry->readDataFromString("7_2_9_Shield_eq07.png_3-5"), 0);
    EXPECT_EQ(entry->getValueByName("eqid"), 7);
    EXPECT_EQ(entry->getValueByName("type"), 9);
    // Asking for a text field as a number gives 0, so texts have their own getters.
    EXPECT_EQ(entry->getValueByName("name"), 0);
    EXPECT_EQ(entry->getEqName(), "Shield");
    EXPECT_EQ(entry->getEqPic(), "eq07.png");
    EXPECT_EQ(entry->getCanList(), "3-5");
    EXPECT_EQ(entry->genSaveString(), "7_2_9_Shield_eq07.png_3-5");
}

}  // namespace

namespace {

// Builds a line of numbered fields, so that each text tells where it came from: joined(3, "f") is
// "f0#f1#f2", and a count of 0 gives an empty string.
std::string joined(int count, const std::string& prefix) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? "#" : "") + prefix + std::to_string(i);
    return out;
}

// The number of fields decides how a line is read. From 26 fields up, field n goes to index n.
// From 21 to 25 the line has no version in front, so everything moves up by one: f0 goes to index
// 1 and f20 to 21. Below 21 the line is refused with -1 and the record stays as it was.
TEST(SaveEnvironment, ReadsEveryFormOfTheSaveString) {
    struct Case {
        int fields;
        int result;
        // Index → expected text; unlisted indices keep the "old" record.
        std::vector<std::pair<int, std::string>> expected;
    };
    // Several lengths are read only in part. With 54 fields nothing after index 25 is taken, and
    // with 25 or 24 fields index 22 is passed over while f23 still reaches 24. Surplus fields, as
    // in the case of 60, are ignored.
    const Case cases[] = {
        {57, 0, {{0, "f0"}, {55, "f55"}, {56, "f56"}}},
        {60, 0, {{0, "f0"}, {56, "f56"}}},
        {56, 0, {{0, "f0"}, {54, "f54"}, {55, "old55"}, {56, "END"}}},
        {55, 0, {{54, "f54"}, {55, "old55"}}},
        {54, 0, {{25, "f25"}, {26, "old26"}}},
        {26, 0, {{0, "f0"}, {25, "f25"}, {26, "old26"}}},
        {25, 0, {{0, "110"}, {1, "f0"}, {21, "f20"}, {22, "old22"}, {24, "f23"}}},
        {24, 0, {{0, "110"}, {1, "f0"}, {24, "f23"}}},
        {22, 0, {{0, "110"}, {1, "f0"}, {21, "f20"}, {22, "old22"}, {24, "old24"}}},
        {21, 0, {{1, "f0"}, {21, "f20"}}},
        {20, -1, {{0, "110"}, {1, "old1"}, {21, "old21"}}},
        {0, -1, {{1, "old1"}}},
    };
    for (const auto& c : cases) {
        VxEnv env;
        // Marking 1 to 55 beforehand makes a field that was not read distinguishable from one that
        // was read as empty. Each case gets a new record, so nothing carries over from the one
        // before.
        for (int i = 1; i <= 55; ++i) env.setStringAt(i, "old" + std::to_string(i));
        EXPECT_EQ(env.readSaveDataFromString(joined(c.fields, "f")), c.result) << c.fields;
        for (const auto& [index, text] : c.expected)
            EXPECT_EQ(env.getStringAt(index), text) << c.fields << "@" << index;
    }
}

TEST(SaveEnvironment, SaveStringRoundTrip) {
    VxEnv a;
    a.setStringForKey("ARMY_NAME", "Wu");
    a.setIntegerForKey("VxKorro_PlayerNum", 3);
    a.setStringForKey("VX_ZHOU_ATT_14", "1-2-3");
    VxEnv b;
    ASSERT_EQ(b.readSaveDataFromString(a.genSaveString()), 0);
    // Comparing the full lines also covers the fields that were left empty.
    EXPECT_EQ(b.genSaveString(), a.genSaveString());
}

TEST_F(SavedRecords, StoredEnvironmentIsReadBack) {
    EXPECT_EQ(koVxEvn.readSaveData111(), -1) << "nothing stored";
    koVxEvn.setStringForKey("ARMY_EMAIL", "x@y.z");
    koVxEvn.saveEnvData();
    const std::string line = koVxEvn.genSaveString();
    // The record in memory is reset first, so the line compared below can come only from the
    // store.
    koVxEvn.initData();
    EXPECT_EQ(koVxEvn.readSaveData111(), 0);
    EXPECT_EQ(koVxEvn.genSaveString(), line);
    host.store["VX_LINE_FIX"] = std::string("@@@");
    EXPECT_EQ(koVxEvn.readSaveData111(), -1) << "an unreadable save changes nothing";
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_EMAIL"), "x@y.z");
}

}  // namespace
