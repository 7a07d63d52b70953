// The data-file digest check.
#include <gtest/gtest.h>

#include <map>

#include "game/net/DataDigest.h"

namespace {

// "abc" and "" have the well-known digests below.
const std::map<std::string, std::string> kFiles = {{"vx001.vxk", "abc"}, {"empty.vxk", ""}};

// Takes the place of the disk reader that check is given. False means that there is no such file,
// while empty.vxk returns true with no bytes, so an empty file stays distinct from a missing one.
bool readFake(const std::string& name, std::vector<uint8_t>& bytes) {
    auto it = kFiles.find(name);
    if (it == kFiles.end()) return false;
    bytes.assign(it->second.begin(), it->second.end());
    return true;
}

TEST(DataDigest, PassesOnlyWhenEveryRowMatches) {
    using E = DataDigest::Entry;
    const E abc{"vx001.vxk", "900150983cd24fb0d6963f7d28e17f72"};
    const E empty{"empty.vxk", "d41d8cd98f00b204e9800998ecf8427e"};
    std::vector<E> good = {abc, empty};
    EXPECT_TRUE(DataDigest::check(good, readFake));

    struct Case {
        const char* name;
        std::vector<E> rows;
        size_t bad;
    };
    // The number is the index of the first failing row: a good abc before a wrong digest gives 1.
    // A list without rows fails too, with index 0.
    const Case cases[] = {
        {"no rows", {}, 0},
        {"wrong digest", {abc, {"empty.vxk", "900150983cd24fb0d6963f7d28e17f72"}}, 1},
        {"upper-case digest", {{"vx001.vxk", "900150983CD24FB0D6963F7D28E17F72"}}, 0},
        {"missing file", {abc, {"vx002.vxk", "d41d8cd98f00b204e9800998ecf8427e"}}, 1},
        {"empty row", {{"", ""}, abc}, 0},
        {"name too long", {{std::string(30, 'a'), "d41d8cd98f00b204e9800998ecf8427e"}}, 0},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a check that fails without setting the index shows up.
        size_t bad = 99;
        EXPECT_FALSE(DataDigest::check(c.rows, readFake, &bad)) << c.name;
        EXPECT_EQ(bad, c.bad) << c.name;
    }
}

}  // namespace
