// What every handler shares for the life of the server: the data folder, the
// store, the login cache and throttles, the counters and the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "server/auth/LoginCache.h"
#include "server/auth/Throttle.h"
#include "server/core/ServerData.h"
#include "server/ops/Metrics.h"
#include "server/store/Store.h"

namespace server {

struct ServiceSettings {
    int64_t codeLifetimeSeconds = 24 * 3600;
    int64_t loginCacheSeconds = 300;
    int armyFailLimit = 10;       // failed logins per army name in a window
    int addressFailLimit = 30;    // per client address
    int64_t failWindowSeconds = 900;
    int codeAttemptLimit = 5;     // wrong tries before a take-over code is void
};

struct Services {
    Services(const ServerData& data, Store& store, Metrics& metrics, ServiceSettings settings = {},
             std::function<int64_t()> clock = {});

    const ServerData& data;
    Store& store;
    Metrics& metrics;
    ServiceSettings settings;
    std::function<int64_t()> clock;  // epoch seconds
    LoginCache logins;
    Throttle armyFailures;
    Throttle addressFailures;
    // A real hash to check against when the army does not exist, so an
    // unknown name costs what a wrong password costs.
    std::string decoyHash;
};

}  // namespace server
