// Global integer and string slots, ore counts and the reset of the whole
// global state.
#include "support/CoreTestSupport.h"
#include "game/core/Clock.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/data/FileLoadUtil.h"

namespace {

using coretest::CoreTest;

class Slots : public CoreTest {};

// A slot number from outside the tables, as a cast could make one.
GInt intSlot(int i) {
    return static_cast<GInt>(i);
}
GString stringSlot(int i) {
    return static_cast<GString>(i);
}

TEST_F(Slots, IntegerSlotsKeepTheirRange) {
    for (GInt slot : {GInt::PolicyAgreed, GInt::BattleKind, GInt::SignInColour}) {
        // Adding 1000 keeps the value apart from the 0 an unset slot answers, even for a slot
        // numbered 0.
        VxFunc::setGInt(slot, 1000 + static_cast<int>(slot));
        EXPECT_EQ(VxFunc::getGInt(slot), 1000 + static_cast<int>(slot)) << static_cast<int>(slot);
    }
    // kInts is the first number past the end. A write outside the range is dropped and a read
    // answers 0, and the loop below checks that the 9 did not land in a valid slot either.
    VxFunc::setGInt(intSlot(GlobalSlots::kInts), 9);
    VxFunc::setGInt(intSlot(-1), 9);
    EXPECT_EQ(VxFunc::getGInt(intSlot(GlobalSlots::kInts)), 0);
    EXPECT_EQ(VxFunc::getGInt(intSlot(-1)), 0);
    for (int i = 0; i < GlobalSlots::kInts; ++i) EXPECT_NE(VxFunc::getGInt(intSlot(i)), 9) << i;
}

TEST_F(Slots, StringSlotsCopyAndIgnoreOutOfRange) {
    std::string text = "army key";
    VxFunc::setGString(GString::OreMessage, text);
    // Changing the caller's string after the call must not reach the slot, which holds its own
    // copy.
    text[0] = 'X';
    EXPECT_EQ(VxFunc::getGString(GString::OreMessage), "army key");
    VxFunc::setGString(stringSlot(GlobalSlots::kStrings), "lost");
    VxFunc::setGString(stringSlot(-1), "lost");
    EXPECT_EQ(VxFunc::getGString(stringSlot(GlobalSlots::kStrings)), "");
    EXPECT_EQ(VxFunc::getGString(stringSlot(-1)), "");
    for (int i = 0; i < GlobalSlots::kStrings; ++i) EXPECT_NE(VxFunc::getGString(stringSlot(i)), "lost") << i;
    // Releasing empties the strings but leaves the slots usable, so a later read answers an empty
    // text.
    VxFunc::releaseGString();
    EXPECT_EQ(VxFunc::getGString(GString::OreMessage), "");
}

TEST_F(Slots, ComputedSlots) {
    EXPECT_EQ(enemySpeech(0), GString::EnemySpeech1);
    EXPECT_EQ(enemySpeech(GlobalSlots::kEnemySpeeches - 1), GString::EnemySpeech4);
    // These two are compared as plain numbers, so moving entries of the enum without adjusting the
    // computed slots fails here.
    EXPECT_EQ(static_cast<int>(provinceNotice(13)), 43);
    EXPECT_EQ(static_cast<int>(provinceInfo(1)), 51);
}

TEST_F(Slots, OreCountsStartUnknown) {
    // Valid ore kinds are 0 to 7; the loop takes one more on each side, which answer -1 just as an
    // unknown count does.
    for (int k = -1; k <= 8; ++k) EXPECT_EQ(VxFunc::G_getOreNum(k), -1) << k;
    // Adding to an unknown count returns 0 and leaves the mark in place. Plain addition would make
    // -1 + 5 = 4 and pass for a real count.
    EXPECT_EQ(VxFunc::G_plusOreNum(3, 5), 0) << "not yet received";
    EXPECT_EQ(VxFunc::G_getOreNum(3), -1);

    VxFunc::G_setOreNum(0, 10);
    // A count of 0 is known, unlike -1, so adding 2 to it works.
    VxFunc::G_setOreNum(7, 0);
    VxFunc::G_setOreNum(8, 99);
    EXPECT_EQ(VxFunc::G_plusOreNum(0, 5), 15);
    EXPECT_EQ(VxFunc::G_plusOreNum(0, -3), 12);
    EXPECT_EQ(VxFunc::G_plusOreNum(7, 2), 2);
    EXPECT_EQ(VxFunc::G_plusOreNum(8, 1), 0);
    EXPECT_EQ(VxFunc::G_plusOreNum(-1, 1), 0);
    EXPECT_EQ(VxFunc::G_getOreNum(8), -1);
    // Spending more than is owned leaves none, never the "not received" mark.
    EXPECT_EQ(VxFunc::G_plusOreNum(0, -100), 0);
    EXPECT_EQ(VxFunc::G_getOreNum(0), 0);
}

TEST_F(Slots, ResetPutsEverythingBack) {
    // The first number after the standard seed is kept, and then the source is seeded differently.
    // The same number can come up again after the reset only if the reset restores the seed.
    game::seedRandom(game::kFirstSeed);
    const int32_t firstDraw = game::randomDraw();
    game::seedRandom(99);
    FileLoadUtil* files = FileLoadUtil::sharedFileLoadUtil();
    // This reader succeeds for any name, so the failed read after the reset shows that the reader
    // itself is gone.
    files->setFileReader([](const std::string&, std::vector<uint8_t>& bytes) {
        bytes = {1, 2, 3};
        return true;
    });
    files->setDataFolder(data.path());
    // Every piece of state is moved away from its starting value before the reset, music included,
    // which starts switched on; otherwise the checks below would pass without a reset.
    VxFunc::setGInt(GInt::VersionField4, 4);
    VxFunc::setGString(GString::EnemySpeech4, "x");
    VxFunc::G_setOreNum(1, 5);
    nSceneNumNow = 10;
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    VxFunc::G_lnTotalExp = 77;
    G_aRoleData.emplace_back(VxRoleData::create());
    G_aEquData.emplace_back(VxEquData::create());
    G_aEquDataM.emplace_back(VxEquDataM::create());
    VxFunc::setMusicOn(false);

    VxFunc::resetForTests();

    EXPECT_EQ(VxFunc::getGInt(GInt::VersionField4), 0);
    EXPECT_EQ(VxFunc::getGString(GString::EnemySpeech4), "");
    EXPECT_EQ(VxFunc::G_getOreNum(1), -1);
    EXPECT_EQ(nSceneNumNow, 0);
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "");
    EXPECT_EQ(VxFunc::G_lnTotalExp, 0);
    EXPECT_TRUE(G_aRoleData.empty());
    EXPECT_TRUE(G_aEquData.empty());
    EXPECT_TRUE(G_aEquDataM.empty());
    EXPECT_TRUE(VxFunc::IsMusicOn());
    EXPECT_FALSE(VxFunc::state().staticReady);
    // The clock, the random source and the file reader start over with it.
    EXPECT_FALSE(game::Clock::isFixed());
    EXPECT_EQ(game::randomDraw(), firstDraw);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(files->readFile("anything.vxk", bytes));
    EXPECT_TRUE(files->dataFolder().empty());
}

}  // namespace
