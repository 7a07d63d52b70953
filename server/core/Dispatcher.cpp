// Envelope, routing and the one transaction of a request.
#include "server/core/Dispatcher.h"

#include <charconv>

#include "game/net/VxCodec.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

// Path texts of the data pack the game posts to. Each has its handler; a
// path listed before its handler exists is answered "not open yet".
constexpr int kVersionCheck = 200, kCreateArmy = 449, kUseCode = 531, kIssueCode = 530, kMessage = 509;
constexpr int kArmySync = 471, kLevelUp = 468, kSignIn = 462;
constexpr int kBattleReport = 505, kRoleInfo = 496, kSetFriend = 497, kSaveList = 460, kEnemyList = 478,
              kEnemyListLeague = 970;
constexpr int kMyTools = 628, kUseTool = 630, kPieceQuote = 1085, kPieceLevelUp = 1086, kEquipChange = 1082,
              kToolList = 617, kToolBuy = 623, kEquipList = 1028, kOreList = 1050, kEquipBuy = 1047, kOreBuy = 1056;
constexpr int kProvinceReport = 842, kSaveProvinceList = 800, kProvinceLobby = 819, kProvinceStates = 742,
              kProvinceInfo = 792, kTactics = 906, kArmyInfo = 830, kProvinceAttack = 841;
constexpr int kLeagueInfo = 932, kLeagueMember = 944, kLeagueArmies = 952, kLeagueList = 935, kLeagueEdit = 931,
              kArmyPanel = 954, kLeagueGift = 967;
// Only numbers in this list get a route. A new constant must be added here as well as in pick, or
// its path is answered with 404 before pick is reached.
constexpr int kPathTexts[] = {200, 449, 531, 530, 471, 468, 462, 509, 505, 842, 496, 497, 460, 800,
                              478, 819, 970, 742, 792, 906, 830, 841, 628, 630, 1085, 1086, 1082, 617,
                              623, 1028, 1050, 1047, 1056, 932, 944, 952, 935, 931, 954, 967};

// Throws instead of returning a line, so the transaction ends with nothing written and handleLine
// turns the Refusal into the answer.
std::string notOpenYet(Call&) { throw Refusal{ResultCode::NotOpenYet, "not_open_yet"}; }

// Chosen by pick when the field count on a shared path fits neither of its requests.
std::string malformed(Call&) { throw Refusal{ResultCode::Malformed, "malformed"}; }

// Reads the code back from the finished line, so metrics and log show what the client was sent:
// "7^done" gives 7, and a line that does not start with a number gives -1.
int resultOf(const std::string& line) {
    int code = -1;
    const size_t end = std::min(line.find('^'), line.size());
    std::from_chars(line.data(), line.data() + end, code);
    return code;
}

std::string wrap(const std::string& line) {
    // Each worker thread keeps its buffer, so an answer costs one allocation.
    thread_local std::vector<uint8_t> buffer;
    VxCodec::EncodeForHttp(line, buffer);
    // The client reads up to the first zero byte; the buffer's padding stays home.
    auto end = buffer.end();
    while (end != buffer.begin() && end[-1] == 0) --end;
    return std::string(buffer.begin(), end);
}

}  // namespace

Dispatcher::Dispatcher(Services& services) : services_(services) {
    for (int n : kPathTexts) {
        const std::string& path = services.data.envText(n);
        // A number with no text in the data pack gets no route, as an empty path would otherwise
        // match a POST to "/".
        if (!path.empty()) routes_.emplace(path, Route{n, path});
    }
}

// Finds the handler from the path number and, on two shared paths, from the field count. There is
// a handler for every input, so the caller needs no null test; a routed number without a case
// falls through to notOpenYet.
Dispatcher::Handler Dispatcher::pick(int pathText, size_t fieldCount) const {
    switch (pathText) {
        case kVersionCheck: return &versionCheck;
        case kCreateArmy: return &createArmy;
        case kUseCode: return &useTransferCode;
        case kIssueCode: return &issueTransferCode;
        case kArmySync: return &armySync;
        case kLevelUp: return &levelUp;
        case kSignIn: return &signIn;
        case kMessage:
            // Shared path: the message page has the page number after the tail.
            if (fieldCount == 11) return &helpText;
            if (fieldCount == 12) return &messagePage;
            return &malformed;
        case kBattleReport:
            // Shared path: the duel report has the recruits, touch x and y; the war's has not.
            if (fieldCount == 18) return &reportDuel;
            if (fieldCount == 16) return &reportWar;
            return &malformed;
        case kRoleInfo: return &roleInfo;
        case kSetFriend: return &setFriend;
        case kSaveList: return &saveWorkList;
        case kEnemyList: return &lobbyList;
        case kEnemyListLeague: return &leagueWarList;
        // Tools, shops and equipment.
        case kMyTools: return &ownedTools;
        case kUseTool: return &useTool;
        case kPieceQuote: return &pieceLevelQuote;
        case kPieceLevelUp: return &pieceLevelUp;
        case kEquipChange: return &changeEquipment;
        case kToolList: return &toolOffers;
        case kToolBuy: return &buyTool;
        case kEquipList: return &equipmentOffers;
        case kOreList: return &orePrices;
        case kEquipBuy: return &buyEquipment;
        case kOreBuy: return &buyOre;
        // Provinces and the province war.
        case kProvinceStates: return &provinceStates;
        case kProvinceInfo: return &provinceInfo;
        case kTactics: return &saveTactic;
        case kSaveProvinceList: return &saveProvinceList;
        case kProvinceLobby: return &provinceLobby;
        case kArmyInfo: return &provinceArmyInfo;
        case kProvinceAttack: return &startProvinceWar;
        case kProvinceReport: return &reportProvinceWar;
        // Leagues: the shared paths tell their requests apart by the action field.
        case kLeagueInfo: return &leagueInfo;
        case kLeagueMember: return &leagueMembership;
        case kLeagueArmies: return &leagueArmies;
        case kLeagueList: return &leagueList;
        case kLeagueEdit: return &leagueEdit;
        case kArmyPanel: return &armyPanel;
        case kLeagueGift: return &leagueGift;
        default: return &notOpenYet;
    }
}

Reply Dispatcher::handle(std::string_view path, std::string_view body, const std::string& peer) {
    const size_t zero = body.find('\0');
    std::string line = VxCodec::DecodeForHttp(zero == std::string_view::npos ? body : body.substr(0, zero));
    // The decoded text is cut at its first zero byte too, so nothing behind it reaches the
    // request's fields.
    const size_t lineEnd = line.find('\0');
    if (lineEnd != std::string::npos) line.resize(lineEnd);
    return handleLine(path, std::move(line), peer);
}

// Works on the decoded line. A known path gives a Reply with status 200 even when the request is
// refused or fails, because the outcome travels as the first field of the body; an unknown path
// gives 404 and opens no transaction.
Reply Dispatcher::handleLine(std::string_view path, std::string line, const std::string& peer) {
    Reply reply;
    auto it = routes_.find(path);
    if (it == routes_.end()) {
        reply.status = 404;
        reply.route = "other";
        return reply;
    }
    // The route is named by the table's own text, so metrics and log see only known paths or
    // "other".
    reply.route = it->second.path;

    // Call holds only a reference to the reader, so it is created outside the transaction and
    // outlives the handler.
    const RequestReader in(std::move(line));
    const Handler handler = pick(it->second.pathText, in.count());
    std::string answer;
    int64_t armyId = 0;
    // Gives the same shape as Call::refused, a code and then a text, but also passes the refusal's
    // arguments to the text. It replaces whatever answer held.
    auto refusal = [&](const Refusal& r) {
        answer = AnswerLine().add(static_cast<int>(r.code)).text(services_.data.fill(r.textName, r.args)).str();
    };
    try {
        // The handler's work is one unit: an exception leaving this lambda discards its writes,
        // while a normal return commits them, also when the line came from Call::refused.
        services_.store.transact([&](StoreTx& tx) {
            // The clock is read once here, so a handler that uses call.now works with one time
            // throughout.
            Call call{services_, tx, in, peer, services_.clock()};
            try {
                answer = handler(call);
            } catch (...) {
                // Call ends with the lambda, so the army id is saved before the exception goes on;
                // otherwise a refusal after authentication would be logged as army=0.
                armyId = call.armyId;
                throw;
            }
            armyId = call.armyId;
        });
    } catch (const Refusal& r) {
        refusal(r);
    } catch (const StoreError&) {
        // Caught ahead of the general case so that store failures are counted; the client gets the
        // same server_fault for both.
        services_.metrics.storeError();
        // If the error comes after the handler has returned, its answer is already set;
        // overwriting it keeps the client from reading a success that was not stored.
        refusal(Refusal{ResultCode::ServerFault, "server_fault"});
    } catch (const std::exception&) {
        refusal(Refusal{ResultCode::ServerFault, "server_fault"});
    }
    reply.armyId = armyId;
    // Taken from the plain line, since wrap encodes it.
    reply.result = resultOf(answer);
    reply.body = wrap(answer);
    return reply;
}

}  // namespace server
