// Any answer body through the home base's four readers (army sync, level-up,
// sign-in, message page): never a crash, and what each accepts is what the
// hub may store without turning the army into none or losing the save.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzAnswer.h"
#include "fuzz/FuzzCheck.h"
#include "game/core/VxFunc.h"
#include "game/data/RecordField.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/base/VxArmyLevelUp.h"
#include "game/scenes/base/VxArmySync.h"
#include "game/scenes/base/VxMessagePage.h"
#include "game/scenes/base/VxSignIn.h"

namespace {

// The field reads as that number (a number the project's reader takes).
bool reads(const std::string& field, int32_t value) {
    int32_t read = 0;
    return RecordField::toInt32(field, read) && read == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const HttpAnswer answer = fuzzAnswer(data, size);
    const bool readable = answer.ok && answer.fields.size() >= 2;
    const size_t n = answer.fields.size();

    const VxArmySync::Answer sync = VxArmySync::read(answer);
    FUZZ_CHECK((sync.outcome == AnswerOutcome::NoAnswer) == !readable);
    FUZZ_CHECK((sync.outcome == AnswerOutcome::Refused) == (readable && answer.resultCode != 0));
    if (sync.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(n >= VxArmySync::kLeastFields && sync.level >= 1);
        FUZZ_CHECK(reads(answer.fields[7], sync.level));
        FUZZ_CHECK(sync.info == VxFunc::replaceChar(answer.fields[9], '-', '\n'));
        FUZZ_CHECK(!sync.hasOre || n > 12);
        FUZZ_CHECK(sync.hasEquipment == (n > 14));
        if (sync.hasEquipment) FUZZ_CHECK(sync.catalogue == answer.fields[13] && sync.owned == answer.fields[14]);
    }

    const VxArmyLevelUp::Answer raise = VxArmyLevelUp::read(answer);
    FUZZ_CHECK((raise.outcome == AnswerOutcome::NoAnswer) == !readable);
    if (raise.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(n >= VxArmyLevelUp::kLeastFields && raise.level >= 1);
        FUZZ_CHECK(reads(answer.fields[2], raise.p1) && reads(answer.fields[3], raise.p2));
    }

    const VxSignIn::Answer sign = VxSignIn::read(answer);
    FUZZ_CHECK((sign.outcome == AnswerOutcome::NoAnswer) == !readable);
    if (sign.outcome == AnswerOutcome::Refused) FUZZ_CHECK(sign.message == answer.fields[1]);
    if (sign.outcome == AnswerOutcome::Accepted) {
        FUZZ_CHECK(n >= VxSignIn::kLeastFields);
        FUZZ_CHECK(sign.hasMorePoints == (n > 12));
        FUZZ_CHECK(sign.hasCalendar == (n > 17));
        FUZZ_CHECK(sign.hasColour == (n > 18));
        if (sign.hasCalendar) FUZZ_CHECK(sign.presents == answer.fields[15]);
    }

    const VxMessagePage::Answer page = VxMessagePage::read(answer);
    FUZZ_CHECK(page.answered == (answer.ok && n > 1));
    FUZZ_CHECK(page.total >= 0);
    if (page.answered && answer.resultCode == 0) {
        // Title, the full stop and content give back the page's text.
        const std::string& text = answer.field(2);
        const bool stop = text.find('.') != std::string::npos;
        FUZZ_CHECK(stop ? page.title + "." + page.content == text : page.title == text && page.content == text);
    }
    const VxMessagePage::PageButtons buttons = VxMessagePage::pageButtons(page.total, 1, true);
    FUZZ_CHECK(buttons.visible == (page.total > 0) && !buttons.previous);
    return 0;
}
