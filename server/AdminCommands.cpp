// Operator commands.
#include "server/AdminCommands.h"

#include <algorithm>
#include <ostream>

#include "server/auth/Secrets.h"
#include "server/core/AnswerLine.h"
#include "server/core/SaveTexts.h"

namespace server {

AdminCommands::AdminCommands(Store& store, int64_t now, int64_t codeLifetimeSeconds)
    : store_(store), now_(now), codeLifetime_(codeLifetimeSeconds) {
    Secrets::init();
}

bool AdminCommands::notice(const std::string& text, std::ostream& out) {
    store_.transact([&](StoreTx& tx) {
        VersionConfig config = tx.versionConfig();
        config.notice = AnswerLine::clean(text);
        tx.setVersionConfig(config);
    });
    out << "notice set\n";
    return true;
}

bool AdminCommands::message(int category, const std::string& title, const std::string& body,
                            const std::string& armyName, std::ostream& out) {
    static constexpr int kCategories[] = {15, 16, 23, 24, 27};
    if (std::find(std::begin(kCategories), std::end(kCategories), category) == std::end(kCategories)) {
        out << "category must be 15, 16, 23, 24 or 27\n";
        return false;
    }
    // The message page splits title from content at the first full stop.
    if (title.find('.') != std::string::npos) {
        out << "a title may not hold a full stop\n";
        return false;
    }
    bool ok = true;
    store_.transact([&](StoreTx& tx) {
        Message m{category, 3, 0, AnswerLine::clean(title), AnswerLine::clean(body), now_};
        if (!armyName.empty()) {
            const auto army = tx.armyByName(armyName);
            if (!army) {
                ok = false;
                return;
            }
            m.armyId = army->id;
        }
        out << "message " << tx.postMessage(m) << " posted\n";
    });
    if (!ok) out << "no army named " << armyName << "\n";
    return ok;
}

bool AdminCommands::version(std::optional<int> newest, std::optional<int> kind, std::optional<std::string> message,
                            std::ostream& out) {
    if (kind && (*kind < 0 || *kind > 2)) {
        out << "update kind must be 0, 1 (mandatory: the game ends) or 2\n";
        return false;
    }
    store_.transact([&](StoreTx& tx) {
        VersionConfig config = tx.versionConfig();
        if (newest) config.newestVersion = *newest;
        if (kind) config.updateKind = *kind;
        if (message) config.updateMessage = AnswerLine::clean(*message);
        tx.setVersionConfig(config);
        out << "newest version " << config.newestVersion << ", update kind " << config.updateKind << "\n";
    });
    return true;
}

bool AdminCommands::show(const std::string& name, std::ostream& out) {
    bool found = false;
    store_.transact([&](StoreTx& tx) {
        const auto army = tx.armyByName(name);
        if (!army) return;
        found = true;
        out << "army " << army->id << " key " << army->key << " name " << army->name << "\n"
            << "level " << army->level << " vip " << army->vipLevel << (army->blocked ? " BLOCKED" : "") << "\n"
            << "points";
        for (int64_t p : army->points) out << " " << p;
        out << "\ninstall " << army->installId << " device " << army->deviceDesc << " channel " << army->channel
            << "\ncreated " << army->createdAt << " last seen " << army->lastSeenAt << "\n"
            << "roles " << tx.roleCopies(army->id).size() << " backups " << tx.backupCount(army->id) << "\n";
    });
    if (!found) out << "no army named " << name << "\n";
    return found;
}

bool AdminCommands::block(const std::string& name, bool blocked, std::ostream& out) {
    bool found = false;
    store_.transact([&](StoreTx& tx) {
        const auto army = tx.armyByName(name);
        if (!army) return;
        found = true;
        tx.setBlocked(army->id, blocked);
    });
    out << (found ? (blocked ? "blocked " : "unblocked ") : "no army named ") << name << "\n";
    return found;
}

bool AdminCommands::code(const std::string& name, std::ostream& out) {
    std::string why;
    std::string code;
    store_.transact([&](StoreTx& tx) {
        const auto army = tx.armyByName(name);
        if (!army) {
            why = "no army named " + name;
            return;
        }
        const auto backup = tx.latestBackup(army->id);
        const auto env = backup ? SaveTexts::readEnv(backup->envText, army->name) : std::nullopt;
        if (!env) {
            why = "army " + name + " has no full backup to hand over";
            return;
        }
        code = Secrets::newTransferCode();
        TransferCode record;
        record.armyId = army->id;
        record.codeHash = Secrets::codeDigest(code);
        record.envText = backup->envText;
        record.rolesText = backup->rolesText;
        record.issuedAt = now_;
        record.expiresAt = now_ + codeLifetime_;
        tx.issueTransferCode(record);
    });
    if (code.empty()) {
        out << why << "\n";
        return false;
    }
    out << code << "\n";
    return true;
}

}  // namespace server
