// The army panel of a league and the leader's decisions on that army.
#include "game/scenes/league/VxArmyInfoPop.h"

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/base/VxBaseArea.h"
#include "game/scenes/league/VxGiveBonus.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"

namespace {

// Asks the server for the army named by the OpponentKey global as soon as the popup appears, and
// fills eight value labels from the answer. choicesOf maps the list kind to two buttons, and both
// buildContent and buttonPressed go through it, so a button's text and its effect stay paired. A
// button either opens VxGiveBonus on top or asks a question first and then sends the decision. The
// callback that ends either path, onBonusClosed or onHttpRequestCompletedDecide, clears busy_ and
// enables the menus again.
constexpr int kTitle = 953;
constexpr int kTruceText = 907;
constexpr int kUnreadableText = 508;
constexpr int kNoAnswerText = 487;
constexpr int kDecideFailedText = 224;
constexpr int kWaitText = 477;
// Column by column: name, level, trade, harvest; gold, grain, merit, rank.
constexpr int kCaptions[] = {821, 822, 824, 825, 827, 828, 823, 865};

struct Choice {
    int text;
    int action;  // 0: the reward popup
    int question;
};
// Button 8 and button 10 for applicants, then for members.
constexpr Choice kApplicantChoices[] = {{955, VxLeague::kAccept, 960}, {957, VxLeague::kReject, 961}};
constexpr Choice kMemberChoices[] = {{956, VxLeague::kRemove, 962}, {959, 0, 0}};

// Null for any other kind, kPlainView among them: such a popup shows the army and gets no buttons.
const Choice* choicesOf(int kind) {
    if (kind == VxLeague::kApplicants) return kApplicantChoices;
    if (kind == VxLeague::kMembers) return kMemberChoices;
    return nullptr;
}

}  // namespace

VxArmyInfoPop* VxArmyInfoPop::create() {
    return engine::createAutoreleasedWith<VxArmyInfoPop>(&VxArmyInfoPop::initInfo);
}

bool VxArmyInfoPop::initInfo() {
    if (!initPopup("popbackbig.png", kTitle)) return false;
    // The kind is copied once, so a later change of the global cannot make a button act
    // differently from its text.
    kind_ = VxFunc::getGInt(GInt::LeagueMemberKind);
    return true;
}

void VxArmyInfoPop::buildContent() {
    for (size_t k = 0; k < std::size(kCaptions); ++k) {
        // Column k / 4, row k % 4: k = 5, the grain caption 828, lands in column 1, row 1.
        addValue(kCaptions[k], static_cast<int>(k / 4), static_cast<int>(k % 4));
    }
    truce_ = gameLabel("", 14);
    if (truce_) {
        truce_->setTag(kTruceTag);
        truce_->setColor({255, 0, 0});
        truce_->setAnchorPoint({0, 0.5f});
        truce_->setPosition(getContentSize().width / 2 + 20, getContentSize().height - 46 - 88);
        addChild(truce_, 2);
    }
    if (const Choice* choices = choicesOf(kind_)) {
        addButton(kFirstTag, choices[0].text, {60, 22});
        addButton(kSecondTag, choices[1].text, {130, 22});
    }
}

void VxArmyInfoPop::appeared() {
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kArmyInfoPath, VxLeague::armyInfoLine(), VxLeague::kArmyInfoTag, this,
                    &VxArmyInfoPop::onHttpRequestCompletedInfo);
}

void VxArmyInfoPop::onHttpRequestCompletedInfo(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Army army = VxLeague::readArmy(VxRequest::decodeAnswer(response));
    switch (army.outcome) {
        case AnswerOutcome::Accepted: {
            setStatus("");
            using Amount = VxBaseArea::Amount;
            // These texts carry no key, so they must stand in the order of kCaptions.
            showValues({army.name, VxLeague::levelText(army), VxFunc::formatEnv(428, army.trade),
                        VxFunc::formatEnv(428, army.harvest), VxBaseArea::amountText(Amount::Gold, army.gold),
                        VxBaseArea::amountText(Amount::Grain, army.grain),
                        VxBaseArea::amountText(Amount::Merit, army.merit),
                        VxLeague::rankText(army.rank, VxLeague::kNoRankText)});
            // Index 1 is the level and index 7 the rank, as in kCaptions; reordering the captions
            // means changing these indexes too.
            if (values_[1]) values_[1]->setColor(army.vip ? engine::Color3B{204, 102, 0} : engine::Color3B{0, 0, 0});
            if (values_[7]) values_[7]->setColor(VxLeague::rankColour(army.rank, kValueColour));
            if (truce_) truce_->setString(army.truce ? VxFunc::getDataEnv(kTruceText) : std::string());
            break;
        }
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(army.outcome, army.message, kUnreadableText, kNoAnswerText));
            break;
    }
    fitValues();
    // Reached after a failed answer as well, so the decisions stay available even when the army
    // could not be shown.
    setMenusEnabled(true);
}

void VxArmyInfoPop::buttonPressed(int tag) {
    const Choice* choices = choicesOf(kind_);
    if (!choices || (tag != kFirstTag && tag != kSecondTag)) return;
    const Choice& choice = choices[tag == kFirstTag ? 0 : 1];
    if (choice.action == 0) {
        VxGiveBonus* bonus = VxGiveBonus::create();
        // Leaving before busy_ is set keeps this popup usable when the reward popup could not be
        // made.
        if (!bonus) return;
        busy_ = true;
        setMenusEnabled(false);
        bonus->setCallbackFunc(this, &VxArmyInfoPop::onBonusClosed);
        addAbove(bonus);
        return;
    }
    // The lambda takes its own copy of the number and so does not depend on this method's locals
    // when the question is answered.
    const int action = choice.action;
    ask(choice.question, [this, action] { decide(action); });
}

void VxArmyInfoPop::onBonusClosed(engine::Node* /*node*/) {
    busy_ = false;
    setMenusEnabled(true);
}

void VxArmyInfoPop::decide(int action) {
    // The reply does not say which action it answers, so the one sent is kept here until then.
    pending_ = action;
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kMemberPath, VxLeague::decideLine(action), VxLeague::kMemberTag, this,
                    &VxArmyInfoPop::onHttpRequestCompletedDecide);
}

void VxArmyInfoPop::onHttpRequestCompletedDecide(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readReply(VxRequest::decodeAnswer(response));
    busy_ = false;
    // A refused or lost decision leaves the earlier result in place: after an accepted applicant
    // (kAccept, 2), a failed second request still reports 2.
    if (answer.outcome == AnswerOutcome::Accepted) result_ = pending_;
    setStatus(answer.outcome == AnswerOutcome::NoAnswer ? VxFunc::getDataEnv(kDecideFailedText) : answer.message);
    setMenusEnabled(true);
}
