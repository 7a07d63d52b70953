// The take-over request and its answer.
#include "game/scenes/start/VxTakeOver.h"

#include "game/core/VxRequest.h"

// Name and code come first, then the 2 fields of channel and identifier, the version and the 3 of
// the tail, which makes 8.
MessageLine VxTakeOver::requestLine(std::string_view armyName, std::string_view code) {
    MessageLine line;
    line.add(armyName).add(code);
    VxRequest::addChannelAndId(line);
    VxRequest::addTail(VxRequest::addVersion(line));
    return line;
}

VxTakeOver::Answer VxTakeOver::read(const HttpAnswer& answer) {
    Answer out;
    if (!answer.ok || answer.fields.size() < 2) return out;
    // A refusal needs only two fields, so it is settled before the longer check. A result of 0
    // with three fields is Malformed, as field 3 would be absent.
    if (answer.resultCode != 0) {
        out.outcome = AnswerOutcome::Refused;
        out.message = answer.field(1);
        return out;
    }
    if (answer.fields.size() < kLeastFields) {
        out.outcome = AnswerOutcome::Malformed;
        return out;
    }
    out.outcome = AnswerOutcome::Accepted;
    out.envText = answer.field(2);
    out.rolesText = answer.field(3);
    return out;
}
