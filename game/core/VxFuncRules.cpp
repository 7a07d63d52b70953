// VxFunc: input checks, random texts, small game rules, role-list lookups and
// the role kind changes of the two role-changing tools.
#include <algorithm>
#include <array>
#include <limits>

#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/data/VxRoleData.h"
#include "game/net/FieldSplit.h"

namespace {

// Holds the rules that screens and battles ask for: text checks, random strings, bonus and level
// tables, and questions about which roles are busy. Most methods compute from their arguments or
// from values read out of the shared environment. Roles are numbered from 1 while G_aRoleData is
// indexed from 0, so lookups convert between the two. Role lists are texts of numbers joined by
// '-'. The kind changes at the end write to the role and save it at once.
constexpr std::string_view kRejected1 = "[^]#%;\\/()><+?*'!&$:{}|`\"";
constexpr std::string_view kRejected2 = "[^]#%;\\/()><*+'?&@!}${.-:_|`\"";
constexpr std::string_view kRejected3 = "[^]#%;\\/()><*+'?&!}${-:_|`\"";  // names' set less "." and "@"

bool noneOf(std::string_view s, std::string_view rejected) {
    // Every character of the set stands for itself; the brackets and '^' are not a pattern. Empty
    // text passes.
    return s.find_first_of(rejected) == std::string_view::npos;
}

std::string randomText(int n, std::string_view alphabet) {
    std::string out;
    for (int i = 0; i < n; ++i) out += alphabet[random_range(0, static_cast<int>(alphabet.size()) - 1)];
    return out;
}

// The first "VxKorro_PlayerNum" owned roles (never more than the list holds).
size_t ownedRoleCount() {
    const int32_t n = koVxEvn.getIntegerForKey("VxKorro_PlayerNum");
    // Zero and negative counts are dealt with before the cast, which would turn a negative one
    // into a huge size.
    return n <= 0 ? 0 : std::min(static_cast<size_t>(n), G_aRoleData.size());
}

bool listHas(std::string_view list, int n) {
    std::vector<std::string_view> entries;
    FieldSplit::splitViews(list, '-', entries);
    // Whole entries are compared, so 1 is not found in "12-5". Empty entries are skipped and never
    // parsed.
    return std::any_of(entries.begin(), entries.end(),
                       [n](std::string_view e) { return !e.empty() && VxFunc::toInt(e) == n; });
}

std::string provinceKey(const char* kind, int k) {
    return std::string(kind) + std::to_string(k);
}

constexpr int kProvinces = 13;

// Sets skill kind, picture and kind of owned role n and saves it.
void changeRoleKind(int n, int skillKind, int bmp, int kind) {
    // An out-of-range number changes and saves nothing. The editRoleKind methods rely on this,
    // since oldIdOf gives them 0 for such a number and they fall to their default case.
    if (n < 1 || static_cast<size_t>(n) > G_aRoleData.size()) return;
    VxRoleData* role = G_aRoleData[n - 1].get();
    role->setValueByName("m_nSkillKind", skillKind);
    role->setValueByName("m_nBmp", bmp);
    role->setValueByName("m_nKind", kind);
    role->saveRoleData();
}

int oldIdOf(int n) {
    if (n < 1 || static_cast<size_t>(n) > G_aRoleData.size()) return 0;
    return G_aRoleData[n - 1]->getValueByName("m_nOldID");
}

}  // namespace

// Input checks.

bool VxFunc::isCanInput(std::string_view s) {
    const bool printable = std::all_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Leaves out the space (0x20), control characters and every byte of non-ASCII text. The
        // two other checks have no such test, so names in other scripts pass them.
        return b >= 0x21 && b <= 0x7E;
    });
    return printable && noneOf(s, kRejected1);
}

bool VxFunc::isCanInput2(std::string_view s) {
    return noneOf(s, kRejected2);
}

bool VxFunc::isCanInput3(std::string_view s) {
    return noneOf(s, kRejected3);
}

std::string VxFunc::getRandomPass(int n) {
    return randomText(n, "0123456789");
}

std::string VxFunc::getRandomCode(int n) {
    return randomText(n, "0123456789abcdefghijklmnopqrstuvwxyz");
}

// Small game rules.

int32_t VxFunc::getArmyPtMax(int k) {
    switch (k) {
        case 1:
        case 2:
            return 99999999;
        case 5:
            return 9999999;
        default:
            return 9999;  // 3, 4 and every other kind
    }
}

int32_t VxFunc::getArmyPt(int k) {
    // The cap applies to the value returned; the stored one is not changed. With k = 3, a stored
    // 12000 reads as 9999.
    return std::min(koVxEvn.getIntegerForKey("ARMY_P" + std::to_string(k)), getArmyPtMax(k));
}

int VxFunc::getSuccessPlus(int a, int b) {
    // Adding 1 keeps b = 0 from dividing by zero. The limits below are strict: a = 30, b = 14
    // gives exactly 2 and so earns 20, not 25.
    const double x = static_cast<double>(a) / (static_cast<double>(b) + 1.0);
    if (x > 2) return 25;
    if (x > 1.5) return 20;
    if (x > 1.2) return 12;
    if (x > 1) return 8;
    return 0;
}

int VxFunc::getBaojiPlus(int a, int b, int c, int /*unused*/, int d) {
    if (c <= 20 && d > 0) return -15;
    // The subtraction is done in 64 bits so that extreme values cannot overflow. For a = 500, b =
    // 100 the result is 20; a lead of 1200 or more reaches the cap of 60.
    const int64_t plus = (int64_t{a} - b) / 20;
    return static_cast<int>(std::clamp<int64_t>(plus, -15, 60));
}

int VxFunc::getRoleKind(int p) {
    static constexpr std::array<int, 8> kKinds = {2, 3, 4, 2, 1, 2, 1, 3};  // p = 2…9
    return p >= 2 && p <= 9 ? kKinds[p - 2] : 1;
}

int VxFunc::getSurrendBmpNo(int n) {
    return VxRoleData::getSurrendBmpNo(n);
}

bool VxFunc::isVipArmy() {
    return koVxEvn.getStringForKey("qiyong1") == "1";
}

void VxFunc::setVipArmy(bool on) {
    koVxEvn.setStringForKey("qiyong1", on ? "1" : "");
}

int VxFunc::getVipLevel() {
    // 101 lies far above the 9 that ordinary levels are capped at, which lets getVipRate tell the
    // two apart by comparing with 100.
    if (isVipArmy()) return 101;
    return std::min(koVxEvn.getIntegerForKey("ARMY_LV"), 9);
}

int VxFunc::getVipRate(bool flag) {
    const int level = getVipLevel();
    if (level <= 0) return 1;
    if (level <= 100) return 2;
    return flag ? 4 : 2;
}

// Language 3 uses smaller label fonts.
int VxFunc::getFontSizeVX(int size, int d) {
    return getGInt(GInt::Language) == 3 ? size - d : size;
}

int VxFunc::getSumFromString(std::string_view s) {
    int sum = 0;
    // The cast makes the sum the same on platforms where plain char is unsigned: byte 0xE4 counts
    // as -28 everywhere.
    for (char c : s) sum += static_cast<signed char>(c);
    return sum;
}

// Turns an old ID into the role's current number, its position plus one. The first match wins, and
// 0 means that no owned role has that ID.
int VxFunc::getNewID(int oldID) {
    if (oldID == 0) return 0;
    const size_t n = ownedRoleCount();
    for (size_t i = 0; i < n; ++i) {
        if (G_aRoleData[i]->getValueByName("m_nOldID") == oldID) return static_cast<int>(i + 1);
    }
    return 0;
}

// The result tells where role n is busy: 1 to 4 by position in kWorkLists, 101 to 113 or 201 to
// 213 for the province lists, 0 for nowhere. Reordering the array would change these codes.
int VxFunc::isInWork(int n) {
    static constexpr std::array<std::string_view, 4> kWorkLists = {"VxDefenceList", "VxBattleList",
                                                                   "VxShangYeList", "VxNoneYeList"};
    for (size_t i = 0; i < kWorkLists.size(); ++i) {
        if (listHas(koVxEvn.getStringForKey(kWorkLists[i]), n)) return static_cast<int>(i + 1);
    }
    for (int k = 1; k <= kProvinces; ++k) {
        if (listHas(koVxEvn.getStringForKey(provinceKey("VX_ZHOU_DEF_", k)), n)) return 100 + k;
        if (listHas(koVxEvn.getStringForKey(provinceKey("VX_ZHOU_ATT_", k)), n)) return 200 + k;
    }
    return 0;
}

// Joins all role lists into one text, using the caller's list in place of the saved one that type
// or key selects. This lets an edited list be checked against the others before it is stored.
// Roles that occur twice are not merged.
std::string VxFunc::getUsedRoleList(int type, std::string_view list, std::string_view key) {
    struct Base {
        int type;
        std::string_view key;
    };
    // Entries are matched by type number, not by position, and their order only sets the order of
    // the joined text.
    static constexpr std::array<Base, 5> kBaseLists = {
        Base{2, "VxBattleList"}, Base{1, "VxDefenceList"}, Base{3, "VxShangYeList"},
        Base{4, "VxNoneYeList"}, Base{6, "VX_SUNCE_LT"},
    };
    std::string used;
    auto append = [&used](std::string_view part) {
        // Skipping empty parts avoids stray separators: "3-7", "" and "12" join to "3-7-12".
        if (part.empty()) return;
        if (!used.empty()) used += '-';
        used += part;
    };
    for (const Base& base : kBaseLists) {
        append(type == base.type ? std::string(list) : koVxEvn.getStringForKey(base.key));
    }
    for (int k = 1; k <= kProvinces; ++k) {
        for (const char* kind : {"VX_ZHOU_DEF_", "VX_ZHOU_ATT_"}) {
            const std::string provinceList = provinceKey(kind, k);
            append(provinceList == key ? std::string(list) : koVxEvn.getStringForKey(provinceList));
        }
    }
    return used;
}

// Role kind changes.

void VxFunc::editRoleKindTo8(int n) {
    // The kind becomes 8 in every case; only skill kind and picture depend on the old ID.
    switch (oldIdOf(n)) {
        case 35:
            changeRoleKind(n, 8, 38, 8);
            break;
        case 38:
            changeRoleKind(n, 108, 38, 8);
            break;
        default:
            changeRoleKind(n, 8, 8, 8);
            break;
    }
}

void VxFunc::editRoleKindTo9(int n) {
    // The special old IDs differ from those for kind 8: a role with old ID 38 takes the default
    // here.
    switch (oldIdOf(n)) {
        case 35:
            changeRoleKind(n, 107, 39, 9);
            break;
        case 59:
            changeRoleKind(n, 9, 39, 9);
            break;
        default:
            changeRoleKind(n, 9, 9, 9);
            break;
    }
}
