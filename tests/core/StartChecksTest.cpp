// The start-up checks of a save: install identifier, account defaults, the
// version downgrade check, and the experience-consistency record.
#include <regex>

#include "support/CoreTestSupport.h"
#include "game/core/Clock.h"
#include "game/core/VxFunc.h"

namespace {

using coretest::CoreTest;

class StartChecks : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The channel is the second part of the install identifier, so the patterns below expect
        // 119-7.
        VxFunc::setGInt(GInt::Channel, 7);
    }
    std::string stored(const std::string& key) {
        // The count comes first because indexing the store with an absent key would create it and
        // spoil later checks that nothing was saved.
        return host.store.count(key) ? host.store[key].asString() : "";
    }
    // Gives the role the next free number and keeps the player count in the environment equal to
    // the length of the role list. Attack and waza both enter the ability total, so 10 and 2 make
    // 12.
    void addRole(int exp, int attack, int waza) {
        VxRoleData* role = VxRoleData::create();
        role->setValueByName("m_nID", static_cast<int>(G_aRoleData.size()) + 1);
        role->setValueByName("m_nExp", exp);
        role->setValueByName("m_nAttack", attack);
        role->setValueByName("waza12", waza);
        G_aRoleData.emplace_back(role);
        koVxEvn.setIntegerForKey("VxKorro_PlayerNum", static_cast<int>(G_aRoleData.size()));
    }
};

TEST_F(StartChecks, InstallIdentifierForm) {
    // The test clock stands still, so the time part can be compared literally, while the last five
    // digits are random.
    const std::string id = VxFunc::genVxID();
    EXPECT_TRUE(std::regex_match(id, std::regex("119-7-20231114221320-[0-9]{5}"))) << id;
    EXPECT_NE(id.substr(id.size() - 5), "00000") << "the random field is 1…99999";
}

TEST_F(StartChecks, IdentifierPasswordAndEmailAreMadeOnce) {
    VxFunc::chkVxIDPassEmail();
    const std::string id = stored("VX_ID");
    EXPECT_TRUE(std::regex_match(id, std::regex("119-7-[0-9]{14}-[0-9]{5}"))) << id;
    EXPECT_EQ(VxFunc::getGString(GString::InstallId), id);
    EXPECT_TRUE(std::regex_match(koVxEvn.getStringForKey("ARMY_PASS"), std::regex("[0-9]{8}")));
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_EMAIL"), VxFunc::kDefaultCommonEmail);
    ASSERT_FALSE(stored("VX_LINE_FIX").empty()) << "the environment is saved";
    EXPECT_EQ(VxFunc::decodeStoredString(stored("VX_LINE_FIX")), koVxEvn.genSaveString());

    // Sets up a second run in which any change would show. With the saved line gone a new save
    // would be noticed, with the identifier cleared in memory it must come from the store, and
    // with the clock moved on a newly made one would differ.
    host.store.erase("VX_LINE_FIX");
    VxFunc::setGString(GString::InstallId, "");
    game::Clock::advance(5);
    VxFunc::chkVxIDPassEmail();
    EXPECT_EQ(stored("VX_ID"), id) << "kept for ever";
    EXPECT_EQ(VxFunc::getGString(GString::InstallId), id);
    EXPECT_EQ(host.store.count("VX_LINE_FIX"), 0u) << "nothing changed, nothing saved";
}

TEST_F(StartChecks, ShortIdentifierIsReplacedAndTheOperatorAddressIsUsed) {
    // Too short to be an identifier, so it is made anew, whereas the password that is already set
    // is kept whatever its form.
    host.store["VX_ID"] = std::string("abc");
    VxFunc::setStringForKey(VxFunc::kCommonEmailKey, "ops@example.org");
    koVxEvn.setStringForKey("ARMY_PASS", "secret1");
    VxFunc::chkVxIDPassEmail();
    EXPECT_NE(stored("VX_ID"), "abc");
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_PASS"), "secret1");
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_EMAIL"), "ops@example.org");
}

TEST_F(StartChecks, SameVersionRefreshesTheRecord) {
    host.store["VX_MAX_VERSION_NO"] = int32_t{119};
    addRole(500, 10, 2);
    VxFunc::G_S_lnTotalExpPlus = 40;
    VxFunc::saveCaningValue();
    // Cleared in memory so that the 40 below must have been read from the stored record. The two
    // totals are computed from the roles instead.
    VxFunc::G_S_lnTotalExpPlus = 0;
    EXPECT_FALSE(VxFunc::chkDownGrade());
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 40);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 500);
    EXPECT_EQ(VxFunc::G_lnTotalAb, 12);
}

// Stored version 120 is above the program's 119, so the check answers true and leaves both the
// identifier and the version number untouched.
TEST_F(StartChecks, NewerDataIsRefused) {
    host.store["VX_MAX_VERSION_NO"] = int32_t{120};
    host.store["VX_ID"] = std::string("120-1-20240101000000-00001");
    EXPECT_TRUE(VxFunc::chkDownGrade());
    EXPECT_EQ(stored("VX_ID"), "120-1-20240101000000-00001");
    EXPECT_EQ(host.store["VX_MAX_VERSION_NO"].asInt(), 120);
}

TEST_F(StartChecks, OlderDataIsUpgraded) {
    host.store["VX_MAX_VERSION_NO"] = int32_t{110};
    // Only the first two parts are renewed on an upgrade, 110-3 becoming 119-7. Time and number
    // stay, so the installation can still be recognised.
    host.store["VX_ID"] = std::string("110-3-20200101010101-00042");
    addRole(300, 1, 1);
    VxFunc::G_S_lnTotalExpPlus = 99;
    VxFunc::G_S_lnMaxExp = 50;
    EXPECT_FALSE(VxFunc::chkDownGrade());
    EXPECT_EQ(stored("VX_ID"), "119-7-20200101010101-00042");
    EXPECT_EQ(VxFunc::getGString(GString::InstallId), "119-7-20200101010101-00042");
    EXPECT_EQ(host.store["VX_MAX_VERSION_NO"].asInt(), 119);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 0) << "the record is reset";
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, 0);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 300);
    // Searching backwards from position 0 is a test for a prefix, so what follows the sixth value
    // is left open. The 300 is the role's experience and the later 2 is its abilities, 1 + 1.
    EXPECT_EQ(VxFunc::decodeStoredString(stored(VxFunc::kCaningKey)).rfind("2^300^0^2^0^0^", 0), 0u);

    host.store.erase("VX_ID");
    host.store["VX_MAX_VERSION_NO"] = int32_t{0};
    EXPECT_FALSE(VxFunc::chkDownGrade());
    EXPECT_TRUE(std::regex_match(stored("VX_ID"), std::regex("119-7-[0-9]{14}-[0-9]{5}"))) << "made afresh";
}

TEST_F(StartChecks, ConsistencyRecordIsStoredScrambled) {
    addRole(1000, 50, 7);
    addRole(2500, 60, 0);
    VxFunc::reconcileCaningValue();
    // Beyond the 32-bit range, so the record has to keep 64-bit figures both when written and when
    // read back.
    VxFunc::G_S_lnTotalExpPlus = 3000000000LL;
    VxFunc::G_S_lnTotalAbPlus = 17;
    VxFunc::G_S_lnMaxExp = 900;
    VxFunc::G_lnExpOneBattle = 300;
    VxFunc::saveCaningValue();
    const std::string raw = stored(VxFunc::kCaningKey);
    EXPECT_EQ(raw.find("3000000000"), std::string::npos) << "not in the clear";
    // The totals are sums over both roles: 1000 + 2500 = 3500 and 50 + 7 + 60 + 0 = 117. Each is
    // followed by its earned figure.
    EXPECT_EQ(VxFunc::decodeStoredString(raw).rfind("2^3500^3000000000^117^17^900^", 0), 0u);

    // The stored totals are not trusted: a role edited behind our back shows
    // up as a total that the earned figures do not explain.
    resetGame();
    host.store[VxFunc::kCaningKey] = raw;
    addRole(1000, 50, 7);
    // The second role now has 9999 instead of 2500. Reading gives 1000 + 9999 = 10999 rather than
    // the 3500 in the record, while the earned figures do come from the record.
    addRole(9999, 60, 0);
    VxFunc::readCaningValue();
    EXPECT_EQ(VxFunc::G_lnTotalExp, 10999);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 3000000000LL);
    EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, 17);
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, 900);
    EXPECT_EQ(VxFunc::G_lnExpOneBattle, 0) << "never stored";
}

TEST_F(StartChecks, UnreadableRecordCountsAsNothingEarned) {
    addRole(100, 1, 0);
    // The third text is one caret short of what saveCaningValue writes, and the fourth starts with
    // 1 and carries negative figures. Each must leave the earned figures at zero, while the total
    // still comes out as 100 because it is summed from the role.
    for (const std::string& bad :
         {std::string(), std::string("not base64 ***"), VxFunc::encodeStoredString("2^1^2^3^4^5"),
          VxFunc::encodeStoredString("1^1^-5^3^-4^-1")}) {
        host.store[VxFunc::kCaningKey] = bad;
        VxFunc::readCaningValue();
        EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 0) << bad;
        EXPECT_EQ(VxFunc::G_S_lnTotalAbPlus, 0) << bad;
        EXPECT_EQ(VxFunc::G_S_lnMaxExp, 0) << bad;
        EXPECT_EQ(VxFunc::G_lnTotalExp, 100) << bad;
    }
}

}  // namespace
