// One request being handled: its fields, its transaction, who sent it. A
// handler returns the answer line; it throws Refusal to refuse with nothing
// written, or returns refused() to refuse and still commit (a wrong code
// counts as an attempt).
#pragma once

#include <cstdint>
#include <string>

#include "server/core/AnswerLine.h"
#include "server/core/Refusal.h"
#include "server/core/RequestReader.h"
#include "server/core/Services.h"

namespace server {

struct Call {
    Services& services;
    StoreTx& tx;
    const RequestReader& in;
    const std::string& peer;
    int64_t now;
    int64_t armyId = 0;  // set once the request is authenticated

    const ServerData& data() const { return services.data; }

    std::string refused(ResultCode code, std::string_view textName) const {
        return AnswerLine().add(static_cast<int>(code)).text(services.data.text(textName)).str();
    }
};

}  // namespace server
