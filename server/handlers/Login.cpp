// Password login shared by every authenticated request.
#include "server/auth/Secrets.h"
#include "server/core/InputRules.h"
#include "server/handlers/Handlers.h"

namespace server {

// Turns a name and password into the army behind them: both failure counters are asked first, then
// the password is checked, then the army's block. A password that passes the hash check is
// remembered in s.logins, so a later login can be accepted from there. authenticateCommon wraps
// this for requests sharing one field layout.
Army authenticate(Call& call, std::string_view name, std::string_view password) {
    Services& s = call.services;
    const std::string armyKey = "army:" + std::string(name);
    const std::string addressKey = "addr:" + call.peer;
    if (s.armyFailures.refuses(armyKey, call.now) || s.addressFailures.refuses(addressKey, call.now)) {
        s.metrics.refusedLogin();
        throw Refusal{ResultCode::Throttled, "throttled"};
    }
    // Texts no account can have are refused before the store is asked.
    const bool plausible = !name.empty() && name.size() <= 64 && !password.empty() && password.size() <= 64 &&
                           isCanInput(password);
    std::optional<Army> army = plausible ? call.tx.armyByName(name) : std::nullopt;

    bool ok = false;
    if (army && s.logins.knows(army->id, army->passwordHash, password, call.now)) {
        ok = true;
    } else if (plausible) {
        // With no such army the password is still verified, against the decoy hash, and "&& army"
        // makes even a match fail. So ok implies that army holds a value, which the dereferences
        // below need.
        ok = Secrets::verifyPassword(army ? army->passwordHash : s.decoyHash, password) && army;
        if (ok) s.logins.remember(army->id, army->passwordHash, password, call.now);
    }
    if (!ok) {
        s.armyFailures.fail(armyKey, call.now);
        s.addressFailures.fail(addressKey, call.now);
        s.metrics.refusedLogin();
        throw Refusal{ResultCode::LoginFailed, "login_failed"};
    }
    if (army->blocked) throw Refusal{ResultCode::Blocked, "blocked"};
    call.armyId = army->id;
    return *army;
}

Army authenticateCommon(Call& call, size_t tailAt) {
    const RequestReader& in = call.in;
    Army army = authenticate(call, in.text(2), in.text(1));
    in.int32(3);
    in.int32(5);
    in.int64(tailAt);
    in.int64(tailAt + 1);
    in.int32(tailAt + 2);
    return army;
}

}  // namespace server
