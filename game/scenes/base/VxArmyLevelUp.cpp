// The army level-up: the client's checks, the request and its answer.
#include "game/scenes/base/VxArmyLevelUp.h"

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"

namespace {

// Checks on the client whether the army can pay for the next level, then reads and stores the
// server's answer. Costs grow with the square of the current level: at level 3 the factor is 9, so
// 1800 of point 5, 9000 of point 1 and 4500 of point 2. offer only compares and words the result;
// the save changes in apply alone, with the values the server sent.
constexpr int kP5ShortText = 464;
constexpr int kGoldShortText = 465;
constexpr int kOfferText = 466;
constexpr int kP5PerSquare = 200;
constexpr int kP1PerSquare = 1000;
constexpr int kP2PerSquare = 500;

}  // namespace

bool VxArmyLevelUp::Offer::canRaise() const {
    return text == kOfferText;
}

VxArmyLevelUp::Offer VxArmyLevelUp::offer(int level, int64_t p1, int64_t p2, int64_t p5) {
    // Below the top level the costs fit an int; a level outside 1…8 never gets here.
    const int square = level * level;
    // Point 5 is tested first, so an army short of everything is told about that one only.
    if (p5 < int64_t{square} * kP5PerSquare)
        return {kP5ShortText, VxFunc::formatEnv(kP5ShortText, level + 1, square * kP5PerSquare)};
    if (p1 < int64_t{square} * kP1PerSquare || p2 < int64_t{square} * kP2PerSquare)
        return {kGoldShortText,
                VxFunc::formatEnv(kGoldShortText, level + 1, square * kP1PerSquare, square * kP2PerSquare)};
    return {kOfferText, VxFunc::formatEnv(kOfferText, square * kP1PerSquare, square * kP2PerSquare, level + 1)};
}

VxArmyLevelUp::Offer VxArmyLevelUp::offerForSave() {
    return offer(koVxEvn.getIntegerForKey("ARMY_LV"), koVxEvn.getIntegerForKey("ARMY_P1"),
                 koVxEvn.getIntegerForKey("ARMY_P2"), koVxEvn.getIntegerForKey("ARMY_P5"));
}

MessageLine VxArmyLevelUp::requestLine() {
    return VxRequest::commonLine();
}

VxArmyLevelUp::Answer VxArmyLevelUp::read(const HttpAnswer& answer) {
    Answer out;
    if (!startReading(answer, kLeastFields, out)) return out;
    // The numbers are parsed into a copy, so a bad field returns out as startReading left it, with
    // no half-read values.
    Answer read = out;
    if (!RecordField::toInt32(answer.field(2), read.p1) || !RecordField::toInt32(answer.field(3), read.p2) ||
        !RecordField::toInt32(answer.field(4), read.level) || read.level < 1)
        return out;
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

void VxArmyLevelUp::apply(const Answer& answer) {
    if (answer.outcome != AnswerOutcome::Accepted) return;
    koVxEvn.setIntegerForKey("ARMY_P1", answer.p1);
    koVxEvn.setIntegerForKey("ARMY_P2", answer.p2);
    koVxEvn.setIntegerForKey("ARMY_LV", answer.level);
    koVxEvn.saveEnvData();
}
