// What an operator does by hand, straight on the store: post a notice or a
// message, set the newest version and update kind, look at an army, block or
// unblock it, make a take-over code from its latest backup, grant it points
// (the army's next sync brings them).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "server/store/Store.h"

namespace server {

class AdminCommands {
public:
    AdminCommands(Store& store, int64_t now, int64_t codeLifetimeSeconds);

    // Each returns false (with the reason on out) when it cannot be done.
    bool notice(const std::string& text, std::ostream& out);
    bool message(int category, const std::string& title, const std::string& body, const std::string& armyName,
                 int language, std::ostream& out);
    bool version(std::optional<int> newest, std::optional<int> kind, std::optional<std::string> message,
                 std::ostream& out);
    bool show(const std::string& name, std::ostream& out);
    bool block(const std::string& name, bool blocked, std::ostream& out);
    bool code(const std::string& name, std::ostream& out);
    // points: "P1=500,P5=20"; an amount may be negative; totals stay within
    // 0 and the caps.
    bool grant(const std::string& name, const std::string& points, std::ostream& out);

private:
    Store& store_;
    int64_t now_;
    int64_t codeLifetime_;
};

}  // namespace server
