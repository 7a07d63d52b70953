// The three input checks over every byte value, and the random texts drawn
// through the one seedable source.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "game/core/Random.h"
#include "game/core/VxFunc.h"

namespace {

// The length is given explicitly so that byte 0 makes a text of one character instead of an empty
// one.
std::string byteText(int b) {
    return std::string(1, static_cast<char>(b));
}

TEST(InputChecks, EmailAndPasswordAllowOnlyPlainCharacters) {
    const std::string extra = "-_.,=@~";
    for (int b = 0; b < 256; ++b) {
        // The b < 128 test comes first so that bytes of 128 and above are refused whatever the
        // locale says about them.
        const bool allowed =
            (b < 128 && std::isalnum(b)) || extra.find(static_cast<char>(b)) != std::string::npos;
        // The byte stands between allowed characters, so the check must read the whole text. A
        // check that ended at byte 0 would accept "ab" and miss it.
        EXPECT_EQ(VxFunc::isCanInput("ab" + byteText(b) + "9"), allowed) << "byte " << b;
    }
    EXPECT_TRUE(VxFunc::isCanInput("ab_c-1.x~y"));
    EXPECT_FALSE(VxFunc::isCanInput("a b"));
    EXPECT_TRUE(VxFunc::isCanInput(""));
}

TEST(InputChecks, NamesAndLeagueTextsRejectTheirSets) {
    const std::string names = "[^]#%;\\/()><*+'?&@!}${.-:_|`\"";
    // The count guards the escapes in the literal, where a lost backslash would quietly change the
    // set.
    ASSERT_EQ(names.size(), 29u);
    std::set<char> league(names.begin(), names.end());
    // League texts allow the dot and the at sign, which leaves 29 - 2 = 27. That size also proves
    // that the literal holds no character twice.
    league.erase('.');
    league.erase('@');
    ASSERT_EQ(league.size(), 27u);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string text = "Cao" + byteText(b) + "Cao";
        EXPECT_EQ(VxFunc::isCanInput2(text), names.find(c) == std::string::npos) << "byte " << b;
        EXPECT_EQ(VxFunc::isCanInput3(text), league.count(c) == 0) << "byte " << b;
    }
    // These three bytes are one UTF-8 character; names accept it, while the email check refuses
    // such bytes.
    EXPECT_TRUE(VxFunc::isCanInput2("\xE6\x9B\xB9 Cao"));
    EXPECT_FALSE(VxFunc::isCanInput2("abc.d"));
    EXPECT_TRUE(VxFunc::isCanInput3("abc.d"));
    EXPECT_TRUE(VxFunc::isCanInput2(""));
}

TEST(RandomTexts, DigitsAndCodesFromTheirAlphabets) {
    game::seedRandom(99);
    std::set<char> seenDigits, seenCode;
    // 200 rounds give 1600 digits and 1200 code characters, about 33 for each of the 36 code
    // characters, so a missing one means a wrong range. The fixed seed makes every run draw the
    // same texts.
    for (int i = 0; i < 200; ++i) {
        const std::string pass = VxFunc::getRandomPass(8);
        ASSERT_EQ(pass.size(), 8u);
        for (char c : pass) {
            ASSERT_TRUE(c >= '0' && c <= '9') << pass;
            seenDigits.insert(c);
        }
        const std::string code = VxFunc::getRandomCode(6);
        ASSERT_EQ(code.size(), 6u);
        for (char c : code) {
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << code;
            seenCode.insert(c);
        }
    }
    EXPECT_EQ(seenDigits.size(), 10u);
    EXPECT_EQ(seenCode.size(), 36u) << "both ends of the alphabet are drawn";
    EXPECT_EQ(VxFunc::getRandomPass(0), "");

    game::seedRandom(5);
    const std::string first = VxFunc::getRandomCode(12);
    game::seedRandom(5);
    EXPECT_EQ(VxFunc::getRandomCode(12), first) << "drawn through the one seedable source";
}

}  // namespace
