// Help and explanation texts by number, asked for by many screens.
#include "server/handlers/Handlers.h"

namespace server {

std::string helpText(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(11);
    authenticate(call, in.text(2), in.text(1));
    in.int32(3);
    in.text(4);
    in.int32(5);
    const int number = in.int32(6);
    in.int32(7);
    in.int64(8);
    in.int64(9);
    const int language = in.int32(10);
    const auto text = call.tx.helpText(number, language);
    if (!text) throw Refusal{ResultCode::UnknownText, "unknown_text"};
    return AnswerLine().add(0).text(call.data().text("ok")).text(*text).str();
}

}  // namespace server
