// Any answer body through the three account readers (registration,
// take-over, transfer code): never a crash, and what each reader accepts is
// exactly what the screen may act on without losing or breaking the save.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzAnswer.h"
#include "fuzz/FuzzCheck.h"
#include "game/core/VxFunc.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/start/VxRegistration.h"
#include "game/scenes/start/VxTakeOver.h"
#include "game/scenes/start/VxTransferCode.h"

// Decodes one input into an answer and hands that same answer to three readers in turn, comparing
// each result with the raw fields. The readers share one rule, that NoAnswer appears exactly when
// the answer is not readable, and each accepted result must then meet conditions of its own. An
// empty input is skipped because it has no byte to choose the outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const HttpAnswer answer = fuzzAnswer(data, size);
    // Two fields are the least a reader needs, as the message is taken from fields[1].
    const bool readable = answer.ok && answer.fields.size() >= 2;

    const VxRegistration::Answer reg = VxRegistration::read(answer);
    FUZZ_CHECK((reg.outcome == AnswerOutcome::NoAnswer) == !readable);
    // Tested in both directions: a readable answer with a non-zero result code must be refused,
    // and nothing else may be.
    FUZZ_CHECK((reg.outcome == AnswerOutcome::Refused) == (readable && answer.resultCode != 0));
    if (readable) FUZZ_CHECK(reg.message == answer.fields[1]);
    if (reg.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(answer.fields.size() >= VxRegistration::kLeastFields);
        FUZZ_CHECK(!reg.name.empty() && VxFunc::isCanInput2(reg.name) && reg.name == answer.fields[2]);
        // Converting the level back to text demands the plain spelling: "7" passes, while "07"
        // would come back as "7" and fail.
        FUZZ_CHECK(reg.level >= 1 && std::to_string(reg.level) == answer.fields[3]);
    }

    const VxTakeOver::Answer take = VxTakeOver::read(answer);
    FUZZ_CHECK((take.outcome == AnswerOutcome::NoAnswer) == !readable);
    if (take.outcome == AnswerOutcome::Refused) FUZZ_CHECK(take.message == answer.fields[1]);
    if (take.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(answer.resultCode == 0 && answer.fields.size() >= VxTakeOver::kLeastFields);
        // Both texts must arrive exactly as sent.
        FUZZ_CHECK(take.envText == answer.fields[2] && take.rolesText == answer.fields[3]);
    }

    const VxTransferCode::Answer code = VxTransferCode::read(answer);
    FUZZ_CHECK((code.outcome == AnswerOutcome::NoAnswer) == !readable);
    if (code.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(answer.resultCode == 0 && code.code == answer.fields[3]);
        // An accepted code must be non-empty, within the length limit and made of permitted input.
        FUZZ_CHECK(!code.code.empty() && code.code.size() <= VxTransferCode::kLongestCode &&
                   VxFunc::isCanInput(code.code));
    }
    return 0;
}
