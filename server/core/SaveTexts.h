// The two save texts a client uploads (the environment text, 57 fields joined
// by "#", and the roles text, one "_" record per owned role joined by "#"),
// read strictly enough that a stored backup can later be handed to another
// device and restore there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Store.h"

namespace server {

class SaveTexts {
public:
    static constexpr size_t kEnvFields = 57;
    // Environment fields the server owns or must not keep.
    static constexpr size_t kName = 1, kPassword = 2, kEmail = 3, kRoleCount = 4, kLevel = 11, kVipLevel = 12,
                            kFirstPoint = 13;

    // The environment text's fields when it is one of this army's, else nullopt.
    static std::optional<std::vector<std::string>> readEnv(std::string_view env, std::string_view armyName);

    // The first count roles of a roles text (all of them when count is 0);
    // nullopt when a record does not read or there are fewer than count.
    static std::optional<std::vector<RoleCopy>> readRoles(std::string_view roles, size_t count);

    // One role save string (51 or 52 "_" fields) that must be record recordNo.
    static std::optional<RoleCopy> readRole(std::string_view role, int recordNo);

    // The fields joined again by "#".
    static std::string joinEnv(const std::vector<std::string>& fields);

    // Environment fields with the password removed: what the store keeps.
    static std::string withoutPassword(std::vector<std::string> fields);

    // The environment a take-over hands to the new device: the army's
    // identity and credentials, and the server's own level, VIP and points.
    static std::string forTakeOver(std::vector<std::string> fields, const Army& army, std::string_view password);
};

}  // namespace server
