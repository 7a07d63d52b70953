// The open lobby's lists, the league-war list of the province lobby, and the
// work lists (defence, battle, commerce, agriculture) with their time-based
// reward. A player army is listed once it has saved a defence list: that
// list is the team it defends with.
#include <algorithm>

#include "server/core/ArmyPoints.h"
#include "server/core/InputRules.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

constexpr int kPageSize = 10;
constexpr int kLastPage = 10000;
constexpr size_t kNameChars = 5, kEmailChars = 50;
constexpr size_t kEntryFields = 62, kRoleFields = 52;
constexpr int kNoLeague = -1;  // a rank the client shows nothing for
constexpr int64_t kMaxWorkHours = 24;

std::string lobbyRecord(const LobbyEntry& e) {
    const auto cost = duel::price(e);
    std::string r = e.key + "_" + AnswerLine::clean(e.name, "#_") + "_" + std::to_string(e.level);
    for (int64_t p : e.points) r += "_" + std::to_string(p);
    r += "_" + std::to_string(cost[0]) + "_" + std::to_string(cost[1]) + "_" + std::to_string(e.vipLevel > 0 ? 1 : 0) +
         "_" + std::to_string(kNoLeague) + "_" + std::to_string(e.friendOfViewer ? 1 : 0);
    return r;
}

std::string listAnswer(Call& call, int total, const std::vector<LobbyEntry>& entries, std::string_view info) {
    std::string list;
    for (const LobbyEntry& e : entries) list += (list.empty() ? "" : "#") + lobbyRecord(e);
    return AnswerLine().add(0).text(call.data().text("ok")).add(total).text(list).text(info).add(0).str();
}

// The role numbers of a work list and its entries, checked against the
// roles the server knows; the entries come back with the server's own
// equipment sums in place of the client's.
struct WorkList {
    std::vector<int> numbers;
    std::string entriesText;
};

WorkList checkedWorkList(Call& call, const Army& army) {
    WorkList out;
    if (!duel::readNumberList(call.in.text(4), '-', out.numbers)) throw Refusal{ResultCode::Malformed, "malformed"};
    const std::string_view entries = call.in.text(5);
    if (out.numbers.empty() != entries.empty()) throw Refusal{ResultCode::ListRefused, "list_refused"};
    // Each entry is a save string and the client's ten equipment sums.
    std::vector<std::string_view> roleTexts;
    if (!entries.empty())
        for (std::string_view e : RequestReader::splitKeepingEmpty(entries, '#')) {
            const auto fields = RequestReader::splitKeepingEmpty(e, '_');
            if (fields.size() != kEntryFields) throw Refusal{ResultCode::ListRefused, "list_refused"};
            roleTexts.push_back(e.substr(0, static_cast<size_t>(fields[kRoleFields].data() - e.data()) - 1));
        }
    std::vector<int> oldIds;
    if (!duel::readOwnedList(out.numbers, roleTexts, call.tx.roleCopies(army.id), oldIds))
        throw Refusal{ResultCode::ListRefused, "list_refused"};
    for (size_t k = 0; k < roleTexts.size(); ++k) {
        std::string entry(roleTexts[k]);
        for (int64_t v : call.tx.equipmentBonus(army.id, oldIds[k])) entry += "_" + std::to_string(v);
        out.entriesText += (k ? "#" : "") + entry;
    }
    return out;
}

}  // namespace

std::string lobbyList(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(13);
    const Army army = authenticateCommon(call, 10);
    const int page = std::clamp(in.int32(6), 1, kLastPage);
    const int kind = in.int32(7);

    LobbyFilter filter;
    filter.viewerId = army.id;
    std::string_view info;
    switch (kind) {
        case 0:
            // Rivals: one screen of the armies closest to this one's level.
            filter.order = LobbyFilter::Order::NearLevel;
            filter.nearLevel = army.level;
            {
                const auto entries = call.tx.lobbyPage(filter, 0, kPageSize);
                return listAnswer(call, static_cast<int>(entries.size()), entries, call.data().text("lobby_rivals"));
            }
        case 1:
            filter.friendsOnly = true;
            info = call.data().text("lobby_friends");
            break;
        case 2: {
            const std::string_view name = in.text(8), email = in.text(9);
            if (!name.empty() && !isValidName(name, kNameChars)) throw Refusal{ResultCode::BadName, "bad_name"};
            if (!email.empty() && (email.size() > kEmailChars || !isCanInput(email)))
                throw Refusal{ResultCode::BadName, "bad_search"};
            if (name.empty() && email.empty()) throw Refusal{ResultCode::BadName, "bad_search"};
            // Every army shares the operator's address: it finds no one.
            if (name.empty()) return listAnswer(call, 0, {}, call.data().text("search_by_name"));
            filter.nameContains = std::string(name);
            info = call.data().text("lobby_search");
            break;
        }
        case 10: info = call.data().text("lobby_ladder"); break;
        case 11: case 12: case 13: case 14: case 15: {
            static constexpr int kBands[][2] = {{1, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
            filter.minLevel = kBands[kind - 11][0];
            filter.maxLevel = kBands[kind - 11][1];
            info = call.data().text("lobby_band_" + std::to_string(kind));
            break;
        }
        case 16:
            filter.vipOnly = true;
            info = call.data().text("lobby_band_16");
            break;
        default: throw Refusal{ResultCode::Malformed, "malformed"};
    }
    const int total = call.tx.lobbyCount(filter);
    return listAnswer(call, total, call.tx.lobbyPage(filter, (page - 1) * kPageSize, kPageSize), info);
}

std::string leagueWarList(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(14);
    authenticateCommon(call, 10);
    const int page = std::clamp(in.int32(6), 1, kLastPage);
    const int kind = in.int32(7), province = in.int32(13);
    const bool knownKind = kind == 0 || kind == 2 || kind == 11 || kind == 17 || (kind >= 13 && kind <= 16);
    if (!knownKind || province < 1 || province > 13) throw Refusal{ResultCode::Malformed, "malformed"};
    if (kind == 17) return leagueWarLeagues(call, (page - 1) * kPageSize, kPageSize);
    // No league war runs yet: the army kinds answer an empty list that says so.
    return listAnswer(call, 0, {}, call.data().text("no_league_war"));
}

std::string saveWorkList(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(16);
    const Army army = authenticate(call, in.text(2), in.text(1));
    in.int32(6);
    in.int32(8);
    in.int64(9);
    in.int64(10);
    in.int32(11);
    const int kind = in.int32(3);
    if (kind < 1 || kind > 4) throw Refusal{ResultCode::Malformed, "malformed"};
    return storeList(call, army, kind);
}

std::string storeList(Call& call, const Army& army, int kind) {
    const RequestReader& in = call.in;
    const WorkList list = checkedWorkList(call, army);

    // A role works in one list only, province lists included.
    for (const StoredList& other : call.tx.storedLists(army.id)) {
        if (other.kind == kind) continue;
        std::vector<int> taken;
        duel::readNumberList(other.listText, '-', taken);
        for (int n : list.numbers)
            if (std::find(taken.begin(), taken.end(), n) != taken.end())
                throw Refusal{ResultCode::ListRefused, "list_refused"};
    }

    // The reward is for the time the old list worked, as the server saw it.
    const auto old = call.tx.storedList(army.id, kind);
    std::vector<int> oldNumbers;
    if (old) duel::readNumberList(old->listText, '-', oldNumbers);
    const int64_t hours =
        old && !oldNumbers.empty() ? std::clamp<int64_t>((call.now - old->savedAt) / 3600, 0, kMaxWorkHours) : 0;
    // Attack and battle lists do not work.
    const bool rewarded = kind % 10 != 2 && hours > 0;
    const int64_t exp = rewarded ? 10 * hours : 0, fame = rewarded ? hours / 2 : 0;
    std::array<int64_t, 9> produce{};
    if (kind == 3 || kind == 4)
        produce[static_cast<size_t>(kind - 1)] = rewarded ? 20 * hours * static_cast<int64_t>(oldNumbers.size()) : 0;
    const std::array<int64_t, 9> points = addPoints(army.points, produce);
    if (points != army.points) call.tx.setPoints(army.id, points);

    std::string listText;
    for (int n : list.numbers) listText += (listText.empty() ? "" : "-") + std::to_string(n);
    call.tx.putStoredList(army.id, StoredList{kind, listText, list.entriesText, call.now});
    call.tx.recordFigures(army.id, in.int64(12), in.int64(13), in.int64(14),
                          exp * static_cast<int64_t>(oldNumbers.size()));

    AnswerLine out;
    out.add(0).text(call.data().text("list_saved")).add(0).add(0).add(points[2]).add(points[3]);
    for (int k = 6; k < 10; ++k) out.add(0);
    out.add(exp).add(fame);
    return out.str();
}

}  // namespace server
