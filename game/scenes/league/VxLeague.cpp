// The league request lines, their answer readers and the list entries.
#include "game/scenes/league/VxLeague.h"

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"
#include "game/net/FieldSplit.h"

namespace {

// Turns the league state held in global strings into request lines, and server answers into plain
// structs. Each reader first calls startReading with the number of fields it needs, then parses
// its own fields and sets Accepted last, so a caller that sees Accepted has a completely read
// struct. Entry lists arrive as one string, which members and leagues split at '#' and then at
// '_'. The remaining functions turn numbers into texts and colours for the scenes.
constexpr int kPageText = 400;
constexpr int kMembersText = 938;
constexpr int kOneMemberText = 1540;
constexpr int kCreateFields = 3;

struct RankLook {
    int text;
    engine::Color3B colour;
};
// The index is the rank itself, so the order matters: rank 2 gives text 867. rankText and
// rankColour take their upper limit from the size of this table.
constexpr RankLook kRanks[] = {
    {854, {255, 0, 0}},
    {866, {255, 0, 0}},
    {867, {255, 102, 0}},
    {855, {0, 153, 204}},
};

// A number field the screens show but do not rely on: unreadable reads as `otherwise`.
int32_t lenient(const std::string& text, int32_t otherwise) {
    int32_t value = 0;
    return RecordField::toInt32(text, value) ? value : otherwise;
}

// A missing field reads as empty text, so a short entry yields defaults instead of an access past
// the end.
std::string at(const std::vector<std::string>& fields, size_t k) {
    return k < fields.size() ? fields[k] : std::string();
}

std::string armyName() {
    return koVxEvn.getStringForKey("ARMY_NAME");
}

}  // namespace

std::string VxLeague::ownCode() {
    return VxFunc::getGString(GString::LeagueId1);
}

std::string VxLeague::memberCode() {
    return VxFunc::getGString(GString::LeagueId2);
}

// --- request lines ------------------------------------------------------------

MessageLine VxLeague::homeLine() {
    return VxRequest::leagueLine("", armyName(), 0);
}

// Differs from infoLine only in the league it names: the led one here, the one in ChosenLeague
// there.
MessageLine VxLeague::manageLine() {
    return VxRequest::leagueLine(ownCode(), "", 2);
}

MessageLine VxLeague::infoLine() {
    return VxRequest::leagueLine(VxFunc::getGString(GString::ChosenLeague), "", 2);
}

MessageLine VxLeague::leaveLine() {
    return VxRequest::leagueLine("", memberCode(), kLeave);
}

MessageLine VxLeague::applyLine() {
    return VxRequest::leagueLine("", VxFunc::getGString(GString::ChosenLeague), kApply);
}

// The army comes first and the league second; giveLine puts the same two the other way round.
MessageLine VxLeague::decideLine(int action) {
    return VxRequest::leagueLine(VxFunc::getGString(GString::OpponentKey), ownCode(), action);
}

MessageLine VxLeague::armyListLine(int page, int kind, std::string_view code) {
    return VxRequest::commonLine(page, kind, code);
}

MessageLine VxLeague::leagueListLine(int page, int mode, std::string_view search) {
    return VxRequest::commonLine(page, mode, search, "");
}

MessageLine VxLeague::createLine(int mode, std::string_view name, std::string_view notice) {
    return VxRequest::leagueLine(mode, name, notice, 0, 0);
}

// The request carries a name even when only the notice changes, so the stored one goes along.
MessageLine VxLeague::editLine(std::string_view notice) {
    return createLine(kEdit, VxFunc::getGString(GString::LeagueName), notice);
}

MessageLine VxLeague::messageLine() {
    return VxRequest::commonLine(kFoundingMessage, 0);
}

// Both army popups use this line. The reward popup therefore shows the same army as the panel
// beneath it, as long as OpponentKey is left alone.
MessageLine VxLeague::armyInfoLine() {
    MessageLine line = VxRequest::commonLine();
    line.add(VxFunc::getGString(GString::OpponentKey));
    return line;
}

MessageLine VxLeague::giveLine(int first, int second) {
    return VxRequest::leagueLine(ownCode(), VxFunc::getGString(GString::OpponentKey), first, second, 0);
}

// --- answers ------------------------------------------------------------------

VxLeague::Detail VxLeague::readDetail(const HttpAnswer& answer) {
    Detail out;
    if (!startReading(answer, kDetailFields, out)) return out;
    // Parsing goes into a copy. If the level is unreadable, the caller gets `out` with just what
    // startReading put there and no half-filled fields.
    Detail read = out;
    // The one strict number here, because exists() depends on it: level 0 is an accepted answer
    // that says there is no league.
    if (!RecordField::toInt32(answer.field(3), read.level)) return out;
    read.code = answer.field(2);
    read.name = answer.field(4);
    read.notice = answer.field(5);
    read.text = answer.field(7);
    // -1 lies outside the rank table, so an unreadable rank shows the fallback text and not the
    // look of rank 0.
    read.rank = lenient(answer.field(8), -1);
    read.members = lenient(answer.field(9), 0);
    read.funds = lenient(answer.field(12), 0);
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

VxLeague::Page VxLeague::readPage(const HttpAnswer& answer) {
    Page out;
    if (!startReading(answer, 5, out)) return out;
    Page read = out;
    // A negative total is refused like an unreadable one; 0 is accepted and means an empty list.
    if (!RecordField::toInt32(answer.field(2), read.total) || read.total < 0) return out;
    read.entries = answer.field(3);
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

VxLeague::Created VxLeague::readCreated(const HttpAnswer& answer) {
    Created out;
    if (!startReading(answer, kCreateFields, out)) return out;
    // A code that names no league would leave the army leading nothing.
    if (!isLeagueCode(answer.field(2))) return out;
    out.code = answer.field(2);
    out.outcome = AnswerOutcome::Accepted;
    return out;
}

VxLeague::Reply VxLeague::readEdited(const HttpAnswer& answer) {
    Reply out;
    if (startReading(answer, 3, out)) out.outcome = AnswerOutcome::Accepted;
    return out;
}

VxLeague::Reply VxLeague::readReply(const HttpAnswer& answer) {
    Reply out;
    if (startReading(answer, 2, out)) out.outcome = AnswerOutcome::Accepted;
    return out;
}

VxLeague::Reply VxLeague::readMessage(const HttpAnswer& answer) {
    Reply out;
    if (!startReading(answer, 3, out)) return out;
    // Replaces whatever message startReading set, so on Accepted the message is the text to
    // confirm.
    out.message = answer.field(2);
    out.outcome = AnswerOutcome::Accepted;
    return out;
}

VxLeague::Army VxLeague::readArmy(const HttpAnswer& answer) {
    Army out;
    if (!startReading(answer, kDetailFields, out)) return out;
    Army read = out;
    // The order is that of fields 2 to 7: gold is field 2 and level, at k = 5, is field 7. One
    // unreadable number rejects the whole answer.
    int32_t* numbers[] = {&read.gold, &read.grain, &read.trade, &read.harvest, &read.merit, &read.level};
    for (size_t k = 0; k < std::size(numbers); ++k) {
        if (!RecordField::toInt32(answer.field(2 + k), *numbers[k])) return out;
    }
    read.vip = lenient(answer.field(8), 0) >= 1;
    read.name = answer.field(9);
    read.rank = lenient(answer.field(10), -1);
    read.truce = lenient(answer.field(11), 0) >= 1;
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

// --- list entries -------------------------------------------------------------

std::vector<VxLeague::Member> VxLeague::members(std::string_view entries) {
    std::vector<Member> out;
    for (const std::string& entry : FieldSplit::split(entries, '#')) {
        const std::vector<std::string> f = FieldSplit::split(entry, '_');
        if (f.empty()) continue;
        Member m;
        m.army = at(f, 0);
        m.shown = at(f, 1);
        // The fields are not read in order: "a7_Bo_120_1_0_1" gives army a7, shown Bo, figure 120,
        // vip true, rank 0 and marked true.
        m.vip = lenient(at(f, 3), 0) >= 1;
        m.figure = lenient(at(f, 2), 0);
        m.rank = lenient(at(f, 4), -1);
        m.marked = lenient(at(f, 5), 0) != 0;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<VxLeague::League> VxLeague::leagues(std::string_view entries) {
    std::vector<League> out;
    for (const std::string& entry : FieldSplit::split(entries, '#')) {
        const std::vector<std::string> f = FieldSplit::split(entry, '_');
        if (f.empty()) continue;
        // Field 2 is skipped: "L1_Fox_x_12_hi" gives code L1, name Fox, 12 members and the line
        // hi.
        out.push_back({at(f, 0), at(f, 1), lenient(at(f, 3), 0), at(f, 4)});
    }
    return out;
}

std::string VxLeague::rankText(int rank, int other) {
    if (rank >= 0 && rank < static_cast<int>(std::size(kRanks)))
        return VxFunc::getDataEnv(kRanks[rank].text);
    // Pass 0 or less as `other` to get an empty text for a rank outside the table.
    return other > 0 ? VxFunc::getDataEnv(other) : std::string();
}

engine::Color3B VxLeague::rankColour(int rank, const engine::Color3B& plain) {
    if (rank >= 0 && rank < static_cast<int>(std::size(kRanks))) return kRanks[rank].colour;
    return plain;
}

std::string VxLeague::membersText(int count) {
    return VxFunc::formatEnv(count == 1 ? kOneMemberText : kMembersText, count);
}

std::string VxLeague::pageText(int total, int page, int perPage) {
    if (total < 1) return {};
    // Rounds up without counting a page too many: at 5 per page, 10 entries give 9 / 5 + 1 = 2
    // pages and 11 give 10 / 5 + 1 = 3. perPage must not be 0.
    return VxFunc::formatEnv(kPageText, page, (total - 1) / perPage + 1);
}

bool VxLeague::cleanText(std::string_view typed, std::string& clean) {
    // `clean` is overwritten even when the result is false, so its earlier content is lost either
    // way.
    clean = VxFunc::replaceDeli(typed, '.');
    return !clean.empty() && VxFunc::isCanInput3(clean);
}

std::string VxLeague::levelText(const Army& army) {
    return VxFunc::formatEnv(army.vip ? 632 : 427, army.level);
}
