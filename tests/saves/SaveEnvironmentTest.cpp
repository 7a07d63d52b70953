// The save environment in the settings store: reading it, the migration from
// the oldest one-key-per-value form, and stored strings that must be refused.
#include "saves/SavesTestSupport.h"

namespace {

using savetest::SavesTest;

class SaveEnvironment : public SavesTest {};

// With no "VX_LINE_FIX" in the store, reading falls back to the separate old keys and then saves
// the result as one line. An absent number becomes "0" and an absent text stays empty.
TEST_F(SaveEnvironment, OldKeysAreMigratedIntoTheNewForm) {
    auto& s = host.store;
    s["ARMY_NAME"] = std::string("Shu Han");
    s["ARMY_PASS"] = std::string("12345678");
    s["ARMY_EMAIL"] = std::string("liu@example.org");
    s["VxKorro_PlayerNum"] = int32_t{3};
    s["VxKorro_PassNum"] = int32_t{17};
    s["VxBattleList"] = std::string("1-2-3");
    s["VxNoneYeList"] = std::string("3");
    s["ARMY_LV"] = int32_t{4};
    s["ARMY_P9"] = int32_t{-2};
    s[""] = std::string("reserved text");
    s["qiyong1"] = std::string("never read");
    // This value is in memory only. The migration has to clear the environment first, or data from
    // an earlier army would be saved into the new line.
    koVxEvn.setStringForKey("VX_ZHOU_DEF_1", "left from before");

    ASSERT_EQ(koVxEvn.readSaveData(), 0);
    const std::pair<const char*, const char*> expected[] = {
        {"VER", "119"},
        {"ARMY_NAME", "Shu Han"},
        {"ARMY_EMAIL", "liu@example.org"},
        {"VxKorro_PlayerNum", "3"},
        {"VxKorro_PassNum", "17"},
        {"VxKorro_VPNO", "0"},
        {"VxBattleList", "1-2-3"},
        {"VxDefenceList", ""},
        {"VxNoneYeList", "3"},
        {"ARMY_LV", "4"},
        {"ARMY_P1", "0"},
        {"ARMY_P9", "-2"},
        {"qiyong1", ""},
        {"VX_ZHOU_DEF_1", ""},
        {"END", "END"},
    };
    for (auto [key, text] : expected) EXPECT_EQ(koVxEvn.getStringForKey(key), text) << key;
    EXPECT_EQ(koVxEvn.getStringAt(24), "reserved text");
    EXPECT_EQ(storedLine("VX_LINE_FIX"), koVxEvn.genSaveString()) << "saved in the new form";

    // From now on the new form is read and the old keys are not looked at.
    s["ARMY_NAME"] = std::string("changed");
    koVxEvn.initData();
    ASSERT_EQ(koVxEvn.readSaveData(), 0);
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "Shu Han");
}

TEST_F(SaveEnvironment, UnreadableStoredStringsAreRefusedAndKept) {
    // Makes a text of n fields, the version included. Twenty is one below the 21 fields that the
    // shortest accepted form has.
    auto fields = [](int n) {
        std::string line = "110";
        for (int i = 1; i < n; ++i) line += "#f" + std::to_string(i);
        return line;
    };
    const std::string unreadable[] = {
        VxFunc::encodeStoredString(fields(20)),  // cut short
        "not base64 at all ***",
        "QUJD",  // Base64, but not a scrambled save string of 21 fields
    };
    for (const std::string& stored : unreadable) {
        host.store.clear();
        host.store["VX_LINE_FIX"] = stored;
        // The old key and the value set in memory are there to expose two wrong outcomes: falling
        // back to a migration, and a failed read that leaves the environment half changed.
        host.store["ARMY_NAME"] = std::string("old key");
        koVxEvn.initData();
        koVxEvn.setStringForKey("ARMY_NAME", "in memory");
        const std::string before = koVxEvn.genSaveString();
        EXPECT_EQ(koVxEvn.readSaveData(), -1) << stored;
        EXPECT_EQ(koVxEvn.genSaveString(), before) << stored;
        EXPECT_EQ(storedText("VX_LINE_FIX"), stored) << "never written over";
    }
}

TEST_F(SaveEnvironment, LongAndNonNumericSaveStringsRead) {
    std::string line = "110#Wei#pw#a@b.c#two#5";
    // Fields 0 to 56 make the full 57, and two more follow that must be ignored. The last field is
    // taken by its place, so "END" holds whatever stood there, here "56".
    for (int i = 6; i < 57; ++i) line += "#" + std::to_string(i);
    line += "#extra#fields";
    host.store["VX_LINE_FIX"] = VxFunc::encodeStoredString(line);
    ASSERT_EQ(koVxEvn.readSaveData(), 0);
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "Wei");
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 0) << "\"two\" reads as 0";
    EXPECT_EQ(koVxEvn.getStringForKey("END"), "56");
}

TEST_F(SaveEnvironment, SeparatorsInATextCannotShiftTheFields) {
    koVxEvn.setStringForKey("ARMY_NAME", "a#b");
    // The explicit length of 3 keeps the zero byte in the string; without it the text would end
    // after "x".
    koVxEvn.setStringForKey("ARMY_EMAIL", std::string("x\0y", 3));
    ASSERT_TRUE(koVxEvn.saveEnvData());
    // Reading into a separate object checks the stored line itself. An unreplaced "#" in the name
    // would move the e-mail and all later fields one place on.
    VxEnv back;
    ASSERT_EQ(back.readSaveDataFromString(storedLine("VX_LINE_FIX")), 0);
    EXPECT_EQ(back.getStringForKey("ARMY_NAME"), "a b");
    EXPECT_EQ(back.getStringForKey("ARMY_EMAIL"), "x y");
    EXPECT_EQ(back.genSaveString(), koVxEvn.genSaveString());
}

}  // namespace
