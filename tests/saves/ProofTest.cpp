// The keyed proofs: HMAC-MD5, the kami token of a role and its three results,
// and the experience-consistency record that detects an edited value.
#include "game/data/VxKami.h"
#include "game/net/FieldSplit.h"
#include "saves/SavesTestSupport.h"

namespace {

using savetest::SavesTest;

// The key lengths take HMAC down its different paths. Keys of 16 and 4 bytes are below MD5's
// 64-byte block and are padded with zeros; the 80-byte key is above it and has to be hashed before
// use.
TEST(ProofKey, HmacMatchesTheStandardVectors) {
    EXPECT_EQ(VxMD5::toHex(VxKami::hmac(std::string(16, '\x0b'), "Hi There")),
              "9294727a3638bb1c13f48ef8158bfc9d");
    EXPECT_EQ(VxMD5::toHex(VxKami::hmac("Jefe", "what do ya want for nothing?")),
              "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(VxMD5::toHex(VxKami::hmac(std::string(80, '\xaa'),
                                        "Test Using Larger Than Block-Size Key - Hash Key First")),
              "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
}

// A null, short or unprintable override gives the default key. "sixteen chars ok" has exactly 16
// characters and passes; the string with the tab has 20, so it is the tab that gets it refused.
TEST(ProofKey, OverrideMustBeAUsableKey) {
    EXPECT_EQ(VxKami::resolveKey(nullptr), VxKami::defaultKey());
    EXPECT_EQ(VxKami::resolveKey("short"), VxKami::defaultKey());
    EXPECT_EQ(VxKami::resolveKey("sixteen chars ok"), "sixteen chars ok");
    EXPECT_EQ(VxKami::resolveKey("tab\tin sixteen chars"), VxKami::defaultKey());
    EXPECT_TRUE(VxKami::isValidKey(VxKami::defaultKey()));
}

TEST(KamiToken, BoundToRoleOldIdAccountAndKey) {
    const std::string token = VxKami::token(3, 35, "Shu");
    ASSERT_EQ(token.size(), 18u);
    EXPECT_NE(token[0], '0');
    EXPECT_EQ(token.find_first_not_of("0123456789"), std::string::npos);
    // Eighteen digits exceed a 32-bit integer but fit a 64-bit one, so the conversion must not
    // wrap to zero or below.
    EXPECT_GT(VxFunc::toInt(token), 0) << "an opponent reads the proof as a number above 0";
    EXPECT_EQ(VxKami::token(3, 35, "Shu"), token);
    EXPECT_NE(VxKami::token(4, 35, "Shu"), token);
    EXPECT_NE(VxKami::token(3, 36, "Shu"), token);
    EXPECT_NE(VxKami::token(3, 35, "Wei"), token);
    // Joined without a separator, 33 and 5 would give the same "335" as 3 and 35.
    EXPECT_NE(VxKami::token(33, 5, "Shu"), token) << "fields cannot run into each other";
    EXPECT_NE(VxKami::token(3, 35, "Shu", "another key of the operator"), token);

    // An empty proof means "not kami" (0), which is kept apart from a proof that does not match
    // (-1). A bare "1" is not accepted as a flag either.
    EXPECT_EQ(VxKami::check("", 3, 35, "Shu"), 0);
    EXPECT_EQ(VxKami::check(token, 3, 35, "Shu"), 1);
    EXPECT_EQ(VxKami::check(token, 3, 35, "Wu"), -1);
    EXPECT_EQ(VxKami::check("1", 3, 35, "Shu"), -1);
}

class Proofs : public SavesTest {};

TEST_F(Proofs, OwnedRoleBecomesKamiAndStaysSoAcrossASave) {
    koVxEvn.setStringForKey("ARMY_NAME", "Shu");
    addOwnedRole(91);
    VxRoleData* zhao = addOwnedRole(43);
    EXPECT_EQ(VxKami::isKami(2), 0);
    EXPECT_EQ(VxKami::setKami(2, true), 1);
    // Field 51, counted from 0, is the last of a record's 52 fields and holds the proof.
    EXPECT_EQ(FieldSplit::split(storedLine("VXRD2"), '_')[51], zhao->getKamiNo()) << "saved";

    engine::RefPtr<VxRoleData> back(VxRoleData::create());
    ASSERT_EQ(back->readSaveData(2), 0);
    // Places are counted from 1, so index 1 is role 2. Putting the reloaded object there makes the
    // next check judge what was stored, not what setKami left in memory.
    G_aRoleData[1] = back;
    EXPECT_EQ(VxKami::isKami(2), 1);

    // Copied onto another role, or edited, the proof fails.
    G_aRoleData[0]->setKamiNo(back->getKamiNo());
    EXPECT_EQ(VxKami::isKami(1), -1);
    // The old ID is part of what the proof covers, so changing it alone turns a good proof into a
    // mismatch.
    back->setValueByName("m_nOldID", 44);
    EXPECT_EQ(VxKami::isKami(2), -1);
    EXPECT_EQ(VxKami::setKami(1, false), 0);
    EXPECT_EQ(VxKami::isKami(3), -1) << "not owned";
}

TEST_F(Proofs, ConsistencyRecordDetectsAnEditedValue) {
    addOwnedRole(91, 1000);
    addOwnedRole(24, 2500);
    VxFunc::reconcileCaningValue();
    VxFunc::G_S_lnTotalExpPlus = 3000000000LL;
    VxFunc::G_S_lnTotalAbPlus = 17;
    VxFunc::G_S_lnMaxExp = 900;
    VxFunc::saveCaningValue();
    const std::string line = storedLine(VxFunc::kCaningKey);
    // 3500 is the roles' experience, 1000 + 2500. The 3000000000 is beyond 32 bits and must come
    // through whole. The text after the last "^" is the proof.
    ASSERT_EQ(line.rfind("2^3500^3000000000^0^17^900^", 0), 0u) << line;

    // Presetting the figures to -1 shows that a later 0 or 900 was set by the read and is not a
    // leftover.
    auto start = [&](const std::string& storedForm) {
        VxFunc::G_S_lnTotalExpPlus = VxFunc::G_S_lnTotalAbPlus = VxFunc::G_S_lnMaxExp = -1;
        host.store[VxFunc::kCaningKey] = storedForm;
        return VxFunc::readCaningValue();
    };
    EXPECT_EQ(start(VxFunc::encodeStoredString(line)), VxFunc::CaningState::Intact);
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, 900);
    EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 3000000000LL);

    // Anyone who can unscramble the store can change a figure, but not its proof.
    std::string edited = line;
    // Only the figure changes here; the old proof stays at the end of the line and no longer
    // matches.
    edited.replace(edited.find("^900^"), 5, "^90000^");
    const std::string refused[] = {
        VxFunc::encodeStoredString(edited),
        VxFunc::encodeStoredString(line.substr(0, line.rfind('^'))),  // proof cut off
        VxFunc::encodeStoredString("1^3500^3000000000^0^17^900"),     // no proof at all
        "%%% not a stored string",
    };
    for (const std::string& stored : refused) {
        EXPECT_EQ(start(stored), VxFunc::CaningState::Edited) << stored;
        EXPECT_EQ(VxFunc::G_S_lnMaxExp, 0) << "an edited record counts as nothing earned";
        EXPECT_EQ(VxFunc::G_S_lnTotalExpPlus, 0);
        EXPECT_EQ(VxFunc::G_lnTotalExp, 3500) << "totals always come from the roles";
    }
    // The last refused read has put a new record in place of the bad one, and that one must pass.
    EXPECT_EQ(start(storedText(VxFunc::kCaningKey)), VxFunc::CaningState::Intact) << "stored afresh";

    // A role edited behind the record's back: the record holds, the total moves.
    VxFunc::G_S_lnMaxExp = 900;
    VxFunc::saveCaningValue();
    const std::string good = storedText(VxFunc::kCaningKey);
    // The total is now 1000 + 99999 = 100999, while the record still says 3500. Its own proof
    // holds, so the earned figures are kept.
    G_aRoleData[1]->setValueByName("m_nExp", 99999);
    EXPECT_EQ(start(good), VxFunc::CaningState::RolesChanged);
    EXPECT_EQ(VxFunc::G_lnTotalExp, 100999);
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, 900);

    // With no record at all the figures start from 0 and a new record is written at once.
    host.store.erase(VxFunc::kCaningKey);
    EXPECT_EQ(VxFunc::readCaningValue(), VxFunc::CaningState::Missing);
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, 0);
    EXPECT_EQ(host.store.count(VxFunc::kCaningKey), 1u);
}

}  // namespace
