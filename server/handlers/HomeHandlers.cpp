// The home base's requests: the army sync (the one place the server's figures
// reach the client), the army level-up, the daily sign-in and the pages of
// the information scene. Every figure comes from the server's own record.
#include <algorithm>

#include "server/core/ArmyPoints.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

constexpr int kTopLevel = 9;
constexpr int kMessagesPerPage = 5;

// H4, H5 and V of the common head, then T1 T2 T3: read as numbers and texts
// so a broken line is refused, not used.
void readCommonHead(const RequestReader& in) {
    in.int32(3);
    in.text(4);
    in.int32(5);
}

int readTail(const RequestReader& in, size_t first) {
    in.int64(first);
    in.int64(first + 1);
    return in.int32(first + 2);  // the language
}

// The army of a request with nothing of its own: the common head and tail.
Army plainRequest(Call& call) {
    call.in.expectCount(9);
    Army army = authenticate(call, call.in.text(2), call.in.text(1));
    readCommonHead(call.in);
    readTail(call.in, 6);
    return army;
}

int64_t capped(const Army& army, size_t k) { return std::clamp<int64_t>(army.points[k], 0, pointCap(k)); }

// A league code the client takes as one: more than 6 characters.
std::string leagueCode(const std::string& code) { return code.size() > 6 ? AnswerLine::clean(code, "-#_") : ""; }

// The hub's info text: "-" is the client's line break, so only the
// designer's text may hold one.
std::string infoText(const Call& call, const Army& army) {
    if (!army.infoText.empty()) return army.infoText;
    return call.data().fill("army_info", {AnswerLine::clean(army.name, "-"), std::to_string(army.level),
                                          std::to_string(capped(army, 4))});
}

template <typename T, typename Write>
std::string joined(const std::vector<T>& items, char separator, Write write) {
    std::string out;
    for (const T& item : items) {
        if (!out.empty()) out.push_back(separator);
        write(out, item);
    }
    return out;
}

std::string oreText(const std::array<int64_t, 8>& ore) {
    std::string out;
    for (size_t k = 0; k < ore.size(); ++k) out += (k ? "_" : "") + std::to_string(ore[k]);
    return out;
}

std::string catalogueText(const Catalogue& catalogue) {
    return joined(catalogue.equipment(), '#', [](std::string& out, const EquipmentRecord& e) {
        out += std::to_string(e.eqid) + "_" + std::to_string(e.kindid) + "_" + std::to_string(e.type) + "_" +
               AnswerLine::clean(e.name, "#_") + "_" + AnswerLine::clean(e.picture, "#_") + "_" +
               AnswerLine::clean(e.canlist, "#_");
    });
}

std::string ownedText(const std::vector<OwnedPiece>& pieces) {
    const std::string text = joined(pieces, '#', [](std::string& out, const OwnedPiece& p) {
        out += std::to_string(p.eaid) + "_" + std::to_string(p.eqid) + "_" + std::to_string(p.lv) + "_" +
               std::to_string(p.roleid) + "_" + std::to_string(p.roleidb) + "_" + std::to_string(p.exp);
        for (int64_t v : p.stats) out += "_" + std::to_string(v);
    });
    // The client keeps its list when this is 5 characters or fewer; "0" keeps
    // the answer at its 15 fields.
    return text.empty() ? "0" : text;
}

// A stored message as the information scene may show it: line feeds kept,
// any other control byte, separator or "%" made a space.
std::string shown(std::string_view text, std::string_view alsoForbidden = {}) {
    std::string out(text);
    for (char& c : out)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) c = ' ';
    return AnswerLine::clean(out, std::string("#%") + std::string(alsoForbidden));
}

// Five messages in one text. The client takes the part before the first "."
// as the page title, so the first message's title leads; the others follow
// after a blank line with their title on a line of its own.
std::string pageText(const std::vector<Message>& messages) {
    std::string text;
    for (const Message& m : messages) {
        const std::string title = shown(m.title, "."), body = shown(m.body);
        if (text.empty())
            text = title + "." + body;
        else
            text += "\n\n" + (title.empty() ? body : title + "\n" + body);
    }
    return text;
}

}  // namespace

std::string armySync(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(16);
    const Army army = authenticate(call, in.text(2), in.text(1));
    readCommonHead(in);
    readTail(in, 6);
    const int policy = in.int32(9);
    const std::string_view envText = in.text(10), rolesText = in.text(11);
    const std::string deviceDesc = AnswerLine::clean(in.text(12).substr(0, std::min<size_t>(in.text(12).size(), 200)));
    const std::string serial = AnswerLine::clean(in.text(13).substr(0, std::min<size_t>(in.text(13).size(), 64)));
    in.int32(14);  // what the client lacks: it gets everything anyway
    in.int32(15);

    call.tx.setSyncState(army.id, serial, policy != 0 ? 1 : 0);
    // A backup that does not read is dropped and the sync answers as usual:
    // the server takes no figure from it, and refusing would lock the hub.
    if (!envText.empty() && !rolesText.empty()) keepBackup(call, army, envText, rolesText, deviceDesc, "armysync");

    const LeagueCodes leagues = call.tx.leagueCodes(army.id);
    AnswerLine out;
    out.add(0).text(call.data().text("synced"));
    for (size_t k = 0; k < 5; ++k) out.add(capped(army, k));
    out.add(army.level)
        .add(army.vipLevel)
        .text(infoText(call, army))
        .text(leagueCode(leagues.led))
        .text(leagueCode(leagues.belongsTo))
        .text(oreText(call.tx.ore(army.id, call.data().newArmy().ore)))
        .text(catalogueText(call.data().catalogue()))
        .text(ownedText(call.tx.ownedEquipment(army.id)));
    return out.str();
}

std::string levelUp(Call& call) {
    const Army army = plainRequest(call);

    // The request carries no level: the price is the server's own.
    const int64_t level = army.level;
    if (level >= kTopLevel) throw Refusal{ResultCode::NotAllowed, "level_top"};
    const int64_t merit = 200 * level * level, gold = 1000 * level * level, grain = 500 * level * level;
    if (army.points[4] < merit || army.points[0] < gold || army.points[1] < grain)
        throw Refusal{ResultCode::NotEnough, "level_short",
                      {std::to_string(level + 1), std::to_string(merit), std::to_string(gold), std::to_string(grain)}};

    // Merit is a threshold, not a price: the answer carries no P5, so the
    // client keeps its own and the two stay in step.
    std::array<int64_t, 9> points = army.points;
    points[0] -= gold;
    points[1] -= grain;
    if (!call.tx.setStanding(army, static_cast<int>(level + 1), points))
        throw StoreConflict("the army changed during its level-up");

    return AnswerLine()
        .add(0)
        .text(call.data().fill("level_up", {std::to_string(level + 1)}))
        .add(points[0])
        .add(points[1])
        .add(level + 1)
        .str();
}

std::string signIn(Call& call) {
    const Army army = plainRequest(call);

    const int today = serverDate(call.now);
    const std::vector<SignInPresent>& calendar = call.data().signInCalendar();
    const std::optional<SignInRecord> before = call.tx.signIn(army.id);
    // A clock set back counts as the same day: one present per day, never two.
    if (before && before->lastDate >= today) throw Refusal{ResultCode::NotAllowed, "signed_today"};
    // A cycle is the calendar's days within one month: it starts again on the
    // first sign-in of a month or after the last present.
    const bool newCycle = !before || before->daysSigned >= static_cast<int>(calendar.size()) ||
                          before->cycleStart / 100 != today / 100;
    SignInRecord after;
    after.lastDate = today;
    after.daysSigned = newCycle ? 1 : before->daysSigned + 1;
    after.cycleStart = newCycle ? today : before->cycleStart;
    if (!call.tx.putSignIn(army.id, before, after)) throw Refusal{ResultCode::NotAllowed, "signed_today"};

    const SignInPresent& present = calendar[static_cast<size_t>(after.daysSigned - 1)];
    std::array<int64_t, 9> deltas{};
    std::copy(present.points.begin(), present.points.end(), deltas.begin());
    const std::array<int64_t, 9> points = addPoints(army.points, deltas);
    if (!call.tx.setStanding(army, army.level, points)) throw StoreConflict("the army changed during its sign-in");

    const bool lastOfCycle = after.daysSigned == static_cast<int>(calendar.size());
    AnswerLine out;
    out.add(0).text(call.data().text("ok"));
    for (size_t k = 0; k < 4; ++k) out.add(points[k]);
    out.add(after.daysSigned)
        .add(present.points[0])
        .add(0)
        .add(0)
        .add(points[4])
        .add(points[5])
        .text(call.data().fill("sign_in_present", {present.name}))
        .text(present.text)
        .text("")
        .text(joined(calendar, '#', [](std::string& s, const SignInPresent& p) { s += AnswerLine::clean(p.name, "#"); }))
        .add(after.daysSigned)
        .add(lastOfCycle ? 1 : 0)  // red on the day that completes the calendar, else blue
        .add(0);                   // the colour is read only when it is not the last field
    return out.str();
}

std::string messagePage(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(12);
    // The information scene opens without an army too: an empty name reads
    // the pages for everyone.
    const bool hasArmy = !in.text(2).empty();
    const int64_t armyId = hasArmy ? authenticate(call, in.text(2), in.text(1)).id : 0;
    readCommonHead(in);
    const int category = in.int32(6);
    in.int32(7);
    const int language = readTail(in, 8);
    const int page = in.int32(11);
    static constexpr int kPublic[] = {15, 16, 23}, kPerArmy[] = {24, 27};
    const bool isPublic = std::find(std::begin(kPublic), std::end(kPublic), category) != std::end(kPublic);
    const bool isPerArmy = std::find(std::begin(kPerArmy), std::end(kPerArmy), category) != std::end(kPerArmy);
    if ((!isPublic && !isPerArmy) || page < 1) throw Refusal{ResultCode::Malformed, "malformed"};
    if (isPerArmy && !hasArmy) throw Refusal{ResultCode::LoginFailed, "needs_army"};

    const int total = call.tx.messageCount(category, armyId, language);
    const int pages = std::max(1, (total + kMessagesPerPage - 1) / kMessagesPerPage);
    const std::vector<Message> messages =
        page > pages ? std::vector<Message>{}
                     : call.tx.messages(category, armyId, language, (page - 1) * kMessagesPerPage, kMessagesPerPage);
    // An empty category or a page past the last reads as a page of its own,
    // so the scene shows a text and keeps its page buttons.
    const std::string text = messages.empty() ? call.data().text("no_messages") : pageText(messages);
    return AnswerLine().add(0).text(call.data().text("ok")).text(text).add(total).str();
}

}  // namespace server
