// The scrambling keys: their arrangement and the operator override.
#include <gtest/gtest.h>

#include "game/net/CodecSettings.h"

namespace {

// Compares the three built-in 40-character keys piece by piece, then offers resolveKey several
// texts to see which may replace a built-in key. The candidate is passed as an argument, so the
// cases leave the process environment alone. Key types 0, 4 and 9 give an empty string.
TEST(CodecSettings, DefaultKeysShareAllButTheSecondPiece) {
    const std::string k1 = CodecSettings::defaultKey(1), k2 = CodecSettings::defaultKey(2),
                      k3 = CodecSettings::defaultKey(3);
    for (const auto& k : {k1, k2, k3}) EXPECT_TRUE(CodecSettings::isValidKey(k)) << k;
    EXPECT_EQ(k1.substr(0, 9), k2.substr(0, 9));
    EXPECT_EQ(k1.substr(18), k3.substr(18));
    EXPECT_NE(k1.substr(9, 9), k2.substr(9, 9));
    EXPECT_NE(k2.substr(9, 9), k3.substr(9, 9));
    EXPECT_NE(k1.substr(9, 9), k3.substr(9, 9));
    EXPECT_TRUE(CodecSettings::defaultKey(0).empty());
    EXPECT_TRUE(CodecSettings::key(4).empty());
}

TEST(CodecSettings, OverrideMustBeAWholePrintableKey) {
    const std::string good(40, 'k');
    EXPECT_EQ(CodecSettings::resolveKey(2, good.c_str()), good);
    EXPECT_EQ(CodecSettings::resolveKey(2, nullptr), CodecSettings::defaultKey(2));
    // Lengths 39, 41 and 0 miss the required 40; the last two are 40 bytes long but end in an
    // unprintable one.
    for (std::string bad : {std::string(39, 'k'), std::string(41, 'k'), std::string(""),
                            std::string(39, 'k') + "\n", std::string(39, 'k') + "\xC3"}) {
        EXPECT_EQ(CodecSettings::resolveKey(3, bad.c_str()), CodecSettings::defaultKey(3)) << bad.size();
    }
    EXPECT_TRUE(CodecSettings::resolveKey(9, good.c_str()).empty());
}

}  // namespace
