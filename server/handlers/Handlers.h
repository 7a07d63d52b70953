// The request handlers the server answers today, by area. Each reads its
// fields through call.in, authenticates first, and returns an answer line.
#pragma once

#include <string>
#include <string_view>

#include "server/core/Call.h"
#include "server/store/Store.h"

namespace server {

// Account (title, army creation, settings).
std::string versionCheck(Call& call);       // chk_ver: newest version, notices, daily backup
std::string createArmy(Call& call);         // createarmy: register an army
std::string useTransferCode(Call& call);    // useincode: take an army over with a code
std::string issueTransferCode(Call& call);  // incode: a take-over code for this army

// Messages.
std::string helpText(Call& call);  // message, 11 fields: a help text by number

// The army named by name and password, or a Refusal: throttled, unknown or
// wrong (one text for both), blocked. Counts failures per army and address.
Army authenticate(Call& call, std::string_view name, std::string_view password);

}  // namespace server
