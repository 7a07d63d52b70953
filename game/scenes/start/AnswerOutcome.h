// What an account answer came to, before a scene acts on it: the four cases
// every account screen tells apart, and the common start of reading one.
#pragma once

#include <cstddef>

#include "game/net/HttpAnswer.h"

enum class AnswerOutcome {
    Accepted,   // result 0 with every field the screen needs, each readable
    Refused,    // another result code: the server's own text is field 1
    Malformed,  // result 0, but fields missing or unreadable
    NoAnswer,   // nothing readable came back
};

// Fills the outcome and the message (field 1) of a reader's answer: NoAnswer
// below two fields, Refused on another result code, Malformed with fewer
// than leastFields. True when the reader goes on to its own fields; the
// outcome says Malformed until the reader sets Accepted.
template <typename Answer>
bool startReading(const HttpAnswer& answer, size_t leastFields, Answer& out) {
    out.outcome = AnswerOutcome::NoAnswer;
    if (!answer.ok || answer.fields.size() < 2) return false;
    out.message = answer.field(1);
    out.outcome = answer.resultCode != 0 ? AnswerOutcome::Refused : AnswerOutcome::Malformed;
    return answer.resultCode == 0 && answer.fields.size() >= leastFields;
}
