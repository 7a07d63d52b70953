// The transfer-code request and its answer.
#include "game/scenes/start/VxTransferCode.h"

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"

// Builds the transfer request and turns the reply into one outcome with plain texts.
MessageLine VxTransferCode::requestLine() {
    MessageLine line;
    VxRequest::addAccount(line);
    line.add(VxFunc::getVirDataTxt()).add(VxFunc::getAllRoleDataTxt());
    VxRequest::addChannelAndId(line);
    VxRequest::addTail(VxRequest::addVersion(line));
    return line;
}

VxTransferCode::Answer VxTransferCode::read(const HttpAnswer& answer) {
    Answer out;
    // A failed or one-field reply keeps the outcome NoAnswer.
    if (!answer.ok || answer.fields.size() < 2) return out;
    if (answer.resultCode != 0) {
        out.outcome = AnswerOutcome::Refused;
        out.message = answer.field(1);
        return out;
    }
    // Set ahead of the checks, so that each early return below reports Malformed. A code of 51
    // characters ends here, with text and code still empty.
    out.outcome = AnswerOutcome::Malformed;
    if (answer.fields.size() < kLeastFields) return out;
    const std::string& code = answer.field(3);
    if (code.empty() || VxFunc::GetLenUnicode(code) > kLongestCode || !VxFunc::isCanInput(code)) return out;
    out.outcome = AnswerOutcome::Accepted;
    out.text = answer.field(2);
    out.code = code;
    return out;
}
