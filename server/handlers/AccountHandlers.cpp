// The account requests: the title's version check with its daily backup,
// registering an army, issuing and using a take-over code.
#include <ctime>

#include "server/auth/Secrets.h"
#include "server/core/InputRules.h"
#include "server/core/SaveTexts.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

constexpr size_t kNameChars = 5;
constexpr size_t kCodeChars = 50;
constexpr std::string_view kKeyAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

std::tm utc(int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

std::string utcMinute(int64_t now) {
    const std::tm tm = utc(now);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

// A reported install identifier or device description, kept for the operator.
std::string reported(std::string_view text, size_t maxBytes) {
    return AnswerLine::clean(text.substr(0, std::min(text.size(), maxBytes)));
}

// The operator's common address and the client-made password of a new army.
bool plausibleCredentials(std::string_view email, std::string_view password) {
    return !email.empty() && email.size() <= 100 && isCanInput(email) && password.size() >= 6 &&
           password.size() <= 64 && isCanInput(password);
}

}  // namespace

int serverDate(int64_t now) {
    const std::tm tm = utc(now);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

bool keepBackup(Call& call, const Army& army, std::string_view envText, std::string_view rolesText,
                const std::string& deviceDesc, const std::string& source) {
    const auto env = SaveTexts::readEnv(envText, army.name);
    const auto roles = env ? SaveTexts::readRoles(rolesText, std::stoul((*env)[SaveTexts::kRoleCount])) : std::nullopt;
    if (!roles) return false;
    call.tx.putBackup(army.id, Backup{SaveTexts::withoutPassword(*env), std::string(rolesText), deviceDesc, source,
                                      call.now, serverDate(call.now)});
    call.tx.replaceRoleCopies(army.id, *roles);
    return true;
}

std::string versionCheck(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(19);
    // A failed login cannot be told here (field 0 is the version): the answer
    // is the same, only the backup is dropped.
    std::optional<Army> army;
    if (!in.text(12).empty()) {
        try {
            army = authenticate(call, in.text(12), in.text(14));
        } catch (const Refusal&) {
        }
    }
    ArmySeen seen;
    seen.channel = in.int32(0);
    seen.stagesCleared = in.int64(1);
    seen.rolesExp = in.int64(2);
    seen.rolesOwned = in.int64(3);
    seen.wins = in.int32(4);
    seen.fails = in.int32(5);
    seen.clientVersion = in.int32(6);
    seen.vipReported = in.int32(7);
    seen.topOldId = in.int32(8);
    seen.topExp = in.int32(9);
    seen.installId = reported(in.text(10), 64);
    seen.maxExp = in.int64(11);
    seen.language = in.int32(15);
    seen.deviceDesc = reported(in.text(18), 200);
    seen.totalExp = seen.rolesExp;
    seen.seenAt = call.now;

    if (army) {
        call.tx.recordSeen(army->id, seen);
        const std::string_view envText = in.text(16), rolesText = in.text(17);
        if (!envText.empty() && !rolesText.empty())
            keepBackup(call, *army, envText, rolesText, seen.deviceDesc, "chk_ver");
    }

    const VersionConfig config = call.tx.versionConfig();
    const std::string& share = config.shareText.empty() ? call.data().text("share_text") : config.shareText;
    AnswerLine out;
    out.add(config.newestVersion)
        .add(config.updateKind)
        .text(config.updateMessage)
        .text(config.notice)
        .add(config.value4)
        .add(0)
        .text(share)
        .text(config.text7)
        .add(config.value8);
    for (int k = 9; k < 14; ++k) out.add(0);
    out.text(config.text14);
    return out.str();
}

std::string createArmy(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(13);
    const std::string_view email = in.text(0), password = in.text(1), name = in.text(2);
    if (!plausibleCredentials(email, password)) throw Refusal{ResultCode::LoginFailed, "bad_credentials"};
    if (!isValidName(name, kNameChars)) throw Refusal{ResultCode::BadName, "bad_name"};

    Army army;
    army.name = std::string(name);
    army.email = std::string(email);
    army.channel = in.int32(3);
    army.installId = reported(in.text(4), 64);
    army.clientVersion = in.int32(5);
    in.int64(6);  // total experience and the consistency figure: checked as numbers,
    in.int64(7);  // reconciled by the army requests
    army.language = in.int32(8);
    in.int32(9);  // which starting generals the client owns: facts, not used
    in.int32(10);
    const std::string_view rolesText = in.text(11);
    army.deviceDesc = reported(in.text(12), 200);

    const auto roles = SaveTexts::readRoles(rolesText, 0);
    if (!roles) throw Refusal{ResultCode::BadSnapshot, "bad_snapshot"};
    if (call.tx.armyByName(name)) throw Refusal{ResultCode::NameTaken, "name_taken"};
    // The lobby lists computer-run armies by name beside the players.
    for (const NpcArmy& npc : call.data().duel().npcArmies())
        if (npc.name == name) throw Refusal{ResultCode::NameTaken, "name_taken"};

    const NewArmyValues& start = call.data().newArmy();
    army.passwordHash = Secrets::hashPassword(password);
    army.createdAt = army.lastSeenAt = call.now;
    army.level = start.level;
    army.vipLevel = start.vipLevel;
    army.points = start.points;
    std::optional<int64_t> id;
    // A key clash is as likely as a lottery win, but costs only another draw.
    for (int attempt = 0; !id && attempt < 4; ++attempt) {
        army.key = "k" + Secrets::randomText(10, kKeyAlphabet);
        id = call.tx.insertArmy(army);
        if (!id && call.tx.armyByName(name)) throw Refusal{ResultCode::NameTaken, "name_taken"};
    }
    if (!id) throw Refusal{ResultCode::ServerFault, "server_fault"};
    call.armyId = *id;
    call.tx.putBackup(*id, Backup{"", std::string(rolesText), army.deviceDesc, "createarmy", call.now,
                                  serverDate(call.now)});
    call.tx.replaceRoleCopies(*id, *roles);
    // The tool shop's starting jade; ore starts at its first look.
    if (start.jade > 0) call.tx.changeToolBalance(*id, start.jade);

    AnswerLine out;
    out.add(0).text(call.data().fill("army_created", {army.name})).text(army.name).add(army.level).add(army.vipLevel);
    for (int64_t p : army.points) out.add(p);
    return out.str();
}

std::string useTransferCode(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(8);
    Services& s = call.services;
    // The code is the only secret of this request: it is checked first.
    const std::string_view name = in.text(0), code = in.text(1);
    const std::string armyKey = "army:" + std::string(name);
    const std::string addressKey = "addr:" + call.peer;
    if (s.armyFailures.refuses(armyKey, call.now) || s.addressFailures.refuses(addressKey, call.now)) {
        s.metrics.refusedLogin();
        throw Refusal{ResultCode::Throttled, "throttled"};
    }
    const bool plausible = !code.empty() && code.size() <= kCodeChars && isCanInput(code) &&
                           isValidName(name, kNameChars);
    std::optional<Army> army = plausible ? call.tx.armyByName(name) : std::nullopt;
    std::optional<TransferCode> live = army ? call.tx.liveTransferCode(army->id, call.now) : std::nullopt;
    if (!live || !Secrets::sameText(live->codeHash, Secrets::codeDigest(code))) {
        s.armyFailures.fail(armyKey, call.now);
        s.addressFailures.fail(addressKey, call.now);
        s.metrics.refusedLogin();
        if (live && call.tx.failTransferCode(live->id) >= s.settings.codeAttemptLimit)
            call.tx.revokeTransferCode(live->id, call.now);
        // Committed: the attempt counts.
        return call.refused(ResultCode::CodeRefused, "code_refused");
    }
    if (army->blocked) throw Refusal{ResultCode::Blocked, "blocked"};
    call.armyId = army->id;

    const int channel = in.int32(2);
    const std::string installId = reported(in.text(3), 64);
    in.int32(4);
    in.int64(5);  // the figures of the save this device is about to drop
    in.int64(6);
    const int language = in.int32(7);

    const auto env = SaveTexts::readEnv(live->envText, army->name);
    if (!env) throw Refusal{ResultCode::BadSnapshot, "bad_snapshot"};
    // A new password, so the old device's copy (or any stale one) no longer
    // signs in. Hashed before the first write, so no lock is held meanwhile.
    const std::string password = Secrets::randomDigits(8);
    const std::string hash = Secrets::hashPassword(password);
    if (!call.tx.useTransferCode(live->id, call.now)) throw Refusal{ResultCode::CodeRefused, "code_refused"};
    call.tx.setPasswordHash(army->id, hash);
    call.tx.setInstall(army->id, installId, channel, language);
    s.logins.forget(army->id);

    return AnswerLine()
        .add(0)
        .text(call.data().text("army_arrived"))
        .text(SaveTexts::forTakeOver(*env, *army, password))
        .text(live->rolesText)
        .str();
}

std::string issueTransferCode(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(11);
    const Army army = authenticate(call, in.text(2), in.text(1));
    const std::string_view envText = in.text(3), rolesText = in.text(4);
    in.int32(5);
    in.text(6);
    in.int32(7);
    in.int64(8);
    in.int64(9);
    in.int32(10);

    const auto env = SaveTexts::readEnv(envText, army.name);
    const auto roles = env ? SaveTexts::readRoles(rolesText, std::stoul((*env)[SaveTexts::kRoleCount])) : std::nullopt;
    if (!roles) throw Refusal{ResultCode::BadSnapshot, "bad_snapshot"};

    const std::string code = Secrets::newTransferCode();
    TransferCode record;
    record.armyId = army.id;
    record.codeHash = Secrets::codeDigest(code);
    record.envText = SaveTexts::withoutPassword(*env);
    record.rolesText = std::string(rolesText);
    record.issuedAt = call.now;
    record.expiresAt = call.now + call.services.settings.codeLifetimeSeconds;
    // Committed before the answer: the client deletes its save once it reads it.
    call.tx.issueTransferCode(record);
    call.tx.replaceRoleCopies(army.id, *roles);

    return AnswerLine()
        .add(0)
        .text(call.data().text("code_issued"))
        .text(call.data().fill("code_expiry", {utcMinute(record.expiresAt)}))
        .text(code)
        .str();
}

}  // namespace server
