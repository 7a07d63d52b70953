// The reward popup: its panel, its two amounts and the give request.
#include "game/scenes/league/VxGiveBonus.h"

#include "engine/EditBox.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"
#include "game/scenes/base/VxBaseArea.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"

namespace {

// Shows the army named by the OpponentKey global and sends it two amounts from the leader's
// league. appeared requests the army's values, and their answer enables the menus whether or not
// it could be read. buttonPressed parses both boxes into amounts_, and give sends those stored
// numbers after the question, so the boxes are not read a second time. The outcome is kept in
// result_ for whoever opened the popup.
constexpr int kTitle = 959;
constexpr int kGiveText = 959;
constexpr int kBadAmountText = 966;
constexpr int kQuestion = 963;
constexpr int kWaitText = 477;
constexpr int kUnreadableText = 508;
constexpr int kNoAnswerText = 487;
constexpr int kGiveFailedText = 224;
constexpr int kCaptions[] = {821, 822, 827, 828};  // name, level, gold, grain
constexpr int kBoxCaptions[] = {964, 965};
constexpr float kBoxStep = 30;

}  // namespace

VxGiveBonus* VxGiveBonus::create() {
    return engine::createAutoreleasedWith<VxGiveBonus>(&VxGiveBonus::initGive);
}

bool VxGiveBonus::initGive() {
    return initPopup("popbackbig.png", kTitle);
}

bool VxGiveBonus::readAmounts(std::string_view first, std::string_view second, int32_t& a, int32_t& b) {
    // On false the outputs may be half written: with "5" and "x", a is already 5. Callers must use
    // a and b only after true.
    if (!RecordField::toInt32(first, a) || !RecordField::toInt32(second, b)) return false;
    // The sum is taken in 64 bits because two large int32_t values would overflow 32. "0" and "5"
    // pass, "0" and "0" fail on the sum, and "-1" and "5" fail on the sign.
    return a >= 0 && b >= 0 && static_cast<int64_t>(a) + b > 0;
}

void VxGiveBonus::buildContent() {
    for (size_t k = 0; k < std::size(kCaptions); ++k) {
        // All four values go in column 0, rows 0 to 3, which leaves the right half of the panel to
        // the boxes.
        addValue(kCaptions[k], 0, static_cast<int>(k));
    }
    engine::EditBox** boxes[] = {&first_, &second_};
    for (size_t k = 0; k < 2; ++k) {
        // A box is taller than a row of values: the two stand a box apart.
        const float y = getContentSize().height - 46 - kBoxStep * static_cast<float>(k);
        const float x = getContentSize().width / 2 + 20;
        if (engine::Label* caption = gameLabel(VxFunc::getDataEnv(kBoxCaptions[k]), 14)) {
            caption->setColor({153, 51, 0});
            caption->setAnchorPoint({0, 0.5f});
            caption->setPosition(x, y);
            addChild(caption, 2);
        }
        engine::EditBox* box = VxLeagueUi::box(100, kAmountLength, "", engine::EditBoxInputMode::Numeric);
        // The member stays null for a box that could not be made, and buttonPressed then reads it
        // as empty text.
        if (!box) continue;
        box->setTag(k == 0 ? kFirstBoxTag : kSecondBoxTag);
        box->setPosition(x + 50, y);
        addChild(box, 3);
        *boxes[k] = box;
    }
    addButton(kGiveTag, kGiveText, {60, 22});
}

void VxGiveBonus::appeared() {
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kArmyInfoPath, VxLeague::armyInfoLine(), VxLeague::kArmyInfoTag, this,
                    &VxGiveBonus::onHttpRequestCompletedInfo);
}

void VxGiveBonus::onHttpRequestCompletedInfo(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Army army = VxLeague::readArmy(VxRequest::decodeAnswer(response));
    switch (army.outcome) {
        case AnswerOutcome::Accepted: {
            setStatus("");
            using Amount = VxBaseArea::Amount;
            // Same order as kCaptions: name, level, gold, grain.
            showValues({army.name, VxLeague::levelText(army), VxBaseArea::amountText(Amount::Gold, army.gold),
                        VxBaseArea::amountText(Amount::Grain, army.grain)});
            break;
        }
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(army.outcome, army.message, kUnreadableText, kNoAnswerText));
            break;
    }
    fitValues();
    setMenusEnabled(true);
}

void VxGiveBonus::buttonPressed(int tag) {
    if (tag != kGiveTag) return;
    // Each press parses the boxes afresh, so whatever a failed attempt left in amounts_ is not
    // sent.
    if (!readAmounts(first_ ? first_->getText() : "", second_ ? second_->getText() : "", amounts_[0], amounts_[1])) {
        setStatus(VxFunc::getDataEnv(kBadAmountText));
        return;
    }
    ask(kQuestion, [this] { give(); });
}

void VxGiveBonus::give() {
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kGivePath, VxLeague::giveLine(amounts_[0], amounts_[1]), VxLeague::kGiveTag, this,
                    &VxGiveBonus::onHttpRequestCompletedGive);
}

void VxGiveBonus::onHttpRequestCompletedGive(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readReply(VxRequest::decodeAnswer(response));
    busy_ = false;
    if (answer.outcome == AnswerOutcome::Accepted) {
        // Set on success and not taken back, so a later failed reward does not hide one that went
        // through.
        result_ = 1;
        VxFunc::state().baseAreaTimeLast = 0;
    }
    // Only a missing answer needs a text of our own; in the other cases the reply's message is
    // shown, after success too.
    setStatus(answer.outcome == AnswerOutcome::NoAnswer ? VxFunc::getDataEnv(kGiveFailedText) : answer.message);
    setMenusEnabled(true);
}
