// Asking the server for a transfer code that moves this army to another
// device: the request line (with both backup texts) and the answer read into
// plain values. A code the other device could not type is no code.
#pragma once

#include <string>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxTransferCode {
public:
    static constexpr const char* kTag = "vx_ko_incode";
    static constexpr int kPathText = 530;
    static constexpr size_t kLeastFields = 4;
    // The code box of the take-over takes this many characters.
    static constexpr int kLongestCode = 50;

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1 of a refusal
        std::string text;     // field 2, shown with the code
        std::string code;
    };

    // The 11 fields: head 1–3, the environment text, the roles text, head
    // 4–5, version and the tail.
    static MessageLine requestLine();
    // Accepted only with a code of 1 to kLongestCode characters that the
    // code box accepts: the save is deleted on the strength of it.
    static Answer read(const HttpAnswer& answer);
};
