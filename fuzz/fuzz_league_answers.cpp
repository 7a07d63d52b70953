// Any answer body through the league readers: never a crash, an outcome that
// matches the result code and field count, and accepted values that are
// the answer's own fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzAnswer.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/RecordField.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/league/VxLeague.h"

namespace {

// The field read as the readers read numbers.
bool reads(const std::string& text, int32_t value) {
    int32_t read = 0;
    // Success is tested before the value, since read starts at 0 and text that is no number could
    // otherwise pass for a 0.
    return RecordField::toInt32(text, read) && read == value;
}

// Takes any result that has an outcome and a message. With least at 5, a readable line with code 0
// and only 3 fields passes only if its outcome is none of NoAnswer, Refused and Accepted.
template <typename Answer>
void checkOutcome(const Answer& read, const HttpAnswer& answer, size_t least) {
    const bool readable = answer.ok && answer.fields.size() >= 2;
    FUZZ_CHECK((read.outcome == AnswerOutcome::NoAnswer) == !readable);
    FUZZ_CHECK((read.outcome == AnswerOutcome::Refused) == (readable && answer.resultCode != 0));
    // The checks above tie Refused to a readable line, so fields[1] exists here.
    if (read.outcome == AnswerOutcome::Refused) FUZZ_CHECK(read.message == answer.fields[1]);
    // This holds one way only: a reader may still turn down a line with code 0 and enough fields.
    if (read.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(answer.resultCode == 0 && answer.fields.size() >= least);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const HttpAnswer answer = fuzzAnswer(data, size);

    const VxLeague::Detail detail = VxLeague::readDetail(answer);
    checkOutcome(detail, answer, VxLeague::kDetailFields);
    // The indexes used here, and fields[9] for the army below, rely on kDetailFields being at
    // least 10.
    if (detail.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(reads(answer.fields[3], detail.level));
        FUZZ_CHECK(detail.code == answer.fields[2] && detail.notice == answer.fields[5]);
    }

    const VxLeague::Page page = VxLeague::readPage(answer);
    checkOutcome(page, answer, 5);
    if (page.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(page.total >= 0 && reads(answer.fields[2], page.total) && page.entries == answer.fields[3]);
        // The same entries text goes through both list readers, so each must cope with records
        // meant for the other.
        for (const VxLeague::Member& m : VxLeague::members(page.entries)) FUZZ_CHECK(m.army.find('#') == std::string::npos);
        for (const VxLeague::League& l : VxLeague::leagues(page.entries)) FUZZ_CHECK(l.code.find('_') == std::string::npos);
    }

    const VxLeague::Created made = VxLeague::readCreated(answer);
    checkOutcome(made, answer, 3);
    // Only the form of the code is checked, not which field it came from.
    if (made.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(VxLeague::isLeagueCode(made.code));

    // For these three results the outcome, the refusal message and the least field count are
    // checked, but no accepted values.
    checkOutcome(VxLeague::readEdited(answer), answer, 3);
    checkOutcome(VxLeague::readReply(answer), answer, 2);
    checkOutcome(VxLeague::readMessage(answer), answer, 3);

    const VxLeague::Army army = VxLeague::readArmy(answer);
    checkOutcome(army, answer, VxLeague::kDetailFields);
    if (army.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(reads(answer.fields[2], army.gold) && reads(answer.fields[7], army.level));
        FUZZ_CHECK(army.name == answer.fields[9]);
    }
    return 0;
}
