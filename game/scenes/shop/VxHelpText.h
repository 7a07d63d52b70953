// The numbered help and explanation texts the server keeps: the request for
// one of them and its answer read into the text to show, for the shops' help
// buttons and the ore scene's explanation.
#pragma once

#include <string>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxHelpText {
public:
    static constexpr const char* kTag = "vx_ko_stronger";
    static constexpr int kPathText = 509;
    static constexpr int kNoAnswerText = 508;

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string text;  // field 2 when accepted, the server's field 1 when refused
    };

    // The common layout with the message number and a 0.
    static MessageLine requestLine(int number);
    // Accepted with result 0 and a text field; refused with the server's text.
    static Answer read(const HttpAnswer& answer);
    // What a dialog shows for the answer: its text, or env 508 for none.
    static std::string shown(const Answer& answer);
};
