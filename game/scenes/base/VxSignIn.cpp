// The sign-in request and its answer.
#include "game/scenes/base/VxSignIn.h"

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"

namespace {

// Reads the sign-in answer into plain values and later writes them to the saved environment and
// the global slots from which the popup is built. The answer grows in blocks: its field count
// decides which are read, and the flags set in read tell apply which to store. Reading is all or
// nothing, so a bad number in any block keeps the answer from being accepted.
constexpr int kSignedText = 463;
// The answer carries each further block only from these lengths on.
constexpr size_t kMorePointsAbove = 12;
constexpr size_t kMoreTextsAbove = 15;
constexpr size_t kCalendarAbove = 17;
// With exactly this many fields the last one is not the colour.
constexpr size_t kWithoutColour = 18;

}  // namespace

MessageLine VxSignIn::requestLine() {
    return VxRequest::commonLine();
}

VxSignIn::Answer VxSignIn::read(const HttpAnswer& answer) {
    Answer out;
    if (!startReading(answer, kLeastFields, out)) return out;
    const size_t n = answer.fields.size();
    // Values go into this copy. A failure further down returns out as startReading left it,
    // without half the numbers filled in.
    Answer read = out;
    for (size_t k = 0; k < read.points.size(); ++k) {
        // k runs from 0 to 3, so the points come from fields 2 to 5.
        if (!RecordField::toInt32(answer.field(2 + k), read.points[k])) return out;
    }
    if (!RecordField::toInt32(answer.field(6), read.monthDays) || !RecordField::toInt32(answer.field(7), read.present))
        return out;
    if (n > kMorePointsAbove) {
        if (!RecordField::toInt32(answer.field(10), read.p5) || !RecordField::toInt32(answer.field(11), read.p6))
            return out;
        read.hasMorePoints = true;
        // Field 12 becomes a line even when empty, which shows as a blank line in the message;
        // fields 13 and 14 are skipped when empty.
        read.lines.push_back(answer.field(12));
    }
    if (n > kMoreTextsAbove) {
        for (size_t k : {size_t{13}, size_t{14}}) {
            if (!answer.field(k).empty()) read.lines.push_back(answer.field(k));
        }
    }
    if (n > kCalendarAbove) {
        if (!RecordField::toInt32(answer.field(16), read.days)) return out;
        read.hasCalendar = true;
        read.presents = answer.field(15);
        // With 18 fields the calendar is read but field 17 is left alone; from 19 on field 17 must
        // be a whole number.
        if (n != kWithoutColour) {
            if (!RecordField::toInt32(answer.field(17), read.colour)) return out;
            read.hasColour = true;
        }
    }
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

std::string VxSignIn::signedMessage(const Answer& answer) {
    std::string message = VxFunc::formatEnv(kSignedText, answer.monthDays, answer.present);
    for (const std::string& line : answer.lines) message += "\n" + line;
    return message;
}

void VxSignIn::apply(const Answer& answer) {
    if (answer.outcome != AnswerOutcome::Accepted) return;
    // The keys count from 1: points[0] goes to "ARMY_P1".
    for (size_t k = 0; k < answer.points.size(); ++k)
        koVxEvn.setIntegerForKey("ARMY_P" + std::to_string(k + 1), answer.points[k]);
    if (answer.hasMorePoints) {
        koVxEvn.setIntegerForKey("ARMY_P5", answer.p5);
        koVxEvn.setIntegerForKey("ARMY_P6", answer.p6);
    }
    // Without a calendar block the slots keep what they held before, so opensCalendar has to be
    // asked before the popup is shown.
    if (answer.hasCalendar) {
        VxFunc::setGString(GString::SignInPresents, answer.presents);
        VxFunc::setGInt(GInt::SignInDays, answer.days);
        VxFunc::setGString(GString::SignInMessage, signedMessage(answer));
        if (answer.hasColour) VxFunc::setGInt(GInt::SignInColour, answer.colour);
    }
    koVxEvn.saveEnvData();
}
