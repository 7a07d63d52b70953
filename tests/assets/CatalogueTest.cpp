// Checks the equipment catalogue, the tools and the ore kinds the server will
// offer: fields fit the records they travel in, slot types and can-use lists
// are ones the game understands, and every ore kind has its name and picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "assets/Sources.h"

namespace {

// Reads the equipment, tool and ore tables row by row and reports each cell that breaks a rule,
// with its place in the source. Row 0 is the header, so the loops start at 1. Cells are read as
// numbers through num(), which turns anything that is no number into -999999, a value outside the
// accepted ranges, so a bad cell fails its check instead of stopping the test. The two expect
// helpers hold the rules shared by texts and picture names.
long long num(const SourceTable& t, size_t r, size_t c) {
    auto v = t.number(r, c);
    return v ? *v : -999999;
}

// Records joined by '_' inside lists joined by '#' inside answer lines joined by '^'.
void expectRecordSafe(const SourceTable& t, size_t r, size_t c) {
    EXPECT_FALSE(t.cell(r, c).empty()) << t.where(r, c);
    EXPECT_EQ(t.cell(r, c).find_first_of("_#^%`"), std::string::npos) << t.where(r, c);
}

void expectPicture(const SourceTable& t, size_t r, size_t c) {
    const std::string& name = t.cell(r, c);
    // The length test refuses a bare ".png". The limit of 26 below includes the ending, which
    // leaves 22 characters for the name.
    EXPECT_TRUE(name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) << t.where(r, c);
    EXPECT_LE(name.size(), 26u) << t.where(r, c);
    EXPECT_EQ(name.find_first_of("_#^"), std::string::npos) << t.where(r, c);
}

// Collects the numbers in column 0 of the skill table. Kinds repeated over several rows fall
// together in the set, and cells that are no number are passed over.
std::set<long long> skillGroups() {
    std::set<long long> groups;
    const SourceTable& skills = Sources::skills();
    for (size_t r = 1; r < skills.rowCount(); ++r)
        if (auto g = skills.number(r, 0)) groups.insert(*g);
    return groups;
}

TEST(Catalogue, EquipmentPiecesFitTheirSlots) {
    const SourceTable& equ = Sources::equipment();
    for (const std::string& fault : equ.faults()) ADD_FAILURE() << fault;
    ASSERT_EQ(equ.columnCount(), 19u);
    ASSERT_GE(equ.rowCount(), 2u);
    const auto groups = skillGroups();
    std::set<long long> ids;
    std::set<long long> slots;
    for (size_t r = 1; r < equ.rowCount(); ++r) {
        // Cells 0 to 18 are read below, so a row of another length is skipped; the table reader
        // has already listed it among the faults.
        if (equ.row(r).size() != 19) continue;
        const long long id = num(equ, r, 0);
        EXPECT_GT(id, 0) << equ.where(r, 0);
        // insert() reports false for an id that is already in the set.
        EXPECT_TRUE(ids.insert(id).second) << equ.where(r, 0) << ": repeated catalogue id";
        EXPECT_GT(num(equ, r, 1), 0) << equ.where(r, 1);
        const long long type = num(equ, r, 2);
        EXPECT_TRUE(type == 1 || type == 7 || type == 8 || type == 9)
            << equ.where(r, 2) << ": not a role slot";
        // Unknown types go in as well, so the comparison after the loop fails on an extra slot as
        // well as on an empty one.
        slots.insert(type);
        expectRecordSafe(equ, r, 3);
        expectPicture(equ, r, 4);
        // "0" lets every role wear it; otherwise skill kinds joined by '-'.
        const std::string& canList = equ.cell(r, 5);
        if (canList != "0") {
            size_t begin = 0;
            // The <= lets a trailing '-' be seen. "3-5" gives "3" and "5" and stops at begin 4;
            // "3-" gives "3" and then an empty piece at begin 2, which is no integer and is
            // reported.
            while (begin <= canList.size()) {
                size_t end = canList.find('-', begin);
                if (end == std::string::npos) end = canList.size();
                auto kind = parseInteger(canList.substr(begin, end - begin));
                EXPECT_TRUE(kind && groups.count(*kind))
                    << equ.where(r, 5) << ": no skill kind in \"" << canList << "\"";
                begin = end + 1;
            }
        }
        EXPECT_GE(num(equ, r, 6), 1) << equ.where(r, 6) << ": level";
        EXPECT_GT(num(equ, r, 7), 0) << equ.where(r, 7) << ": price";
        long long total = 0;
        // The ten bonus columns. Each may be 0, but a piece with 0 in all of them is refused by
        // the sum.
        for (size_t c = 8; c <= 17; ++c) {
            EXPECT_GE(num(equ, r, c), 0) << equ.where(r, c);
            total += num(equ, r, c);
        }
        EXPECT_GT(total, 0) << "row " << r << " gives no bonus at all";
        expectRecordSafe(equ, r, 18);
    }
    EXPECT_EQ(slots, (std::set<long long>{1, 7, 8, 9})) << "every slot should have something to wear";
}

TEST(Catalogue, ToolsHaveAKnownEffect) {
    const SourceTable& tools = Sources::tools();
    for (const std::string& fault : tools.faults()) ADD_FAILURE() << fault;
    ASSERT_EQ(tools.columnCount(), 8u);
    const std::set<long long> effects = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 51, 52, 68, 69};
    std::set<std::string> keys;
    for (size_t r = 1; r < tools.rowCount(); ++r) {
        if (tools.row(r).size() != 8) continue;
        expectRecordSafe(tools, r, 0);
        // The key in column 0 names the tool and is text, so it is compared as written.
        EXPECT_TRUE(keys.insert(tools.cell(r, 0)).second) << tools.where(r, 0) << ": repeated key";
        expectRecordSafe(tools, r, 1);
        EXPECT_GT(num(tools, r, 3), 0) << tools.where(r, 3) << ": price";
        expectPicture(tools, r, 4);
        expectRecordSafe(tools, r, 5);
        // The part before the first full stop is the button text.
        EXPECT_GT(tools.cell(r, 5).find('.'), 0u) << tools.where(r, 5);
        // find() returns npos when there is no full stop, and npos is also greater than 0, so the
        // check above cannot notice a missing one.
        EXPECT_NE(tools.cell(r, 5).find('.'), std::string::npos) << tools.where(r, 5);
        EXPECT_TRUE(effects.count(num(tools, r, 6))) << tools.where(r, 6) << ": unknown effect";
        EXPECT_GT(num(tools, r, 7), 0) << tools.where(r, 7);
    }
}

TEST(Catalogue, EightOreKindsWithNamesAndPictures) {
    const SourceTable& ores = Sources::ores();
    for (const std::string& fault : ores.faults()) ADD_FAILURE() << fault;
    // The header and eight kinds.
    ASSERT_EQ(ores.rowCount(), 9u);
    ASSERT_EQ(ores.columnCount(), 6u);
    int onSale = 0;
    for (size_t r = 1; r < ores.rowCount(); ++r) {
        // Kind, index, name text and picture all follow from the row: row 3 must hold kind 3,
        // index 2, text 1002 and picture o003.png.
        EXPECT_EQ(num(ores, r, 0), static_cast<long long>(r)) << ores.where(r, 0) << ": kind number";
        EXPECT_EQ(num(ores, r, 1), static_cast<long long>(r - 1)) << ores.where(r, 1) << ": ore index";
        const long long env = num(ores, r, 2);
        EXPECT_EQ(env, 1000 + static_cast<long long>(r - 1)) << ores.where(r, 2);
        auto name = Sources::envTexts().find(int(env));
        EXPECT_TRUE(name != Sources::envTexts().end() && !name->second.empty()) << "ore name text " << env;
        char picture[16];
        std::snprintf(picture, sizeof picture, "o%03d.png", int(r));
        EXPECT_EQ(ores.cell(r, 3), picture) << ores.where(r, 3);
        const long long sale = num(ores, r, 5);
        EXPECT_TRUE(sale == 0 || sale == 1) << ores.where(r, 5);
        // The price matters only for ores on sale; the others may have any value there.
        if (sale == 1) {
            ++onSale;
            EXPECT_GT(num(ores, r, 4), 0) << ores.where(r, 4) << ": an ore on sale needs a price";
        }
    }
    EXPECT_EQ(num(ores, 1, 5), 0) << "the first ore is the shop currency and is not sold";
    EXPECT_LE(onSale, 7) << "the ore shop shows at most seven kinds";
}

}  // namespace
