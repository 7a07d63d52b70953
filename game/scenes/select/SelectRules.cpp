// Team selection's rules, answers and request lines.
#include "game/scenes/select/SelectRules.h"

#include <algorithm>
#include <array>

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/roles/RoleStats.h"

namespace {

// Identities that refuse to serve in one team, in the order they are checked.
constexpr std::array<SelectRules::Conflict, 8> kDoubleRoles = {{
    {25, 286},
    {21, 296},
    {35, 287},
    {38, 288},
    {45, 24},
    {46, 24},
    {47, 24},
    {24, 69},
}};

// An empty piece counts as not a number, so the gap in "3--5" is skipped, and a sign or a space
// disqualifies the whole piece.
bool isDigits(std::string_view piece) {
    return !piece.empty() &&
           std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The checks run from the transport inwards: no answer, then a refusing code, then too few fields.
// needed counts from field 0, so a reader that goes up to field(2) has to ask for 3.
SelectRules::Outcome outcomeOf(const HttpAnswer& answer, size_t needed) {
    if (!answer.ok) return SelectRules::Outcome::NoAnswer;
    if (answer.resultCode != 0) return SelectRules::Outcome::Refused;
    return answer.fields.size() >= needed ? SelectRules::Outcome::Accepted : SelectRules::Outcome::Malformed;
}

}  // namespace

SelectRules::KindTexts SelectRules::kindTexts(int kind) {
    switch (kind) {
        case 0:
            return {418, 454, 380, 26};
        case 1:
            return {419, 454, 50, 51};
        case 2:
            return {418, 454, 50, 51};
        case 3:
            return {420, 455, 50, 51};
        case 4:
            return {421, 455, 50, 51};
        case 5:
            return {418, 454, 491, 837};
        case 6:
            return {871, 872, 50, 51};
        default:
            // Province kinds land here: 21 ends in 1 and gets title 419, 22 ends in 2 and gets
            // 418.
            return {kind % 10 == 2 ? 418 : 419, 454, 50, 51};
    }
}

// Cuts at each '-' and keeps the pieces that are plain positive numbers; "3-x-0-12" gives 3 and
// 12. Repeats stay in, readList takes them out.
std::vector<int> SelectRules::readNumbers(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    // The bound includes the end of the text, where substr still gives a valid empty piece; the
    // last piece sets end to text.size(), so the next start is past it and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find('-', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        // Longer pieces would not fit a role number anyway.
        if (isDigits(piece) && piece.size() <= 9) {
            const int n = VxFunc::toInt(piece);
            if (n > 0) out.push_back(n);
        }
        start = end + 1;
    }
    return out;
}

// With 8 roles, "3-3-9-2" becomes 3, 2: the repeat and the number above the count go. The order of
// the rest is kept.
std::vector<int> SelectRules::readList(std::string_view text, int roleCount, bool anyLength) {
    std::vector<int> out;
    for (int n : readNumbers(text)) {
        if (n > roleCount || std::find(out.begin(), out.end(), n) != out.end()) continue;
        // Tested after the filter above, so dropped pieces use up no slot.
        if (!anyLength && out.size() >= static_cast<size_t>(kSlots)) break;
        out.push_back(n);
    }
    return out;
}

std::string SelectRules::joinList(const std::vector<int>& list) {
    std::string out;
    for (int n : list) {
        if (!out.empty()) out += '-';
        out += std::to_string(n);
    }
    return out;
}

std::string SelectRules::listKeyOf(int kind) {
    switch (kind) {
        case 0:
        case 2:
        case 5:
            return "VxBattleList";
        case 1:
            return "VxDefenceList";
        case 3:
            return "VxShangYeList";
        case 4:
            return "VxNoneYeList";
        case 6:
            return "VX_SUNCE_LT";
        default:
            break;
    }
    // Kind 32 is province 3 with ending 2, giving "VX_ZHOU_ATT_3". Kinds 7 to 10, provinces above
    // 13 and endings other than 1 and 2 get an empty key, which storeList takes as nothing to
    // store.
    const int province = kind / 10;
    if (!isProvinceKind(kind) || province > 13) return {};
    if (kind % 10 == 1) return "VX_ZHOU_DEF_" + std::to_string(province);
    if (kind % 10 == 2) return "VX_ZHOU_ATT_" + std::to_string(province);
    return {};
}

// Kinds 0 to 6 go through the table, so 0 opens as 2 and 6 as 9; other kinds are passed on
// unchanged.
int SelectRules::openingModeOf(int kind) {
    static constexpr std::array<int, 7> kModes = {2, 4, 5, 6, 7, 8, 9};
    return kind >= 0 && kind <= 6 ? kModes[static_cast<size_t>(kind)] : kind;
}

std::vector<int> SelectRules::freeRolesOf(std::string_view used, int roleCount) {
    // Indexed by the role number itself, hence one element more than there are roles. A negative
    // count is taken as 0 and leads to an empty result.
    std::vector<bool> taken(static_cast<size_t>(std::max(roleCount, 0)) + 1, false);
    for (int n : readNumbers(used))
        if (n <= roleCount) taken[static_cast<size_t>(n)] = true;
    std::vector<int> out;
    for (int n = 1; n <= roleCount; ++n)
        if (!taken[static_cast<size_t>(n)]) out.push_back(n);
    return out;
}

// A number below 1 or already in the list changes nothing, and neither does a sixth role outside
// the reserve. The caller isn't told.
void SelectRules::addRole(std::vector<int>& list, int number, int kind) {
    if (number < 1 || std::find(list.begin(), list.end(), number) != list.end()) return;
    if (list.size() < static_cast<size_t>(kSlots) || kind == kReserveKind) list.push_back(number);
}

void SelectRules::removeRole(std::vector<int>& list, int number) {
    list.erase(std::remove(list.begin(), list.end(), number), list.end());
}

// Page 3 with 10 entries would start at entry 10, past the last index 9, so it moves back to page
// 2. With no entries it ends at 1.
int SelectRules::fitPage(int page, size_t count) {
    if (page < 1) return 1;
    while (page > 1 && static_cast<size_t>(kSlots) * static_cast<size_t>(page - 1) >= count) --page;
    return page;
}

// A later match overwrites an earlier one. For the IDs 45, 24, 69 the pair 45/24 is found first,
// then 24/69, and the second is returned.
SelectRules::Conflict SelectRules::findDoubleRole(const std::vector<int>& oldIds) {
    Conflict last;
    for (size_t i = 0; i < oldIds.size(); ++i) {
        for (const Conflict& pair : kDoubleRoles) {
            if (oldIds[i] != pair.first) continue;
            // Searches the whole list again, because the partner may stand before the first
            // identity as well as after it.
            for (size_t j = 0; j < oldIds.size(); ++j)
                if (j != i && oldIds[j] == pair.second) last = pair;
        }
    }
    return last;
}

std::vector<int> SelectRules::confirmButtons(bool withLeave, int draw) {
    if (!withLeave) return {kTextFight, kTextWait};
    static constexpr std::array<std::array<int, 3>, 6> kOrders = {{
        {kTextWait, kTextFight, kTextLeave},
        {kTextWait, kTextLeave, kTextFight},
        {kTextFight, kTextWait, kTextLeave},
        {kTextFight, kTextLeave, kTextWait},
        {kTextLeave, kTextFight, kTextWait},
        {kTextLeave, kTextWait, kTextFight},
    }};
    // Folds any draw into 0 to 5, negative ones too: -1 gives remainder -1, plus 6 is 5, the last
    // order.
    const auto& order = kOrders[static_cast<size_t>(((draw % 6) + 6) % 6)];
    return {order.begin(), order.end()};
}

bool SelectRules::paysWorkReward(int kind) {
    // Of the province lists those ending in 1, the defence lists, pay; 21 does and 22 doesn't.
    if (isProvinceKind(kind)) return kind % 10 == 1;
    return kind == 1 || kind == 3 || kind == 4;
}

SelectRules::FriendAnswer SelectRules::readFriendStatus(const HttpAnswer& answer) {
    FriendAnswer out;
    out.outcome = outcomeOf(answer, 3);
    if (out.outcome == Outcome::Accepted) out.flag = VxFunc::toInt(answer.field(2)) == 1 ? 1 : 0;
    if (out.outcome == Outcome::Refused) out.message = answer.field(1);
    return out;
}

// An accepted answer needs just one field, as nothing beyond the result code is read from it.
SelectRules::FriendAnswer SelectRules::readSetFriend(const HttpAnswer& answer) {
    FriendAnswer out;
    out.outcome = outcomeOf(answer, 1);
    if (out.outcome == Outcome::Refused) out.message = answer.field(1);
    return out;
}

// Nine fields cover the team and the six texts. The longer forms are read in two steps, from 12
// and from 14 fields; a shorter answer is still accepted and leaves the defaults of DuelAnswer in
// place.
SelectRules::DuelAnswer SelectRules::readDuelStart(const HttpAnswer& answer) {
    DuelAnswer out;
    out.outcome = outcomeOf(answer, 9);
    if (out.outcome == Outcome::Refused) out.message = answer.field(1);
    if (out.outcome != Outcome::Accepted) return out;
    const size_t n = answer.fields.size();
    // A team field of "0" is handed on as an empty string.
    out.team = answer.field(2) == "0" ? std::string() : answer.field(2);
    for (size_t k = 3; k <= 8; ++k) out.texts.push_back(answer.field(k));
    if (n >= 12) {
        out.vip = VxFunc::toInt(answer.field(9));
        out.hasExtra = true;
        out.extra = answer.field(10);
        out.reportKey = answer.field(11);
    }
    if (n >= 14) {
        out.playerGrade = VxFunc::toInt(answer.field(12));
        out.enemyGrade = VxFunc::toInt(answer.field(13));
    }
    return out;
}

SelectRules::SaveAnswer SelectRules::readSaveList(const HttpAnswer& answer, int kind, bool reward) {
    // The highest field index read, plus one. The reward reads up to field 11 and so needs 12,
    // which also covers fields 4 and 5; that is why its test comes last.
    size_t needed = 1;
    if (kind == 3) needed = 5;
    if (kind == 4) needed = 6;
    if (reward) needed = 12;
    SaveAnswer out;
    out.outcome = outcomeOf(answer, needed);
    // Filled in for every outcome, so that the caller can tell one refusal from another.
    out.code = answer.resultCode;
    if (out.outcome == Outcome::Refused) out.message = answer.field(1);
    if (out.outcome != Outcome::Accepted) return out;
    out.hasP3 = kind == 3;
    if (out.hasP3) out.p3 = VxFunc::toInt(answer.field(4));
    out.hasP4 = kind == 4;
    if (out.hasP4) out.p4 = VxFunc::toInt(answer.field(5));
    if (reward) {
        out.exp = VxFunc::toInt(answer.field(10));
        out.fame = VxFunc::toInt(answer.field(11));
    }
    return out;
}

std::string SelectRules::roleTexts(const std::vector<int>& list) {
    std::string roles;
    for (int n : list) {
        if (!roles.empty()) roles += '#';
        roles += VxFunc::getRoleDataTxt(n);
    }
    return roles;
}

// Both modes build the line with the same sequence of fields; mode 1 passes an empty string where
// mode 2 passes the role texts.
MessageLine SelectRules::roleInfoLine(int mode, const std::vector<int>& list) {
    MessageLine line = VxRequest::commonLine(VxFunc::getGString(GString::OpponentKey), mode);
    line.add(static_cast<long long>(VxFunc::G_S_lnTotalExpPlus))
        .add(static_cast<long>(VxFunc::G_S_lnTotalAbPlus))
        .add(static_cast<long>(VxFunc::G_lnTotalAb))
        .add(joinList(list))
        .add(mode == 2 ? roleTexts(list) : std::string())
        .add("")
        .add(VxFunc::getGString(GString::SerialNo));
    return line;
}

MessageLine SelectRules::setFriendLine(int friendFlag) {
    return VxRequest::commonLine(VxFunc::getGString(GString::OpponentKey), friendFlag == 1 ? 0 : 1);
}

// For roles 4 and 7 with the bonus on, the role part reads text4_bonus4#text7_bonus7. The parts
// follow the order of the joined list.
MessageLine SelectRules::saveListLine(int kind, const std::vector<int>& list, bool equBonus) {
    std::string roles;
    for (int n : list) {
        if (!roles.empty()) roles += '#';
        roles += VxFunc::getRoleDataTxt(n);
        if (!equBonus) continue;
        // A fresh object per role, so no figures of the previous role can remain in it.
        RoleStats stats;
        stats.setDataPlayerFromMem(n);
        roles += '_';
        roles += stats.getEquPlusString();
    }
    MessageLine line = VxRequest::leagueLine(kind, joinList(list), roles);
    line.add(static_cast<long long>(VxFunc::G_S_lnTotalExpPlus))
        .add(static_cast<long>(VxFunc::G_S_lnTotalAbPlus))
        .add(static_cast<long>(VxFunc::G_lnTotalAb))
        .add("");
    return line;
}
