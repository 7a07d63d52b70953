// Shared handler services.
#include "server/core/Services.h"

#include <chrono>

#include "server/auth/Secrets.h"

namespace server {

// Sets up the state that handlers share and writes the help texts to the store. The data, store
// and metrics are held by reference and must outlive this object. A clock passed in replaces the
// system time, which is otherwise read as whole seconds since the epoch.
Services::Services(const ServerData& data_, Store& store_, Metrics& metrics_, ServiceSettings settings_,
                   std::function<int64_t()> clock_)
    : data(data_),
      store(store_),
      metrics(metrics_),
      settings(settings_),
      clock(clock_ ? std::move(clock_) : [] {
          return static_cast<int64_t>(
              std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count());
      }),
      logins(settings_.loginCacheSeconds),
      armyFailures(settings_.armyFailLimit, settings_.failWindowSeconds),
      addressFailures(settings_.addressFailLimit, settings_.failWindowSeconds) {
    Secrets::init();
    // The digits are random and not kept; only their hash is needed.
    decoyHash = Secrets::hashPassword(Secrets::randomDigits(16));
    // The designer's help texts win over what an earlier start stored.
    store.transact([&](StoreTx& tx) {
        for (const HelpText& help : data.helpTexts()) tx.putHelpText(help.number, 3, help.text);
    });
}

}  // namespace server
