// Taking an army over onto this device with its name and a transfer code:
// the request line and the answer read into plain values. The restore
// itself (VxFunc::recoveryData) checks both texts before it touches the save.
#pragma once

#include <string>
#include <string_view>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxTakeOver {
public:
    static constexpr const char* kTag = "vx_ko_useincode";
    static constexpr int kPathText = 531;
    static constexpr size_t kLeastFields = 4;

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1 of a refusal
        std::string envText;  // the army's save environment string
        std::string rolesText;
    };

    // The 8 fields: name, code, channel, this device's install identifier,
    // version and the tail. No e-mail and no password: the code stands for them.
    static MessageLine requestLine(std::string_view armyName, std::string_view code);
    static Answer read(const HttpAnswer& answer);
};
