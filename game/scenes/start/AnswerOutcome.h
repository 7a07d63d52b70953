// What an account answer came to, before a scene acts on it: the four cases
// every account screen tells apart.
#pragma once

enum class AnswerOutcome {
    Accepted,   // result 0 with every field the screen needs, each readable
    Refused,    // another result code: the server's own text is field 1
    Malformed,  // result 0, but fields missing or unreadable
    NoAnswer,   // nothing readable came back
};
