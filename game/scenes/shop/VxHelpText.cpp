// The help text request and its answer.
#include "game/scenes/shop/VxHelpText.h"

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"

// Asks the server for one numbered text and turns the answer into what a dialog can show:
// requestLine builds the request, read sorts the answer into an outcome and a text, and shown
// picks that text or a local one.
MessageLine VxHelpText::requestLine(int number) {
    return VxRequest::commonLine(number, 0);
}

VxHelpText::Answer VxHelpText::read(const HttpAnswer& answer) {
    Answer out;
    if (!answer.ok || answer.fields.size() < 2) return out;
    if (answer.resultCode != 0) {
        out.outcome = AnswerOutcome::Refused;
        out.text = answer.field(1);
        return out;
    }
    // The text is copied even when Malformed, but shown ignores it then.
    out.outcome = answer.fields.size() < 3 ? AnswerOutcome::Malformed : AnswerOutcome::Accepted;
    out.text = answer.field(2);
    return out;
}

std::string VxHelpText::shown(const Answer& answer) {
    const bool answered = answer.outcome == AnswerOutcome::Accepted || answer.outcome == AnswerOutcome::Refused;
    return answered ? answer.text : VxFunc::getDataEnv(kNoAnswerText);
}
