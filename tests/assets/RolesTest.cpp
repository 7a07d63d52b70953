// Checks the roles and skills tables: every general the rules name exists,
// every value stays in the range the role model expects, every picture and
// sound a general uses is listed for the generators, and every skill kind a
// general can have offers a usable skill at every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "assets/Sources.h"

namespace {

// Cross-checks the roles and skills tables against each other, against the picture, sound and
// effect lists, and against numbers fixed in the constants here. The enums name cell positions,
// and num() reads a cell through them, giving an impossible value when the cell is not a number.
// Tables come from the shared Sources cache, with row 0 as the header, so loops over the data
// start at 1. Rows of the wrong width are reported once as table faults, and the row loops skip
// them. Most checks are non-fatal, so one run can list many bad cells.
enum RoleColumn : size_t {
    kId = 0,
    kPicture = 1,
    kName = 2,
    kSkillKind = 3,
    kLevel = 4,
    kKind = 5,
    // The First and Last names bound inclusive ranges, so loops over them use <=. Abilities take
    // nine cells, 6 to 14, and the waza take twelve, 31 to 42.
    kFirstAbility = 6,
    kLastAbility = 14,
    kFirstEquipment = 15,
    kLastEquipment = 19,
    kAttackType = 20,
    kExp = 21,
    kFame = 22,
    kOldId = 23,
    kParty = 24,
    kFirstSurrender = 25,
    kLastSurrender = 28,
    kSound1 = 29,
    kSound2 = 30,
    kFirstWaza = 31,
    kLastWaza = 42,
    kGreeting = 43,
    kProfile = 44,
    // The width of a whole row, not a cell position. Cells 45 to 53 have no name here but still
    // have to be numeric.
    kColumns = 54,
};

// Positions in a skills row. Cell 8 has no name; RowsAreWellFormed still requires a number in it.
enum SkillColumn : size_t {
    kGroup = 0,
    kMinLevel = 1,
    kMaxLevel = 2,
    kSkillName = 3,
    kPower = 4,
    kInitiative = 5,
    kSuccess = 6,
    kCritical = 7,
    kMp = 9,
    kComment = 10,
    kCode = 11,
    kEffect = 12,
    kSkillColumns = 13,
};

// Old IDs the rules of the game refer to by number.
std::vector<int> namedOldIds() {
    // The ranges and the single numbers overlap, for example at 24 and 43. Repeats do no harm,
    // because each number is only looked up. The highest is 298, so the table needs at least 299
    // rows including the header.
    std::vector<int> ids;
    for (int id = 1; id <= 8; ++id)  // substitute soldiers, in order of replacement
        ids.push_back(id);
    for (int id = 21; id <= 79; ++id)  // generals with an ability bonus
        ids.push_back(id);
    for (int id = 281; id <= 298; ++id) ids.push_back(id);
    for (int id : {91, 24, 26, 27, 35, 38, 59, 104, 115, 43}) ids.push_back(id);
    return ids;
}

// Pairs of generals that may not stand in one team.
constexpr std::pair<int, int> kExclusivePairs[] = {{25, 286}, {21, 296}, {35, 287}, {38, 288},
                                                   {45, 24},  {46, 24},  {47, 24},  {24, 69}};

// Skill kinds the game assigns by itself: forced for old ID 27 and set by the two role-changing tools.
constexpr int kAssignedSkillKinds[] = {8, 9, 107, 108, 110};
// Pictures the role-changing tools switch to.
constexpr int kAssignedPictures[] = {8, 9, 38, 39};
// Effect sounds the game plays by fixed number (attacks, defence, effects, recruiting, the opening).
constexpr int kFixedSounds[] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 17, 19, 31, 32};

// The full set of codes accepted in the kCode column. damaging() picks the subset that counts as
// an attack, so a new attack code has to be added in both places.
constexpr int kSkillCodes[] = {1, 2, 3, 4, 5, 6, 101, 102, 103, 201};
bool damaging(long long code) {
    return code == 1 || code == 2 || code == 3;
}

// The picture a general gets when recruited.
long long recruitedPicture(long long n) {
    // Each group is shifted down by its own offset: 11 becomes 1, 48 becomes 38, 28 becomes 8 and
    // 63 becomes 3. No result falls in a shifted group again, so applying the function twice
    // changes nothing.
    if ((n >= 11 && n <= 16) || n == 41 || n == 42 || n == 48 || n == 49) return n - 10;
    if ((n >= 21 && n <= 26) || n == 28 || n == 29) return n - 20;
    if (n == 51 || n == 52) return n - 50;
    if (n >= 61 && n <= 63) return n - 60;
    return n;
}

long long num(const SourceTable& t, size_t r, size_t c) {
    auto v = t.number(r, c);
    return v ? *v : -999999;
}

bool contains(const std::vector<long long>& list, long long value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::set<long long> skillKindsInUse() {
    // Starts with the kinds the game assigns itself, since these need skills even when no row of
    // the roles table has them.
    std::set<long long> kinds(std::begin(kAssignedSkillKinds), std::end(kAssignedSkillKinds));
    const SourceTable& roles = Sources::roles();
    for (size_t r = 1; r < roles.rowCount(); ++r)
        if (roles.row(r).size() == kColumns) kinds.insert(num(roles, r, kSkillKind));
    return kinds;
}

TEST(Roles, TableHasTheRoleRecordColumns) {
    const SourceTable& roles = Sources::roles();
    // ADD_FAILURE does not stop the test, so every fault found while parsing is printed before the
    // fatal width check.
    for (const std::string& fault : roles.faults()) ADD_FAILURE() << fault;
    ASSERT_EQ(roles.columnCount(), size_t(kColumns));
    // 301 rows are the header plus 300 generals.
    EXPECT_GE(roles.rowCount(), 301u) << "at least 300 generals below the header";
    EXPECT_EQ(roles.cell(0, kPicture), "m_nBmp");
    EXPECT_EQ(roles.cell(0, kName), "m_strName");
    EXPECT_EQ(roles.cell(0, kOldId), "m_nOldID");
    EXPECT_EQ(roles.cell(0, kFirstWaza), "waza1");
    EXPECT_EQ(roles.cell(0, kLastWaza), "waza12");
}

TEST(Roles, EveryRowIsAUsableGeneral) {
    const SourceTable& roles = Sources::roles();
    const auto& sounds = Sources::soundNumbers();
    for (size_t r = 1; r < roles.rowCount(); ++r) {
        if (roles.row(r).size() != kColumns) continue;  // reported by the shape check
        // Name, greeting and profile are the only text cells; everything else has to parse as a
        // strict integer.
        for (size_t c = 0; c < kColumns; ++c)
            if (c != kName && c != kGreeting && c != kProfile) {
                EXPECT_TRUE(roles.number(r, c).has_value()) << roles.where(r, c) << " is not a number";
            }

        // Both the ID and the old ID must equal the row index, so a general can be found by using
        // its number as the row. Inserting or removing a row in the middle breaks this for all
        // rows after it.
        EXPECT_EQ(num(roles, r, kId), static_cast<long long>(r)) << roles.where(r, kId);
        EXPECT_EQ(num(roles, r, kOldId), static_cast<long long>(r))
            << roles.where(r, kOldId) << ": the row is the general's identity";
        const std::string& name = roles.cell(r, kName);
        EXPECT_FALSE(name.empty()) << roles.where(r, kName);
        // size() counts bytes, not characters. With three-byte characters four fit (12 bytes) and
        // a fifth makes 15, which is over the limit.
        EXPECT_LE(name.size(), 14u) << roles.where(r, kName) << " \"" << name
                                    << "\" is too long for the panels";
        // Names travel inside records joined by these characters.
        EXPECT_EQ(name.find_first_of("_#^-`%"), std::string::npos) << roles.where(r, kName);

        EXPECT_GE(num(roles, r, kKind), 1) << roles.where(r, kKind);
        EXPECT_LE(num(roles, r, kKind), 9) << roles.where(r, kKind);
        EXPECT_GE(num(roles, r, kLevel), 1) << roles.where(r, kLevel);
        EXPECT_LE(num(roles, r, kLevel), 99) << roles.where(r, kLevel);
        for (size_t c = kFirstAbility; c <= kLastAbility; ++c) {
            EXPECT_GE(num(roles, r, c), 1) << roles.where(r, c);
            EXPECT_LE(num(roles, r, c), 9999) << roles.where(r, c);
        }
        for (size_t c = kFirstEquipment; c <= kLastEquipment; ++c)
            EXPECT_EQ(num(roles, r, c), 0) << roles.where(r, c) << ": equipment comes from the server";
        EXPECT_GE(num(roles, r, kAttackType), 1) << roles.where(r, kAttackType);
        EXPECT_LE(num(roles, r, kAttackType), 4) << roles.where(r, kAttackType);
        EXPECT_GE(num(roles, r, kExp), 0) << roles.where(r, kExp);
        EXPECT_GE(num(roles, r, kFame), 0) << roles.where(r, kFame);
        EXPECT_GE(num(roles, r, kParty), 0) << roles.where(r, kParty);
        for (size_t c = kFirstSurrender; c <= kLastSurrender; ++c) {
            EXPECT_GE(num(roles, r, c), 0) << roles.where(r, c);
            EXPECT_LE(num(roles, r, c), 100) << roles.where(r, c);
        }
        for (size_t c : {kSound1, kSound2})
            EXPECT_TRUE(contains(sounds, num(roles, r, c)))
                << roles.where(r, c) << ": sound not in sound-numbers.txt";
        // Twelve cells of at most 9 give 108 at the highest, so among rows with valid cells only
        // one with every waza at 9 exceeds 107.
        long long wazaSum = 0;
        for (size_t c = kFirstWaza; c <= kLastWaza; ++c) {
            EXPECT_GE(num(roles, r, c), 0) << roles.where(r, c);
            EXPECT_LE(num(roles, r, c), 9) << roles.where(r, c);
            wazaSum += num(roles, r, c);
        }
        EXPECT_LE(wazaSum, 107) << "row " << r << ": the waza total leaves no room to learn";

        // These two cells are read as numbers when a record is made, so they must not start like one.
        for (size_t c : {kGreeting, kProfile}) {
            const std::string& text = roles.cell(r, c);
            // Fatal because front() below must not be called on an empty string. An empty cell
            // therefore ends the test, and later rows are not checked in that run.
            ASSERT_FALSE(text.empty()) << roles.where(r, c);
            EXPECT_EQ(std::string("0123456789+- ").find(text.front()), std::string::npos)
                << roles.where(r, c);
            EXPECT_EQ(text.find_first_of("#`%"), std::string::npos) << roles.where(r, c);
        }
    }
}

TEST(Roles, GeneralsTheRulesNameExist) {
    const SourceTable& roles = Sources::roles();
    for (int id : namedOldIds()) {
        // Fatal so that cell() is not reached with a row outside the table, where it would throw
        // instead of naming the old ID.
        ASSERT_LT(size_t(id), roles.rowCount()) << "old ID " << id << " has no row";
        EXPECT_FALSE(roles.cell(id, kName).empty()) << "old ID " << id;
    }
    // Only the existence of both rows is checked; the exclusion itself is not exercised here.
    for (auto [a, b] : kExclusivePairs) {
        EXPECT_LT(size_t(a), roles.rowCount());
        EXPECT_LT(size_t(b), roles.rowCount());
    }
    ASSERT_GT(roles.rowCount(), 27u);
    // 110 is also in kAssignedSkillKinds, so the skills test covers this kind whatever the table
    // holds.
    EXPECT_EQ(num(roles, 27, kSkillKind), 110) << "old ID 27 always uses skill kind 110";
}

TEST(Roles, PicturesAreListedAndShowOneTroopKind) {
    const SourceTable& roles = Sources::roles();
    const auto& pictures = Sources::rolePictures();
    ASSERT_FALSE(pictures.empty()) << "role-pictures.txt is missing or malformed";
    // Building a set drops repeats, so a smaller size means that a picture is listed twice.
    EXPECT_EQ(std::set<long long>(pictures.begin(), pictures.end()).size(), pictures.size())
        << "repeated picture";

    // Seeded with the tools' pictures so that they do not count as unused further down when no
    // general has them.
    std::set<long long> used(std::begin(kAssignedPictures), std::end(kAssignedPictures));
    // The seeds tie the tools' pictures to their troop kinds before any general is read. A general
    // of kind 7 with picture 48 would turn into picture 38, whose set then holds 8 and 7 and fails
    // the check at the end.
    std::map<long long, std::set<long long>> kindsByPicture = {{8, {8}}, {9, {9}}, {38, {8}}, {39, {9}}};
    for (size_t r = 1; r < roles.rowCount(); ++r) {
        if (roles.row(r).size() != kColumns) continue;
        const long long picture = num(roles, r, kPicture);
        EXPECT_GE(picture, 1) << roles.where(r, kPicture);
        EXPECT_LE(picture, 99) << roles.where(r, kPicture) << ": frame names hold two digits";
        // Both the general's own picture and the one shown after recruiting must be listed. Where
        // the two are equal, the second pass adds nothing to the sets.
        for (long long shown : {picture, recruitedPicture(picture)}) {
            used.insert(shown);
            EXPECT_TRUE(contains(pictures, shown))
                << roles.where(r, kPicture) << ": picture " << shown << " not listed";
            kindsByPicture[shown].insert(num(roles, r, kKind));
        }
    }
    for (long long p : kAssignedPictures)
        EXPECT_TRUE(contains(pictures, p)) << "picture " << p << " of the role-changing tools is not listed";
    // The reverse direction: a listed picture that nothing shows also fails, so the list cannot
    // gather leftovers.
    for (long long p : pictures)
        EXPECT_TRUE(used.count(p)) << "picture " << p << " is listed but no general uses it";
    // Pictures that map to the same recruited picture share one set. Generals with pictures 11 and
    // 21 both become picture 1, so they need the same kind.
    for (const auto& [picture, kinds] : kindsByPicture)
        EXPECT_EQ(kinds.size(), 1u) << "picture " << picture << " is used for several troop kinds";
}

TEST(Roles, PlayedSoundsAndEffectsAreListed) {
    const auto& sounds = Sources::soundNumbers();
    ASSERT_FALSE(sounds.empty()) << "sound-numbers.txt is missing or malformed";
    for (int s : kFixedSounds)
        EXPECT_TRUE(contains(sounds, s)) << "effect sound " << s << " is played but not listed";
    const auto& effects = Sources::effectNumbers();
    for (int e = 1; e <= 14; ++e)  // the effect sprite builds all fourteen animations
        EXPECT_TRUE(contains(effects, e)) << "effect " << e << " is not listed";
}

TEST(Skills, RowsAreWellFormed) {
    const SourceTable& skills = Sources::skills();
    // Faults from parsing are listed first; the width check after them is fatal because the column
    // names mean nothing in a table of another shape.
    for (const std::string& fault : skills.faults()) ADD_FAILURE() << fault;
    ASSERT_EQ(skills.columnCount(), size_t(kSkillColumns));
    const auto& effects = Sources::effectNumbers();
    for (size_t r = 1; r < skills.rowCount(); ++r) {
        if (skills.row(r).size() != kSkillColumns) continue;
        for (size_t c = 0; c < kSkillColumns; ++c)
            if (c != kSkillName && c != kComment) {
                EXPECT_TRUE(skills.number(r, c).has_value()) << skills.where(r, c) << " is not a number";
            }
        EXPECT_GT(num(skills, r, kGroup), 0) << skills.where(r, kGroup);
        EXPECT_GE(num(skills, r, kMinLevel), 1) << skills.where(r, kMinLevel);
        // Equal limits are allowed and describe a skill for a single level. An unreadable maximum
        // fails here too, since num() then gives a value below any valid minimum.
        EXPECT_LE(num(skills, r, kMinLevel), num(skills, r, kMaxLevel)) << skills.where(r, kMinLevel);
        EXPECT_LE(num(skills, r, kMaxLevel), 199) << skills.where(r, kMaxLevel);
        EXPECT_FALSE(skills.cell(r, kSkillName).empty()) << skills.where(r, kSkillName);
        EXPECT_LE(skills.cell(r, kSkillName).size(), 14u)
            << skills.where(r, kSkillName) << " is too long for its button";
        EXPECT_FALSE(skills.cell(r, kComment).empty()) << skills.where(r, kComment);
        EXPECT_GE(num(skills, r, kPower), 0) << skills.where(r, kPower);
        EXPECT_GE(num(skills, r, kInitiative), 0) << skills.where(r, kInitiative);
        for (size_t c : {kSuccess, kCritical}) {
            EXPECT_GE(num(skills, r, c), 0) << skills.where(r, c);
            EXPECT_LE(num(skills, r, c), 100) << skills.where(r, c);
        }
        EXPECT_GE(num(skills, r, kMp), 0) << skills.where(r, kMp);
        const long long code = num(skills, r, kCode);
        // An unreadable code arrives as -999999, is not in the list and so fails here as well.
        EXPECT_NE(std::find(std::begin(kSkillCodes), std::end(kSkillCodes), code), std::end(kSkillCodes))
            << skills.where(r, kCode) << ": unknown skill kind code " << code;
        EXPECT_TRUE(contains(effects, num(skills, r, kEffect)))
            << skills.where(r, kEffect) << ": effect not listed";
    }
}

TEST(Skills, EverySkillKindInUseHasAnAffordableAttackAtEveryLevel) {
    const SourceTable& skills = Sources::skills();
    std::map<long long, std::vector<size_t>> rowsByKind;
    // Groups row indexes by skill kind once, so the level loop below only visits the rows of its
    // own kind.
    for (size_t r = 1; r < skills.rowCount(); ++r)
        if (skills.row(r).size() == kSkillColumns) rowsByKind[num(skills, r, kGroup)].push_back(r);
    for (long long kind : skillKindsInUse()) {
        // The upper end matches the highest kMaxLevel that RowsAreWellFormed accepts. Every level
        // is tried, so a gap between ranges shows: rows for 1 to 50 and 52 to 199 fail at level
        // 51.
        for (long long level = 1; level <= 199; ++level) {
            bool any = false;
            bool freeAttack =
                false;  // both sides can always act: no MP needed, and not withheld from enemies
            // operator[] creates an empty list for a kind without rows. The loop then does nothing
            // and the kind is reported at level 1.
            for (size_t r : rowsByKind[kind]) {
                // Both limits are inclusive, and ranges may overlap, so several rows can apply to
                // one level.
                if (level < num(skills, r, kMinLevel) || level > num(skills, r, kMaxLevel)) continue;
                any = true;
                // One row must meet both conditions. A free skill that does no damage plus an
                // attack that costs MP do not add up to a free attack.
                freeAttack |= num(skills, r, kMp) == 0 && damaging(num(skills, r, kCode));
            }
            EXPECT_TRUE(any) << "skill kind " << kind << " has no skill at level " << level;
            EXPECT_TRUE(freeAttack) << "skill kind " << kind << " has no attack without MP cost at level "
                                    << level;
            if (!any || !freeAttack) break;  // one message per kind is enough
        }
    }
}

}  // namespace
