// Operator commands.
#include "server/AdminCommands.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "server/auth/Secrets.h"
#include "server/core/AnswerLine.h"
#include "server/core/ArmyPoints.h"
#include "server/core/InputRules.h"
#include "server/core/SaveTexts.h"

namespace server {

// Carries out operator commands against the store, each in one transaction, with the outcome
// written to the given stream and success returned as a bool. Input that can be judged without the
// store is checked before the transaction opens. Lookups by army name happen inside it and report
// a missing army through a captured variable, as the callback cannot return from the command
// itself. The store is held by reference and must outlive this object. The time is fixed at
// construction, so posts and codes made through one object share it. Secrets is initialised here,
// before code draws on it.
AdminCommands::AdminCommands(Store& store, int64_t now, int64_t codeLifetimeSeconds)
    : store_(store), now_(now), codeLifetime_(codeLifetimeSeconds) {
    Secrets::init();
}

bool AdminCommands::notice(const std::string& text, std::ostream& out) {
    store_.transact([&](StoreTx& tx) {
        // The notice shares its record with the version settings, so the record is read first and
        // written back whole to keep them.
        VersionConfig config = tx.versionConfig();
        config.notice = AnswerLine::clean(text);
        tx.setVersionConfig(config);
    });
    out << "notice set\n";
    return true;
}

bool AdminCommands::message(int category, const std::string& title, const std::string& body,
                            const std::string& armyName, int language, std::ostream& out) {
    static constexpr int kCategories[] = {15, 16, 23, 24, 27};
    // Checked first, so a wrong category leaves the store untouched.
    if (std::find(std::begin(kCategories), std::end(kCategories), category) == std::end(kCategories)) {
        out << "category must be 15, 16, 23, 24 or 27\n";
        return false;
    }
    // The message page splits title from content at the first full stop.
    if (title.find('.') != std::string::npos || title.find('\n') != std::string::npos) {
        out << "a title may not hold a full stop or a line break\n";
        return false;
    }
    // Refused rather than changed, so the operator sees what players will read.
    if (!isMessageText(title) || !isMessageText(body)) {
        out << "a message may not hold ^, #, %, control characters other than line feeds, or characters "
               "the game cannot show\n";
        return false;
    }
    bool ok = true;
    store_.transact([&](StoreTx& tx) {
        Message m{category, language, 0, title, body, now_};
        // An empty name skips the lookup, and the message is posted without an army being set.
        if (!armyName.empty()) {
            const auto army = tx.armyByName(armyName);
            if (!army) {
                // Returning here leaves before postMessage, so a mistyped name posts nothing
                // rather than a message to the wrong readers.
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

// An absent value leaves the stored one as it is, so a single setting can be changed alone. With
// all three absent the command simply reports the current version and kind.
bool AdminCommands::version(std::optional<int> newest, std::optional<int> kind, std::optional<std::string> message,
                            std::ostream& out) {
    // A kind outside the range rejects the whole command, including a valid version given with it.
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
        // Prints the merged record, not the arguments, so values that were kept appear too.
        out << "newest version " << config.newestVersion << ", update kind " << config.updateKind << "\n";
    });
    return true;
}

// Only reads. The name comes back from the stored army, and role copies and backups are shown as
// counts, not contents.
bool AdminCommands::show(const std::string& name, std::ostream& out) {
    bool found = false;
    store_.transact([&](StoreTx& tx) {
        const auto army = tx.armyByName(name);
        if (!army) return;
        found = true;
        out << "army " << army->id << " key " << army->key << " name " << army->name << "\n"
            << "level " << army->level << " vip " << army->vipLevel << (army->blocked ? " BLOCKED" : "") << "\n"
            << "points";
        // Printed in stored order, so the first number is P1 and the last P9, matching the keys
        // grant takes.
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
        // Writes the wanted state without looking at the present one, so repeating a command
        // succeeds again.
        tx.setBlocked(army->id, blocked);
    });
    // A missing army gives the same text for both directions, since found is tested before
    // blocked.
    out << (found ? (blocked ? "blocked " : "unblocked ") : "no army named ") << name << "\n";
    return found;
}

// Issues a code that hands over an army's latest backup. It needs an army with that name and a
// backup whose env text SaveTexts can read for it; otherwise no code is made and the reason is
// printed.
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
        // The parsed result serves only as a test; the record below takes the backup's original
        // texts.
        const auto env = backup ? SaveTexts::readEnv(backup->envText, army->name) : std::nullopt;
        if (!env) {
            why = "army " + name + " has no full backup to hand over";
            return;
        }
        code = Secrets::newTransferCode();
        TransferCode record;
        record.armyId = army->id;
        // The record holds a digest only. The code itself is printed once below and cannot be read
        // back from the store.
        record.codeHash = Secrets::codeDigest(code);
        // Both texts are copied into the record, so it keeps the state at issue even if a newer
        // backup arrives before the code is used.
        record.envText = backup->envText;
        record.rolesText = backup->rolesText;
        record.issuedAt = now_;
        // Issued at 1000 with a lifetime of 600 seconds, the code expires at 1600.
        record.expiresAt = now_ + codeLifetime_;
        tx.issueTransferCode(record);
    });
    // An empty code is the sign of failure; both early returns above set why and leave it empty.
    if (code.empty()) {
        out << why << "\n";
        return false;
    }
    out << code << "\n";
    return true;
}

// The whole list is parsed before the store is opened, so one bad item means that nothing is
// granted. "P1=100,p3=-5" adds 100 to the first total and takes 5 from the third.
bool AdminCommands::grant(const std::string& name, const std::string& points, std::ostream& out) {
    std::array<int64_t, 9> deltas{};
    bool any = false;
    // The bound includes the end of the text so that an empty last item is still examined: "P1=5,"
    // is refused, and so is an empty list.
    for (size_t start = 0; start <= points.size();) {
        const size_t end = std::min(points.find(',', start), points.size());
        const std::string item = points.substr(start, end - start);
        const size_t equals = item.find('=');
        int64_t amount = 0;
        // The test for position 2 comes first and guarantees that item[0] and item[1] exist.
        const bool keyOk = equals == 2 && (item[0] == 'P' || item[0] == 'p') && item[1] >= '1' && item[1] <= '9';
        // Without an equals sign, npos plus one wraps to 0 and parsing starts at the item's
        // beginning; keyOk is false by then, so the item is refused anyway.
        const char* first = item.data() + std::min(equals + 1, item.size());
        auto [last, ec] = std::from_chars(first, item.data() + item.size(), amount);
        // from_chars stops at the first character it cannot use, so "P1=5x" is caught by the end
        // check. It accepts a minus but no plus sign, and reports numbers too large for 64 bits
        // through ec.
        if (!keyOk || ec != std::errc() || last != item.data() + item.size() || first == last) {
            out << "points are P1=N,P2=N,... (P1 to P9), not \"" << item << "\"\n";
            return false;
        }
        // Repeated keys add up: "P1=5,P1=7" grants 12.
        deltas[static_cast<size_t>(item[1] - '1')] += amount;
        any = true;
        // After the last item this passes the end of the text and stops the loop.
        start = end + 1;
    }
    if (!any) {
        out << "no points to grant\n";
        return false;
    }
    std::optional<Army> after;
    store_.transact([&](StoreTx& tx) {
        const auto army = tx.armyByName(name);
        if (!army) return;
        const std::array<int64_t, 9> totals = addPoints(army->points, deltas);
        // The level is passed back unchanged. A refused write is thrown, not ignored, so this pass
        // never reaches the lines that record success.
        if (!tx.setStanding(*army, army->level, totals)) throw StoreConflict("the army changed during the grant");
        after = *army;
        // Holds the new totals for the output below, which then needs no second read of the store.
        after->points = totals;
    });
    if (!after) {
        out << "no army named " << name << "\n";
        return false;
    }
    out << "granted " << points << " to " << name << "; points now";
    for (int64_t p : after->points) out << " " << p;
    out << "\n";
    return true;
}

}  // namespace server
