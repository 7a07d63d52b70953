// The one-character split that every text form is read with.
#include <gtest/gtest.h>

#include "game/data/StringUtil.h"

namespace {

// Each separator ends a piece, and what follows the last one is added only if it is not empty. So
// "a^^b^" gives three pieces, "," gives one empty piece, and an empty text gives none.
TEST(StringUtil, SplitKeepsInnerEmptyPiecesAndDropsAnEmptyRest) {
    using V = std::vector<std::string>;
    const std::pair<std::pair<std::string, char>, V> cases[] = {
        {{"a^^b^", '^'}, V{"a", "", "b"}},
        {{"a,b,", ','}, V{"a", "b"}},
        {{",a", ','}, V{"", "a"}},
        {{"", ','}, V{}},
        {{",", ','}, V{""}},
        {{",,", ','}, V{"", ""}},
        {{"abc", ','}, V{"abc"}},
        {{"a,,", ','}, V{"a", ""}},
        {{"1-2-3", '-'}, V{"1", "2", "3"}},
    };
    for (const auto& [in, want] : cases) {
        EXPECT_EQ(StringUtil::sharedStrUtil()->split(in.first, in.second), want) << in.first;
    }
    // Every call must return the same shared object.
    EXPECT_EQ(StringUtil::sharedStrUtil(), StringUtil::sharedStrUtil());
}

}  // namespace
