// The province war's rules, request lines and answer readers.
#include "game/scenes/war/ProvinceRules.h"

#include <algorithm>

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/net/FieldSplit.h"
#include "game/scenes/select/SelectRules.h"

namespace {

// Holds the province war's calculations, the layout of its request lines and the readers of its
// answers, without touching any screen. Each reader first runs readHead, which settles the outcome
// and the message, and goes on to its own fields only when that returns true. Otherwise the caller
// gets the struct with its defaults. The functions keep no state of their own, but the stored
// lists, the head count and the attack line depend on the global role table and settings.
constexpr size_t kProvinceLeast = 16;  // more than 15 fields
constexpr size_t kProvinceTactic = 18;
constexpr size_t kArmyLeast = 32;
constexpr size_t kAttackLeast = 18;
constexpr size_t kNewsLeast = 5;  // shorter news texts are no news
constexpr int kBigDivisor = 10000;

int num(const HttpAnswer& answer, size_t k) {
    return VxFunc::toInt(answer.field(k));
}

// The three outcomes every answer shares before its own fields are read.
template <typename Out>
bool readHead(const HttpAnswer& answer, size_t least, Out& out) {
    // Without a second field there is no message to read, so the outcome keeps the NoAnswer it was
    // created with. From here on the message is filled for refused, malformed and accepted answers
    // alike.
    if (!answer.ok || answer.fields.size() < 2) return false;
    out.message = answer.field(1);
    if (answer.resultCode != 0) {
        out.outcome = AnswerOutcome::Refused;
        return false;
    }
    // Stands until the field count is proved; an answer that is too short leaves with it.
    out.outcome = AnswerOutcome::Malformed;
    if (answer.fields.size() < least) return false;
    out.outcome = AnswerOutcome::Accepted;
    return true;
}

}  // namespace

std::vector<int> ProvinceRules::readStates(std::string_view text) {
    if (text.empty()) return {};
    const std::vector<std::string> pieces = FieldSplit::split(text, '_');
    // All or nothing: 12 pieces give an empty list, for which stateOf returns 0 for each province.
    // Pieces after the 13th are ignored.
    if (pieces.size() < static_cast<size_t>(kProvinces)) return {};
    std::vector<int> out;
    out.reserve(kProvinces);
    for (int i = 0; i < kProvinces; ++i) out.push_back(VxFunc::toInt(pieces[static_cast<size_t>(i)]));
    return out;
}

int ProvinceRules::stateOf(const std::vector<int>& states, int n) {
    if (n < 1 || n > static_cast<int>(states.size())) return 0;
    return states[static_cast<size_t>(n - 1)];
}

std::string ProvinceRules::provinceName(int n) {
    return VxFunc::getDataEnv(kNameText + n);
}

std::vector<int> ProvinceRules::storedList(const std::string& key) {
    // The current number of roles goes along as the limit for the stored numbers.
    return SelectRules::readList(koVxEvn.getStringForKey(key), static_cast<int>(G_aRoleData.size()), false);
}

int ProvinceRules::headsOf(const std::vector<int>& list) {
    int heads = 0;
    for (int n : list) {
        // Role numbers count from 1 and the table from 0. A number outside the table adds no heads
        // instead of reading past its end.
        if (n < 1 || n > static_cast<int>(G_aRoleData.size())) continue;
        heads += VxFunc::getHeadNum(G_aRoleData[static_cast<size_t>(n - 1)]->getValueByName("m_nLevel"));
    }
    return heads;
}

std::string ProvinceRules::shown(int value, int text, int bigText, int64_t high, int64_t low) {
    // The limits themselves still count as small. With high at 999999, the value 999999 is shown
    // in full and 1000000 becomes 100 in the big text. The division drops the remainder, so
    // 1009999 also shows 100.
    if (value > high || value < low) return VxFunc::formatEnv(bigText, value / kBigDivisor);
    return VxFunc::formatEnv(text, value);
}

std::string ProvinceRules::shownPlain(int value, int bigText, int64_t high, int64_t low) {
    if (value > high || value < low) return VxFunc::formatEnv(bigText, value / kBigDivisor);
    return std::to_string(value);
}

std::string ProvinceRules::lineBreaks(std::string_view text, char mark) {
    std::string out(text);
    std::replace(out.begin(), out.end(), mark, '\n');
    return out;
}

std::array<ProvinceRules::Office, ProvinceRules::kOffices> ProvinceRules::readOffices(std::string_view text) {
    std::array<Office, kOffices> out;
    if (text.empty()) return out;
    for (const std::string& entry : FieldSplit::split(text, '#')) {
        const std::vector<std::string> f = FieldSplit::split(entry, '_');
        // An entry needs key, name and office number; a shorter one is skipped and the rest of the
        // list is still read.
        if (f.size() < 3) continue;
        const int office = VxFunc::toInt(f[2]);
        if (office < 1 || office > kOffices) continue;
        // Office 3 lands in slot 2. When two entries name the same office, the later one replaces
        // the earlier.
        out[static_cast<size_t>(office - 1)] = {f[0], f[1]};
    }
    return out;
}

int ProvinceRules::entryCount(std::string_view text) {
    if (text.empty()) return 0;
    // Counts separators, not contents: "a#b" gives 2, and so does "a#".
    return static_cast<int>(std::count(text.begin(), text.end(), '#')) + 1;
}

// --- request lines -------------------------------------------------------------------

MessageLine ProvinceRules::statesLine() {
    return VxRequest::commonLine();
}

MessageLine ProvinceRules::provinceLine(int n, bool askNews) {
    MessageLine line = VxRequest::commonLine(n);
    line.add(askNews ? 1 : 0);
    return line;
}

MessageLine ProvinceRules::tacticsLine(int n, int tactic) {
    return VxRequest::leagueLine(n, tactic);
}

MessageLine ProvinceRules::armyLine(std::string_view key, int n) {
    MessageLine line = VxRequest::commonLine();
    line.add(key).add(n);
    return line;
}

MessageLine ProvinceRules::attackLine(std::string_view key, int n, const std::vector<int>& list, int heads,
                                      int price1, int price2) {
    // The list travels twice, as joined numbers and as the texts of its roles. Heads and prices
    // are sent as the caller worked them out, and the order of the calls is the wire order.
    MessageLine line = VxRequest::commonLine(key, 2);
    line.add(static_cast<long long>(VxFunc::G_S_lnTotalExpPlus))
        .add(static_cast<long>(VxFunc::G_S_lnTotalAbPlus))
        .add(static_cast<long>(VxFunc::G_lnTotalAb))
        .add(SelectRules::joinList(list))
        .add(SelectRules::roleTexts(list))
        .add("")
        .add(n)
        .add(heads)
        .add(price1)
        .add(price2)
        .add(VxFunc::getGString(GString::SerialNo));
    return line;
}

// --- answers -------------------------------------------------------------------------

ProvinceRules::TextAnswer ProvinceRules::readStatesAnswer(const HttpAnswer& answer) {
    TextAnswer out;
    if (readHead(answer, 2, out)) out.text = answer.field(2);
    return out;
}

ProvinceRules::TextAnswer ProvinceRules::readTactics(const HttpAnswer& answer) {
    TextAnswer out;
    // The return value can be dropped because the outcome already tells everything. A minimum of 1
    // never fails here, since readHead has asked for two fields before.
    readHead(answer, 1, out);
    return out;
}

ProvinceRules::ProvinceAnswer ProvinceRules::readProvince(const HttpAnswer& answer) {
    ProvinceAnswer out;
    if (!readHead(answer, kProvinceLeast, out)) return out;
    // V2 to V10 are the enum values 0 to 8, so adding 2 gives the field number: V2 reads field 2,
    // V10 reads field 10. A new value put between them would shift every later one.
    for (int v = V2; v <= V10; ++v) out.values[static_cast<size_t>(v)] = num(answer, static_cast<size_t>(2 + v));
    out.offices = answer.field(11);
    // The enum has gaps from here on, so each field is named by hand.
    out.values[V12] = num(answer, 12);
    out.values[V14] = num(answer, 14);
    // An answer of 16 or 17 fields is still accepted, but V15 stays 0, hasTactic stays false and
    // the news stays empty.
    if (answer.fields.size() < kProvinceTactic) return out;
    out.values[V15] = num(answer, 15);
    const int tactic = num(answer, 16);
    out.hasTactic = true;
    // A tactic the game has no name for counts as the first.
    out.tactic = tactic >= 0 && tactic < kTactics ? tactic : 0;
    // Exactly 18 fields carry no news even when field 17 is there.
    if (answer.fields.size() != kProvinceTactic && answer.field(17).size() >= kNewsLeast)
        out.news = answer.field(17);
    return out;
}

ProvinceRules::ArmyAnswer ProvinceRules::readArmy(const HttpAnswer& answer) {
    ArmyAnswer out;
    if (!readHead(answer, kArmyLeast, out)) return out;
    // Field k + 2 goes to place k, so the 16 places hold fields 2 to 17; number() takes the field
    // number and undoes the shift.
    for (size_t k = 0; k < out.numbers.size(); ++k) out.numbers[k] = num(answer, k + 2);
    out.line = answer.field(18);
    out.chronicle = lineBreaks(answer.field(19), '_');
    out.listCount = entryCount(answer.field(20));
    out.team = answer.field(21);
    // A lone "0" means no team and would otherwise count as one entry. The team text itself keeps
    // the "0" here.
    out.teamCount = entryCount(out.team == "0" ? std::string() : out.team);
    out.price1 = num(answer, 22);
    out.price2 = num(answer, 23);
    out.name = answer.field(24);
    out.rank = num(answer, 25);
    out.leagueRank = num(answer, 28);
    out.value29 = num(answer, 29);
    out.truce = num(answer, 30) >= 1;
    return out;
}

ProvinceRules::AttackAnswer ProvinceRules::readAttack(const HttpAnswer& answer) {
    AttackAnswer out;
    if (!readHead(answer, kAttackLeast, out)) return out;
    out.team = answer.field(2) == "0" ? std::string() : answer.field(2);
    // Places 0 to 5 take fields 3 to 8.
    for (size_t k = 0; k < out.texts.size(); ++k) out.texts[k] = answer.field(3 + k);
    out.vipLevel = num(answer, 9);
    out.extra = answer.field(10);
    out.reportKey = answer.field(11);
    for (size_t k = 0; k < out.battle.size(); ++k) out.battle[k] = num(answer, 12 + k);
    const int tactic = num(answer, 17);
    // A number outside 0 to 4 falls back to 0, so that the tactic can serve as an index.
    out.tactic = tactic >= 0 && tactic < kTactics ? tactic : 0;
    return out;
}
