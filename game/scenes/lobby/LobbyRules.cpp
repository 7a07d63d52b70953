// The lobbies' two descriptions, request line, readers and record looks.
#include "game/scenes/lobby/LobbyRules.h"

#include <algorithm>

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/StringUtil.h"

namespace {

// Holds the lobby logic that needs no screen. A Design describes either lobby, and listLine,
// lookOf and hiddenText adapt to it. An answer passes through readList, its list text through
// readRecords, and each record through lookOf for display and hiddenText for storage in its
// button. readHidden later recovers the picked army from that stored text, so the field order of
// these two functions must change together.
const engine::Color3B kFriendColor{51, 153, 102};
const engine::Color3B kLevelColor{102, 204, 255};
const engine::Color3B kVipColor{255, 102, 0};
const engine::Color3B kLeagueNameColor{255, 255, 153};
// Indexed by a record's state, as is kStateColors; lookOf checks the range against this array
// alone, so both need the same length.
constexpr std::array<int, 4> kStateTexts = {854, 866, 867, 855};
const std::array<engine::Color3B, 4> kStateColors = {
    {{255, 0, 0}, {255, 0, 0}, {255, 255, 0}, {0, 255, 255}}};

constexpr int kLevelText = 486;
constexpr int kVipText = 633;
constexpr int kMembersText = 973;
constexpr int kScoreText = 974;
constexpr int kMembersBigText = 975;
constexpr int kScoreBigText = 976;

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. One ASCII letter
// and one three-byte character make 4 bytes but count as 2.
size_t charCount(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A league's funds and score shown in ten-thousands once they grow long.
std::string bigValue(int value, int text, int bigText) {
    // Both limits keep the plain number within six characters, the minus sign included. 999999 is
    // shown in full, 1234567 becomes 123, and -123456 becomes -12 because the division truncates
    // towards zero.
    if (value > 999999 || value < -99999) return VxFunc::formatEnv(bigText, value / 10000);
    return VxFunc::formatEnv(text, value);
}

}  // namespace

LobbyRules::Design LobbyRules::openLobby() {
    Design d;
    d.tag = "vx_ko_enemylist";
    d.pathText = 478;
    // Each entry is tag, label text and kind. Tags 9990 and 9801 both ask for kind 11, so a kind
    // does not identify a single button.
    d.kinds = {{9998, 476, 0},  {9999, 475, 1},  {9994, 480, 2},  {9991, 544, 10},
               {9990, 543, 11}, {9801, 545, 11}, {9802, 546, 12}, {9803, 547, 13},
               {9804, 548, 14}, {9805, 549, 15}, {9806, 550, 16}};
    d.startText = 651;
    d.backText = 474;
    d.ladderCache = true;
    return d;
}

LobbyRules::Design LobbyRules::provinceLobby(bool leagueWar) {
    Design d;
    d.province = true;
    d.leagueWar = leagueWar;
    d.tag = leagueWar ? "vx_ko_enemylistlg" : "vx_ko_enemylistzhou";
    d.pathText = leagueWar ? 970 : 819;
    // The league war changes one entry: 9802 lists kLeagueKind in place of kind 12. Tag 9999 is
    // absent because homeText claims it below.
    d.kinds = {{9998, 476, 0},
               {9994, 480, 2},
               {9990, 806, 11},
               {9801, 807, 11},
               {9802, leagueWar ? 969 : 808, leagueWar ? kLeagueKind : 12},
               {9803, 809, 13},
               {9804, 810, 14},
               {9805, 811, 15},
               {9806, 812, 16}};
    d.startText = 802;
    d.backText = 804;
    d.homeText = 789;
    return d;
}

MessageLine LobbyRules::listLine(const Design& design, int page, int kind, std::string_view name,
                                 std::string_view mail, int province) {
    MessageLine line = VxRequest::commonLine(page, kind, name, mail);
    // The open lobby ignores the province argument.
    if (design.province) line.add(province);
    return line;
}

LobbyRules::ListAnswer LobbyRules::readList(const HttpAnswer& answer) {
    ListAnswer out;
    // Too short to hold a result and a message, so the outcome stays NoAnswer and the message
    // empty.
    if (!answer.ok || answer.fields.size() < 2) return out;
    const size_t n = answer.fields.size();
    out.message = answer.field(1);
    // Read before the result is judged, so a refusal with enough fields carries its info too.
    if (n > 5) out.info = answer.field(4);
    if (answer.resultCode != 0) {
        out.outcome = AnswerOutcome::Refused;
        return out;
    }
    // Field 4 alone is not enough: an answer with exactly 5 fields and result 0 is still
    // Malformed, while 6 fields are accepted.
    if (n <= 5) {
        out.outcome = AnswerOutcome::Malformed;
        return out;
    }
    out.outcome = AnswerOutcome::Accepted;
    out.total = std::max(0, VxFunc::toInt(answer.field(2)));
    out.list = answer.field(3);
    return out;
}

std::vector<LobbyRules::Record> LobbyRules::readRecords(std::string_view listText) {
    std::vector<Record> out;
    const StringUtil* util = StringUtil::sharedStrUtil();
    for (const std::string& entry : util->split(listText, '#')) {
        if (out.size() >= static_cast<size_t>(kPageSize)) break;
        const std::vector<std::string> f = util->split(entry, '_');
        auto text = [&f](size_t k) { return k < f.size() ? f[k] : std::string(); };
        auto number = [&f](size_t k) { return k < f.size() ? VxFunc::toInt(f[k]) : 0; };
        Record r;
        // The real number of fields is kept because the defaults hide it; lookOf and hiddenText
        // use it to tell a missing field from a zero.
        r.fieldCount = f.size();
        r.key = text(0);
        r.name = text(1);
        r.level = number(2);
        for (size_t k = 0; k < r.figures.size(); ++k) r.figures[k] = number(3 + k);
        r.cost1 = number(8);
        r.cost2 = number(9);
        r.vip = number(10);
        // Here a missing field must not become 0, which is a valid state with its own text and
        // colour.
        r.state = f.size() > 11 ? number(11) : -1;
        r.mark = text(12);
        r.text13 = text(13);
        r.text14 = text(14);
        r.value15 = number(15);
        r.value16 = number(16);
        r.value17 = number(17);
        r.value18 = number(18);
        out.push_back(std::move(r));
    }
    return out;
}

LobbyRules::Look LobbyRules::lookOf(const Record& record, const Design& design, int kind,
                                    std::string_view ownName) {
    Look look;
    const bool friendly = VxFunc::toInt(record.mark) != 0;
    const bool vip = record.vip >= 1;
    look.name = record.name;
    look.nameColor = friendly ? kFriendColor : engine::Color3B::WHITE;
    look.line = VxFunc::formatEnv(vip ? kVipText : kLevelText, record.level);
    look.lineColor = vip ? kVipColor : kLevelColor;
    // A state outside 0 to 3, such as -1 for a missing field, leaves the state text empty.
    if (record.state >= 0 && record.state < static_cast<int>(kStateTexts.size())) {
        look.state = VxFunc::getDataEnv(kStateTexts[static_cast<size_t>(record.state)]);
        look.stateColor = kStateColors[static_cast<size_t>(record.state)];
    }
    if (design.province) {
        // In a province the line shows text14, so vip moves from the line's colour to the name's.
        // The friend colour wins: a friendly vip stays green.
        if (!friendly && vip) look.nameColor = kVipColor;
        look.lineColor = kLevelColor;
        look.line = record.text14;
        if (kind == kLeagueKind) {
            look.name = record.text14;
            look.nameColor = kLeagueNameColor;
            // value18 is present only from 19 fields on. A shorter record shows 0 for both
            // figures, so members and score are never mixed from a partial one.
            const bool scored = record.fieldCount > 18;
            look.line = bigValue(scored ? record.value17 : 0, kMembersText, kMembersBigText);
            look.state = bigValue(scored ? record.value18 : 0, kScoreText, kScoreBigText);
        }
    }
    // The army's own entry is shown, never fought.
    look.pickable = !record.key.empty() && record.name != ownName;
    return look;
}

std::string LobbyRules::hiddenText(const Record& r, const Design& design) {
    std::vector<std::string> f = {r.key, std::to_string(r.level), std::to_string(r.cost1), std::to_string(r.cost2)};
    for (int v : r.figures) f.push_back(std::to_string(v));
    f.push_back(std::to_string(r.vip));
    // A missing state of -1 is stored as 0, so readHidden cannot tell it from a real 0.
    f.push_back(std::to_string(std::max(r.state, 0)));
    f.push_back(r.mark);
    if (design.province) {
        const std::array<std::string, 4> extra = {r.text13, r.text14, std::to_string(r.value15),
                                                  std::to_string(r.value16)};
        // Stops at the fields the record really had, since readHidden counts them. A record of 15
        // fields adds two, one of 16 adds three, and three is where isLeague() turns true.
        for (size_t k = 0; k < extra.size() && 13 + k < r.fieldCount; ++k) f.push_back(extra[k]);
    }
    std::string out;
    for (size_t k = 0; k < f.size(); ++k) {
        // No escaping is needed for records from readRecords, whose texts were split at this same
        // character.
        if (k) out += '_';
        out += f[k];
    }
    return out;
}

LobbyRules::Pick LobbyRules::readHidden(std::string_view text) {
    // Split by hand: an empty last field (an empty mark) still counts.
    std::vector<std::string_view> f;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('_', start);
        // Runs at least once, so even an empty text yields one empty field and f[0] below is
        // valid.
        f.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    auto number = [&f](size_t k) { return k < f.size() ? VxFunc::toInt(f[k]) : 0; };
    Pick p;
    p.key = std::string(f[0]);
    p.level = number(1);
    p.cost1 = number(2);
    p.cost2 = number(3);
    // The positions are those of hiddenText, not of the list: the figures take 4 to 8, vip follows
    // at 9, state at 10 and the mark at 11.
    for (size_t k = 0; k < p.figures.size(); ++k) p.figures[k] = number(4 + k);
    p.vip = number(9);
    p.state = number(10);
    if (f.size() > 11) p.mark = std::string(f[11]);
    // Twelve fields are fixed and the rest are extras, capped at 4: a text of 15 fields gives 3.
    p.extraFields = f.size() > 12 ? std::min<size_t>(f.size() - 12, 4) : 0;
    return p;
}

bool LobbyRules::searchAllowed(std::string_view name, std::string_view mail) {
    if (name.empty() && mail.empty()) return false;
    // The name is limited in characters but the mail in bytes. Five three-byte characters pass the
    // length check with 15 bytes. If both boxes are filled, both must pass.
    if (!name.empty() && (charCount(name) > kNameLength || !VxFunc::isCanInput2(name))) return false;
    if (!mail.empty() && (mail.size() > kMailLength || !VxFunc::isCanInput(mail))) return false;
    return true;
}
