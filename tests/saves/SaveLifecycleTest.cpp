// A save's life: the first start's new save, deletion, the two backup texts
// and the restore from them on a take-over.
#include "game/net/FieldSplit.h"
#include "saves/SavesTestSupport.h"

namespace {

using savetest::roleRow;
using savetest::roleText;
using savetest::SavesTest;

class SaveLifecycle : public SavesTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before the table is written. The named rows are the
        // three roles that a new save started with 91 is made of.
        SavesTest::SetUp();
        writeRoleTable(95, {{91, roleRow(91, {{2, "Liu Bei"}})},
                            {24, roleRow(24, {{2, "Guan Yu"}})},
                            {26, roleRow(26, {{2, "Zhang Fei"}})}});
    }

    // An army of n roles, as the server would send it back.
    static std::string envText(int roles) {
        // A local environment is used, so making the text leaves the global one as it is.
        VxEnv env;
        env.setStringForKey("ARMY_NAME", "Wu");
        env.setIntegerForKey("VxKorro_PlayerNum", roles);
        env.setStringForKey("VxBattleList", "1-2");
        return env.genSaveString();
    }
    // Records as a save writes them: numbered by place, nothing worn.
    static std::string rolesText(int parts) {
        std::string text;
        for (int i = 1; i <= parts; ++i) {
            std::map<int, std::string> cells = {{0, std::to_string(i)}};
            // Loading clears the equipment fields 15 to 19. With other values here, the text
            // exported after a restore could not equal the text that went in.
            for (int slot = 15; slot <= 19; ++slot) cells[slot] = "0";
            text += (i > 1 ? "#" : "") + roleText(52, 10 * i, cells);
        }
        return text;
    }
    // The device's current save: an army of two, plus the policy agreement.
    void existingSave() {
        VxFunc::setGInt(GInt::PolicyAgreed, 1);
        host.store["VX_AGREE_POLICY"] = int32_t{1};
        // The save is made through the restore itself, so the store holds what a real take-over
        // leaves behind. The copy taken afterwards is what refused restores are compared with.
        ASSERT_TRUE(VxFunc::recoveryData(envText(2), rolesText(2)));
        before = host.store;
    }
    std::map<std::string, engine::HostValue> before;
};

TEST_F(SaveLifecycle, FirstStartMakesThreeRoles) {
    // Music is switched off before the save is made, to show that the current setting is stored
    // and not a default.
    VxFunc::setMusicOn(false);
    VxFunc::createNewSaveFile(91);
    ASSERT_EQ(G_aRoleData.size(), 3u);
    const char* names[] = {"Liu Bei", "Guan Yu", "Zhang Fei"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(G_aRoleData[i]->getName(), names[i]);
        EXPECT_EQ(G_aRoleData[i]->getValueByName("m_nID"), i + 1);
        EXPECT_EQ(storedLine("VXRD" + std::to_string(i + 1)), G_aRoleData[i]->genSaveString());
    }
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 3);
    EXPECT_EQ(storedLine("VX_LINE_FIX"), koVxEvn.genSaveString());
    EXPECT_TRUE(host.store.at("isHaveSaveFileXml").asBool());
    EXPECT_FALSE(host.store.at("VxKorroMusic").asBool());
    EXPECT_TRUE(host.store.at("VxKorroEff").asBool());
    for (const char* counter :
         {"VxKorro_TipsShowed", "VxKorro_OnlineTipsShowed", "VxKorro_OnlineLittleHisShowed"})
        EXPECT_EQ(host.store.at(counter).asInt(), 0) << counter;
    EXPECT_EQ(VxFunc::G_lnTotalExp, 0) << "the starting roles' experience is not earned";
}

TEST_F(SaveLifecycle, DeletionKeepsOnlyThePolicyAgreement) {
    VxFunc::createNewSaveFile(91);
    VxFunc::setGInt(GInt::PolicyAgreed, 1);
    // The ID stands for the other keys in the store: unlike the agreement, it has to go.
    VxFunc::setStringForKey("VX_ID", "119-1-20240101000000-00001");
    EXPECT_TRUE(VxFunc::deleteSaveData());
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"VX_AGREE_POLICY"});
    EXPECT_EQ(host.store.at("VX_AGREE_POLICY").asInt(), 1);
    EXPECT_EQ(G_aRoleData.size(), 3u) << "memory is not touched";
}

TEST_F(SaveLifecycle, BackupTexts) {
    addOwnedRole(91, 5);
    EXPECT_EQ(VxFunc::getAllRoleDataTxt(), G_aRoleData[0]->genSaveString()) << "one role: no \"#\"";
    addOwnedRole(24, 6);
    addOwnedRole(26, 7);
    // Three roles are in the list but the army counts two, so the third is left out of the text.
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 2);  // only owned roles travel
    EXPECT_EQ(VxFunc::getAllRoleDataTxt(), VxFunc::getRoleDataTxt(1) + "#" + VxFunc::getRoleDataTxt(2));
    // Places run from 1 to 3 here. Both neighbours, 0 and 4, give an empty text.
    EXPECT_EQ(VxFunc::getRoleDataTxt(0), "");
    EXPECT_EQ(VxFunc::getRoleDataTxt(4), "");
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 9);  // more than there are: never past the list
    EXPECT_EQ(FieldSplit::split(VxFunc::getAllRoleDataTxt(), '#').size(), 3u);
    EXPECT_EQ(VxFunc::getVirDataTxt(), koVxEvn.genSaveString());
}

TEST_F(SaveLifecycle, RestoreRebuildsALoadableSave) {
    struct Case {
        int parts;
        bool restored;
    };
    // The environment counts three roles. Two records are too few and are refused, three fit
    // exactly, and of five the last two are dropped.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{5, true}}) {
        // Each round starts from an empty store, so nothing an earlier restore wrote can make this
        // one pass.
        host.store.clear();
        existingSave();
        const bool restored = VxFunc::recoveryData(envText(3), rolesText(c.parts));
        EXPECT_EQ(restored, c.restored) << c.parts;
        if (!restored) {
            EXPECT_EQ(host.store, before) << "a refused restore loses nothing";
            continue;
        }
        EXPECT_EQ(host.store.at("VX_AGREE_POLICY").asInt(), 1);
        EXPECT_EQ(host.store.count("VXRD4"), 0u) << "only the first three parts";

        // The next start reads the rebuilt save.
        koVxEvn.initData();
        ASSERT_EQ(VxFunc::readAllSaveData(), 0) << c.parts;
        EXPECT_EQ(VxFunc::getVirDataTxt(), envText(3));
        EXPECT_EQ(VxFunc::getAllRoleDataTxt(), rolesText(3));
    }
}

TEST_F(SaveLifecycle, UnusableTextsAreRefusedBeforeAnythingIsDeleted) {
    existingSave();
    // Each pair is bad in one half only. Both halves have to be checked before the first key is
    // deleted, and the roles to the last record, since in the second pair the first record is
    // good.
    const std::pair<std::string, std::string> refused[] = {
        {"110#too#short", rolesText(2)},
        {envText(2), rolesText(1) + "#" + roleText(50)},  // the second record is cut short
        {envText(2), ""},
    };
    for (const auto& [env, roles] : refused) {
        EXPECT_FALSE(VxFunc::recoveryData(env, roles)) << env << " / " << roles;
        EXPECT_EQ(host.store, before);
    }
    EXPECT_FALSE(VxFunc::recoveryVirData("1#2"));
    // The record itself is fine, but the current army counts two roles.
    EXPECT_FALSE(VxFunc::recoveryRoleData(rolesText(1)));
    EXPECT_EQ(host.store, before);
}

TEST_F(SaveLifecycle, ShortEnvironmentTextKeepsNothingOfTheOldArmy) {
    existingSave();
    koVxEvn.setStringForKey("VX_ZHOU_ATT_3", "1-2");
    std::string oldest;  // the oldest form: 21 fields without the version
    // Without the version in front, each field stands one place earlier, so the role count is the
    // fourth value. It is "1" to match the single record given below.
    for (int i = 1; i <= 21; ++i) oldest += (i > 1 ? "#" : "") + std::string(i == 4 ? "1" : "x");
    ASSERT_TRUE(VxFunc::recoveryData(oldest, rolesText(1)));
    EXPECT_EQ(koVxEvn.getStringForKey("VX_ZHOU_ATT_3"), "");
    // A text that carries no version is marked as "110".
    EXPECT_EQ(koVxEvn.getStringForKey("VER"), "110");
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 1);
}

TEST_F(SaveLifecycle, RestoredRecordsAreNumberedByTheirPlace) {
    existingSave();
    // Both records claim number 7. Stored under that number, the second would replace the first
    // and the next start would find neither 1 nor 2.
    const std::string roles = roleText(52, 0, {{0, "7"}}) + "#" + roleText(52, 0, {{0, "7"}});
    ASSERT_TRUE(VxFunc::recoveryData(envText(2), roles));
    EXPECT_EQ(FieldSplit::split(storedLine("VXRD1"), '_')[0], "1");
    EXPECT_EQ(FieldSplit::split(storedLine("VXRD2"), '_')[0], "2");
    EXPECT_EQ(host.store.count("VXRD7"), 0u);
}

TEST_F(SaveLifecycle, ToolExperienceCountsAsEarned) {
    addOwnedRole(91, 100);
    // The role goes from 100 to 140, but only the 40 is added to the totals. The last argument
    // decides about saving: with false the store stays empty.
    EXPECT_EQ(VxFunc::addExpByTool(1, 40, false), 140);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 40);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 40);
    EXPECT_TRUE(host.store.empty());
    EXPECT_EQ(VxFunc::addExpByTool(1, 10, true), 150);
    EXPECT_EQ(FieldSplit::split(storedLine("VXRD1"), '_')[21], "150");
    EXPECT_EQ(host.store.count(VxFunc::kCaningKey), 1u);
    // There is no role 2, so the result is 0 and the totals stay at 40 + 10 = 50.
    EXPECT_EQ(VxFunc::addExpByTool(2, 10, true), 0);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 50);
}

}  // namespace
