// Equipment records from the server: strict reading, the two lists filled from
// an army sync, the lookups, and binding pieces to the roles that wear them.
#include "game/data/VxEquIndex.h"
#include "saves/SavesTestSupport.h"

namespace {

using savetest::SavesTest;

// eaid_eqid_lv_roleid_roleidb_exp and ten bonuses.
std::string piece(int eaid, int eqid, int roleid) {
    // Level 1, no second role, no experience and bonuses 1 to 10 are the same for every piece, so
    // the tests vary just the piece, its catalogue id and its wearer.
    return std::to_string(eaid) + "_" + std::to_string(eqid) + "_1_" + std::to_string(roleid) +
           "_0_0_1_2_3_4_5_6_7_8_9_10";
}

TEST(EquipmentText, NumbersMustBeNumbers) {
    // Each text spoils one number and keeps the rest valid, so the refusal can be traced to that
    // field. The last one is a proper number but too large for a 32-bit int.
    const char* badPieces[] = {
        "5_12_1_21_0_30_1O_11_12_13_14_15_16_17_18_19",  // a letter O for a zero
        "5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_",    // an empty field at the end is no field
        "5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_+1",
        "5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_ 1",
        "5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_99999999999",
    };
    for (const char* text : badPieces) {
        engine::RefPtr<VxEquData> p(VxEquData::create());
        // A mark of 77 shows whether a refused text still wrote something. The first field, 5, is
        // valid in each text, so storing fields while reading would overwrite it.
        p->setValueByName("eaid", 77);
        EXPECT_EQ(p->readDataFromString(text), -1) << text;
        EXPECT_EQ(p->getValueByName("eaid"), 77) << text;
    }
    engine::RefPtr<VxEquData> p(VxEquData::create());
    // A minus sign is accepted, and a field past the sixteen is ignored.
    EXPECT_EQ(p->readDataFromString("5_12_1_21_0_30_10_11_12_13_14_15_16_17_18_-19_extra"), 0);
    EXPECT_EQ(p->getValueByName("mp"), -19);

    engine::RefPtr<VxEquDataM> entry(VxEquDataM::create());
    // The number 2x is refused as a whole, and the name after it is not stored either.
    EXPECT_EQ(entry->readDataFromString("7_2x_1_Sword_eq07.png_0"), -1);
    EXPECT_EQ(entry->getEqName(), "");
    // The two underscores in a row keep the empty name in its place, so the picture name is not
    // shifted into it.
    EXPECT_EQ(entry->readDataFromString("7_2_1__eq07.png_0"), 0) << "texts may be empty";
}

class Equipment : public SavesTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the roles are added to the state it sets up.
        SavesTest::SetUp();
        liuBei = addOwnedRole(91);
        guanYu = addOwnedRole(24);
    }
    VxRoleData* liuBei = nullptr;
    VxRoleData* guanYu = nullptr;
};

TEST_F(Equipment, ArmySyncFillsBothListsAndBindsTheWearers) {
    // Entries are parted by # and land in the order of the text: 10, 20, 30 and 50 at positions 0
    // to 3. The words bad and the kind x drop out without taking a position.
    const std::string catalogue =
        "10_1_1_Sword_eq10.png_0#20_2_9_Shield_eq20.png_24#30_3_3_Ring_eq30.png_0"
        "#bad#40_x_7_Helmet_eq40.png_0#50_5_8_Armour_eq50.png_0";
    // Piece 4 names catalogue id 99, which does not exist, and the last text is too short. Pieces
    // 1, 2, 3, 5 and 6 are kept at positions 0 to 4.
    const std::string owned = piece(1, 10, 91) + "#" + piece(2, 20, 24) + "#" + piece(3, 30, 24) + "#" +
                              piece(4, 99, 91) + "#" + piece(5, 50, 0) + "#" + piece(6, 50, 26) + "#short";
    VxFunc::readEquListFromSync(catalogue, owned);

    ASSERT_EQ(G_aEquDataM.size(), 4u) << "the entry with a letter in its kind is dropped";
    EXPECT_EQ(VxFunc::getGInt(GInt::EquListReceived), 1);
    ASSERT_EQ(G_aEquData.size(), 5u) << "piece 4's catalogue entry is missing";
    EXPECT_EQ(VxFunc::getEquIndex(4), -1);
    // The answer is a position in the list and not an id: piece 6 is the fifth one kept.
    EXPECT_EQ(VxFunc::getEquIndex(6), 4);
    EXPECT_EQ(VxFunc::getEquIndex(0), -1);
    EXPECT_EQ(VxFunc::getEquMIndex(50), 3);
    EXPECT_EQ(VxFunc::getEquMIndex(-50), -1);
    int catPos = 0;
    // Returns the position in the owned list and writes the one in the catalogue through the
    // pointer.
    EXPECT_EQ(VxFunc::getEqu2Index(2, &catPos), 1);
    EXPECT_EQ(catPos, 1);
    EXPECT_EQ(VxFunc::getEqu2Index(99, &catPos), -1);
    // A failed lookup also sets the second position to -1, so an earlier result does not linger
    // there.
    EXPECT_EQ(catPos, -1);

    // A slot holds the id of the owned piece, 1, and not its catalogue id 10. Type 1 goes to the
    // weapon slot and type 9 to the shield slot.
    EXPECT_EQ(liuBei->getValueByName("m_nWeaponID"), 1);
    EXPECT_EQ(guanYu->getValueByName("m_nShieldID"), 2);
    for (VxRoleData* role : {liuBei, guanYu}) {
        // Type 3 fills no slot; piece 5 has no wearer; piece 6's wearer is not owned.
        EXPECT_EQ(role->getValueByName("m_nArmorID"), 0);
        EXPECT_EQ(role->getValueByName("m_nHelmetID"), 0);
        EXPECT_EQ(role->getValueByName("m_nAcceID"), 0);
    }
}

TEST_F(Equipment, ShortFieldsLeaveTheListsAsTheyWere) {
    VxFunc::readEquListFromSync("10_1_1_Sword_eq10.png_0", piece(1, 10, 91));
    // Lowered by hand after the first sync, so that the check below can see whether the second one
    // raises it again.
    VxFunc::setGInt(GInt::EquListReceived, 0);
    // Both texts are too short to be lists. They count as nothing sent, not as an empty list, so
    // no piece is lost and no role is undressed.
    VxFunc::readEquListFromSync("12345", "1_2_3");
    EXPECT_EQ(G_aEquDataM.size(), 1u);
    EXPECT_EQ(G_aEquData.size(), 1u);
    EXPECT_EQ(VxFunc::getGInt(GInt::EquListReceived), 0);
    EXPECT_EQ(liuBei->getValueByName("m_nWeaponID"), 1);
}

TEST_F(Equipment, ANewSyncIsTheWholeTruthAboutWhoWearsWhat) {
    VxFunc::readEquListFromSync("10_1_1_Sword_eq10.png_0#11_1_8_Mail_eq11.png_0",
                                piece(1, 10, 91) + "#" + piece(2, 11, 91));
    EXPECT_EQ(liuBei->getValueByName("m_nWeaponID"), 1);
    EXPECT_EQ(liuBei->getValueByName("m_nArmorID"), 2);
    // The sword went to Guan Yu and the mail was sold.
    VxFunc::readEquListFromSync("", piece(1, 10, 24));
    // The empty catalogue text kept the old entries, while the owned list was replaced as a whole.
    // Slots are cleared before binding; otherwise Liu Bei would still hold pieces 1 and 2.
    EXPECT_EQ(liuBei->getValueByName("m_nWeaponID"), 0);
    EXPECT_EQ(liuBei->getValueByName("m_nArmorID"), 0);
    EXPECT_EQ(guanYu->getValueByName("m_nWeaponID"), 1);

    // A catalogue in a new order: the kept pieces find their entries again.
    VxFunc::readEquListFromSync("11_1_8_Mail_eq11.png_0#10_1_1_Sword_eq10.png_0", "");
    // Pieces keep the position of their catalogue entry, so it has to be looked up again when the
    // catalogue changes: the sword moved from 0 to 1.
    EXPECT_EQ(G_aEquData[0]->getEqIndex(), 1);
    VxFunc::readEquListFromSync("11_1_8_Mail_eq11.png_0", "");
    // The sword is gone from the catalogue, but the piece itself stays in the list with no entry.
    EXPECT_EQ(G_aEquData[0]->getEqIndex(), -1);
    VxFunc::setEquToRoleByIndex(0);  // no catalogue entry: no slot to fill
    EXPECT_EQ(guanYu->getValueByName("m_nWeaponID"), 1);
}

TEST_F(Equipment, BindingByIdAndByPosition) {
    VxFunc::readEquListFromSync("10_1_7_Cap_eq10.png_0", piece(8, 10, 24) + "#" + piece(9, 10, 0));
    EXPECT_EQ(guanYu->getValueByName("m_nHelmetID"), 8);
    // Clearing empties the role's slot but leaves the wearer in the piece, which is why the next
    // call can put it back by id alone.
    VxFunc::clearEquToRoleByID(8);
    EXPECT_EQ(guanYu->getValueByName("m_nHelmetID"), 0);
    VxFunc::setEquToRoleByID(8);
    EXPECT_EQ(guanYu->getValueByName("m_nHelmetID"), 8);
    // Position 0 is piece 8, so this does the same as clearing by its id.
    VxFunc::clearEquToRoleByIndex(0);
    EXPECT_EQ(guanYu->getValueByName("m_nHelmetID"), 0);

    // The list screen's change: piece 9 goes to Liu Bei.
    G_aEquData[1]->changeRoleID(91);
    // Changing the role in the piece and filling the slot are two steps; this second one writes
    // the piece's id into the new wearer's slot.
    VxFunc::setEquToRoleByIndex(1);
    EXPECT_EQ(liuBei->getValueByName("m_nHelmetID"), 9);
    // Just before and just after the two pieces: positions outside the list are ignored, and so is
    // the id 0 that stands for no piece.
    for (int pos : {-1, 2}) VxFunc::setEquToRoleByIndex(pos);
    VxFunc::setEquToRoleByID(0);
    EXPECT_EQ(guanYu->getValueByName("m_nHelmetID"), 0);
    EXPECT_TRUE(host.store.empty()) << "binding saves nothing";
}

TEST(EquipmentRow, StartsUnset) {
    engine::RefPtr<VxEquIndex> row(VxEquIndex::create());
    EXPECT_EQ(row->getEaid(), -1);
    EXPECT_EQ(row->getEqid(), -1);
    // Unset positions are -1 because 0 is a valid place in both lists.
    EXPECT_EQ(row->getIndex(), -1);
    EXPECT_EQ(row->getMIndex(), -1);
    EXPECT_EQ(row->getState(), VxEquIndex::kFree);
    // The arguments are the piece, its catalogue id, the position in each of the two lists and the
    // state.
    engine::RefPtr<VxEquIndex> worn(VxEquIndex::create(5, 10, 0, 2, VxEquIndex::kWornByRole));
    EXPECT_EQ(worn->getMIndex(), 2);
    EXPECT_EQ(worn->getState(), 1);
}

}  // namespace
